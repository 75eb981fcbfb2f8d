/*
 * Checks how a drive's reply is classified and worded. Replies are built as text, mostly with a
 * computed checksum, and go with their request and an error table through FormatDriveError, which
 * returns the kind of reply, the message and whether a History row is to be marked. The table is
 * searched up to an entry with code -1, so the fixture puts one real error behind that entry to
 * prove the search stops there. Alarm texts and the bar for the store states are checked on their
 * own.
 */
#include "comm/DriveErrorText.h"
#include "comm/DriveMessage.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

using comm::ReplyCheck;

// The checksum covers the whole body and takes the last two characters, which is why tests spoil
// it by replacing just those.
QString withChecksum(const QString& body)
{
    return body + comm::ChecksumText(comm::ComputeChecksum(body));
}

// An "N" error reply (mode 1) with ID and code and status word 0006.
QString errorReply(int id, int code)
{
    // Pads to two upper-case hex digits, so 5 becomes 05 and 33 becomes 21, and errorReply(5, 33)
    // has the body N0105210006. A value above 255 would take a third digit and shift the fields
    // behind it.
    const auto hexByte = [](int value) {
        return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
    };
    return withChecksum(QStringLiteral("N01") + hexByte(id) + hexByte(code) + QStringLiteral("0006"));
}

const QString kCommandRequest = QStringLiteral("N0200006A0000000000");

class DriveErrors : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_errors[0] = {QStringLiteral("Parameter out of range"), 33};
        m_errors[1] = {QStringLiteral("Value 100% too high"), 259};
        // Code -1 ends the table. Entries behind it are not found, even when their code matches.
        m_errors[2] = {QString(), -1};
        m_errors[3] = {QStringLiteral("After the end"), 34};
    }

    comm::ErrorTable m_errors{};
};

TEST_F(DriveErrors, TextsFollowTheIdAndTheTable)
{
    struct Case
    {
        int id;
        int code;
        const char* text;
        bool found;
    };
    // An ID of 0 is left out when the error is known, but an unknown error shows it as "ID [0]".
    // Code 34 is in the table behind the ending entry and so counts as unknown.
    const Case cases[] = {
        {5, 33, "ID [5]  Error 33 - Parameter out of range", true},
        {0, 259, "Error 259 - Value 100% too high", true}, // "%" in the table text stays as it is
        {5, 40, "ID [5]  Error 40 - Unknown error message", false},
        {0, 40, "ID [0]  Error 40 - Unknown error message", false},
        {7, 34, "ID [7]  Error 34 - Unknown error message", false}, // behind the ending entry
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected result, so the check fails if the function never
        // sets it.
        bool found = !c.found;
        EXPECT_EQ(comm::DriveErrorText(m_errors, c.id, c.code, &found), QString::fromLatin1(c.text));
        EXPECT_EQ(found, c.found) << c.text;
    }
}

TEST_F(DriveErrors, AnErrorReplyIsReportedAndMarksItsHistoryRowWhenKnown)
{
    const comm::DriveErrorReport known =
        comm::FormatDriveError(errorReply(5, 33), kCommandRequest, m_errors, true);
    EXPECT_EQ(known.check, ReplyCheck::DriveError);
    EXPECT_FALSE(known.good());
    EXPECT_EQ(known.text, QStringLiteral("ID [5]  Error 33 - Parameter out of range"));
    EXPECT_EQ(known.id, 5);
    EXPECT_EQ(known.code, 33);
    EXPECT_TRUE(known.markHistoryRow);

    // 0x28 is 40, which the table lacks. It is still reported as an error with its ID, but the row
    // isn't marked.
    const comm::DriveErrorReport unknown =
        comm::FormatDriveError(errorReply(5, 0x28), kCommandRequest, m_errors, true);
    EXPECT_EQ(unknown.text, QStringLiteral("ID [5]  Error 40 - Unknown error message"));
    EXPECT_FALSE(unknown.markHistoryRow);
}

TEST_F(DriveErrors, RegisterErrorsCarryNoId)
{
    // A write answered with mode 4: code 0x114 = 276.
    m_errors[2] = {QStringLiteral("Register refused"), 276};
    const QString request = QStringLiteral("W1120040001");
    const comm::DriveErrorReport report =
        comm::FormatDriveError(withChecksum(QStringLiteral("W1420040001")), request, m_errors, false);
    EXPECT_EQ(report.check, ReplyCheck::DriveError);
    EXPECT_EQ(report.text, QStringLiteral("Error 276 - Register refused"));
    EXPECT_FALSE(report.markHistoryRow);
}

TEST_F(DriveErrors, OtherRepliesAreGoodOrNamed)
{
    struct Case
    {
        QString reply;
        bool checkChecksum;
        ReplyCheck check;
    };
    // Differs from errorReply(5, 33) only in its third character, apart from the checksum: mode 0
    // makes it a status reply, mode 1 an error.
    const QString goodStatus = withChecksum(QStringLiteral("N0005210006"));
    // B2 and BF arrive in the form of an error reply but are store states, not drive errors. A
    // wrong checksum matters only while checking is on: the same text is good without it. The last
    // two replies fail on their form, one being too short and the other having ZZ where hex digits
    // belong.
    const Case cases[] = {
        {goodStatus, true, ReplyCheck::Good},
        {withChecksum(QStringLiteral("W1002C60001")), true, ReplyCheck::Good},
        {errorReply(5, 0xB2), true, ReplyCheck::StoreState},
        {errorReply(5, 0xBF), true, ReplyCheck::StoreState},
        {goodStatus.chopped(2) + QStringLiteral("00"), true, ReplyCheck::ChecksumError},
        {goodStatus.chopped(2) + QStringLiteral("00"), false, ReplyCheck::Good},
        {QStringLiteral("N01"), false, ReplyCheck::Malformed},
        {QStringLiteral("N01ZZ210006"), false, ReplyCheck::Malformed},
    };
    for (const Case& c : cases) {
        const comm::DriveErrorReport report =
            comm::FormatDriveError(c.reply, kCommandRequest, m_errors, c.checkChecksum);
        EXPECT_EQ(report.check, c.check) << c.reply.toStdString();
    }
    EXPECT_EQ(
        comm::FormatDriveError(goodStatus.chopped(2) + QStringLiteral("00"), kCommandRequest, m_errors, true)
            .text,
        QStringLiteral("\rError in message checksum\r"));
    const comm::DriveErrorReport malformed =
        comm::FormatDriveError(QStringLiteral("N01"), kCommandRequest, m_errors, false);
    EXPECT_FALSE(malformed.good());
    EXPECT_TRUE(malformed.text.endsWith(QStringLiteral("N01"))) << "the message names the reply";
}

// Unlike a drive error, an unknown alarm gets no substitute text; the caller receives an empty
// string.
TEST_F(DriveErrors, AlarmTextIsEmptyForAnUnknownCode)
{
    comm::ErrorTable alarms{};
    alarms[0] = {QStringLiteral("Overcurrent"), 0x10};
    alarms[1] = {QString(), -1};
    EXPECT_EQ(comm::AlarmText(alarms, 0x10), QStringLiteral("Overcurrent"));
    EXPECT_EQ(comm::AlarmText(alarms, 0x11), QString());
}

// A bar is returned only for codes that change it. Progress shows it and leaves the storing flag
// alone, failure shows it and clears the flag, and the end hides it and clears the flag.
TEST(StoreBar, ShowsProgressAndFailureAndHidesWhenEnded)
{
    const auto progress = comm::StoreStateBar(0xB2);
    ASSERT_TRUE(progress);
    EXPECT_TRUE(progress->visible);
    EXPECT_EQ(progress->textColor, QColor(0, 0, 255));
    EXPECT_EQ(progress->text,
              QStringLiteral("Program or ECam storing is in progress. Don't turn off the drive until "
                             "the storing is finished."));
    EXPECT_FALSE(progress->clearStoringFlag);

    const auto failed = comm::StoreStateBar(0xB1);
    ASSERT_TRUE(failed);
    EXPECT_TRUE(failed->visible);
    EXPECT_EQ(failed->textColor, QColor(255, 0, 0));
    EXPECT_EQ(failed->text, QStringLiteral("Error in Program or ECam store "));
    EXPECT_TRUE(failed->clearStoringFlag);

    const auto ended = comm::StoreStateBar(0xB0);
    ASSERT_TRUE(ended);
    EXPECT_FALSE(ended->visible);
    EXPECT_TRUE(ended->clearStoringFlag);

    // No value means the code says nothing about the bar, which differs from a bar that is to be
    // hidden.
    EXPECT_FALSE(comm::StoreStateBar(0xB3));
    EXPECT_FALSE(comm::StoreStateBar(0xB4));
}

} // namespace
