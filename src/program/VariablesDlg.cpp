/*
 * Shows the variables of the parameter database in a list and the values of a few chosen ones in a
 * watch above it. OnAddToWatch copies a list row into the watch; RequestWatchValues asks the host
 * for the watched indexes, and OnVariableValue puts the reply into the rows by position. The
 * hidden decimal column holds the real value, from which redisplay() makes the shown text in the
 * chosen base. For a write, the source is noted first, EditCommand is started, and
 * TakePendingWrite hands out the name and value once. Hidden columns carry data, so both grids
 * must be set up before use.
 */
#include "program/VariablesDlg.h"

#include "comm/DriveState.h"
#include "controls/GridContentsSize.h"
#include "controls/GridKeys.h"
#include "controls/VSFlexGrid.h"
#include "fw/MiniFrame.h"
#include "fw/Translation.h"
#include "fw/WindowTag.h"
#include "platform/Database.h"
#include "platform/DatabaseErrors.h"
#include "program/ProgramHost.h"
#include "res/ResourceIds.h"

#include <QCheckBox>
#include <QCursor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Two things hang on this text: fields go into the list in this order, so it has to match the
// list's columns, and GroupVariableList needs the rows sorted by group first. Index and Group
// stand in brackets because they are reserved words in SQL.
const QString kVariablesQuery = QStringLiteral(
    "Select Variables.Name,Variables.[Index],Variables.Unit,Variables.Description,Variables.[Group],"
    "Variables.ReadOnly,Variables.Min,Variables.Max From Variables ORDER BY "
    "Variables.[Group],Variables.Name;");
// The ReadOnly cells are compared with these texts exactly, letter case included.
const QString kTrue = QStringLiteral("TRUE");
const QString kFalse = QStringLiteral("FALSE");

constexpr long kShadedRowColor = 0x8000000F;
constexpr int kWatchHeight = 100;    // pixels
constexpr int kShownMinHeight = 300; // pixels, the window with its list
constexpr int kTimerMs = 100;
constexpr int kMargin = 4;

QString Translated(const char* text)
{
    return fw::TranslateText(QString::fromUtf8(text));
}

} // namespace

CVariablesDlg::CVariablesDlg(QWidget* parent, program::ProgramHost* host)
    : fw::Dialog(parent)
    , m_pHost(host ? host : dynamic_cast<program::ProgramHost*>(parent))
{
    setWindowTitle(QStringLiteral("Variables"));
    createControls();
    m_fnTrackPopup = [](QMenu& menu, const QPoint& at) { return menu.exec(at); };
    m_timer.setInterval(kTimerMs);
    connect(&m_timer, &QTimer::timeout, this, &CVariablesDlg::OnTimer);
}

void CVariablesDlg::createControls()
{
    m_wndWatch = new CVSFlexGrid(this);
    m_wndWatch->setControlId(res::IDC_VARIABLES_WATCH);
    RegisterControl(res::IDC_VARIABLES_WATCH, m_wndWatch);
    m_wndList = new CVSFlexGrid(this);
    m_wndList->setControlId(res::IDC_VARIABLES_LIST);
    RegisterControl(res::IDC_VARIABLES_LIST, m_wndList);

    m_btnAddToWatch = new QPushButton(QStringLiteral("Add To Watch"), this);
    RegisterControl(res::ID_VARIABLES_ADD_TO_WATCH, m_btnAddToWatch);
    m_chkList = new QCheckBox(QStringLiteral("Variable list"), this);
    m_chkList->setChecked(m_bListShown);
    RegisterControl(res::ID_VARIABLES_LIST_CHECK, m_chkList);
    m_btnSetVariable = new QPushButton(QStringLiteral("Set Variable"), this);
    RegisterControl(res::ID_VARIABLES_SET_VARIABLE, m_btnSetVariable);
    // Push buttons in a Qt dialog are auto-default, so Enter could press one of them while the
    // user works in a grid.
    for (QPushButton* button : {m_btnAddToWatch, m_btnSetVariable})
        button->setAutoDefault(false);

    m_grpBase = new QGroupBox(this);
    RegisterControl(res::IDC_VARIABLES_BASE_GROUP, m_grpBase);
    // The three radio buttons share the group box as parent, which is what makes Qt keep just one
    // of them checked.
    auto* bases = new QHBoxLayout(m_grpBase);
    bases->setContentsMargins(kMargin, 0, kMargin, 0);
    m_radDec = new QRadioButton(QStringLiteral("Dec"), m_grpBase);
    m_radHex = new QRadioButton(QStringLiteral("Hex"), m_grpBase);
    m_radBin = new QRadioButton(QStringLiteral("Bin"), m_grpBase);
    m_radDec->setChecked(true);
    const std::pair<QRadioButton*, int> radios[] = {{m_radDec, res::IDC_VARIABLES_DEC},
                                                    {m_radHex, res::IDC_VARIABLES_HEX},
                                                    {m_radBin, res::IDC_VARIABLES_BIN}};
    for (const auto& [radio, id] : radios) {
        bases->addWidget(radio);
        RegisterControl(id, radio);
    }

    // The buttons are connected by clicked, which setChecked() in code does not emit. So
    // toggleVariableList() and the Show methods can set the marks without being called again.
    connect(m_btnAddToWatch, &QPushButton::clicked, this, &CVariablesDlg::OnAddToWatch);
    connect(m_btnSetVariable, &QPushButton::clicked, this, &CVariablesDlg::OnSetVariable);
    connect(m_chkList, &QCheckBox::clicked, this, &CVariablesDlg::OnVariableList);
    connect(m_radDec, &QRadioButton::clicked, this, &CVariablesDlg::ShowDecimal);
    connect(m_radHex, &QRadioButton::clicked, this, &CVariablesDlg::ShowHex);
    connect(m_radBin, &QRadioButton::clicked, this, &CVariablesDlg::ShowBinary);
    connect(m_wndWatch, &CVSFlexGrid::DblClick, this, &CVariablesDlg::OnDblClickWatchGrid);
    connect(m_wndWatch, &CVSFlexGrid::MouseUp, this,
            [this](short button, short, float, float) { OnWatchMouseUp(button); });
    connect(m_wndWatch, &CVSFlexGrid::KeyUp, this, [this](short* key, short) {
        if (key && *key == controls::KEY_DELETE)
            RemoveSelectedFromWatch();
    });
    connect(m_wndList, &CVSFlexGrid::MouseUp, this,
            [this](short button, short, float, float) { OnListMouseUp(button); });
    // The row under the mouse is tested, so a double click on the header or a group heading adds
    // nothing, even if a variable is current.
    connect(m_wndList, &CVSFlexGrid::DblClick, this, [this] {
        if (isVariableRow(m_wndList->GetMouseRow()))
            OnAddToWatch();
    });
}

// The hints of the controls and the list's columns count as well as the fixed 460, so longer
// captions or descriptions widen the window instead of being cut.
QSize CVariablesDlg::sizeHint() const
{
    // 460 pixels wide, or what the controls below the watch take side by side, or what the list's
    // columns take.
    return {std::max({460, controlRowWidth(), controls::GridFittedWidth(*m_wndList)}), 400};
}

bool CVariablesDlg::OnInitDialog()
{
    fw::Dialog::OnInitDialog();
    // The grids come before layoutControls(), which fits their columns and measures their rows.
    setupListGrid();
    setupWatchGrid();
    // The size to come back to when a hidden list is shown again.
    m_rcSaved = rect();
    setSizingBorder(m_bListShown);
    m_timer.start();
    // Translated before the layout, because the controls are placed by the width of their
    // captions.
    fw::TranslateWindow(this);
    fw::SetWindowTag(this, QStringLiteral("VAR"));
    layoutControls();
    return true;
}

void CVariablesDlg::setupListGrid()
{
    static const char* const titles[ListColumns] = {"Name",  "Index",    "Unit", "Description",
                                                    "Group", "ReadOnly", "Min",  "Max"};
    CVSFlexGrid* grid = m_wndList;
    grid->SetEditMode(0);
    grid->SetCols(ListColumns);
    grid->SetRows(1);
    grid->SetHeaderRowCount(1);
    grid->SetHeaderColCount(0);
    for (int column = 0; column < ListColumns; ++column)
        grid->SetCellText(0, column, Translated(titles[column]));
    // Hidden, yet still read: the index goes into requests, the group makes the headings, and the
    // read-only text decides whether a variable may be written.
    for (int column : {ListIndex, ListGroup, ListReadOnly, ListMin, ListMax})
        grid->SetColHidden(column, true);
    grid->SetFontName(QStringLiteral("MS Sans Serif"));
    grid->SetColProperty119(-1, 1);
    grid->SetProperty41(2);
    grid->SetRedraw(1);
    grid->SetProperty30(2);
    grid->SetProperty103(false);
    grid->SetProperty88(true);
    grid->SetProperty66(1);
}

void CVariablesDlg::setupWatchGrid()
{
    static const char* const titles[WatchColumns] = {"Name", "Index", "Value", "ReadOnly", "DecValue"};
    CVSFlexGrid* grid = m_wndWatch;
    grid->SetEditMode(0);
    grid->SetCols(WatchColumns);
    grid->SetRows(kWatchHeaderRows);
    grid->SetHeaderRowCount(kWatchHeaderRows);
    grid->SetHeaderColCount(0);
    // Row 0 is the title and row 1 the column names. The title stands in each cell from name to
    // value because merging joins neighbouring cells of equal text.
    for (int column = WatchName; column <= WatchValue; ++column)
        grid->SetCellText(0, column, Translated("Watch List"));
    for (int column = 0; column < WatchColumns; ++column)
        grid->SetCellText(1, column, Translated(titles[column]));
    // WatchDecValue keeps the plain decimal number behind the shown text; an empty cell there
    // means that no value has come yet.
    for (int column : {WatchIndex, WatchReadOnly, WatchDecValue})
        grid->SetColHidden(column, true);
    grid->SetFontName(QStringLiteral("MS Sans Serif"));
    grid->SetColProperty119(-1, 1);
    grid->SetProperty88(true);
    grid->AddRow(QString(), kWatchHeaderRows);
    grid->RemoveRow(kWatchHeaderRows);
    grid->SetMergeMode(1);
    grid->SetRowMerge(0, true);
    grid->SetCellRangeProperty(13, 0, 0, 0, WatchColumns - 1, 1);
    grid->SetRedraw(1);
    grid->SetProperty30(2);
}

// ---- the list

void CVariablesDlg::ReloadVariableList()
{
    // The rows have to be loaded before they can be grouped, and the columns are fitted last so
    // that they allow for the headings.
    LoadVariableList();
    if (m_wndList->GetRows() > 1)
        m_wndList->SetCurrentRow(1);
    GroupVariableList();
    m_wndList->AutoFitColumns(0, m_wndList->GetCols() - 1);
}

void CVariablesDlg::LoadVariableList()
{
    // Cuts the list down to its header, so a reload replaces the old rows, and without an open
    // database the list stays empty.
    m_wndList->SetRows(1);
    program::ProgramApp* application = program::FindProgramApp();
    platform::Database* db = application ? application->ParameterDatabase() : nullptr;
    if (!db || !db->IsOpen())
        return;
    try {
        const std::unique_ptr<platform::Recordset> rs = db->OpenRecordset(kVariablesQuery);
        // Row 0 is the header, so the first record becomes row 1.
        for (long row = 1; !rs->IsEOF(); ++row, rs->MoveNext()) {
            QStringList fields;
            for (int field = 0; field < rs->GetFieldCount(); ++field)
                fields << VariantToText(rs->GetFieldValue(field));
            // AddRow takes one text for the whole row, with a tab between cells.
            m_wndList->AddRow(fields.join(QLatin1Char('\t')), row);
        }
    } catch (const platform::DaoException& exception) {
        // Rows added before the exception stay in the list.
        ReportDaoException(exception);
    }
}

void CVariablesDlg::GroupVariableList()
{
    CVSFlexGrid* grid = m_wndList;
    grid->SetProperty82(1);
    grid->SetProperty108(0);
    // Starts empty, so variables without a group that come first get no heading.
    QString previous;
    for (long r = 1; r < grid->GetRows(); ++r) {
        const QString group = grid->GetCellText(r, ListGroup);
        // Works only on sorted rows. With the groups Axis, Axis, Drive in rows 1 to 3, a heading
        // goes in at row 1 and moves them to 2 to 4; at row 4 Drive differs, so its heading goes
        // in there and its variable ends in row 5.
        if (group == previous)
            continue;
        previous = group;
        grid->AddRow(group, r);
        grid->SetRowIsGroup(r, true);
        // AddRow has filled column 0; the other cells get the same text so that the row can merge
        // into one heading.
        for (long column = 1; column < grid->GetCols(); ++column)
            grid->SetCellText(r, column, group);
        grid->SetMergeMode(2);
        grid->SetRowMerge(r, true);
        grid->SetRowProperty145(r, 1);
        grid->SetCellRangeProperty(6, r, 0, r, grid->GetCols() - 1, kShadedRowColor);
        // The loop's own step then goes on to the second variable; without this one, the variable
        // just moved down would be looked at again.
        ++r; // past the heading to its first variable
    }
    grid->SetRowProperty145(1, 0);
}

// Headings carry the group's name in each column, name and index included, so a loop over the list
// has to leave them out or take them for variables.
bool CVariablesDlg::isVariableRow(long row) const
{
    return row >= 1 && row < m_wndList->GetRows() && !m_wndList->GetRowIsGroup(row);
}

program::VariableList CVariablesDlg::ListedVariables() const
{
    program::VariableList variables;
    for (long row = 1; row < m_wndList->GetRows(); ++row) {
        // The flag beside the name is true only for the exact text TRUE.
        if (isVariableRow(row))
            variables.append(
                {m_wndList->GetCellText(row, ListName), m_wndList->GetCellText(row, ListReadOnly) == kTrue});
    }
    return variables;
}

std::optional<int> CVariablesDlg::VariableIndex(const QString& name) const
{
    for (long row = 1; row < m_wndList->GetRows(); ++row) {
        // Names match in any letter case. A match whose index is not a number is passed over and
        // the search goes on.
        if (!isVariableRow(row) ||
            m_wndList->GetCellText(row, ListName).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        bool ok = false;
        const int index = m_wndList->GetCellText(row, ListIndex).trimmed().toInt(&ok);
        if (ok)
            return index;
    }
    return std::nullopt;
}

std::optional<QString> CVariablesDlg::VariableName(int index) const
{
    for (long row = 1; row < m_wndList->GetRows(); ++row) {
        bool ok = false;
        // toInt() gives 0 for a text that is no number, so without the test of ok a search for
        // index 0 would find such a row.
        if (isVariableRow(row) && m_wndList->GetCellText(row, ListIndex).trimmed().toInt(&ok) == index && ok)
            return m_wndList->GetCellText(row, ListName);
    }
    return std::nullopt;
}

// ---- the watch

long CVariablesDlg::watchedRows() const
{
    // Never negative, even if the grid has fewer rows than its header should take.
    return std::max(0L, m_wndWatch->GetRows() - kWatchHeaderRows);
}

QStringList CVariablesDlg::watchedIndexes() const
{
    // From top to bottom; a reply's values are matched to the rows by this order alone.
    QStringList indexes;
    for (long row = kWatchHeaderRows; row < m_wndWatch->GetRows(); ++row)
        indexes << m_wndWatch->GetCellText(row, WatchIndex);
    return indexes;
}

// The columns as wide as their texts, and the shown ones under the title as wide as it.
void CVariablesDlg::fitWatchColumns()
{
    m_wndWatch->AutoFitColumns(0, m_wndWatch->GetCols() - 1);
    controls::FitMergedTitle(*m_wndWatch, 0, WatchName, WatchValue);
}

void CVariablesDlg::OnAddToWatch()
{
    const long row = m_wndList->GetCurrentRow();
    if (!isVariableRow(row))
        return;
    // The cells are name, index, value and read-only text. The two tabs in a row leave the value
    // empty until a reply comes.
    const QString text = m_wndList->GetCellText(row, ListName) + QLatin1Char('\t') +
                         m_wndList->GetCellText(row, ListIndex) + QStringLiteral("\t\t") +
                         m_wndList->GetCellText(row, ListReadOnly);
    // New rows go in at the top, so when there are more than kMaxWatched the bottom row, the one
    // added longest ago, drops out.
    m_wndWatch->AddRow(text, kWatchHeaderRows);
    if (watchedRows() > kMaxWatched)
        m_wndWatch->RemoveRow(m_wndWatch->GetRows() - 1);
    fitWatchColumns();
    m_wndWatch->SetColProperty119(-1, 1);
    // The rows have moved, so a reply still under way no longer fits them; a new request is needed
    // for the watch as it stands.
    requestWatchValuesOnLine();
}

void CVariablesDlg::RemoveSelectedFromWatch()
{
    if (m_wndWatch->GetCurrentRow() < kWatchHeaderRows)
        return;
    long first = 0;
    long last = 0;
    m_wndWatch->GetSelection(&first, nullptr, &last, nullptr);
    // From the bottom up, because a removal shifts the rows below it: for rows 2 to 4 it takes 4,
    // 3 and 2. The lower limit keeps header rows that are part of the selection.
    for (long row = last; row >= std::max(first, long(kWatchHeaderRows)); --row)
        m_wndWatch->RemoveRow(row);
    requestWatchValuesOnLine();
}

// Off-line only the list changes: going on-line asks the drive for the watch as it then stands.
void CVariablesDlg::requestWatchValuesOnLine()
{
    if (m_pHost && m_pHost->IsOnLine())
        RequestWatchValues();
}

bool CVariablesDlg::HasWatchedVariables() const
{
    return m_wndWatch->GetRows() > m_wndWatch->GetHeaderRowCount();
}

void CVariablesDlg::RequestWatchValues()
{
    const QString text = program::WatchRequestText(watchedIndexes());
    if (!m_pHost)
        return;
    // Only queued here. OnVariableValue builds the same text again to recognise the reply that
    // belongs to it.
    m_pHost->SendCommandRequest(program::kVariablesCommand, text);
}

void CVariablesDlg::OnVariableValue(const QString& text)
{
    // A reply to a request for other rows (the watch changed since) would put values into the wrong rows.
    const QStringList indexes = watchedIndexes();
    // With indexes 5 and 7 asked for and 5 removed since, the two texts differ and the reply is
    // dropped; the removal has sent its own request.
    if (!m_pHost || program::RequestedWatch(m_pHost->RequestInFlight()) != program::WatchRequestText(indexes))
        return;
    const std::optional<QList<qint32>> values = program::DecodeWatchReply(text, int(indexes.size()));
    // A reply that cannot be decoded leaves the shown values as they were.
    if (!values)
        return;
    for (int i = 0; i < values->size(); ++i) {
        // Both columns get the decimal number first; redisplay() then rewrites the shown one in
        // the chosen base.
        const QString decimal = QString::number(values->at(i));
        m_wndWatch->SetCellText(kWatchHeaderRows + i, WatchDecValue, decimal);
        m_wndWatch->SetCellText(kWatchHeaderRows + i, WatchValue, decimal);
    }
    // Taken from the radio buttons again, so that the base used is the one marked in the window.
    readDisplayBase();
    redisplay();
}

void CVariablesDlg::ForgetWatchValues()
{
    for (long row = kWatchHeaderRows; row < m_wndWatch->GetRows(); ++row) {
        // The variables stay in the watch. Clearing the decimal too is what makes redisplay() skip
        // the row, or the old value would come back with the next change of base.
        m_wndWatch->SetCellText(row, WatchDecValue, QString());
        m_wndWatch->SetCellText(row, WatchValue, QString());
    }
    fitWatchColumns();
}

void CVariablesDlg::readDisplayBase()
{
    // Decimal is what remains when neither of the other two is checked.
    m_nBase = m_radBin->isChecked()   ? program::DisplayBase::Bin
              : m_radHex->isChecked() ? program::DisplayBase::Hex
                                      : program::DisplayBase::Dec;
}

void CVariablesDlg::redisplay()
{
    for (long row = kWatchHeaderRows; row < m_wndWatch->GetRows(); ++row) {
        const QString decimal = m_wndWatch->GetCellText(row, WatchDecValue);
        if (decimal.isEmpty())
            continue; // no value yet
        // Formatted from the stored decimal, not from the shown text, so changing between bases
        // any number of times loses nothing.
        m_wndWatch->SetCellText(row, WatchValue, program::FormatWatchValue(decimal.toInt(), m_nBase));
    }
    fitWatchColumns();
}

void CVariablesDlg::ShowDecimal()
{
    // Sets the mark as well, so the method gives the same state when called from code as after a
    // click.
    m_radDec->setChecked(true);
    m_nBase = program::DisplayBase::Dec;
    redisplay();
}

void CVariablesDlg::ShowHex()
{
    m_radHex->setChecked(true);
    m_nBase = program::DisplayBase::Hex;
    redisplay();
}

void CVariablesDlg::ShowBinary()
{
    m_radBin->setChecked(true);
    m_nBase = program::DisplayBase::Bin;
    redisplay();
}

// ---- writing a variable

void CVariablesDlg::OnSetVariable()
{
    // Assumed first and taken back in the last branch when there is nothing to write to.
    m_bPendingWrite = true;
    m_nWriteSource = SourceNone;
    const long watchRow = m_wndWatch->GetCurrentRow();
    const long listRow = m_wndList->GetCurrentRow();
    // The grid last clicked decides, because both keep a current row of their own. The row must be
    // a variable whose read-only text is exactly FALSE.
    if (m_nLastGrid == LastWatch && watchRow >= kWatchHeaderRows &&
        m_wndWatch->GetCellText(watchRow, WatchReadOnly) == kFalse)
        m_nWriteSource = SourceWatch;
    else if (m_nLastGrid == LastList && isVariableRow(listRow) &&
             m_wndList->GetCellText(listRow, ListReadOnly) == kFalse)
        m_nWriteSource = SourceList;
    else
        m_bPendingWrite = false;
    // Runs with or without a pending write, so the command can also be filled in by hand. The
    // source is noted before this call so that it is there to be taken during it, and the given
    // mode overrides the user's work mode.
    if (program::ProgramApp* application = program::FindProgramApp())
        application->EditCommand(kSetVariableCommand, nullptr, comm::kImmediateMode);
}

void CVariablesDlg::OnDblClickWatchGrid()
{
    // The row under the mouse is tested here and the current row below: a double click on the
    // header must not act on the variable that happens to be current.
    if (m_wndWatch->GetMouseRow() < kWatchHeaderRows || !m_pHost || !m_pHost->IsOnLine())
        return;
    m_bPendingWrite = true;
    const long row = m_wndWatch->GetCurrentRow();
    // Only the watch can be the source here. A read-only variable still opens the command, but
    // with no pending write.
    if (m_nLastGrid == LastWatch && row >= kWatchHeaderRows &&
        m_wndWatch->GetCellText(row, WatchReadOnly) == kFalse)
        m_nWriteSource = SourceWatch;
    else
        m_bPendingWrite = false;
    if (program::ProgramApp* application = program::FindProgramApp())
        application->EditCommand(kSetVariableCommand, nullptr, comm::kImmediateMode);
}

std::optional<std::pair<QString, QString>> CVariablesDlg::TakePendingWrite()
{
    if (!m_bPendingWrite)
        return std::nullopt;
    // Cleared before the source is looked at, so a second call gets nullopt and one write is not
    // used twice.
    m_bPendingWrite = false;
    if (m_nWriteSource == SourceWatch) {
        // The row is read now, not when the write was noted. The value is the stored decimal
        // whatever base is shown, and it is empty if none has come yet.
        const long row = m_wndWatch->GetCurrentRow();
        return std::pair(m_wndWatch->GetCellText(row, WatchName),
                         m_wndWatch->GetCellText(row, WatchDecValue));
    }
    // The list holds no values, so just the name is given.
    if (m_nWriteSource == SourceList)
        return std::pair(m_wndList->GetCellText(m_wndList->GetCurrentRow(), ListName), QString());
    return std::nullopt;
}

void CVariablesDlg::OnTimer()
{
    // The host's on-line state is polled every kTimerMs milliseconds, so the button follows it
    // with a short delay.
    m_btnSetVariable->setEnabled(m_pHost && m_pHost->IsOnLine());
}

// ---- mouse and popup menus

void CVariablesDlg::OnWatchMouseUp(short button)
{
    // With no variable current the click is ignored altogether, and m_nLastGrid keeps naming the
    // grid used before.
    if (m_wndWatch->GetCurrentRow() < kWatchHeaderRows)
        return;
    m_nLastGrid = LastWatch;
    if (button == 2)
        trackPopup(PopupPlace::Watch);
}

void CVariablesDlg::OnListMouseUp(short button)
{
    // Moves off the header if there is a row to go to. That row may be a group heading, which
    // isVariableRow() rejects where it matters.
    if (m_wndList->GetCurrentRow() < 1 && m_wndList->GetRows() > 1)
        m_wndList->SetCurrentRow(1);
    m_nLastGrid = LastList;
    if (button == 2)
        trackPopup(PopupPlace::List);
}

void CVariablesDlg::mouseReleaseEvent(QMouseEvent* event)
{
    // For clicks beside the grids, where the menu keeps all four items enabled except that setting
    // a variable needs the drive on-line.
    if (event->button() == Qt::RightButton)
        trackPopup(PopupPlace::Window);
    fw::Dialog::mouseReleaseEvent(event);
}

void CVariablesDlg::trackPopup(PopupPlace place)
{
    QMenu menu(this);
    QAction* add = menu.addAction(Translated("Add To Watch"));
    QAction* list = menu.addAction(Translated("Variables list"));
    QAction* set = menu.addAction(Translated("Set Variable"));
    QAction* remove = menu.addAction(Translated("Remove From Watch"));
    list->setCheckable(true);
    list->setChecked(m_bListShown);
    set->setEnabled(m_pHost && m_pHost->IsOnLine());
    // The action leaves the menu but still belongs to it and is not deleted, so the comparison
    // with add below stays valid.
    if (place == PopupPlace::Watch)
        menu.removeAction(add);
    if (place == PopupPlace::List)
        remove->setEnabled(false);
    // A dismissed menu gives nullptr, which equals none of the four actions.
    QAction* chosen = m_fnTrackPopup(menu, QCursor::pos());
    if (chosen == add)
        OnAddToWatch();
    else if (chosen == list)
        toggleVariableList();
    else if (chosen == set)
        OnSetVariable();
    else if (chosen == remove)
        RemoveSelectedFromWatch();
}

// ---- showing and hiding the list

void CVariablesDlg::toggleVariableList()
{
    m_bListShown = !m_bListShown;
    // The check box has to be set first, because OnVariableList() takes the state from it and not
    // from the member.
    m_chkList->setChecked(m_bListShown);
    OnVariableList();
}

void CVariablesDlg::OnVariableList()
{
    m_bListShown = m_chkList->isChecked();
    if (m_bListShown) {
        // The fixed size must be lifted before resizing, or the window could not grow. A saved
        // height of 250 becomes 300, while one of 420 is used as it is.
        setSizingBorder(true);
        resizeClient({m_rcSaved.width(), std::max(m_rcSaved.height(), kShownMinHeight)});
    } else {
        // Saved before the window shrinks, or the full height would be lost.
        m_rcSaved = rect();
        const QRect box = m_chkList->geometry();
        setSizingBorder(false);
        // Ends a little below the check box: with its top at 110 and a height of 20, 1.25 times
        // 130 gives 162 pixels.
        resizeClient({width(), int(1.25 * (box.y() + box.height()))});
    }
    m_wndList->setVisible(m_bListShown);
}

void CVariablesDlg::setSizingBorder(bool sizing)
{
    if (sizing) {
        // Undoes setFixedSize(), which sets the minimum and the maximum to the same size.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        setFixedSize(size());
    }
}

void CVariablesDlg::resizeClient(const QSize& size)
{
    // The size fixed earlier is the old one and would hold the resize back, so the new size is
    // fixed first. OnVariableList() has set m_bListShown by then.
    if (!m_bListShown)
        setFixedSize(size);
    // A hosting frame is larger than its contents by its borders and title, so it is asked for the
    // outer size that leaves this much inside.
    if (fw::MiniFrame* frame = fw::HostingFrame(this))
        frame->resize(frame->FrameSizeFor(size));
    resize(size);
}

// ---- layout

void CVariablesDlg::resizeEvent(QResizeEvent* event)
{
    fw::Dialog::resizeEvent(event);
    layoutControls();
}

int CVariablesDlg::WatchHeight() const
{
    // 100 pixels, or what its header and four rows take with this font.
    const int rows = m_wndWatch->rowHeight(0) + (1 + kMaxWatched) * m_wndWatch->rowHeight(1);
    return std::max(kWatchHeight, rows + 2 * m_wndWatch->frameWidth());
}

std::array<QWidget*, 4> CVariablesDlg::rowControls() const
{
    // From left to right. The width sum and the layout both use this list, so a control added here
    // is counted and placed alike.
    return {m_btnAddToWatch, m_chkList, m_btnSetVariable, m_grpBase};
}

int CVariablesDlg::controlRowWidth() const
{
    // Has to add up as layoutControls() places them. Widths of 100, 90, 100 and 150 give 4 + 440 +
    // 4 times 8 = 476, which is more than the 460 in sizeHint().
    int width = kMargin;
    for (QWidget* control : rowControls())
        width += control->sizeHint().width() + 2 * kMargin;
    return width;
}

void CVariablesDlg::layoutControls()
{
    const int rowHeight = m_btnAddToWatch->sizeHint().height();
    m_wndWatch->setGeometry(0, 0, width(), WatchHeight());
    int x = kMargin;
    const int y = m_wndWatch->height() + kMargin;
    for (QWidget* control : rowControls()) {
        const int controlWidth = control->sizeHint().width();
        control->setGeometry(x, y, controlWidth, rowHeight);
        x += controlWidth + 2 * kMargin;
    }
    const QRect button = m_btnAddToWatch->geometry();
    // The gap below the buttons grows with their position: a bottom edge at 130 puts the list at
    // 136.
    const int listTop = int(1.05 * (button.y() + button.height()));
    // With the list hidden the window may end above this point, so the height is held at 0 instead
    // of going negative.
    m_wndList->setGeometry(0, listTop, width(), std::max(0, height() - listTop));
    fitWatchColumns();
    m_wndList->AutoFitColumns(0, m_wndList->GetCols() - 1);
}
