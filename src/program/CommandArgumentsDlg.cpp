/*
 * Lets the user fill in one command's arguments in a two-row grid, descriptions above and values
 * below, and hands them to a program line. OnInitDialog fills the grid from the line and sizes the
 * window last; while a cell is edited, the grid's signals fetch its choices and check its text.
 * OnOK ends the open edit, checks every column again, and only then writes to the line and closes.
 * Two flags link the event paths: one says that something was typed, the other that the dialog is
 * being cancelled, which turns the cell check off.
 */
#include "program/CommandArgumentsDlg.h"

#include "comm/CommandSender.h"
#include "comm/ProgramLine.h"
#include "controls/VSFlexGrid.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"
#include "program/ProgramHost.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

#include <cmath>

namespace {

constexpr long kIntegerType = 3;    // the column's data type for "Boolean" arguments
constexpr int kGap = 6;             // pixels between the grid and the buttons, and below them
constexpr int kIntoProgramMode = 4; // OK puts the line into the program

QSize LogicalDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {96, 96};
    return {qRound(screen->logicalDotsPerInchX()), qRound(screen->logicalDotsPerInchY())};
}

} // namespace

// The command is copied, but the line and the host stay pointers to objects owned elsewhere, which
// must live as long as the dialog uses them. A null line is allowed: ExchangeValues then does
// nothing. A null host is looked up and may still be null afterwards, which is why it is tested
// before each use.
CCommandArgumentsDlg::CCommandArgumentsDlg(const comm::CommandDefinition& command, int workMode,
                                           CProgramLine* line, QWidget* parent, program::ProgramHost* host)
    : fw::Dialog(parent)
    , m_command(command)
    , m_nWorkMode(workMode)
    , m_pLine(line)
    , m_pHost(host ? host : program::FindProgramHost())
{
    m_pGrid = new CVSFlexGrid(this);
    m_pGrid->setControlId(kGridId);
    RegisterControl(kGridId, m_pGrid);
    // Enter presses a button only when it has the focus: in the grid it ends the edit of a cell.
    m_pOk = new QPushButton(QStringLiteral("&OK"), this);
    m_pOk->setAutoDefault(false);
    RegisterControl(fw::IDOK, m_pOk);
    m_pCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_pCancel->setAutoDefault(false);
    // A click on Cancel leaves the focus where it is, so that a cell being edited does not have to be
    // valid before the dialog can be cancelled.
    m_pCancel->setFocusPolicy(Qt::TabFocus);
    m_pCancel->installEventFilter(this);
    RegisterControl(fw::IDCANCEL, m_pCancel);
    connect(m_pOk, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_pCancel, &QPushButton::clicked, this, [this] { OnCancel(); });

    connect(m_pGrid, &CVSFlexGrid::BeforeEdit, this, &CCommandArgumentsDlg::OnBeforeEditGrid);
    connect(m_pGrid, &CVSFlexGrid::ValidateEdit, this, &CCommandArgumentsDlg::OnValidateEditGrid);
    connect(m_pGrid, &CVSFlexGrid::ChangeEdit, this, [this] { m_bEditStarted = true; });
    // The filter sits on the application because a cell's editor is a widget of its own, and its
    // Tab key has to be caught before it gets there.
    qApp->installEventFilter(this);
}

CCommandArgumentsDlg::~CCommandArgumentsDlg()
{
    qApp->removeEventFilter(this);
    // A cell still being edited is committed while the window goes; this dialog no longer checks it.
    disconnect(m_pGrid, nullptr, this, nullptr);
}

// The loops over columns use this clamped count, so a catalogue entry with a negative or too large
// number does not lead them past kMaxArguments.
int CCommandArgumentsDlg::ArgumentCount() const
{
    return qBound(0, m_command.argumentCount, comm::kMaxArguments);
}

// Records are counted from 1 and grid columns from 0: column 0 belongs to arguments[1].
const comm::CommandListRecord& CCommandArgumentsDlg::argument(int column) const
{
    return m_command.arguments[size_t(column + 1)];
}

QString CCommandArgumentsDlg::ArgumentText(int argument) const
{
    return m_pGrid->GetCellText(1, argument);
}

void CCommandArgumentsDlg::SetArgumentText(int argument, const QString& text)
{
    m_pGrid->SetCellText(1, argument, text);
}

// A twip is 1/1440 inch: at 96 dots per inch a column of 2000 twips is 133.3, rounded to 133
// pixels. Fractions of a twip are dropped first.
int CCommandArgumentsDlg::TwipsToPixelsX(double twips)
{
    return qRound(LogicalDpi().width() * std::trunc(twips) / 1440.0);
}

int CCommandArgumentsDlg::TwipsToPixelsY(double twips)
{
    return qRound(LogicalDpi().height() * std::trunc(twips) / 1440.0);
}

bool CCommandArgumentsDlg::OnInitDialog()
{
    fw::Dialog::OnInitDialog();
    m_bCancelPressed = false;
    setWindowTitle(m_command.name);
    m_pOk->setText(comm::CommandSender::ModeText(m_nWorkMode));
    if (ArgumentCount() < 1) {
        layoutWithoutArguments();
        return true;
    }
    setUpGrid();
    ExchangeValues(false);
    fw::TranslateWindow(this);
    // Sized once the texts are final: headers, values and buttons are shown whole.
    layoutWithArguments();
    return true;
}

QSize CCommandArgumentsDlg::buttonSize() const
{
    return m_pOk->sizeHint().expandedTo(m_pCancel->sizeHint());
}

void CCommandArgumentsDlg::placeButtons(int width, int y)
{
    const QSize button = buttonSize();
    m_pOk->setGeometry(width / 2 - button.width() / 16 - button.width(), y, button.width(), button.height());
    m_pCancel->setGeometry(width / 2 + button.width() / 16, y, button.width(), button.height());
}

void CCommandArgumentsDlg::layoutWithoutArguments()
{
    const QSize button = buttonSize();
    m_pGrid->hide();
    setFixedSize(3 * button.width(), 3 * button.height());
    placeButtons(width(), height() / 8);
    QTimer::singleShot(0, this, [this] { focusNextChild(); });
}

void CCommandArgumentsDlg::setUpGrid()
{
    const int count = ArgumentCount();
    CVSFlexGrid* grid = m_pGrid;
    grid->SetRows(2);
    grid->SetCols(count);
    grid->SetHeaderRowCount(1);
    grid->SetHeaderColCount(0);
    grid->SetRowHeight(1, kValueRowHeight);
    grid->SetFontName(QStringLiteral("MS Sans Serif"));
    grid->SetFontSize(10);
    for (int column = 0; column < count; ++column) {
        const comm::CommandListRecord& record = argument(column);
        grid->SetColWidth(column, kColumnWidth);
        grid->SetCellText(0, column, record.description.isEmpty() ? record.argumentName : record.description);
        if (record.logicalType == program::argument_type::Boolean)
            grid->SetColDataType(column, kIntegerType);
    }
    grid->SetProperty178(3);
    grid->SetEditMode(2);
    grid->SetProperty103(false);
    grid->SetTabKeyMode(1);
    grid->SetColProperty138(-1, 4);
    grid->SetColProperty119(-1, 1);
    grid->SelectRange(0, 0);
    grid->Method132();
    grid->SelectRange(1, 0);
    grid->Method132();
    grid->SetProperty31(2);
}

int CCommandArgumentsDlg::fitColumns()
{
    CVSFlexGrid* grid = m_pGrid;
    int width = 0;
    for (int column = 0; column < ArgumentCount(); ++column) {
        // As wide as its description or value needs, and never narrower than the usual column.
        grid->AutoFitColumns(column, column);
        // GetColWidth and kColumnWidth are in twips, columnWidth below is in pixels; the returned
        // sum must be of the latter, since the window is sized in pixels.
        if (grid->GetColWidth(column) < kColumnWidth)
            grid->SetColWidth(column, kColumnWidth);
        width += grid->columnWidth(column);
    }
    return width;
}

void CCommandArgumentsDlg::layoutWithArguments()
{
    CVSFlexGrid* grid = m_pGrid;
    const QSize button = buttonSize();
    const int wanted = fitColumns() + 2 * grid->frameWidth();
    const QScreen* shownOn = screen();
    const int screenWidth = shownOn ? shownOn->availableGeometry().width() : wanted;
    const int width = std::min(std::max(3 * button.width(), wanted), screenWidth);
    // Both rows must show, whatever height the header row takes with this font, and the scroll bar
    // of columns wider than the screen.
    const long rowHeight = grid->GetRowHeight(1);
    int rows = TwipsToPixelsY(grid->GetRowHeight(0) + rowHeight) + 2 * grid->frameWidth() + 2;
    if (wanted > width)
        rows += grid->horizontalScrollBar()->sizeHint().height();
    const int gridHeight = std::max(TwipsToPixelsY(rowHeight / 5.0 + 2 * rowHeight), rows);
    // The buttons sit at height / 2.2: below the grid, with room for them under it.
    const int height = std::max(int(std::ceil(2.2 * (gridHeight + kGap))),
                                int(std::ceil((button.height() + kGap) * 2.2 / 1.2)));
    setFixedSize(width, height);
    grid->setGeometry(0, 0, width, gridHeight);
    // Example: a grid 45 pixels high gives ceil(2.2 * 51) = 113, and 113 / 2.2 puts the buttons at
    // 51, 6 below the grid. The other bound on the height keeps a button and its gap inside the
    // remaining 1.2 / 2.2 of it.
    placeButtons(width, int(height / 2.2));
}

void CCommandArgumentsDlg::ExchangeValues(bool toLine)
{
    if (!m_pLine)
        return;
    const int count = ArgumentCount();
    if (toLine) {
        // Only the argument count and the values are written, not the line's name or code, and
        // entries past the count keep what they held.
        m_pLine->m_nArgumentCount = std::uint8_t(count);
        for (int i = 0; i < count; ++i)
            m_pLine->m_values[size_t(i)] = ArgumentText(i).left(CProgramLine::kValueLength);
        return;
    }
    for (int i = 0; i < count; ++i)
        SetArgumentText(i, m_pLine->m_values[size_t(i)]);
}

void CCommandArgumentsDlg::OnBeforeEditGrid(long row, long col, bool* /*cancel*/)
{
    if (row < 1 || col < 0 || col >= ArgumentCount())
        return;
    m_pGrid->SetColComboList(col, program::ArgumentChoiceList(argument(int(col)), m_variables));
}

void CCommandArgumentsDlg::OnValidateEditGrid(long row, long col, bool* cancel)
{
    const QString text = m_pGrid->GetEditText();
    // Until something has been typed, a cell may be left with whatever it holds; OnOK still checks
    // it. Cancelling skips the check too, so a bad value cannot hold the dialog open.
    if (!m_bEditStarted || m_bCancelPressed || row < 1 || col < 0 || col >= ArgumentCount())
        return;
    if (program::ArgumentAccepts(argument(int(col)), text, m_variables))
        return;
    fw::MessageBeep();
    *cancel = true;
}

bool CCommandArgumentsDlg::commitEdit()
{
    // Setting the current row to itself makes the grid finish its edit, which runs
    // OnValidateEditGrid. If that refuses the text, the cell is still being edited and the result
    // is false.
    if (m_pGrid->isEditing())
        m_pGrid->SetCurrentRow(m_pGrid->GetCurrentRow());
    return !m_pGrid->isEditing();
}

void CCommandArgumentsDlg::OnOK()
{
    if (!commitEdit())
        return;
    for (int column = 0; column < ArgumentCount() && m_pGrid->GetCols() > 0; ++column) {
        const QString text = ArgumentText(column);
        // ArgumentAccepts takes an empty value, so a required one has to be tested here; blanks
        // alone count as missing.
        const bool missing = argument(column).required != 0 && text.trimmed().isEmpty();
        // Values that were not typed here (a program line, a History row) get the same check.
        if (missing || !program::ArgumentAccepts(argument(column), text, m_variables)) {
            fw::MessageBeep();
            // The correction typed next goes into that cell.
            m_pGrid->SelectRange(1, column);
            m_pGrid->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    if (sendsToOffLineDrive()) {
        // Held back with the values as typed: nothing would reach the drive.
        fw::MessageBox(fw::TranslateText(QString::fromLatin1(kOffLineText)), {}, fw::MB_OK | fw::MB_ICONSTOP);
        return;
    }
    ExchangeValues(true);
    EndDialog(fw::IDOK);
}

bool CCommandArgumentsDlg::sendsToOffLineDrive() const
{
    // Without a host the state of the drive is unknown and the command goes through.
    return m_nWorkMode != kIntoProgramMode && m_pHost && !m_pHost->IsOnLine();
}

void CCommandArgumentsDlg::OnCancel()
{
    m_bCancelPressed = true;
    if (m_pHost)
        m_pHost->ClearLastReply();
    EndDialog(fw::IDCANCEL);
}

// Returns true when the key has been used up. Tab in the last column goes to OK instead of another
// cell; if the edit is refused the key is still swallowed, so it does not move the focus out of
// the cell.
bool CCommandArgumentsDlg::onTabKey(bool shift)
{
    const bool lastColumn = m_pGrid->GetCurrentCol() == m_pGrid->GetCols() - 1;
    if (!lastColumn || shift) {
        m_pGrid->SetTabKeyMode(1);
        return false;
    }
    m_pGrid->SetTabKeyMode(0);
    if (commitEdit())
        m_pOk->setFocus(Qt::TabFocusReason);
    return true;
}

bool CCommandArgumentsDlg::eventFilter(QObject* watched, QEvent* event)
{
    // The press comes before the clicked signal, and the flag must be up by the time the press can
    // end a cell's edit.
    if (watched == m_pCancel && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        m_bCancelPressed = true;
    // An application filter sees the events of all objects. A key press that its widget ignored
    // comes by again for the parent; comparing with the focus widget handles it once.
    if (event->type() != QEvent::KeyPress || watched != QApplication::focusWidget())
        return fw::Dialog::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // With auto-default off, a push button ignores Enter even when it has the focus, so the click
    // is made here.
    if (enter && (widget == m_pOk || widget == m_pCancel)) {
        static_cast<QPushButton*>(widget)->click();
        return true;
    }
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    if (tab && widget && (widget == m_pGrid || m_pGrid->isAncestorOf(widget)))
        return onTabKey(key->key() == Qt::Key_Backtab || key->modifiers().testFlag(Qt::ShiftModifier));
    return fw::Dialog::eventFilter(watched, event);
}
