/*
 * Runs the simulated drive as a process of its own and checks it from outside. Request lines go
 * over its serial link and come back as replies, control commands set up faults and states, and
 * the transcript and the dump show what the drive did inside. A fixture test has to call start()
 * before anything else, because the drive pointer is null until then. Where a request gets no
 * complete reply, the tests write it and wait for a transcript note instead of using exchange().
 * The command line tests at the end run the program directly and look at exit code, messages and
 * files.
 */
#include "DriveProcess.h"
#include "LineProtocol.h"
#include "TestDatabase.h"
#include "support/EventLoopWait.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Appends the checksum as two hexadecimal digits, without the CR. In N1100EF the pairs 11, 00 and
// EF add up to 100h, so their low byte is zero.
QByteArray withChecksum(const QByteArray& body)
{
    const std::string_view text(body.constData(), static_cast<size_t>(body.size()));
    return body + QByteArray::fromStdString(
                      drivesim::hexDigits(static_cast<unsigned>(drivesim::lineChecksum(text)), 2));
}

// Computes the checksum again over the reply without its last three characters and compares it
// with the two digits sent. The last byte is taken to be the CR and is cut off unchecked.
bool hasValidChecksum(const QByteArray& reply)
{
    const std::string line = reply.chopped(1).toStdString();
    // Two checksum digits need at least one character of body before them.
    if (line.size() < 3)
        return false;
    const std::string body = line.substr(0, line.size() - 2);
    return drivesim::hexDigits(static_cast<unsigned>(drivesim::lineChecksum(body)), 2) ==
           line.substr(body.size());
}

class DriveProcessTest : public ::testing::Test
{
protected:
    // Returns nothing because ASSERT_TRUE can only stand in a void function. A second call in the
    // same test replaces the drive.
    void start(const QStringList& arguments = {})
    {
        // The new process object is built before the assignment destroys the old one, so on a
        // repeated start both exist for a moment.
        drive = std::make_unique<DriveProcess>(arguments);
        ASSERT_TRUE(drive->startError().isEmpty()) << drive->startError().toStdString();
    }

    // Arguments that seed the drive's registers from a file with these lines.
    QStringList seeded(const QByteArray& lines)
    {
        // The file name is fixed, so a second call in one test writes to the same path.
        const QString path = seedDir.filePath(QStringLiteral("registers.txt"));
        writeTextFile(path, lines);
        return {QStringLiteral("--registers"), path};
    }

    // Until the drive's transcript holds the note this many times.
    bool noted(const char* note, qsizetype times)
    {
        // The count runs over the whole transcript and must match exactly, so a test passes the
        // total so far, not the number of new notes.
        return waitFor([&] { return drive->transcript().filter(QLatin1String(note)).size() == times; });
    }
    // Complete once this many lines (replies) ending in CR have come.
    static std::function<bool(const QByteArray&)> lines(qsizetype count)
    {
        // Both conditions are needed: "N1000" has no CR yet, and with a count of 2 the first of
        // two replies must not end the read.
        return [count](const QByteArray& data) { return data.endsWith('\r') && data.count('\r') == count; };
    }

    // Declared before the drive so that it is destroyed after it: the seed files and databases
    // stay in place as long as the drive object lives.
    QTemporaryDir seedDir;
    std::unique_ptr<DriveProcess> drive;
};

// The checksums are written out here instead of computed, so this test does not depend on
// lineChecksum() being right on both sides.
TEST_F(DriveProcessTest, AnswersTheChecksumTableOverThePseudoTerminal)
{
    // The limits 0 to 3000 let the write of 01F4h (500) through.
    start(seeded("0304=0000 0:3000\n"));

    struct Case
    {
        const char* request;
        const char* reply;
    };
    // The cases run in this order on one drive: 9153 unlocks, 9999 locks again, and the write to
    // 0304 is accepted even so, as that row has no password mark.
    const Case cases[] = {
        {"W1002C6000028", "W1002C6000127\r"}, {"N1100EF", "N1000000002EE\r"},
        {"W1120049153E7", "W1120049153E7\r"}, {"W112004999999", "W112004999999\r"},
        {"W11030401F4F3", "W11030401F4F3\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        EXPECT_EQ(drive->exchange(c.request), QByteArray(c.reply));
    }
}

TEST_F(DriveProcessTest, TranscriptAlternatesTimeStampedRequestsAndReplies)
{
    start();
    const QByteArray requests[] = {"W1002C6000028", "N16006A80", "N16003FAB", "N1100EF"};
    QList<QByteArray> replies;
    // The transcript shows lines without their CR, so it is cut off here for the comparison below.
    for (const QByteArray& request : requests)
        replies << drive->exchange(request).chopped(1);

    // Group 1 is the kind of entry, received, sent or a note of the drive, and group 2 is its
    // text.
    static const QRegularExpression stamped(
        QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d{3} (RX|TX|--) (.*)$"));
    QStringList traffic;
    for (const QString& line : drive->transcript()) {
        const auto match = stamped.match(line);
        ASSERT_TRUE(match.hasMatch()) << line.toStdString();
        // Notes are left out, since the drive may write them between the requests and replies.
        if (match.captured(1) != QLatin1String("--"))
            traffic << match.captured(1) + u' ' + match.captured(2);
    }
    QStringList expected;
    // For the last request this gives "RX N1100EF" followed by "TX N1000000002EE". The bound 4 is
    // the number of requests above.
    for (int i = 0; i < 4; ++i)
        expected << QStringLiteral("RX ") + QString::fromLatin1(requests[i])
                 << QStringLiteral("TX ") + QString::fromLatin1(replies[i]);
    EXPECT_EQ(traffic, expected);
}

TEST_F(DriveProcessTest, DroppedRequestsGetNoReplyUntilTheCountIsUsedUp)
{
    start();
    EXPECT_EQ(drive->control(QStringLiteral("drop 2")), QStringList{QStringLiteral("OK")});
    for (int i = 0; i < 2; ++i) {
        // Written without reading, as no reply will come. Waiting for the note after each request
        // makes sure that the drive has counted it before the next one is sent.
        drive->write("N1100EF\r");
        ASSERT_TRUE(noted("-- no reply", i + 1));
    }
    // A reply to a dropped request would come before this one.
    EXPECT_EQ(drive->exchange("N1100EF"), QByteArray("N1000000002EE\r"));
    // Still two notes, so the third request was not dropped.
    EXPECT_EQ(drive->transcript().filter(QStringLiteral("-- no reply")).size(), 2);
}

TEST_F(DriveProcessTest, SplitRepliesComeInTwoReadsAndJoinedRepliesInOne)
{
    start();
    // The 14 bytes of the reply are cut after the fifth, which leaves 9 for the second read. The
    // pause of 150 keeps the two parts from arriving as one.
    drive->control(QStringLiteral("split 5 150"));
    drive->write("N1100EF\r");
    const QList<QByteArray> split = drive->readChunks(lines(1));
    ASSERT_EQ(split.size(), 2);
    EXPECT_EQ(split[0], QByteArray("N1000"));
    EXPECT_EQ(split[1], QByteArray("000002EE\r"));

    drive->control(QStringLiteral("join"));
    drive->write("W1002C6000028\r");
    // The second request may only go out once the first reply is held, otherwise the test would
    // not show that the drive joined them.
    ASSERT_TRUE(noted("reply held to go out with the next one", 1));
    drive->write("N1100EF\r");
    const QList<QByteArray> joined = drive->readChunks(lines(2));
    // One chunk also shows that the split was used up by the reply before.
    ASSERT_EQ(joined.size(), 1);
    EXPECT_EQ(joined[0], QByteArray("W1002C6000127\rN1000000002EE\r"));
}

TEST_F(DriveProcessTest, CorruptChecksumsAndForcedErrorReplies)
{
    start();
    drive->control(QStringLiteral("corrupt"));
    const QByteArray corrupt = drive->exchange("N1100EF");
    // Only the checksum is spoiled, the body stays readable. The next reply is valid again, so the
    // command holds for a single reply.
    EXPECT_TRUE(corrupt.startsWith("N1000000002"));
    EXPECT_FALSE(hasValidChecksum(corrupt));
    EXPECT_TRUE(hasValidChecksum(drive->exchange("N1100EF")));

    // The reply has the ID before the code: N11, then 05, then 21, then the status word.
    drive->control(QStringLiteral("error n 21 05"));
    EXPECT_TRUE(drive->exchange("N1100EF").startsWith("N11052100")); // code 21, ID 05, status word
    // The digit 4 takes the place of the 0 that follows the node in a good register reply.
    drive->control(QStringLiteral("error w 4"));
    EXPECT_TRUE(drive->exchange("W1002C6000028").startsWith("W1402C6"));
    drive->control(QStringLiteral("store B2"));
    EXPECT_TRUE(drive->exchange("N1100EF").startsWith("N1100B2"));
    // An unknown kind of error is refused in the control reply itself, and the drive goes on
    // running.
    EXPECT_TRUE(drive->control(QStringLiteral("error q 1")).last().startsWith(QLatin1String("ERROR")));
}

TEST_F(DriveProcessTest, PasswordRowsNeedTheUnlockAndTheDumpShowsTheRegisters)
{
    // The row 0F07 carries the marks P and S; the test sees it refused while locked and asking for
    // a restart once changed.
    start(seeded("0304=0000 0:3000\n0F07=0010 P S\n"));
    // Only the start of the refusal, without checksum and CR, hence startsWith() below. The 7 is
    // the error digit, and the value comes back as 0000.
    const QByteArray refused = "W170F070000";
    const QByteArray write = withChecksum("W110F070020");
    EXPECT_TRUE(drive->exchange(write).startsWith(refused));
    EXPECT_EQ(drive->exchange("W1120049153E7"), QByteArray("W1120049153E7\r"));
    // The same line that was refused above is now echoed, so only the unlock in between made the
    // difference.
    EXPECT_EQ(drive->exchange(write), write + '\r');
    EXPECT_EQ(drive->exchange("W112004999999"), QByteArray("W112004999999\r"));
    EXPECT_TRUE(drive->exchange(write).startsWith(refused));

    const QStringList dump = drive->control(QStringLiteral("dump"));
    EXPECT_TRUE(dump.contains(QStringLiteral("0F07=0020")));
    EXPECT_TRUE(dump.contains(QStringLiteral("0304=0000")));
    // The value that locks the drive stays readable in its register.
    EXPECT_TRUE(dump.contains(QStringLiteral("2004=9999")));
    EXPECT_EQ(dump.last(), QStringLiteral("OK"));
    // The changed motor row needs a restart: status bit 15.
    EXPECT_EQ(drive->exchange("N1100EF").mid(7, 4), QByteArray("8002"));
}

TEST_F(DriveProcessTest, DatabaseSeedsTheRegistersAndTheIdentification)
{
    const QString database = seedDir.filePath(QStringLiteral("Quintaver_291.mdb"));
    // Pn000 and Pn201 become the registers 0000 and 0201. Their defaults are decimal here and
    // hexadecimal on the line: 192 is 00C0 and 2048 is 0800.
    createDatabase(database,
                   {QStringLiteral("INSERT INTO Versions VALUES ('Quintaver', 291, NULL)"),
                    QStringLiteral("INSERT INTO Parameters VALUES ('Pn000', 1, 192, 0, 65535, 0)"),
                    QStringLiteral("INSERT INTO Parameters VALUES ('Pn201', 0, 2048, 0, 65535, 0)")},
                   databaseKey());
    start({QStringLiteral("--database"), database, QStringLiteral("--model"), QStringLiteral("AB")});
    // Build and version both come from the number 291 in the database, while the model comes from
    // the option: "AB" is sent as its character codes 41 and 42.
    EXPECT_EQ(drive->exchange(withChecksum("N160078")), withChecksum("N120078291") + '\r');
    EXPECT_EQ(drive->exchange(withChecksum("N16003F")), withChecksum("N12003F291F") + '\r');
    EXPECT_EQ(drive->exchange(withChecksum("N16006A")), withChecksum("N12006A4142") + '\r');
    EXPECT_EQ(drive->exchange(withChecksum("W1002010000")), withChecksum("W1002010800") + '\r');
    EXPECT_EQ(drive->exchange("W1000000000F0"), withChecksum("W10000000C0") + '\r');
}

TEST_F(DriveProcessTest, WithoutADatabaseOptionTheDatabaseOfTheBuildBesideItSeedsTheRegisters)
{
    struct Case
    {
        QStringList arguments;
        const char* file;
        const char* build;
        bool rotationBase; // Pn2A0 exists from build 320 on
    };
    // Without arguments the drive takes build 300. The file for build 320 has no number in its
    // name, so the build cannot be read off the name in that case.
    const Case cases[] = {
        {{}, "Quintaver_300.mdb", "300", false},
        {{"--build", "291"}, "Quintaver_291.mdb", "291", false},
        {{"--build", "320"}, "Quintaver.mdb", "320", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        start(c.arguments);
        // Dropping the last part of the program's path leaves its directory, where the databases
        // are expected.
        const QString used = DriveProcess::program().section(u'/', 0, -2) + u'/' + c.file;
        EXPECT_TRUE(drive->transcript().filter(QStringLiteral("registers seeded from ") + used).size() == 1);
        EXPECT_TRUE(drive->process().readAllStandardError().contains(used.toLocal8Bit()));
        EXPECT_EQ(drive->exchange(withChecksum("N160078")),
                  withChecksum(QByteArray("N120078") + c.build) + '\r');
        // Jog speed Pn304: its default of 500 rpm.
        EXPECT_EQ(drive->exchange(withChecksum("W1003040000")), withChecksum("W10030401F4") + '\r');
        // The digit after the node tells the outcome: 0 for a register that was read, 3 for one
        // that does not exist.
        EXPECT_EQ(drive->exchange(withChecksum("W1002A00000")).mid(2, 1), c.rotationBase ? "0" : "3");
    }

    // --database names another file, and a file that is missing is refused with its name.
    const QString database = seedDir.filePath(QStringLiteral("Other.mdb"));
    // The default 7 differs from the 500 of the databases above, so the reply shows which file was
    // used.
    createDatabase(database, {QStringLiteral("INSERT INTO Parameters VALUES ('Pn304', 0, 7, 0, 9, 0)")},
                   databaseKey());
    start({QStringLiteral("--database"), database});
    EXPECT_EQ(drive->transcript().filter(QStringLiteral("registers seeded from ") + database).size(), 1);
    EXPECT_EQ(drive->exchange(withChecksum("W1003040000")), withChecksum("W1003040007") + '\r');
    // Started directly instead of through start(), which would fail the test when the drive does
    // not come up.
    QProcess missing;
    missing.start(DriveProcess::program(),
                  {QStringLiteral("--link"), seedDir.filePath(QStringLiteral("tty")),
                   QStringLiteral("--database"), seedDir.filePath(QStringLiteral("none.mdb"))});
    ASSERT_TRUE(missing.waitForFinished(10000));
    EXPECT_EQ(missing.exitCode(), 1);
    EXPECT_TRUE(missing.readAllStandardError().contains("none.mdb"));
}

TEST_F(DriveProcessTest, ThePortCanBeClosedAndOpenedAgain)
{
    start();
    EXPECT_EQ(drive->exchange("N1100EF"), QByteArray("N1000000002EE\r"));
    // Only the test's end of the line is closed. The drive process keeps running and must answer
    // the next opener.
    drive->closePort();
    ASSERT_TRUE(drive->openPort());
    EXPECT_EQ(drive->exchange("N1100EF"), QByteArray("N1000000002EE\r"));
    drive->control(QStringLiteral("status alarm on"));
    // 000A is the ready status 0002 with the alarm bit 0008 added.
    EXPECT_EQ(drive->exchange("N1100EF").mid(7, 4), QByteArray("000A"));
}

TEST_F(DriveProcessTest, WireTimeAndDelayHoldTheReply)
{
    // 7E1 makes 10 bits a character: a start bit, 7 data bits, parity and a stop bit.
    start(
        {QStringLiteral("--baud"), QStringLiteral("1200"), QStringLiteral("--frame"), QStringLiteral("7E1")});
    QElapsedTimer clock;
    clock.start();
    const QByteArray reply = drive->exchange("W1002C6000028");
    // 14 characters each way at 10 bits a character and 1200 baud: at least 233 ms.
    EXPECT_EQ(reply, QByteArray("W1002C6000127\r"));
    // 28 characters of 10 bits at 1200 baud take 233 ms; the bound lies a little lower to allow
    // for rounding in the clocks.
    EXPECT_GE(clock.elapsed(), 230);

    // A delay comes on top of the wire time, for every reply until it is set back to 0.
    drive->control(QStringLiteral("delay 300"));
    clock.restart();
    EXPECT_EQ(drive->exchange("W1002C6000028"), QByteArray("W1002C6000127\r"));
    // 300 ms of delay and 233 ms on the wire make 533 ms.
    EXPECT_GE(clock.elapsed(), 530);

    // The dump counts the replies sent at the pace of the wire and how late they went out in all.
    EXPECT_EQ(drive->dumped(QStringLiteral("line.replies")), "2");
    bool number = false;
    EXPECT_GE(drive->dumped(QStringLiteral("line.late_us")).toLongLong(&number), 0);
    // toLongLong() gives 0 for text that is no number, which would pass the comparison above, so
    // the conversion is checked as well.
    EXPECT_TRUE(number);
}

TEST_F(DriveProcessTest, TheDumpCountsTheRepliesStillOnTheirWay)
{
    start();
    EXPECT_EQ(drive->exchange("N1100EF"), QByteArray("N1000000002EE\r"));
    EXPECT_EQ(drive->dumped(QStringLiteral("line.queued")), "0");
    // The rest of a split reply waits out its pause (the drive takes its control commands between
    // requests, so the dump comes after the request was answered).
    ASSERT_EQ(drive->control(QStringLiteral("split 5 60000")).last(), QStringLiteral("OK"));
    drive->write("N1100EF\r");
    // The first of the two is the exchange at the start of the test.
    ASSERT_TRUE(waitFor([this] { return drive->transcript().filter(QStringLiteral(" RX ")).size() == 2; }));
    EXPECT_EQ(drive->dumped(QStringLiteral("line.queued")), "1");
}

TEST_F(DriveProcessTest, QuitEndsTheDriveAndRemovesItsLink)
{
    start();
    // Kept in a variable, because the path is needed after the drive has ended.
    const QString link = drive->linkPath();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    // The drive confirms the command before it exits, so the end of the process has to be waited
    // for separately.
    EXPECT_EQ(drive->control(QStringLiteral("quit")), QStringList{QStringLiteral("OK")});
    ASSERT_TRUE(drive->process().waitForFinished(5000));
    EXPECT_EQ(drive->process().exitCode(), 0);
    // A new QFileInfo looks at the file system again, while the earlier one could hold cached
    // results.
    EXPECT_FALSE(QFileInfo(link).isSymLink());
}

TEST_F(DriveProcessTest, ProgramCamAndVariablesWithTheCatalogueOfTheDatabase)
{
    start();
    auto ask = [this](const QByteArray& body) { return drive->exchange(withChecksum(body)); };
    auto expect = [](const QByteArray& body) { return withChecksum(body) + '\r'; };
    auto dumped = [this](const QString& key) {
        const QStringList lines =
            drive->control(QStringLiteral("dump")).filter(QRegularExpression(u'^' + key + u'='));
        return lines.size() == 1 ? lines.first().section(u'=', 1) : QStringLiteral("<none>");
    };

    // A program of two lines (SetVariable User1 := 42, Home), stored and read back.
    EXPECT_EQ(ask("N12015E01"), expect("N10015E0002"));
    // The line holds number 01, command 51, variable 0001 and the value 0000002A, which is 42. The
    // reply repeats number and command and adds the status word.
    EXPECT_EQ(ask("N1C01510000010000002A"), expect("N1001510002"));
    EXPECT_EQ(ask("N1C028200"), expect("N1002820002"));
    EXPECT_EQ(ask("N120360"), expect("N1003600002"));
    // Two polls in this order: the first reports B2 while the program is being stored, the second
    // B0 when that has ended.
    EXPECT_EQ(ask("N1100"), expect("N1100B20002"));
    EXPECT_EQ(ask("N1100"), expect("N1100B00002"));
    EXPECT_EQ(ask("N1501"), expect("N1C01510000010000002A"));
    EXPECT_EQ(ask("N1503"), expect("N150300"));
    EXPECT_EQ(dumped("program.2"), "C8200");

    // A cam profile of one segment.
    for (const char* body : {"N12047B", "N12057C01", "N12067D00000032000A00", "N12077E0400010002FFFF0003",
                             "N12087E010004", "N12097F", "N120A60"})
        EXPECT_EQ(ask(body).mid(0, 3), "N10") << body;
    // The numbers are those sent above in decimal: 32h is 50, 0Ah is 10, and the word FFFF is read
    // as signed, hence -1.
    EXPECT_EQ(dumped("cam.1.1"), "50 10 1 2 -1 3 4");

    // The variables of the database: Set Variable in Immediate mode and the values request.
    EXPECT_EQ(ask("N1A0B510000010000002A"), expect("N100B510002"));
    EXPECT_EQ(ask("N16006201"
                  "0001"),
              expect("N1300620002"
                     "01"
                     "0000002A"));
    EXPECT_EQ(dumped("var.User1"), "42");
    // An error reply gives the request's ID and then the code: 0E for the read-only variable, 01
    // for the unknown command below.
    EXPECT_EQ(ask("N1A0C510001000000002A"), expect("N110C0E0002")); // ActualPosition is read only
    EXPECT_EQ(ask("N120D9901"), expect("N110D010002"));             // not a command of this drive
}

TEST_F(DriveProcessTest, ADriveResetLeavesTheLineSilentForTheRestartTime)
{
    start();
    EXPECT_EQ(drive->control(QStringLiteral("resettime 2000")).last(), QStringLiteral("OK"));
    // The drive answers its control socket while the line is silent.
    const auto restarting = [this](const char* state) {
        // Asks over the control socket, so that the polling itself sends no request down the line,
        // which would put off the restart.
        return waitFor(
            [&] { return drive->dumped(QStringLiteral("drive.restarting")) == QLatin1String(state); }, 10s);
    };
    // The function number goes to register 2000 first, then the write to 2001 executes it. Both
    // are still echoed before the line falls silent.
    EXPECT_EQ(drive->exchange(withChecksum("W1120000737")), withChecksum("W1120000737") + '\r');
    EXPECT_EQ(drive->exchange(withChecksum("W1120010001")), withChecksum("W1120010001") + '\r');
    ASSERT_TRUE(restarting("1")); // once no request has come for a while
    drive->write(withChecksum("N1100") + '\r');
    // Waiting for the note proves that the request arrived during the restart and was not answered
    // late.
    ASSERT_TRUE(noted("-- no reply", 1));
    ASSERT_TRUE(restarting("0"));
    EXPECT_EQ(drive->exchange(withChecksum("N1100")), withChecksum("N1000000002") + '\r');
    EXPECT_EQ(drive->dumped(QStringLiteral("drive.restarts")), QStringLiteral("1"));
    // The count is unchanged, so the request after the restart was not refused.
    EXPECT_EQ(drive->transcript().filter(QStringLiteral("-- no reply")).size(), 1);
}

TEST(DriveCommandLine, BadInputIsRefusedWithAMessage)
{
    QTemporaryDir dir;
    const QString registers = dir.filePath(QStringLiteral("registers.txt"));
    writeTextFile(registers, "0304=0000\n0305=XYZ\n");
    const QString regular = dir.filePath(QStringLiteral("plain"));
    writeTextFile(regular, "keep me");
    struct Case
    {
        QStringList arguments;
        int exitCode;
        const char* message;
    };
    // Exit code 2 stands for a command line that cannot be used, 1 for a file or path that is
    // refused. The bad value is in the second line of the seed file, which the message names after
    // the file.
    const Case cases[] = {
        {{}, 2, "--link"},
        {{"--link", dir.filePath("tty"), "--node", "12"}, 2, "--node"},
        {{"--link", dir.filePath("tty"), "--frame", "7X1"}, 2, "--frame"},
        {{"--link", dir.filePath("tty"), "--registers", registers}, 1, "registers.txt:2:"},
        {{"--link", regular}, 1, "not a symlink"},
        {{"--write-portmap", dir.filePath("VUZ.INI"), "--link", "/tmp/x"}, 2, "--port"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        QProcess process;
        process.start(DriveProcess::program(), c.arguments);
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitCode(), c.exitCode);
        EXPECT_TRUE(process.readAllStandardError().contains(c.message));
    }
    QFile plain(regular);
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    // The refused link path was an ordinary file, and it must not have been replaced or emptied.
    EXPECT_EQ(plain.readAll(), QByteArray("keep me"));
}

TEST(DriveCommandLine, WritesThePortMapEntryAndExits)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("VUZ.INI"));
    // The entry present before has to survive, and the new lines must end in CR LF like the old
    // ones.
    writeTextFile(ini, "[LineSetting]\r\nPort=1\r\n");
    QProcess process;
    process.start(DriveProcess::program(),
                  {QStringLiteral("--write-portmap"), ini, QStringLiteral("--port"), QStringLiteral("1"),
                   QStringLiteral("--link"), dir.filePath("tty")});
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 0);
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Port 1 becomes the key COM1 in a section added at the end, with the link path as its value.
    EXPECT_EQ(file.readAll(),
              "[LineSetting]\r\nPort=1\r\n[PortMap]\r\nCOM1=" + dir.filePath("tty").toLatin1() + "\r\n");
}

} // namespace
