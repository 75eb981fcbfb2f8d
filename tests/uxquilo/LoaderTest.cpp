/*
 * Checks that the loader finds the library and binds its functions as a whole or not at all, and
 * that the library itself refuses calls made too early. A loader that fails has no api() and
 * explains itself in errorString(). The library's calls return 1 for success and 0 for failure,
 * with the reason fetched afterwards through UxGetLastError(). Calls that need a mode come between
 * UxDLLInitialAPI() and UxDLLExitAPI().
 */
#include "loader/UxQuiloLoader.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

using uxquilo::UxQuiloLoader;

namespace {

TEST(LoaderTest, BindsEveryEntryPointOfTheLibraryByName)
{
    const UxQuiloLoader loader;
    ASSERT_TRUE(loader.isAvailable()) << loader.errorString().toStdString();
    const auto* api = loader.api();
    ASSERT_NE(api, nullptr);
// UXQUILO_ENTRY_POINTS applies this macro to each entry of its list, so a function added there is
// checked here without further work. The parameter list is passed as well but is not needed.
#define UXQUILO_EXPECT_BOUND(name, params) EXPECT_NE(api->name, nullptr) << #name;
    UXQUILO_ENTRY_POINTS(UXQUILO_EXPECT_BOUND)
#undef UXQUILO_EXPECT_BOUND
}

struct UnavailableCase
{
    const char* name;
    const char* library;
    const char* reason; // part of the error text
};

class LoaderUnavailableTest : public testing::TestWithParam<UnavailableCase>
{};

TEST_P(LoaderUnavailableTest, BindsNothing)
{
    const auto& c = GetParam();
    const UxQuiloLoader loader(QString::fromLatin1(c.library));
    EXPECT_FALSE(loader.isAvailable());
    EXPECT_EQ(loader.api(), nullptr);
    EXPECT_TRUE(loader.errorString().startsWith(QLatin1String("library unavailable")))
        << loader.errorString().toStdString();
    EXPECT_TRUE(loader.errorString().contains(QLatin1String(c.reason))) << loader.errorString().toStdString();
}

// In the last case the error has to name a function, not a file: one entry point that cannot be
// bound leaves api() null for all the others too.
INSTANTIATE_TEST_SUITE_P(
    Libraries, LoaderUnavailableTest,
    testing::Values(UnavailableCase{"missing", "libuxquilo_nowhere.so", "libuxquilo_nowhere.so"},
                    UnavailableCase{"missingPath", "/nonexistent/libuxquilo.so", "nonexistent"},
                    UnavailableCase{"entryPointMissing", "libuxquilo_partial.so", "UxFFTGetAmplitudeData"}),
    [](const auto& info) { return std::string(info.param.name); });

// A bare name gives two candidates, the program's folder first and then the name alone for the
// system's search. An absolute path is its own only candidate.
TEST(LoaderTest, LooksInTheProgramsFolderBeforeTheSystemsSearch)
{
    const QString name = QStringLiteral("libuxquilo.so");
    EXPECT_EQ(UxQuiloLoader::candidates(name),
              (QStringList{QDir(QCoreApplication::applicationDirPath()).filePath(name), name}));
    EXPECT_EQ(UxQuiloLoader::candidates(QStringLiteral("/opt/x/libuxquilo.so")),
              QStringList{QStringLiteral("/opt/x/libuxquilo.so")});
}

// -------------------------------------------------------------------------------------------------
// The library refuses calls that come out of order or without a drive, with a reason.
struct RefusalCase
{
    const char* name;
    bool initialise;
    // Takes the whole call as a function, so that a case can bring the local variables its
    // arguments point to.
    std::function<int32_t(const uxquilo::UxQuiloApi&)> call;
    int32_t error;
};

class LibraryRefusalTest : public testing::TestWithParam<RefusalCase>
{};

TEST_P(LibraryRefusalTest, FailsWithItsReason)
{
    const auto& c = GetParam();
    const UxQuiloLoader loader;
    ASSERT_TRUE(loader.isAvailable());
    const auto& api = *loader.api();
    if (c.initialise) {
        ASSERT_EQ(api.UxDLLInitialAPI(UX_API_MODE_SERIAL), 1);
    }
    // These checks are EXPECT, not ASSERT, so that a failure still reaches UxDLLExitAPI() below.
    // UxGetLastError() has to work without initialisation as well, since two of the cases skip it.
    EXPECT_EQ(c.call(api), 0);
    int32_t code = -1;
    EXPECT_EQ(api.UxGetLastError(&code), 1);
    EXPECT_EQ(code, c.error);
    api.UxDLLExitAPI();
}

// Filled in just far enough to pass the check of the link kind, with the other fields zero.
// Selecting it then fails for want of a connection and not for a bad argument.
SERVO_INFO detectedServo()
{
    SERVO_INFO info{};
    info.linkKind = UX_LINK_SERIAL;
    return info;
}

// No case has an open port. selectOtherLink therefore shows the order of the checks: it differs
// from selectUndetected only in linkKind and must report the bad argument, not the missing
// connection.
INSTANTIATE_TEST_SUITE_P(
    Calls, LibraryRefusalTest,
    testing::Values(RefusalCase{"openBeforeInitialising", false,
                                [](auto& api) { return api.UxConnectRSOpenComm(1, 19200); },
                                UX_ERROR_NOT_INITIALISED},
                    RefusalCase{"otherMode", false, [](auto& api) { return api.UxDLLInitialAPI(1); },
                                UX_ERROR_BAD_ARGUMENT},
                    RefusalCase{"portNotInTheTable", true,
                                [](auto& api) { return api.UxConnectRSOpenComm(250, 19200); }, UX_ERROR_PORT},
                    RefusalCase{"detectWithoutPort", true,
                                [](auto& api) {
                                    SERVO_INFO info{};
                                    return api.UxConnectDetectServo(1, &info);
                                },
                                UX_ERROR_NOT_CONNECTED},
                    RefusalCase{"selectUndetected", true,
                                [](auto& api) {
                                    const SERVO_INFO info = detectedServo();
                                    return api.UxConnectSelectServo(&info);
                                },
                                UX_ERROR_NOT_CONNECTED},
                    RefusalCase{"selectOtherLink", true,
                                [](auto& api) {
                                    SERVO_INFO info = detectedServo();
                                    info.linkKind = 1;
                                    return api.UxConnectSelectServo(&info);
                                },
                                UX_ERROR_BAD_ARGUMENT},
                    RefusalCase{"measurementWithoutServo", true, [](auto& api) { return api.UxFFTBegin(1); },
                                UX_ERROR_NOT_CONNECTED},
                    RefusalCase{"resultsWithoutServo", true,
                                [](auto& api) {
                                    float minimum = 0, resolution = 0;
                                    uint16_t count = 0;
                                    return api.UxFFTGetDataSize(1, &minimum, &resolution, &count);
                                },
                                UX_ERROR_NOT_CONNECTED}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
