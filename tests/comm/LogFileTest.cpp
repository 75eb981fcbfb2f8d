/*
 * Checks the traffic log on real files in a temporary folder: opening, the dated lines, closing
 * and the choice of the file in a dialog. The tests read the file back from disk and compare its
 * bytes, often while the log is still open, so a line that is held back in a buffer makes them
 * fail. The last test joins the log to a Terminal engine on a fake serial line, where one request
 * and its reply pass through the host's log methods into the file.
 */
#include "comm/LogFile.h"

#include "TerminalTestHost.h"
#include "comm/DriveMessage.h"
#include "fw/Interaction.h"
#include "platform/SerialLineFake.h"
#include "support/QStringPrinter.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A fixed date keeps the expected text constant. Day and month differ, so 05-03-2026 also proves
// that the day comes first.
const QDate kFifthOfMarch(2026, 3, 5);

class LogFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fw::interaction().reset();
        ASSERT_TRUE(m_dir.isValid());
    }
    QString path(const QString& name = QStringLiteral("traffic.log")) const { return m_dir.filePath(name); }
    QByteArray contents(const QString& name = QStringLiteral("traffic.log")) const
    {
        QFile file(path(name));
        // A file that cannot be opened gives an empty array, the same as an empty file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    CLogFile m_log;
};

TEST_F(LogFileTest, OpeningEmptiesTheFileAndWritesTheDatedFirstLine)
{
    // The old content is there to show that opening starts the file afresh and does not append.
    QFile old(path());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old traffic that must go\r\n");
    old.close();

    ASSERT_TRUE(m_log.Open(path(), kFifthOfMarch));
    EXPECT_TRUE(m_log.IsOpen());
    EXPECT_EQ(m_log.FileName(), path());
    EXPECT_EQ(contents(), QByteArray("Open Log file 05-03-2026\r\n"));

    // A second date shows that the line takes the date it is given, not the one from opening.
    m_log.WriteOnLine(QDate(2027, 12, 31));
    EXPECT_EQ(contents(), QByteArray("Open Log file 05-03-2026\r\nOn-line 31-12-2027\r\n"))
        << "each line is in the file at once";
}

TEST_F(LogFileTest, OpenAndCloseAreEnabledInTurn)
{
    EXPECT_TRUE(m_log.CanOpen());
    EXPECT_FALSE(m_log.CanClose());
    ASSERT_TRUE(m_log.Open(path(), kFifthOfMarch));
    EXPECT_FALSE(m_log.CanOpen());
    EXPECT_TRUE(m_log.CanClose());
    m_log.CloseLogFile();
    EXPECT_FALSE(m_log.IsOpen());
    EXPECT_TRUE(m_log.CanOpen());
    m_log.CloseLogFile(); // harmless
    // Writing to a closed log is allowed and has no effect, so callers need not ask first; the
    // file still holds just its first line.
    m_log.Write(QStringLiteral("nowhere"));
    m_log.WriteOnLine(kFifthOfMarch);
    EXPECT_EQ(contents(), QByteArray("Open Log file 05-03-2026\r\n"));
}

TEST_F(LogFileTest, AFileThatCannotBeOpenedIsReported)
{
    EXPECT_FALSE(m_log.Open(m_dir.filePath(QStringLiteral("missing/folder/traffic.log")), kFifthOfMarch));
    EXPECT_FALSE(m_log.IsOpen());
    // The failure is reported in two ways, by the return value and by a message, and the log stays
    // closed.
    EXPECT_EQ(fw::interaction().shownTexts(), QStringList{QStringLiteral("Failed to open file!")});
}

TEST_F(LogFileTest, TheFileDialogChoosesTheFileAndCancelChangesNothing)
{
    // The answer has to be registered before the call, because the dialog runs modally inside it
    // and the call returns after the dialog has closed.
    fw::interaction().answerNextModal([](QDialog& dialog) { dialog.reject(); });
    EXPECT_FALSE(m_log.OnOpenLogFile(nullptr, {}));
    EXPECT_FALSE(m_log.IsOpen());

    const QString chosen = path(QStringLiteral("chosen"));
    fw::interaction().answerNextModal([chosen](QDialog& dialog) {
        auto& files = dynamic_cast<QFileDialog&>(dialog);
        EXPECT_EQ(files.defaultSuffix(), QStringLiteral("log"));
        files.selectFile(chosen + QStringLiteral(".log"));
        // QFileDialog makes accept protected while QDialog has it public. The cast gives access,
        // and being virtual the call still runs the file dialog's own version.
        static_cast<QDialog&>(files).accept();
    });
    EXPECT_TRUE(m_log.OnOpenLogFile(nullptr, {}));
    EXPECT_EQ(m_log.FileName(), chosen + QStringLiteral(".log"));
    EXPECT_TRUE(contents(QStringLiteral("chosen.log")).startsWith("Open Log file "));
}

// The Terminal engine's traffic lines as they land in the file.
class LoggingHost : public TerminalTestHost
{
public:
    explicit LoggingHost(CLogFile& file)
        : m_file(file)
    {}
    bool IsLogOpen() const override { return m_file.IsOpen(); }
    void WriteLog(const QString& text) override { m_file.Write(text); }

private:
    // Held by reference, so the log has to outlive the host.
    CLogFile& m_file;
};

TEST_F(LogFileTest, HoldsTheStampedTrafficAfterTheOnLineLine)
{
    LoggingHost host(m_log);
    auto line = std::make_unique<platform::SerialLineFake>();
    platform::SerialLineFake* fake = line.get();
    comm::TerminalEngine terminal(host.state, host, std::move(line), [] {
        return platform::PortTable::build({QStringLiteral("COM1=/dev/fake")}, {});
    });
    host.terminal = &terminal;
    terminal.CommCtrl().SetRThreshold(1);
    ASSERT_TRUE(terminal.CommCtrl().SetPortOpen(true));

    ASSERT_TRUE(m_log.Open(path(), kFifthOfMarch));
    m_log.WriteOnLine(kFifthOfMarch);
    // The data is left empty and appears in the log as 0000: the line reads W1, 0 for a read,
    // address 02C6, data 0000 and the checksum 28.
    terminal.SendDriveRequest(0, QStringLiteral("02C6"), QString(), 0);
    terminal.OnTimer(comm::TerminalEngine::kTimerId);
    const QString replyBody = QStringLiteral("W1002C60001");
    // The checksum is worked out with the program's own functions, so the reply is well formed
    // without a number fixed in the test.
    fake->deliver(
        (replyBody + comm::ChecksumText(comm::ComputeChecksum(replyBody)) + QStringLiteral("\r")).toLatin1());
    QCoreApplication::sendPostedEvents();
    m_log.CloseLogFile();

    // The time stamps vary, so just their form is tested. The request ends with CR alone and the
    // reply, after its arrows, with CR and LF, so both belong to one line of the file.
    static const QRegularExpression layout(
        QStringLiteral("^Open Log file 05-03-2026\r\nOn-line 05-03-2026\r\n"
                       " \\d{1,2}:\\d{1,2}:\\d{1,2}:\\d\\d W1002C6000028\r"
                       " >> \\d{1,2}:\\d{1,2}:\\d{1,2}:\\d\\d W1002C60001[0-9A-F]{2}\r\n$"));
    const QString written = QString::fromLatin1(contents());
    EXPECT_TRUE(layout.match(written).hasMatch()) << written.toStdString();
}

} // namespace
