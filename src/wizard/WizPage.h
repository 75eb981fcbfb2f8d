#pragma once

#include "fw/PropertySheet.h"

#include <initializer_list>

class CWizSheet;

// A page of the set-up wizard: reaches its sheet, the banner and the translator.
class CWizPage : public fw::PropertyPage
{
    Q_OBJECT
public:
    CWizPage(CWizSheet& sheet, int templateId);

protected:
    CWizSheet& Sheet() const { return m_sheet; }
    QString Tr(const QString& english) const;
    // Sets the banner's title and description, both translated.
    void SetBanner(const QString& title, const QString& description);
    // Back, Next and Finish by the page's place in the sheet; finish asks for Finish anyway.
    void SetButtonsByPosition(bool finish = false);
    void TranslatePage();
    void enableControls(std::initializer_list<int> ids, bool enable);

private:
    CWizSheet& m_sheet;
};
