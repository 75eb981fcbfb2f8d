// Editing a command's arguments: sent at once outside Program mode, put into the program in it.
#include "app/StartupFixture.h"

#include "app/CatalogueCommands.h"
#include "app/MainFrame.h"
#include "comm/CommandCatalogue.h"
#include "comm/HistoryDlg.h"
#include "comm/TerminalEngine.h"
#include "controls/VSFlexGrid.h"
#include "fw/DocTemplate.h"
#include "program/CommandArgumentsDlg.h"
#include "program/ProgramDoc.h"
#include "program/ProgramView.h"

namespace {

// Runs the application with build 320 and the session marked as on line, so that each test can
// tell where an edited command went: the engine's queue when it was sent, the document's lines
// when it was put into the program.
class EditCommand : public StartupFixture
{
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ASSERT_TRUE(start(choose(320)));
        frame = app->GetMainFrame();
        frame->Session().StateForTests().m_bOnLine = true; // a command outside Program mode is sent
        // Later tests compare exact counts of dialogs and beeps, so those of the start must not be
        // included.
        fw::interaction().reset();
    }
    // The arguments dialog gets these values and OK.
    void answerWith(QStringList values)
    {
        // The values are captured by copy because the lambda runs only when EditCommand opens the
        // dialog, after this function has returned. An empty list accepts the arguments as the
        // dialog offers them. The reference cast throws if a different dialog appears.
        fw::interaction().answerNextModal([values](QDialog& dialog) {
            auto& arguments = dynamic_cast<CCommandArgumentsDlg&>(dialog);
            for (int i = 0; i < values.size(); ++i)
                arguments.SetArgumentText(i, values[i]);
            arguments.OnOK();
        });
    }
    CProgramDoc* openProgram()
    {
        folder->writeFile("Project.qpj", "[Versions]\r\n");
        // The cast gives null when no program document results, so callers assert on it before
        // use.
        auto* doc = qobject_cast<CProgramDoc*>(
            app->GetProgramTemplate()->OpenDocumentFile(folder->filePath("Project.qpj")));
        return doc;
    }
    CProgramLine lineOf(int opCode, const QString& value)
    {
        CProgramLine line;
        app->FindCommand(line.m_definition, opCode);
        line.m_nOpCode = std::int16_t(opCode);
        line.m_values[0] = value;
        return line;
    }

    CMainFrame* frame = nullptr;
};

TEST_F(EditCommand, OutsideProgramModeTheCommandIsSentWithTheCommandTag)
{
    frame->SetMode(2);
    answerWith({"Off"});
    app->EditCommand(kServoCommand, nullptr);
    // The size is asserted, not just expected, because front() below needs an entry.
    ASSERT_EQ(frame->Session().Engine().Queue().size(), 1u);
    EXPECT_EQ(frame->Session().Engine().Queue().front().tag, 3);
    EXPECT_EQ(
        frame->HistoryDlg().Grid()->GetCellText(frame->HistoryDlg().m_nEntryIndex, CHistoryDlg::COL_COMMAND),
        "Servo  Off");
}

TEST_F(EditCommand, CancelAndUnknownOpCodesSendNothing)
{
    frame->SetMode(2);
    // Only one answer is prepared: the first command uses it, and op-code 9999 has to return
    // before a dialog opens, which keeps the count at 1.
    fw::interaction().answerNextModal([](QDialog& dialog) { dialog.reject(); });
    app->EditCommand(kServoCommand, nullptr);
    app->EditCommand(9999, nullptr);
    EXPECT_TRUE(frame->Session().Engine().Queue().empty());
    EXPECT_EQ(fw::interaction().modalRunCount(), 1) << "no dialog for an unknown op-code";
}

TEST_F(EditCommand, InProgramModeTheLineGoesIntoTheProgramAtTheCurrentLine)
{
    CProgramDoc* doc = openProgram();
    ASSERT_NE(doc, nullptr);
    auto* view = qobject_cast<CProgramView*>(frame->m_pProgramFrame->GetActiveView());
    ASSERT_NE(view, nullptr);
    doc->m_lines = {lineOf(kServoCommand, "On"), lineOf(kServoCommand, "Off")};
    // The lines were assigned directly to the document, so the views have to be told before a line
    // is selected.
    doc->UpdateAllViews(nullptr);
    frame->SetMode(4);

    // Overwrite mode: the current line is replaced.
    frame->m_bInsert = false;
    // The program is On, Off; replacing index 1 gives On, On, with the count still 2 and the
    // selection still on 1.
    view->SelectLine(1);
    answerWith({"On"});
    app->EditCommand(kServoCommand, nullptr);
    ASSERT_EQ(doc->m_lines.size(), 2);
    EXPECT_EQ(doc->m_lines[1].m_values[0], "On");
    EXPECT_EQ(view->GetCurrentLine(), 1);

    // Insert mode on line 0: the new line comes first and the old first line stays current.
    frame->m_bInsert = true;
    // Inserting before index 0 gives Home, On, On; the old first line is now at index 1, so the
    // current line moves there with it.
    view->SelectLine(0);
    answerWith({});
    app->EditCommand(kHomeCommand, nullptr);
    ASSERT_EQ(doc->m_lines.size(), 3);
    EXPECT_EQ(doc->m_lines[0].m_nOpCode, kHomeCommand);
    EXPECT_EQ(view->GetCurrentLine(), 1);
    EXPECT_TRUE(frame->IsModified());
    EXPECT_TRUE(frame->Session().Engine().Queue().empty()) << "nothing goes to the drive";
}

TEST_F(EditCommand, ReEditFromTheHistoryInAModeTheCommandDoesNotAllowBeeps)
{
    frame->SetMode(2);
    // This first command is sent only to leave a history row holding "On" for the re-edit.
    answerWith({"On"});
    app->EditCommand(kServoCommand, nullptr);
    CHistoryDlg& history = frame->HistoryDlg();
    // The re-edit reads its values from the grid's current row, so the new entry has to be
    // selected.
    history.Grid()->SetCurrentRow(history.m_nEntryIndex);

    // Re-edit in Immediate mode takes the row's values.
    history.m_nEditRequest = 1;
    QString shown;
    fw::interaction().answerNextModal([&shown](QDialog& dialog) {
        shown = dynamic_cast<CCommandArgumentsDlg&>(dialog).ArgumentText(0);
        dialog.reject();
    });
    app->EditCommand(kServoCommand, nullptr);
    EXPECT_EQ(shown, "On");
    // The request is used up even though the dialog was cancelled, so it has to be set again for
    // the next re-edit.
    EXPECT_EQ(history.m_nEditRequest, 0);

    // A mode the command does not allow.
    for (comm::CommandDefinition& command : *app->m_pCommandList)
        if (command.opCode == kServoCommand)
            command.sequential = 0;
    // In mode 3 the sequential flag just cleared decides, so the command is refused here although
    // mode 2 accepted it.
    frame->SetMode(3);
    history.m_nEditRequest = 1;
    // Two dialogs have already run in this test; an unchanged count shows that the refusal came
    // before a third one opened.
    const int runs = fw::interaction().modalRunCount();
    app->EditCommand(kServoCommand, nullptr);
    EXPECT_EQ(fw::interaction().beepCount(), 1);
    EXPECT_EQ(fw::interaction().modalRunCount(), runs);
}

} // namespace
