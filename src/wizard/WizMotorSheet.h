#pragma once

#include "fw/PropertySheet.h"
#include "wizard/PageEncoder.h"
#include "wizard/PageMotorSetting.h"

namespace wizard {
class WizardHost;
}

// The one-page sheet that defines a new motor file or shows an existing one (view only). The
// motor selection page fills its fields before it runs the sheet.
class CWizMotorSheet : public fw::PropertySheet
{
    Q_OBJECT

    wizard::WizardHost& m_host;

public:
    CWizMotorSheet(wizard::WizardHost& host, const QString& caption, QWidget* parent = nullptr,
                   int selectPage = 0);
    ~CWizMotorSheet() override;

    bool OnInitDialog() override;
    wizard::WizardHost& Host() const { return m_host; }

    CPageMotorSetting m_pageMotorSetting;
    CPageEncoder m_pageEncoder; // never added

    int m_nMotorKind = 1; // 1 rotary, 2 linear
    int m_bSerialEncoder = 0;
    QString m_strMotorFile; // the motor file whose data fill the page, or empty
    int m_bViewOnly = 0;
    QString m_strSeriesName;  // series of a new motor
    QString m_strDestination; // file of a new motor
};
