#pragma once

#include "fw/PropertySheet.h"

#include <initializer_list>

class CWizSheet;

namespace fw {
class DataExchange;
}

// The banner's texts of a page, in English.
struct WizBannerText
{
    QString title;
    QString description;
};

// A page of the set-up wizard: reaches its sheet, the banner and the translator.
class CWizPage : public fw::PropertyPage
{
    Q_OBJECT
public:
    CWizPage(CWizSheet& sheet, int templateId, WizBannerText banner);

    // The page's banner texts, translated.
    QString BannerTitle() const;
    QString BannerDescription() const;
    // Builds, once, what the page shows whatever the parameter map holds (grid shapes, list items,
    // the room of its longest texts) and translates it. The sheet builds every page before it
    // takes its size, so that the sheet keeps one size from page to page.
    void EnsureBuilt();
    // Cancel, Escape and the title-bar close ask before what the user entered is dropped.
    bool OnQueryCancel() override;

protected:
    CWizSheet& Sheet() const { return m_sheet; }
    QString Tr(const QString& english) const;
    // Shows the page's title and description in the banner.
    void ShowBanner();
    // The part of EnsureBuilt that a page has; the default builds nothing.
    virtual void BuildControls() {}
    // Back, Next and Finish by the page's place in the sheet; finish asks for Finish anyway.
    void SetButtonsByPosition(bool finish = false);
    void TranslatePage();
    void enableControls(std::initializer_list<int> ids, bool enable);
    void showControls(std::initializer_list<int> ids, bool show);
    // Keeps the controls built so far at the top of the page.
    void keepControlsAtTop();
    // A radio group as the index of its checked button, -1 when none is checked.
    void exchangeRadios(fw::DataExchange& dx, std::initializer_list<int> ids, int& value);
    // An edit with a whole number from minimum to maximum (the range message refuses others).
    void exchangeNumber(fw::DataExchange& dx, int id, int& value, int minimum, int maximum);
    // Next on a page whose ratio must lie from 0.01 to 100: 0 goes on; -1 stays, after the message
    // and with the focus on the numerator's edit (a zero denominator stays without a message).
    int nextWithRatioInLimit(qint64 numerator, qint64 denominator, const QString& message, int numeratorId);
    // The map's decimal value of a key, 0 when it holds no number.
    int mapNumber(const QString& key) const;

private:
    CWizSheet& m_sheet;
    WizBannerText m_banner;
    bool m_bBuilt = false;
};
