// The command language on the application object: catalogue look-ups, editing a command's arguments
// and sending it or putting it into the program.
#include "app/KPXApp.h"
#include "app/MainFrame.h"

#include "comm/CommandCatalogue.h"
#include "comm/HistoryDlg.h"
#include "controls/VSFlexGrid.h"
#include "fw/ChildFrame.h"
#include "fw/Interaction.h"
#include "program/CommandArgumentsDlg.h"
#include "program/ProgramDoc.h"
#include "program/ProgramView.h"
#include "program/VariablesDlg.h"

namespace {

// Takes an op-code to a finished command line and delivers it: to the drive session, or in Program
// mode into the open program. EditCommand fills the line from the existing line, then a History
// row, then a pending variable write, so a later source overwrites an earlier one, and the dialog
// has the last word. ReplaceProgramLine then changes the document, refreshes its views and marks
// the project modified.
constexpr int kProgramMode = 4;

bool AllowedIn(const comm::CommandDefinition& command, int mode)
{
    switch (mode) {
    case 2:
        return command.immediate != 0;
    case 3:
        return command.sequential != 0;
    case 4:
        return command.program != 0;
    default:
        return false;
    }
}

// The values of a History row's parse text "name,value,value,".
void TakeHistoryValues(const QString& parseText, CProgramLine& line)
{
    // Relies on the text starting with this command's name, since only its length is used. For a
    // command "MOVE", the text "MOVE,10, 20," leaves "10, 20," and gives the values "10" and "20".
    // Once the text runs out, the remaining arguments become empty.
    QString rest = parseText.mid(line.m_definition.name.size() + 1);
    for (int i = 0; i < line.m_definition.argumentCount && i < CProgramLine::kValueCount; ++i) {
        rest = rest.trimmed();
        const qsizetype comma = rest.indexOf(u',');
        line.m_values[size_t(i)] = (comma < 0 ? rest : rest.left(comma)).left(CProgramLine::kValueLength);
        rest = comma < 0 ? QString() : rest.mid(comma + 1);
    }
}

} // namespace

int CKPXApp::FindCommand(comm::CommandDefinition& out, int opCode) const
{
    if (!m_pCommandList) {
        // Without a catalogue the caller's definition is still cleared, so no earlier one can be
        // mistaken for a match.
        out = {};
        return 0;
    }
    return comm::FindCommand(*m_pCommandList, out, opCode);
}

void CKPXApp::EditCommand(int opCode, CProgramLine* existing, std::optional<int> workMode)
{
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return;
    // A write the variables window started is taken by this edit, whatever becomes of it.
    std::optional<std::pair<QString, QString>> write;
    if (frame->m_pVariablesDlg)
        write = frame->m_pVariablesDlg->TakePendingWrite();
    CProgramLine line;
    if (existing)
        line = *existing;
    else
        line.m_nOpCode = std::int16_t(opCode);
    // An existing line is looked up again too, so the dialog works from the loaded catalogue and
    // not from the definition stored in the line.
    if (!FindCommand(line.m_definition, line.m_nOpCode))
        return;
    line.m_strName = line.m_definition.name;
    line.m_nArgumentCount = std::uint8_t(qBound(0, line.m_definition.argumentCount, comm::kMaxArguments));

    DriveSession& session = frame->Session();
    const int mode = workMode.value_or(session.State().m_nUserMode);
    const std::optional<QString> historyLine =
        frame->m_pHistoryDlg ? frame->m_pHistoryDlg->TakeEditRequest() : std::nullopt;
    if (historyLine) {
        if (!AllowedIn(line.m_definition, mode)) {
            fw::MessageBeep();
            return;
        }
        TakeHistoryValues(*historyLine, line);
    }
    // Set Variable from the variables window: the chosen variable and, from the watch, its value.
    if (write) {
        line.m_values[0] = write->first.left(CProgramLine::kValueLength);
        line.m_values[1] = write->second;
    }
    CCommandArgumentsDlg dialog(line.m_definition, mode, &line, frame);
    dialog.SetVariables(frame->VariablesWindow().ListedVariables());
    if (dialog.DoModal() != fw::IDOK)
        return;
    if (mode != kProgramMode)
        session.SendCommandLine(line, mode);
    else
        ReplaceProgramLine(line);
}

void CKPXApp::ReplaceProgramLine(const CProgramLine& line)
{
    CMainFrame* frame = GetMainFrame();
    if (!frame || !frame->m_pProgramFrame)
        return;
    auto* view = qobject_cast<CProgramView*>(frame->m_pProgramFrame->GetActiveView());
    CProgramDoc* document = view ? view->GetDocument() : nullptr;
    if (!document)
        return;
    QList<CProgramLine>& lines = document->m_lines;
    // A position past the end becomes the end: with 5 lines, 9 becomes 5, which is no existing
    // line, so the new one is appended even without the insert flag.
    const int current = qBound(0, view->GetCurrentLine(), int(lines.size()));
    if (!frame->m_bInsert && current < lines.size()) {
        lines[current] = line;
        document->UpdateAllViews(nullptr);
        view->SelectLine(current);
    } else {
        lines.insert(current, line);
        document->UpdateAllViews(nullptr);
        // Selecting the line after the new one keeps repeated inserts in the order they were
        // entered.
        view->SelectLine(current + 1);
    }
    frame->SetModified(true);
}
