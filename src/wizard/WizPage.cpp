/*
 * Gives the wizard pages their common services: translation through the sheet's host, the banner,
 * one-time building of controls, and the exchange of numbers and radio choices. Controls are
 * reached by id, and an id without a control is passed over when enabling, showing or exchanging
 * radios. Pages call these helpers from their own initialisation, activation and exchange steps.
 */
#include "wizard/WizPage.h"

#include "fw/DataExchange.h"
#include "fw/Interaction.h"
#include "wizard/NumberEntry.h"
#include "wizard/WizSheet.h"
#include "wizard/WizardHost.h"

#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

CWizPage::CWizPage(CWizSheet& sheet, int templateId, WizBannerText banner)
    : fw::PropertyPage(templateId)
    , m_sheet(sheet)
    , m_banner(std::move(banner))
{}

QString CWizPage::Tr(const QString& english) const
{
    return wizard::TranslateText(m_sheet.Host(), english);
}

QString CWizPage::BannerTitle() const
{
    return Tr(m_banner.title);
}

QString CWizPage::BannerDescription() const
{
    return m_banner.description.isEmpty() ? QString() : Tr(m_banner.description);
}

bool CWizPage::OnQueryCancel()
{
    return m_sheet.QueryCancel();
}

void CWizPage::ShowBanner()
{
    m_sheet.Banner().SetTitle(BannerTitle());
    m_sheet.Banner().SetDescription(BannerDescription());
}

void CWizPage::EnsureBuilt()
{
    if (m_bBuilt)
        return;
    // The flag is set before building, so a nested call made from BuildControls returns at once
    // instead of building twice.
    m_bBuilt = true;
    BuildControls();
    TranslatePage();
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

void CWizPage::showControls(std::initializer_list<int> ids, bool show)
{
    for (const int id : ids) {
        if (QWidget* control = GetDlgItem(id))
            control->setVisible(show);
    }
}

// The value is a position in ids, not a control id: with the third button checked it is 2, and
// with none checked it is -1. On loading, a value outside the list, such as -1, clears all the
// buttons. After an earlier failure in the same exchange, nothing is touched.
void CWizPage::exchangeRadios(fw::DataExchange& dx, std::initializer_list<int> ids, int& value)
{
    if (dx.failed())
        return;
    int index = 0;
    if (dx.m_bSaveAndValidate) {
        value = -1;
        for (const int id : ids) {
            const auto* radio = GetDlgItemAs<QRadioButton>(id);
            if (radio && radio->isChecked())
                value = index;
            // The position advances even when a button is not found, so the later ones keep their
            // numbers.
            ++index;
        }
        return;
    }
    for (const int id : ids) {
        if (auto* radio = GetDlgItemAs<QRadioButton>(id)) {
            // An exclusive button that is checked can only be cleared outside its group.
            radio->setAutoExclusive(false);
            radio->setChecked(index == value);
            radio->setAutoExclusive(true);
        }
        ++index;
    }
}

void CWizPage::exchangeNumber(fw::DataExchange& dx, int id, int& value, int minimum, int maximum)
{
    wizard::ExchangeNumber(dx, *this, m_sheet.Host(), id, value, minimum, maximum);
}

int CWizPage::mapNumber(const QString& key) const
{
    return wizard::MapNumberOf(m_sheet.MapValue(key));
}

// Returns 0 to let the wizard go on and -1 to stay on the page.
int CWizPage::nextWithRatioInLimit(qint64 numerator, qint64 denominator, const QString& message,
                                   int numeratorId)
{
    constexpr int kStay = -1;
    // A zero denominator has no quotient, so it is turned away before the ratio test.
    if (denominator == 0)
        return kStay;
    if (wizard::IsRatioInLimit(numerator, denominator))
        return 0;
    fw::MessageBox(Tr(message));
    if (QWidget* edit = GetDlgItem(numeratorId))
        edit->setFocus();
    return kStay;
}

// The stretch goes in after the controls and takes the spare height below them, so this has to be
// called once they have all been added. A page whose layout is not a QVBoxLayout is left as it is.
void CWizPage::keepControlsAtTop()
{
    if (auto* box = qobject_cast<QVBoxLayout*>(layout()))
        box->addStretch();
}
