// The program download's requests, fed with replies as the dispatcher leaves them.
#include "SequenceFixture.h"

#include "comm/CommandSender.h"
#include "comm/HistoryDlg.h"
#include "comm/ProgramDownload.h"
#include "comm/ProgramDownloadHost.h"
#include "comm/ProgramLine.h"
#include "comm/VariableDirectory.h"
#include "controls/VSFlexGrid.h"
#include "fw/Messages.h"
#include "support/QStringPrinter.h"

namespace {

using comm::CommandListRecord;

class NoVariables : public comm::VariableDirectory
{
public:
    std::optional<int> VariableIndex(const QString&) const override { return std::nullopt; }
    std::optional<QString> VariableName(int) const override { return std::nullopt; }
};

// The main frame's part: the program, the History, the progress window and the grid's shade.
class ProgramHost : public comm::ProgramDownloadHost, public comm::CommandSenderHost
{
public:
    explicit ProgramHost(comm::DriveState& state)
        : m_state(state)
    {
        // The grid must exist before the first entry is added or a test reads its rows.
        history.Create();
    }

    const QList<comm::CommandDefinition>& Catalogue() const override { return catalogue; }
    const comm::VariableDirectory* Variables() const override { return &variables; }
    CHistoryDlg& HistoryDlg() override { return history; }
    int AddHistoryEntry(const QString& command, const QString& modeText, int opCode, const QString& parseText,
                        int programLine) override
    {
        if (programLine > 0)
            return history.AddLineEntry(programLine, command, modeText, opCode, parseText);
        return history.AddEntry(command, modeText, opCode, parseText);
    }
    void ReportUnsendableValue(const QString& command, const QString& argument, const QString& value) override
    {
        // Joins the three parts into one message box, so a test can look for the rejected value in
        // the shown text.
        fw::interaction().messageBox(command + QStringLiteral(", ") + argument + QStringLiteral(" = ") +
                                     value);
    }
    bool AppendProgramLine(const CProgramLine&) override { return false; }
    bool EndProgressWindow() override
    {
        // False tells the caller that the window was already closed; the abort flag is then left
        // alone.
        if (!progressOpen)
            return false;
        // As the progress window's end does.
        progressOpen = false;
        // Set on a normal end as well as on a cancel, because both close the same window. Code
        // that runs after the end therefore cannot take this flag as proof of a cancel.
        m_state.m_bAbort = true;
        return true;
    }
    void ShadeProgramGrid(bool busy) override { shaded = busy; }
    // A null pointer means no program is open, which differs from an open program without lines:
    // the first makes Start() fail, the second still sends the start and store commands.
    const QList<CProgramLine>* ProgramLines() const override { return programOpen ? &lines : nullptr; }
    void HideDialogBars() override { barsHidden = true; }
    void BeginTransferWindow(comm::RequestOwner*, int) override { progressOpen = true; }

    QList<comm::CommandDefinition> catalogue;
    NoVariables variables;
    CHistoryDlg history;
    QList<CProgramLine> lines;
    bool programOpen = true;
    bool progressOpen = false;
    bool shaded = false;
    bool barsHidden = false;

private:
    comm::DriveState& m_state;
};

// The engine numbers "N" requests with the History's entry index, as the main frame does.
class HistoryTerminalHost : public TerminalTestHost
{
public:
    // Falls back to the base host's index as long as no History is linked.
    int LastRequestId() const override { return history ? history->m_nEntryIndex : historyIndex; }
    CHistoryDlg* history = nullptr;
};

// Servo with one 8-bit list argument.
CProgramLine ServoLine(const char* value)
{
    CommandListRecord argument;
    argument.argumentName = QStringLiteral("ServoState");
    argument.physicalType = QStringLiteral("8");
    argument.logicalType = QStringLiteral("List");
    argument.required = -1;
    // The text picks the item and the item's number is sent: "On" goes out as 01, "Off" as 00. A
    // text with no item, such as "Maybe", cannot be sent.
    argument.items[0] = {QStringLiteral("On"), 1};
    argument.items[1] = {QStringLiteral("Off"), 0};
    CProgramLine line;
    line.m_definition.name = QStringLiteral("Servo");
    line.m_definition.opCode = 0x45;
    line.m_definition.argumentCount = 1;
    // The definition's arguments count from 1 but the line's values from 0, so arguments[1] and
    // m_values[0] belong together.
    line.m_definition.arguments[1] = argument;
    line.m_values[0] = QString::fromLatin1(value);
    return line;
}

class ProgramDownloadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fw::interaction().reset();
        auto line = std::make_unique<platform::SerialLineFake>();
        engine =
            std::make_unique<comm::TerminalEngine>(terminalHost.state, terminalHost, std::move(line), [] {
                return platform::PortTable::build({QStringLiteral("COM1=/dev/fake")}, {});
            });
        // The host is needed to build the engine and the engine to complete the host, so this link
        // can be made only now.
        terminalHost.terminal = engine.get();
        terminalHost.history = &programHost.history;
        // The limit on program lines, and also the value the History's entry index returns to
        // after a download or a cancel.
        state().m_nProgramLineLimit = 100;
        state().m_bVersionAbove291 = true;
        sender = std::make_unique<comm::CommandSender>(state(), *engine, programHost);
        download = std::make_unique<comm::ProgramDownload>(state(), *engine, *sender, programHost);
    }

    comm::DriveState& state() { return terminalHost.state; }
    CHistoryDlg& history() { return programHost.history; }
    // The queued requests without their checksums and CR, with their tags.
    QStringList queued() const
    {
        QStringList requests;
        for (const TerminalRequest& request : engine->Queue())
            requests << request.text.chopped(3) + QLatin1Char('/') + QString::number(request.tag);
        return requests;
    }
    // The replies to the lines, each handled as WM_APP+3 is.
    void answerLines(int count)
    {
        // The reply text is the same for each line, so the download moves on by one line per reply
        // and does not look for a line number in it.
        for (int i = 0; i < count; ++i)
            download->OnRequestOutcome(Replied(QStringLiteral("N1000450000"), fw::WM_APP + 3));
    }
    void program(int lines)
    {
        programHost.lines.clear();
        // Alternates On and Off starting with On, so neighbouring lines differ in their data and a
        // repeated or skipped line shows in the queue.
        for (int i = 0; i < lines; ++i)
            programHost.lines << ServoLine(i % 2 ? "Off" : "On");
    }

    // The order of these members matters: programHost takes a reference to terminalHost's state,
    // and the engine, sender and download are built on both hosts. Destruction runs the other way,
    // so the users go before what they use.
    HistoryTerminalHost terminalHost{};
    ProgramHost programHost{terminalHost.state};
    std::unique_ptr<comm::TerminalEngine> engine;
    std::unique_ptr<comm::CommandSender> sender;
    std::unique_ptr<comm::ProgramDownload> download;
};

TEST_F(ProgramDownloadTest, StartsSendsOneLinePerReplyNumberedFromOneAndStores)
{
    program(3);
    ASSERT_TRUE(download->Start());
    // In "N1C01450001" the ID 01 is the line number, 45 the operation code, 00 the flags and 01
    // the value for On. The start command carries ID 64, which is 100 in hex.
    EXPECT_EQ(queued(), (QStringList{"N12645E01/0", "N1C01450001/2"}))
        << "the start command in Immediate mode, then line 1 in Program mode with its flags byte";
    EXPECT_TRUE(state().m_bStoring);
    EXPECT_TRUE(programHost.barsHidden);
    EXPECT_TRUE(programHost.progressOpen);
    EXPECT_TRUE(programHost.shaded);
    answerLines(3);
    EXPECT_EQ(queued(),
              (QStringList{"N12645E01/0", "N1C01450001/2", "N1C02450000/2", "N1C03450001/2", "N120360/0"}))
        << "the store command in Immediate mode after the last reply";
    EXPECT_FALSE(programHost.progressOpen);
    EXPECT_TRUE(programHost.shaded) << "the grid stays shaded after a normal end";
    EXPECT_EQ(history().m_nEntryIndex, 100) << "the line counter returns to the line capacity";
    for (int row = 1; row <= 3; ++row) {
        EXPECT_FALSE(history().Grid()->GetRowHidden(row));
        EXPECT_EQ(history().Grid()->GetCellText(row, CHistoryDlg::COL_MODE), "PROGRAM");
    }
    EXPECT_EQ(history().Grid()->GetCellText(2, CHistoryDlg::COL_COMMAND), "Servo  Off");
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty());
}

TEST_F(ProgramDownloadTest, AnEmptyProgramStoresAtOnce)
{
    ASSERT_TRUE(download->Start());
    // With no line to wait for, the store command follows the start command without a reply, and
    // its ID is 00.
    EXPECT_EQ(queued(), (QStringList{"N12645E01/0", "N120060/0"}));
    EXPECT_FALSE(programHost.progressOpen);
}

TEST_F(ProgramDownloadTest, WithoutAProgramNothingHappens)
{
    programHost.programOpen = false;
    // Refused without a message, unlike a program that is too long or has a bad value.
    EXPECT_FALSE(download->Start());
    EXPECT_TRUE(queued().isEmpty());
    EXPECT_FALSE(programHost.progressOpen);
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty());
}

// One program length against one drive capacity. The pairs lie on both sides of each limit: the
// longest accepted program and the one a single line longer.
struct LengthCase
{
    int capacity;
    int lines;
    int refusedAbove; // 0: accepted
};

class ProgramDownloadLength : public ProgramDownloadTest, public ::testing::WithParamInterface<LengthCase>
{};

TEST_P(ProgramDownloadLength, TakesWhatTheDriveCanAddressAndRefusesMoreBeforeSending)
{
    const LengthCase& c = GetParam();
    state().m_nProgramLineLimit = c.capacity;
    // The History gets the same size as the drive's limit, so the two cannot disagree about the
    // capacity under test.
    history().m_nHistorySize = c.capacity;
    program(c.lines);
    if (c.refusedAbove) {
        EXPECT_FALSE(download->Start());
        EXPECT_TRUE(queued().isEmpty()) << "not even the start command";
        EXPECT_EQ(fw::interaction().shownTexts(),
                  QStringList{QStringLiteral("Program length is too long. It should not exceed %1 lines")
                                  .arg(c.refusedAbove)});
        // A refusal must leave no trace: no storing state, no shaded grid and no open window that
        // nobody would close.
        EXPECT_FALSE(state().m_bStoring);
        EXPECT_FALSE(programHost.shaded);
        EXPECT_FALSE(programHost.progressOpen);
        return;
    }
    ASSERT_TRUE(download->Start());
    answerLines(c.lines);
    // Every line went with its own line number: 1, 2, ... in the ID field.
    QStringList ids;
    // The tag separates the program lines from the start and store commands, which go out with tag
    // 0. The two characters after "N1C" are the ID.
    for (const TerminalRequest& request : engine->Queue())
        if (request.tag == comm::ProgramDownload::kProgramTag)
            ids << request.text.mid(3, 2);
    ASSERT_EQ(ids.size(), c.lines);
    for (int line = 1; line <= c.lines; ++line)
        EXPECT_EQ(ids[line - 1], QStringLiteral("%1").arg(line, 2, 16, QLatin1Char('0')).toUpper());
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Capacities, ProgramDownloadLength,
                         ::testing::Values(LengthCase{100, 100, 0}, LengthCase{100, 101, 100},
                                           LengthCase{180, 180, 0}, LengthCase{180, 181, 180},
                                           // A one-byte line number reaches line 255.
                                           LengthCase{1024, 255, 0}, LengthCase{1024, 256, 255}));

TEST_F(ProgramDownloadTest, ALineThatCannotBeSentRefusesTheProgramBeforeSending)
{
    // The bad line is the second one, so an empty queue shows that the whole program is checked
    // before the first line goes out.
    programHost.lines = {ServoLine("On"), ServoLine("Maybe")};
    EXPECT_FALSE(download->Start());
    EXPECT_TRUE(queued().isEmpty());
    // Checked first because front() on an empty list is not allowed.
    ASSERT_EQ(fw::interaction().shownTexts().size(), 1);
    EXPECT_TRUE(fw::interaction().shownTexts().front().contains(QStringLiteral("2) Servo")))
        << fw::interaction().shownTexts().front().toStdString();
    EXPECT_TRUE(fw::interaction().shownTexts().front().contains(QStringLiteral("Maybe")));
    EXPECT_FALSE(programHost.shaded);
}

TEST_F(ProgramDownloadTest, CancelClearsTheHistoryUnshadesAndSendsNothingMore)
{
    program(5);
    ASSERT_TRUE(download->Start());
    answerLines(2);
    const QStringList sent = queued();
    // The progress window's Cancel: the program part, then the window's end.
    download->StopProgramTransfer();
    programHost.EndProgressWindow();
    answerLines(1); // the reply of the line in flight
    EXPECT_EQ(queued(), sent) << "no further line and no store command";
    // Goes through all the rows, so the entries of the lines already sent must be hidden too.
    for (int row = 1; row < history().Grid()->GetRows(); ++row)
        ASSERT_TRUE(history().Grid()->GetRowHidden(row)) << row;
    EXPECT_EQ(history().m_nEntryIndex, 100);
    EXPECT_FALSE(programHost.shaded);
}

} // namespace
