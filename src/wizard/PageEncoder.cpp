/*
 * Builds a plain property page with one edit and one combo box, which gets no items here.
 */
#include "wizard/PageEncoder.h"

#include "fw/FormBuilder.h"
#include "res/ResourceIds.h"

using namespace res;

CPageEncoder::CPageEncoder()
    : fw::PropertyPage(IDD_ENCODER_SETTING, QStringLiteral("Encoder Setting"))
{
    fw::FormBuilder form(*this);
    form.AddEdit(IDC_ENCODER_SETTING_EDIT);
    form.AddComboBox(IDC_ENCODER_OUTPUT_FORMAT, QStringLiteral("Encoder Output format"));
}
