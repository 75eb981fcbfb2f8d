/*
 * Shows the document's program lines in a grid and turns keys, mouse and Edit commands into
 * changes of those lines. The document's list is the only store: an edit changes it through
 * lines(), then changed() has the document update its views, and OnUpdate fills the rows anew.
 * Grid row i is line i throughout, with one empty row behind the last line, so each use of a row
 * as an index has to rule that row out first. Clipboard keys and the context menu both end in
 * executeCommand(), which goes through the main frame's command router when there is one.
 */
#include "program/ProgramView.h"

#include "comm/ProgramLine.h"
#include "controls/GridKeys.h"
#include "controls/VSFlexGrid.h"
#include "fw/ChildFrame.h"
#include "fw/CmdUI.h"
#include "fw/CommandRouter.h"
#include "fw/Interaction.h"
#include "fw/MDIFrame.h"
#include "fw/Translation.h"
#include "program/ProgramDoc.h"
#include "program/ProgramHost.h"
#include "res/ResourceIds.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

#include <algorithm>
#include <map>
#include <memory>

namespace {

constexpr long kWhite = 0xFFFFFF;
constexpr long kButtonFace = 0x8000000F;
constexpr int kProgramMode = 4;

// The Edit command of a clipboard key (Ctrl+C, Ctrl+X, Ctrl+V and their like); 0 for other keys.
int clipboardCommandOf(const QKeyEvent& key)
{
    if (key.matches(QKeySequence::Copy))
        return res::ID_EDIT_COPY;
    if (key.matches(QKeySequence::Cut))
        return res::ID_EDIT_CUT;
    if (key.matches(QKeySequence::Paste))
        return res::ID_EDIT_PASTE;
    return 0;
}

} // namespace

CProgramView::CProgramView(QWidget* parent, program::ProgramHost* host, program::ProgramApp* application)
    : fw::View(parent)
    , m_pHost(host)
    , m_pApp(application)
{
    setAttribute(Qt::WA_OpaquePaintEvent); // the grid covers the view
    m_fnTrackPopup = [](QMenu& menu, const QPoint& at) { return menu.exec(at); };
    // The unique_ptr keeps the grid until Create has succeeded. After a failure it deletes the
    // grid, m_pGrid stays nullptr, and neither the signals nor the three Edit commands are
    // connected.
    auto grid = std::make_unique<CVSFlexGrid>();
    if (!grid->Create(this, kGridId)) {
        fw::interaction().messageBox(fw::TranslateText(QStringLiteral("Fail to create grid")), {},
                                     fw::MB_OK | fw::MB_ICONSTOP);
        return;
    }
    m_pGrid = grid.release(); // a child of the view now
    initGrid();
    connect(m_pGrid, &CVSFlexGrid::DblClick, this, &CProgramView::EditCurrentLine);
    // Keeps m_nCurrentRow in step with the grid's cursor; GetCurrentLine() and EditCurrentLine()
    // read the member, not the grid.
    connect(m_pGrid, &CVSFlexGrid::AfterCursorMove, this,
            [this](long, long, long newRow, long) { m_nCurrentRow = int(newRow); });
    connect(m_pGrid, &CVSFlexGrid::MouseUp, this,
            [this](short button, short, float, float) { OnGridMouseUp(button); });
    // The key comes as a pointer so that it can be taken: Enter is set to 0 after the edit, while
    // Delete is left as it is.
    connect(m_pGrid, &CVSFlexGrid::KeyDown, this, [this](short* key, short) {
        if (*key == controls::KEY_DELETE) {
            DeleteSelectedLines();
        } else if (*key == controls::KEY_RETURN) {
            EditCurrentLine();
            *key = 0; // taken
        }
    });
    m_pGrid->installEventFilter(this); // the clipboard keys
    registerCommands();
}

void CProgramView::initGrid()
{
    CVSFlexGrid* grid = m_pGrid;
    grid->SetEditMode(0);
    grid->SetProperty88(true);
    grid->SetBackColor(kWhite);
    grid->SetProperty24(kWhite);
    grid->SetProperty102(kWhite);
    grid->SetRedraw(1);
    grid->SetRows(0);
    grid->SetCols(2);
    // Without a header row, grid rows and list indexes are the same numbers; a header row here
    // would shift each index used below.
    grid->SetHeaderRowCount(0);
    grid->SetHeaderColCount(1);
    grid->SetFontSize(8);
    grid->SetBorderStyle(0);
    grid->SetProperty29(0);
    grid->SetProperty41(0);
    grid->SetColProperty119(ColNumber, 6);
}

void CProgramView::registerCommands()
{
    RegisterCommand(res::ID_EDIT_COPY, [this] { OnEditCopy(); });
    RegisterCommand(res::ID_EDIT_CUT, [this] { OnEditCut(); });
    RegisterCommand(res::ID_EDIT_PASTE, [this] { OnEditPaste(); });
    // Copy and Cut depend on there being lines at all, not on what is selected; GetSelection()
    // sorts out the empty last row later.
    const auto hasLines = [this](fw::CmdUI& ui) { ui.Enable(lineCount() > 0); };
    RegisterUpdate(res::ID_EDIT_COPY, hasLines);
    RegisterUpdate(res::ID_EDIT_CUT, hasLines);
    RegisterUpdate(res::ID_EDIT_PASTE, [this](fw::CmdUI& ui) {
        // Asked for at each update, so Paste follows the application's clipboard, which other code
        // can fill or empty too.
        const QList<CProgramLine>* clipboard = app() ? app()->ProgramClipboard() : nullptr;
        ui.Enable(clipboard && !clipboard->isEmpty());
    });
}

program::ProgramHost* CProgramView::host() const
{
    // Without a host given to the constructor the main frame is looked up at each call, so the
    // result can be nullptr and callers test it.
    return m_pHost ? m_pHost : program::FindProgramHost();
}

program::ProgramApp* CProgramView::app() const
{
    return m_pApp ? m_pApp : program::FindProgramApp();
}

CProgramDoc* CProgramView::GetDocument() const
{
    return qobject_cast<CProgramDoc*>(fw::View::GetDocument());
}

QList<CProgramLine>* CProgramView::lines() const
{
    CProgramDoc* document = GetDocument();
    // Points at the document's own list: a change made through it is a change of the program, and
    // the views learn of it only through changed().
    return document ? &document->m_lines : nullptr;
}

int CProgramView::lineCount() const
{
    const QList<CProgramLine>* program = lines();
    return program ? int(program->size()) : 0;
}

// ---- the grid

namespace {

// A line read from the drive with a code of no command carries that code in its name ("(243) Unknown
// Command") and op-code 0; other lines of no command are named by their op-code.
QString unknownCommandText(const CProgramLine& line, const QList<comm::CommandDefinition>* catalogue)
{
    // Without a catalogue no name counts as a command name, so a line that has a name is shown by
    // that name.
    const bool commandName = catalogue && std::any_of(catalogue->begin(), catalogue->end(),
                                                      [&line](const comm::CommandDefinition& c) {
                                                          return c.name == line.m_strName;
                                                      });
    if (!line.m_strName.isEmpty() && !commandName)
        return line.m_strName;
    // Reached for an empty name or one the catalogue knows under another op-code: op-code 243
    // gives "(243) Unknown Command", before translation.
    return QStringLiteral("(%1) ").arg(line.m_nOpCode) + fw::TranslateText(QStringLiteral("Unknown Command"));
}

} // namespace

void CProgramView::OnUpdate(fw::View* /*sender*/, qintptr /*hint*/, QObject* /*hintObject*/)
{
    if (!m_pGrid)
        return;
    m_pGrid->Method131(0, 1);
    const int count = lineCount();
    // One row more than there are lines; the extra one is where Paste can append.
    m_pGrid->SetRows(count + 1);
    if (m_pGrid->GetCurrentRow() < 0)
        m_pGrid->SetCurrentRow(0);
    m_pGrid->SetColHidden(ColNumber, false);
    for (int i = 0; i < count; ++i) {
        const CProgramLine& line = lines()->at(i);
        QString text;
        // FormatLine fails for each line while the catalogue is missing or empty, so the fallback
        // text keeps the row from being blank.
        if (!FormatLine(line, text))
            text = unknownCommandText(line, app() ? app()->CommandCatalogue() : nullptr);
        m_pGrid->SetCellText(i, ColNumber, QString::number(i + 1));
        m_pGrid->SetCellText(i, ColText, text);
        m_pGrid->SetCellRangeProperty(7, i, ColText, i, ColText, line.m_definition.color);
    }
    // The empty row is numbered as the line it would become: with three lines, rows 0 to 2 show 1
    // to 3 and row 3 shows 4 without text.
    m_pGrid->SetCellText(count, ColNumber, QString::number(count + 1));
    m_pGrid->SetCellText(count, ColText, QString());
    m_pGrid->AutoFitColumns(0, m_pGrid->GetCols() - 1);
    // Taken from the grid again, since the number of rows may have changed under the cursor.
    m_nCurrentRow = int(m_pGrid->GetCurrentRow());
}

// The op-code decides whether the line is known, but the text starts with the name stored in the
// line. A line named Go with the values 10 and 20 becomes "Go  10  20". EditCurrentLine() also
// uses the result as its test for a line that can be edited.
bool CProgramView::FormatLine(const CProgramLine& line, QString& text) const
{
    const QList<comm::CommandDefinition>* catalogue = app() ? app()->CommandCatalogue() : nullptr;
    if (!catalogue || catalogue->isEmpty())
        return false;
    const bool known =
        std::any_of(catalogue->begin(), catalogue->end(),
                    [&line](const comm::CommandDefinition& c) { return c.opCode == line.m_nOpCode; });
    if (!known)
        return false;
    text = line.m_strName;
    // The second limit keeps an argument count larger than the array from reading past its end.
    for (int i = 0; i < line.m_nArgumentCount && i < CProgramLine::kValueCount; ++i)
        text += QStringLiteral("  ") + line.m_values[size_t(i)];
    return true;
}

bool CProgramView::SelectLine(int line, bool /*highlight*/)
{
    if (!m_pGrid)
        return false;
    m_pGrid->SetCurrentRow(line);
    // The row is read back because the grid decides where the cursor ends up; the comparison then
    // tells the caller whether the wish was met.
    m_nCurrentRow = int(m_pGrid->GetCurrentRow());
    return m_nCurrentRow == line;
}

void CProgramView::SetShaded(bool shaded)
{
    // The state is kept even without a grid, so IsShaded() answers the same either way.
    m_bShaded = shaded;
    if (m_pGrid)
        m_pGrid->SetBackColor(shaded ? kButtonFace : kWhite);
}

// ---- selection and the line clipboard

void CProgramView::GetSelection(int& count, int& first) const
{
    count = 0;
    first = 0;
    const int lines = lineCount();
    if (lines == 0 || !m_pGrid) {
        fw::MessageBeep();
        return;
    }
    long current = m_pGrid->GetCurrentRow();
    long end = m_pGrid->GetSelectionEndRow();
    // The selection touches the empty row. If it is nothing but that row there is no line to
    // return; otherwise the end lying on it is moved up by one. With five lines and rows 3 to 5
    // selected, end goes from 5 to 4, which gives first 3 and count 2.
    if (current >= lines || end >= lines) {
        if (current == end) {
            fw::MessageBeep();
            return;
        }
        if (current < lines)
            --end;
        else
            --current;
    }
    // The cursor may be above or below the other end of the selection, hence the absolute distance
    // and the smaller row.
    count = int(std::abs(end - current)) + 1;
    first = int(std::min(current, end));
}

void CProgramView::CopySelectionText(int first, int count)
{
    QString text;
    // The text comes from the grid's cells, so this has to run while the grid still shows the
    // lines, before a cut refills it. Each line ends in CR LF, the last one included.
    for (int row = first; row < first + count; ++row)
        text += m_pGrid->GetCellText(row, ColText) + QStringLiteral("\r\n");
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

void CProgramView::CopySelection(QList<CProgramLine>& destination, int index, QList<CProgramLine>& source,
                                 int first, int count, bool keep)
{
    // The line clipboard is recognised by its address; a paste, whose destination is the program,
    // leaves the system clipboard alone.
    if (app() && &destination == app()->ProgramClipboard())
        CopySelectionText(first, count);
    // Copied out first, so that inserting into the destination cannot disturb what is read. mid()
    // cuts a range that runs past the end of the source.
    const QList<CProgramLine> copied = source.mid(first, count);
    for (int i = 0; i < copied.size(); ++i)
        destination.insert(index + i, copied[i]);
    // Removes as many lines as were really copied, which may be fewer than count.
    if (!keep)
        source.remove(first, copied.size());
}

void CProgramView::changed()
{
    if (CProgramDoc* document = GetDocument())
        document->UpdateAllViews(nullptr);
    if (host())
        host()->SetModified(true);
}

void CProgramView::copyToClipboard(bool keep)
{
    SetShaded(false);
    int count = 0;
    int first = 0;
    GetSelection(count, first);
    QList<CProgramLine>* clipboard = app() ? app()->ProgramClipboard() : nullptr;
    QList<CProgramLine>* program = lines();
    if (!clipboard || !program)
        return;
    // The new lines replace the earlier ones; the clipboard does not collect.
    clipboard->clear();
    // A cut brings the selection down to its first row before the lines go, so it does not span
    // rows that are about to vanish.
    if (!keep)
        m_pGrid->SelectRange(first, ColNumber);
    CopySelection(*clipboard, 0, *program, first, count, keep);
    if (!keep)
        changed();
}

void CProgramView::OnEditCopy()
{
    copyToClipboard(true);
}

void CProgramView::OnEditCut()
{
    copyToClipboard(false);
}

void CProgramView::OnEditPaste()
{
    SetShaded(false);
    QList<CProgramLine>* clipboard = app() ? app()->ProgramClipboard() : nullptr;
    QList<CProgramLine>* program = lines();
    if (!clipboard || clipboard->isEmpty() || !program) {
        fw::MessageBeep();
        return;
    }
    // Lines go in before the last selected row. With four lines, row 4 is the empty one and
    // appends, while row 1 puts them before the second line.
    const int row = qBound(0, int(m_pGrid->GetSelectionEndRow()), int(program->size()));
    const int pasted = int(clipboard->size());
    QList<CProgramLine> copies = *clipboard; // the clipboard keeps its lines
    CopySelection(*program, row, copies, 0, pasted, true);
    changed();
    m_pGrid->Method198(row + pasted, ColNumber);
    // Moves on past the pasted lines, at most to the empty row, so that a further paste follows
    // this one.
    SelectLine(qMin(int(m_pGrid->GetCurrentRow()) + pasted, lineCount()));
}

void CProgramView::DeleteSelectedLines()
{
    int count = 0;
    int first = 0;
    GetSelection(count, first);
    // With nothing selected both numbers are 0 and no line is removed; the minimum keeps the range
    // inside the list.
    if (QList<CProgramLine>* program = lines())
        program->remove(first, qMin(count, int(program->size()) - first));
    m_pGrid->SelectRange(first, ColNumber);
    changed();
}

// ---- editing a line

void CProgramView::EditCurrentLine()
{
    const QList<CProgramLine>* program = lines();
    // The empty last row can be current too, and its index equals size(), so it is turned away
    // here.
    if (!program || m_nCurrentRow < 0 || m_nCurrentRow >= program->size())
        return;
    program::ProgramHost* frame = host();
    if (!frame || !app())
        return;
    // A line of no command has no arguments to edit: the user is told what to do with it.
    QString text;
    if (!FormatLine(program->at(m_nCurrentRow), text)) {
        fw::interaction().messageBox(
            fw::TranslateText(QStringLiteral("Line %1 is not a command of this drive and cannot be edited. "
                                             "Delete it and enter the command again from the Command page."))
                .arg(m_nCurrentRow + 1),
            {}, fw::MB_OK | fw::MB_ICONEXCLAMATION, this);
        return;
    }
    // In Program mode EditCommand puts the finished line into the program instead of sending it.
    frame->SetMode(kProgramMode);
    // Overwrite mode for the length of the edit, so that the line takes the place of the old one
    // instead of being added.
    const bool insert = frame->IsInsertMode();
    if (insert)
        frame->ToggleInsertMode();
    // A copy, because a pointer into the list could dangle once the edit changes the program.
    CProgramLine line = program->at(m_nCurrentRow);
    app()->EditCommand(line.m_nOpCode, &line);
    // The host offers only a toggle, so its state is checked first: had insert mode come back on
    // meanwhile, a flip would turn it off.
    if (insert && !frame->IsInsertMode())
        frame->ToggleInsertMode();
}

// ---- context menu and window

void CProgramView::OnGridMouseUp(short button)
{
    // A release of any button ends the shading, not just the one that opens the menu.
    SetShaded(false);
    if (button != 2)
        return;
    QMenu menu(this);
    const std::pair<int, const char*> items[] = {
        {res::ID_EDIT_CUT, "Cu&t"}, {res::ID_EDIT_COPY, "&Copy"}, {res::ID_EDIT_PASTE, "&Paste"}};
    std::map<QAction*, int> commands;
    fw::CommandRouter* router = commandRouter();
    for (const auto& [id, text] : items) {
        QAction* item = menu.addAction(fw::TranslateText(QString::fromUtf8(text)));
        item->setEnabled(!router || router->IsCommandEnabled(id)); // greyed as in the Edit menu
        commands[item] = id;
    }
    // A dismissed menu gives nullptr, and an action that is not in the map is ignored.
    if (QAction* chosen = m_fnTrackPopup(menu, QCursor::pos()); chosen && commands.count(chosen))
        executeCommand(commands[chosen]);
}

fw::CommandRouter* CProgramView::commandRouter() const
{
    fw::ChildFrame* frame = GetParentFrame();
    // Looked up through the parent frame at each use; outside an MDI frame there is no router, and
    // executeCommand() then gives the command to this view alone.
    fw::MDIFrame* main = frame ? frame->GetMDIFrame() : nullptr;
    return main ? &main->commandRouter() : nullptr;
}

void CProgramView::executeCommand(int id)
{
    fw::CommandRouter* router = commandRouter();
    const bool done = router ? router->Execute(id) : OnCmdMsg(id);
    if (!done)
        fw::MessageBeep(); // not available now
}

bool CProgramView::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends ShortcutOverride before it tries a shortcut. Accepting it makes the key arrive as
    // an ordinary KeyPress; the command runs only on that second event, otherwise it would run
    // twice.
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    if (watched == m_pGrid && key) {
        // Ctrl+C, Ctrl+X and Ctrl+V are the Edit commands here, not the grid's copy of a cell.
        if (const int id = clipboardCommandOf(*static_cast<QKeyEvent*>(event))) {
            event->accept();
            if (event->type() == QEvent::KeyPress)
                executeCommand(id);
            // Stops the event here, so the grid does not handle the key as well.
            return true;
        }
    }
    return fw::View::eventFilter(watched, event);
}

void CProgramView::resizeEvent(QResizeEvent* event)
{
    fw::View::resizeEvent(event);
    if (!m_pGrid)
        return;
    m_pGrid->setGeometry(rect());
    m_pGrid->AutoFitColumns(0, m_pGrid->GetCols() - 1);
}

void CProgramView::focusInEvent(QFocusEvent* event)
{
    fw::View::focusInEvent(event);
    // Focus is handed on to the grid, since the key handlers and the event filter are attached
    // there.
    if (m_pGrid) {
        m_pGrid->show();
        m_pGrid->setFocus();
    }
}
