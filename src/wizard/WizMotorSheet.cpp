/*
 * Sets up a property sheet with a single page and translates the window through the given host,
 * after the base class has initialised the dialog.
 */
#include "wizard/WizMotorSheet.h"

#include "wizard/WizardHost.h"

CWizMotorSheet::CWizMotorSheet(wizard::WizardHost& host, const QString& caption, QWidget* parent,
                               int selectPage)
    : fw::PropertySheet(caption, parent, selectPage)
    , m_host(host)
    , m_pageMotorSetting(*this)
{
    AddPage(&m_pageMotorSetting);
}

CWizMotorSheet::~CWizMotorSheet() = default;

bool CWizMotorSheet::OnInitDialog()
{
    const bool result = fw::PropertySheet::OnInitDialog();
    wizard::TranslateWindow(m_host, this);
    return result;
}
