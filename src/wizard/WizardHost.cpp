/*
 * Answers the wizard's questions about database version and translation through its host: build
 * 319 lacks the four newer parameters, build 320 has them, and without a translator texts stay in
 * English.
 */
#include "wizard/WizardHost.h"

#include "controls/ZBTranslator.h"

namespace wizard {

bool HasVersion320Parameters(const WizardHost& host)
{
    constexpr int kVersion320 = 320;
    return host.GetDatabaseBuild() >= kVersion320;
}

QString TranslateText(WizardHost& host, const QString& english)
{
    const CZBTranslator* translator = host.GetTranslator();
    return translator ? translator->TranslateText(english) : english;
}

void TranslateWindow(WizardHost& host, QWidget* window)
{
    if (CZBTranslator* translator = host.GetTranslator())
        translator->TranslateWindow(window);
}

} // namespace wizard
