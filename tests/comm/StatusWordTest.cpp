/*
 * Decodes four-digit hexadecimal status words and compares the flags, pane texts, icons and tuning
 * text with a table of expected results. Each table row reaches the parameterized test as one
 * StatusCase; two plain tests cover text that must be refused and the number of beeps for newly
 * raised banners. The tests share no state, so another status word needs just one more row.
 */
#include "comm/StatusWord.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

struct StatusCase
{
    const char* word;
    bool ready, servoOn, alarm, emergency, running, needReset;
    const char* servoText;
    const char* runText;
    const char* resetText;
    const char* tuning;
};

class StatusWords : public ::testing::TestWithParam<StatusCase>
{};

TEST_P(StatusWords, GiveFlagsAndPanes)
{
    const StatusCase& c = GetParam();
    const auto status = comm::DecodeStatusWord(QString::fromLatin1(c.word));
    // Decoding can yield nothing, so this fatal check has to come before the dereferences below.
    ASSERT_TRUE(status);
    EXPECT_EQ(status->ready, c.ready);
    EXPECT_EQ(status->servoOn, c.servoOn);
    EXPECT_EQ(status->alarm, c.alarm);
    EXPECT_EQ(status->emergency, c.emergency);
    EXPECT_EQ(status->running, c.running);
    EXPECT_EQ(status->needReset, c.needReset);
    EXPECT_EQ(status->servoPane.text, QString::fromLatin1(c.servoText));
    // The icons have no column in the table. They are derived from the row's flags, so a pane that
    // disagrees with its flag fails here.
    EXPECT_EQ(status->servoPane.icon, c.servoOn ? comm::kServoOnIcon : comm::kServoOffIcon);
    EXPECT_EQ(status->runPane.text, QString::fromLatin1(c.runText));
    EXPECT_EQ(status->runPane.icon, c.running ? comm::kRunIcon : comm::kStopIcon);
    EXPECT_EQ(status->resetPane.text, QString::fromLatin1(c.resetText));
    EXPECT_EQ(status->resetPane.icon, c.needReset ? comm::kNeedResetIcon : comm::kNoResetIcon);
    EXPECT_EQ(status->tuningState, QString::fromLatin1(c.tuning));
}

// Bits combine and also depend on each other. In f006 the top digit gives Need Reset, Run and
// tuning 11, and the 6 gives ready and servo on. 000E is 0006 plus the alarm bit 8, which takes
// ready and servo on away; 0001 is an emergency, but 0003 is just ready.
INSTANTIATE_TEST_SUITE_P(
    Table, StatusWords,
    ::testing::Values(
        //          word    ready  servo  alarm  emerg  run    reset
        StatusCase{"0000", false, false, false, false, false, false, "Servo off", "Stop", "", "00"},
        StatusCase{"0006", true, true, false, false, false, false, "Servo on", "Stop", "", "00"},
        StatusCase{"000E", false, false, true, false, false, false, "Servo off", "Stop", "", "00"},
        StatusCase{"0001", false, false, false, true, false, false, "Servo off", "Stop", "", "00"},
        StatusCase{"0003", true, false, false, false, false, false, "Servo off", "Stop", "", "00"},
        StatusCase{"0009", false, false, true, true, false, false, "Servo off", "Stop", "", "00"},
        StatusCase{"4000", false, false, false, false, true, false, "Servo off", "Run", "", "00"},
        StatusCase{"8000", false, false, false, false, false, true, "Servo off", "Stop", "Need Reset", "00"},
        StatusCase{"1006", true, true, false, false, false, false, "Servo on", "Stop", "", "01"},
        StatusCase{"2000", false, false, false, false, false, false, "Servo off", "Stop", "", "10"},
        StatusCase{"f006", true, true, false, false, true, true, "Servo on", "Run", "Need Reset", "11"}));

TEST(StatusWordText, ThatIsNotFourHexadecimalDigitsIsRefused)
{
    // The last text has four characters but starts with a blank, which Qt's number conversion
    // would skip, so a length check and a conversion alone would accept it.
    for (const char* text : {"", "006", "00060", "00G6", " 006"})
        EXPECT_FALSE(comm::DecodeStatusWord(QString::fromLatin1(text))) << text;
}

// BeepsFor is told which banners are already shown, the alarm first, and counts the new ones: 0009
// raises alarm and emergency, hence 2.
TEST(StatusBanners, BeepOnlyWhenTheyAppear)
{
    const auto alarm = comm::DecodeStatusWord(QStringLiteral("000E"));
    EXPECT_EQ(alarm->BeepsFor(false, false), 1);
    EXPECT_EQ(alarm->BeepsFor(true, false), 0) << "the banner is already shown";
    const auto both = comm::DecodeStatusWord(QStringLiteral("0009"));
    EXPECT_EQ(both->BeepsFor(false, false), 2);
    EXPECT_EQ(comm::DecodeStatusWord(QStringLiteral("0006"))->BeepsFor(false, false), 0);
}

} // namespace
