// The program upload against the drive's line replies: the lines taken in turn, unreadable or foreign
// replies read again a few times, lines that cannot be read, and a program longer than the line number
// reaches.
#include "SequenceFixture.h"

#include "comm/HistoryDlg.h"
#include "comm/ProgramLine.h"
#include "comm/ProgramTransferHost.h"
#include "comm/ProgramUpload.h"
#include "fw/Messages.h"
#include "support/QStringPrinter.h"

namespace {

class FakeProgramHost : public comm::ProgramTransferHost
{
public:
    FakeProgramHost()
    {
        comm::CommandDefinition servo;
        servo.name = QStringLiteral("Servo");
        servo.opCode = 0x45;
        servo.argumentCount = 1;
        servo.arguments[1].physicalType = QStringLiteral("8");
        servo.arguments[1].logicalType = QStringLiteral("List");
        servo.arguments[1].items[0] = {QStringLiteral("On"), 1};
        servo.arguments[1].items[1] = {QStringLiteral("Off"), 0};
        catalogue = {servo};
    }
    const QList<comm::CommandDefinition>& Catalogue() const override { return catalogue; }
    const comm::VariableDirectory* Variables() const override { return nullptr; }
    CHistoryDlg& HistoryDlg() override { return history; }
    bool AppendProgramLine(const CProgramLine& line) override
    {
        lines << line;
        return true;
    }
    bool EndProgressWindow() override
    {
        progressOpen = false;
        return true;
    }
    void ShadeProgramGrid(bool busy) override { shaded = busy; }

    QList<comm::CommandDefinition> catalogue;
    CHistoryDlg history;
    QList<CProgramLine> lines;
    bool progressOpen = true;
    bool shaded = false;
};

// The reply to the read of a line: "N15", the line number and the command with its argument.
QString LineReply(int line, int command = 0x45, const QString& arguments = QStringLiteral("01"))
{
    return QStringLiteral("N15%1%2%3xx\r")
        .arg(line, 2, 16, QLatin1Char('0'))
        .arg(command, 2, 16, QLatin1Char('0'))
        .arg(command ? arguments : QString())
        .toUpper();
}

class ProgramUploadTest : public SequenceFixture
{
protected:
    void SetUp() override
    {
        SequenceFixture::SetUp();
        state().m_nProgramLineLimit = 1024;
        upload = std::make_unique<comm::ProgramUpload>(host.state, *engine, programHost);
        upload->UploadProgramStep(false);
    }
    void reply(const QString& text) { upload->OnRequestOutcome(Replied(text, fw::WM_APP + 4)); }

    FakeProgramHost programHost;
    std::unique_ptr<comm::ProgramUpload> upload;
};

TEST_F(ProgramUploadTest, TakesTheLinesInTurnUntilTheEndMark)
{
    reply(LineReply(1));
    reply(LineReply(2, 0x45, QStringLiteral("00")));
    EXPECT_TRUE(upload->IsRunning());
    reply(LineReply(3, 0));
    EXPECT_FALSE(upload->IsRunning());
    ASSERT_EQ(programHost.lines.size(), 2);
    EXPECT_EQ(programHost.lines[0].m_values[0], "On");
    EXPECT_EQ(programHost.lines[1].m_values[0], "Off");
    EXPECT_FALSE(programHost.progressOpen);
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty());
}

struct RereadCase
{
    const char* name;
    QString reply;
};

class ProgramUploadRereads : public ProgramUploadTest, public ::testing::WithParamInterface<RereadCase>
{
protected:
    // The line asked for answered with what cannot be that line, as often as the reads go on.
    void unreadable()
    {
        for (int read = 0; read <= comm::ProgramUpload::kMaxRereads; ++read) {
            ASSERT_TRUE(upload->IsRunning()) << read;
            reply(GetParam().reply);
        }
    }
};

// A line that cannot be read keeps its place as a line of no command (the lines after it keep their
// numbers) and is named at the end; the reads of one line are bounded.
TEST_P(ProgramUploadRereads, KeepTheLinesPlaceAndTheRestIsRead)
{
    reply(LineReply(1));
    unreadable();
    EXPECT_TRUE(upload->IsRunning());
    reply(LineReply(3, 0x45, QStringLiteral("00")));
    reply(LineReply(4, 0));
    EXPECT_FALSE(upload->IsRunning());
    ASSERT_EQ(programHost.lines.size(), 3);
    EXPECT_EQ(programHost.lines[1].m_strName, comm::ProgramUpload::kUnreadLineName);
    EXPECT_EQ(programHost.lines[1].m_definition.opCode, 0);
    EXPECT_EQ(programHost.lines[2].m_values[0], "Off");
    EXPECT_EQ(fw::interaction().shownTexts(),
              QStringList{"These program lines could not be read from the drive: 2"});
}

// A drive that keeps answering with what cannot be a line ends the upload, never an endless read.
TEST_P(ProgramUploadRereads, InARowStopTheUpload)
{
    reply(LineReply(1));
    for (int line = 0; line < comm::ProgramUpload::kMaxUnreadInARow; ++line)
        unreadable();
    EXPECT_FALSE(upload->IsRunning());
    EXPECT_EQ(programHost.lines.size(), 1 + comm::ProgramUpload::kMaxUnreadInARow);
    EXPECT_EQ(fw::interaction().shownTexts(),
              QStringList{"These program lines could not be read from the drive: 2, 3, 4\n"
                          "The drive's program could not be read. Upload stopped."});
}

INSTANTIATE_TEST_SUITE_P(Replies, ProgramUploadRereads,
                         ::testing::Values(RereadCase{"unreadable", QStringLiteral("N1502")},
                                           RereadCase{"another_request", LineReply(0)}),
                         [](const auto& info) { return std::string(info.param.name); });

// A read that timed out and was sent again is answered twice: the late answer is not a second line.
TEST_F(ProgramUploadTest, ALateAnswerForTheLineBeforeIsNotTakenAgain)
{
    reply(LineReply(1));
    reply(LineReply(1, 0x45, QStringLiteral("00")));
    reply(LineReply(2, 0x45, QStringLiteral("00")));
    reply(LineReply(3, 0));
    EXPECT_FALSE(upload->IsRunning());
    ASSERT_EQ(programHost.lines.size(), 2);
    EXPECT_EQ(programHost.lines[0].m_values[0], "On");
    EXPECT_EQ(programHost.lines[1].m_values[0], "Off");
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty());
}

TEST_F(ProgramUploadTest, ARereadThatSucceedsStartsTheCountAgain)
{
    for (int line = 1; line <= 3; ++line) {
        for (int reread = 0; reread < comm::ProgramUpload::kMaxRereads; ++reread)
            reply(QStringLiteral("N1502"));
        reply(LineReply(line));
    }
    EXPECT_TRUE(upload->IsRunning());
    EXPECT_EQ(programHost.lines.size(), 3);
}

TEST_F(ProgramUploadTest, AProgramLongerThanTheLineNumberReachesIsReadUpToLine255)
{
    for (int line = 1; line <= comm::ProgramUpload::kLastAddressableLine; ++line)
        reply(LineReply(line));
    EXPECT_FALSE(upload->IsRunning());
    EXPECT_EQ(programHost.lines.size(), comm::ProgramUpload::kLastAddressableLine);
    EXPECT_EQ(fw::interaction().shownTexts(),
              QStringList{"Only the first 255 program lines can be read from the drive."});
}

} // namespace
