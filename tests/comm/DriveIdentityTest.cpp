/*
 * Pins how a drive's text replies become decisions about the drive: whether its version is
 * supported, whether its build is the chosen one, what limits its capability word gives and which
 * model it names. Tables hold a reply with the result expected of it, and parameterized tests pass
 * each row through one comm function. Separate tests fix the exact message texts, since the tables
 * only ask whether a message is there.
 */
#include "comm/DriveIdentity.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

using comm::DriveCheck;
using namespace Qt::StringLiterals;

const QString kModel = QStringLiteral("TV-200");

struct SupportCase
{
    const char* data;
    bool replyError;
    DriveCheck outcome;
    // Strictly above: 291 itself gives false and 300 gives true. The value counts only in rows
    // whose outcome is not NotSupported.
    bool above291;
};

class VersionSupport : public ::testing::TestWithParam<SupportCase>
{};

TEST_P(VersionSupport, AcceptsOnlyMarkedVersionsFrom291)
{
    const SupportCase& c = GetParam();
    const comm::DriveVersionCheck check =
        comm::CheckDriveSupported(QString::fromLatin1(c.data), c.replyError, kModel);
    EXPECT_EQ(check.outcome, c.outcome);
    // The first three characters come back as the version even for a refused reply; left(3) gives
    // the whole text when it is shorter, so an empty reply expects an empty version.
    EXPECT_EQ(check.version, QString::fromLatin1(c.data).left(3));
    if (c.outcome != DriveCheck::NotSupported) {
        EXPECT_EQ(check.versionAbove291, c.above291);
    }
    EXPECT_EQ(check.message.isEmpty(), c.outcome == DriveCheck::Accepted);
}

// An F in fourth place is what separates 300F from the refused 300 and 300E. With the reply error
// set, 300F ends as TooOld even though its number is high enough, and the above-291 flag stays
// true.
INSTANTIATE_TEST_SUITE_P(Table, VersionSupport,
                         ::testing::Values(SupportCase{"300F", false, DriveCheck::Accepted, true},
                                           SupportCase{"291F00", false, DriveCheck::Accepted, false},
                                           SupportCase{"320F", false, DriveCheck::Accepted, true},
                                           SupportCase{"290F", false, DriveCheck::TooOld, false},
                                           SupportCase{"300F", true, DriveCheck::TooOld, true},
                                           SupportCase{"300", false, DriveCheck::NotSupported, false},
                                           SupportCase{"300E", false, DriveCheck::NotSupported, false},
                                           SupportCase{"", false, DriveCheck::NotSupported, false}));

TEST(VersionSupportMessages, NameTheDrive)
{
    EXPECT_EQ(comm::CheckDriveSupported(QStringLiteral("300"), false, kModel).message,
              QStringLiteral("This drive is not supported by the software"));
    EXPECT_EQ(
        comm::CheckDriveSupported(QStringLiteral("290F"), false, kModel).message,
        QStringLiteral(
            "The drive is: TV-200\nThis drive's version is older than the one supported by the software."));
}

struct BuildCase
{
    const char* data;
    const char* softwareBuild;
    bool replyError;
    DriveCheck outcome;
};

class BuildCheck : public ::testing::TestWithParam<BuildCase>
{};

TEST_P(BuildCheck, AcceptsOnlyTheChosenBuild)
{
    const BuildCase& c = GetParam();
    const comm::DriveBuildCheck check = comm::CheckDriveVersion(QString::fromLatin1(c.data), c.replyError,
                                                                kModel, QString::fromLatin1(c.softwareBuild));
    EXPECT_EQ(check.outcome, c.outcome);
    // Returned with the case of the reply: 3a0x gives 3a0, although it is accepted against 3A0.
    EXPECT_EQ(check.build, QString::fromLatin1(c.data).left(3));
    EXPECT_EQ(check.message.isEmpty(), c.outcome == DriveCheck::Accepted);
}

// Builds are told apart by more than equality: against 300, a drive with 320 is a Mismatch while
// 321 is TooNew, yet 321 is accepted when the software is set to 321. A reply error turns even
// equal builds into a Mismatch.
INSTANTIATE_TEST_SUITE_P(Table, BuildCheck,
                         ::testing::Values(BuildCase{"300", "300", false, DriveCheck::Accepted},
                                           BuildCase{"3a0x", "3A0", false, DriveCheck::Accepted},
                                           BuildCase{"291", "291", false, DriveCheck::Accepted},
                                           BuildCase{"320", "300", false, DriveCheck::Mismatch},
                                           BuildCase{"291", "320", false, DriveCheck::Mismatch},
                                           BuildCase{"300", "300", true, DriveCheck::Mismatch},
                                           BuildCase{"321", "300", false, DriveCheck::TooNew},
                                           BuildCase{"321", "321", false, DriveCheck::Accepted},
                                           BuildCase{"", "300", false, DriveCheck::Mismatch}));

TEST(BuildCheckMessages, GiveTheBuildNumbers)
{
    // The drive's build and the software's, not the version of the other reply.
    EXPECT_EQ(
        comm::CheckDriveVersion(QStringLiteral("320"), false, kModel, QStringLiteral("300")).message,
        QStringLiteral("The drive version is 3.20 and software has been set for the drive version 3.00.\n"
                       "Close and open the software again and select the suitable drive version."));
    EXPECT_EQ(comm::CheckDriveVersion(QStringLiteral("321"), false, kModel, QStringLiteral("300")).message,
              QStringLiteral(
                  "The drive is: TV-200 ( build 321 )\nThis drive's is newer than the one supported by the "
                  "software.\nThere is a need to install a newer software version."));
}

struct CapabilityCase
{
    const char* word;
    bool linear;
    int lines;
    int camPoints;
};

class Capabilities : public ::testing::TestWithParam<CapabilityCase>
{};

TEST_P(Capabilities, GiveLineAndCamLimits)
{
    // Limits that no code in the table produces, so a result of 555 or 777 can only be a kept
    // previous value.
    const comm::DriveCapabilities previous{false, 555, 777};
    const auto decoded = comm::DecodeDriveCapabilities(QString::fromLatin1(GetParam().word), previous);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->linearMotor, GetParam().linear);
    EXPECT_EQ(decoded->programLineLimit, GetParam().lines);
    EXPECT_EQ(decoded->camPointLimit, GetParam().camPoints);
}

// The rows fit bit 0 for the linear motor, bits 21 to 23 for the line code and bits 24 to 26 for
// the cam code. 02400000 shifted right by 21 is 12h, whose low three bits are 2 and give 1024
// lines; shifted by 24 it is 2 and gives 4096 cam points.
INSTANTIATE_TEST_SUITE_P(Table, Capabilities,
                         ::testing::Values(CapabilityCase{"00000000", false, 100, 0},
                                           CapabilityCase{"00200001", true, 180, 0},
                                           CapabilityCase{"02400000", false, 1024, 4096},
                                           CapabilityCase{"01000000", false, 100, 256},
                                           // codes 3 and up keep the previous limits
                                           CapabilityCase{"00600000", false, 555, 0},
                                           CapabilityCase{"07E00000", false, 555, 777},
                                           // bits outside are ignored
                                           CapabilityCase{"F81FFFFE", false, 100, 0},
                                           CapabilityCase{"0240000f", true, 1024, 4096}));

TEST(CapabilityText, ThatIsNotEightHexadecimalDigitsChangesNothing)
{
    // The last two have the right length and fail on a character alone; a sign in front is refused
    // like any other non-digit.
    for (const char* text : {"", "0020000", "002000011", "0020000G", "+0200001"})
        EXPECT_FALSE(comm::DecodeDriveCapabilities(QString::fromLatin1(text), {})) << text;
}

TEST(DriveModel, IsReadFromHexadecimalPairs)
{
    struct Case
    {
        const char* reply;
        QString model;
    };
    // Pairs start behind the seven-character head: N02006A41424344XYZ leaves 41 42 43 44, which is
    // ABCD. Replies that end before any pair still give a value, an empty text.
    const Case cases[] = {
        {"N02006A41424344XYZ", u"ABCD"_s}, // the last three characters are not part of it
        {"N02006A4142434XYZ", u"ABC"_s},   // an odd digit is dropped
        {"N02006A4142004344XYZ", u"AB"_s}, // a zero byte ends the text
        {"N02006A", {}},
        {"N02", {}},
        // Bytes 80h-9Fh are characters of the drive's code page, the undefined ones visible too.
        {"N02006A41808485969F42XYZ", u"A\u20AC\u201E\u2026\u2013\u0178B"_s},
        {"N02006A41818D8F909D42XYZ", u"A\uFFFD\uFFFD\uFFFD\uFFFD\uFFFDB"_s},
        {"N02006AC4E9FFXYZ", u"\u00C4\u00E9\u00FF"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(comm::DecodeDriveModel(QString::fromLatin1(c.reply)), c.model) << c.reply;
    // A null reply gives no value at all, unlike the short replies above.
    EXPECT_FALSE(comm::DecodeDriveModel(QString()));
}

TEST(DriveModel, KeepsAtMost1023Characters)
{
    const QString reply =
        QStringLiteral("N02006A") + QStringLiteral("41").repeated(2000) + QStringLiteral("XYZ");
    EXPECT_EQ(comm::DecodeDriveModel(reply)->size(), 1023);
}

} // namespace
