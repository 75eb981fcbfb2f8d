/*
 * Checks that QUINTAVER_HOME replaces the executable's folder, with or without a final slash, and
 * that file paths build on it.
 */
#include "platform/AppFolder.h"
#include "support/QStringPrinter.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// Restores QUINTAVER_HOME as it was.
class HomeVariable
{
public:
    // Both are kept because qgetenv returns an empty value for an unset variable as well as for an
    // empty one.
    HomeVariable()
        : m_had(qEnvironmentVariableIsSet("QUINTAVER_HOME"))
        , m_value(qgetenv("QUINTAVER_HOME"))
    {}
    ~HomeVariable()
    {
        if (m_had)
            qputenv("QUINTAVER_HOME", m_value);
        else
            qunsetenv("QUINTAVER_HOME");
    }

private:
    bool m_had;
    QByteArray m_value;
};

TEST(AppFolderTest, TheHomeVariableReplacesTheExecutablesFolder)
{
    // Must exist before the first change to the variable.
    HomeVariable restore;
    qunsetenv("QUINTAVER_HOME");
    EXPECT_EQ(platform::AppFolder(), QCoreApplication::applicationDirPath() + "/");

    const std::pair<const char*, const char*> cases[] = {{"/opt/qv", "/opt/qv/"}, {"/opt/qv/", "/opt/qv/"}};
    for (const auto& [home, folder] : cases) {
        qputenv("QUINTAVER_HOME", home);
        EXPECT_EQ(platform::AppFolder(), QString(folder));
    }
    // Uses the value left by the last case.
    EXPECT_EQ(platform::AppFilePath("Motors/"), "/opt/qv/Motors/");
    EXPECT_EQ(platform::IniFilePath(), "/opt/qv/VUZ.INI");
}

} // namespace
