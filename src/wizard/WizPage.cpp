#include "wizard/WizPage.h"

#include "wizard/WizSheet.h"
#include "wizard/WizardHost.h"

CWizPage::CWizPage(CWizSheet& sheet, int templateId)
    : fw::PropertyPage(templateId)
    , m_sheet(sheet)
{}

QString CWizPage::Tr(const QString& english) const
{
    return wizard::TranslateText(m_sheet.Host(), english);
}

void CWizPage::SetBanner(const QString& title, const QString& description)
{
    m_sheet.Banner().SetTitle(Tr(title));
    m_sheet.Banner().SetDescription(Tr(description));
}

void CWizPage::SetButtonsByPosition(bool finish)
{
    m_sheet.SetWizardButtonsFor(*this, finish);
}

void CWizPage::TranslatePage()
{
    wizard::TranslateWindow(m_sheet.Host(), this);
}

void CWizPage::enableControls(std::initializer_list<int> ids, bool enable)
{
    for (const int id : ids) {
        if (QWidget* control = GetDlgItem(id))
            control->setEnabled(enable);
    }
}
