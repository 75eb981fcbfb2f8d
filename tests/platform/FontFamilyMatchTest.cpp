#include "platform/FontFamilyMatch.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

#include <gtest/gtest.h>

// The family the application names first must be the one the text is shown in anyway: an alias
// gives the installed family that the font library picks for it, an installed family itself.
TEST(FontFamilyMatch, GivesTheInstalledFamilyTheTextIsShownIn)
{
    for (const QString& family : {QStringLiteral("Sans Serif"), QStringLiteral("Monospace"),
                                  QFontInfo(QFont(QStringLiteral("Sans Serif"))).family()}) {
        SCOPED_TRACE(family.toStdString());
        const QString installed = platform::MatchFontFamily(family);
        EXPECT_TRUE(QFontDatabase::hasFamily(installed)) << installed.toStdString();
        EXPECT_EQ(installed, QFontInfo(QFont(family)).family());
    }
}
