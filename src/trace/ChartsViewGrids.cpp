// The trace set-up grids of the charts view: trigger, graph and show, their lists, checks and what an
// edit changes in the chart.
#include "trace/ChartsView.h"

#include "controls/VSFlexGrid.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"
#include "platform/DaoException.h"
#include "platform/Database.h"
#include "platform/DatabaseErrors.h"
#include "platform/Recordset.h"
#include "platform/TextHelpers.h"
#include "trace/ChartRowNames.h"
#include "trace/TraceAcquisition.h"
#include "trace/TraceChoiceLists.h"
#include "trace/TraceEntryCheck.h"
#include "trace/TraceHost.h"
#include "trace/UnitFactors.h"

#include <QPainter>
#include <QSlider>
#include <QStringList>

#include <algorithm>

using trace::GraphRow;
using trace::TriggerRow;

#include <utility>

namespace {

constexpr long kBackColorSelector = 6;
constexpr long kReadOnlyBackColor = 0x8000000F;
constexpr long kWindowBackColor = 0x80000005;
// Only the lowest byte is used, as the red part: 0x0000FF & 0xFF gives 255, so OnDrawGraphCell
// sets a background of (255, 0, 0).
constexpr long kSwatchDrawColor = 0x0000FF;
// The visible columns hold names for the user, this one the code behind the name; an edit has to
// keep both in step. In the time axis row it holds the sampling multiple instead of a variable
// code.
constexpr int kValueCol = 6;        // graph grid: the hidden codes
// SetupFromGrids and the source checks read this column, not the shown text, so a translated or
// renamed choice does not change what the trigger uses.
constexpr int kTriggerValueCol = 2; // trigger grid: the hidden drive values
// Items count from 0: channel 1 is 0, channel 2 is 1, I/O-1 is 2 and I/O-2 is 3. The order has to
// match the arguments given to trace::SourceList.
constexpr int kThirdSourceItem = 2; // the I/O-1 item of the source list

const QString kIoQuery = QStringLiteral("SELECT [I/O Selection].SettingValue, [I/O Selection].Object "
                                        "FROM [I/O Selection] ");

QString translated(const char* text)
{
    return fw::TranslateText(QString::fromUtf8(text));
}

// A coded choice list with its names as the cells show them; the codes stay.
QString translatedChoices(const QString& list)
{
    // An item is either plain text or "#code;name". For "#12;Speed" the semicolon is at 3, so
    // "#12;" is kept and "Speed" is translated. Without a leading # or without a semicolon codeEnd
    // is -1, the kept part is empty and the whole item is translated.
    QStringList items = list.split(QLatin1Char('|'));
    for (QString& item : items) {
        const qsizetype codeEnd = item.startsWith(QLatin1Char('#')) ? item.indexOf(QLatin1Char(';')) : -1;
        item = item.left(codeEnd + 1) + fw::TranslateText(item.mid(codeEnd + 1));
    }
    return items.join(QLatin1Char('|'));
}

// Shows a check's message and tells whether the edit goes on; the editor and the drive value take
// the corrected values.
bool applyEntryCheck(CVSFlexGrid& grid, long row, int valueCol, const trace::EntryCheck& check)
{
    using Verdict = trace::EntryCheck::Verdict;
    // A refusal without a message is silent: the edit is stopped but no box appears.
    if (check.verdict == Verdict::Refuse) {
        if (!check.message.isEmpty())
            fw::MessageBox(fw::TranslateText(check.message));
        return false;
    }
    // Cancel leaves both the editor and the hidden value as they were; the caller then cancels the
    // edit.
    if (check.verdict == Verdict::AskToCorrect &&
        fw::MessageBox(fw::TranslateText(check.message), {}, fw::MB_OKCANCEL | fw::MB_ICONWARNING) !=
            fw::IDOK)
        return false;
    // This runs for an entry accepted at once as well as for a confirmed correction, so the check
    // has to supply editorText in both cases.
    grid.SetEditText(check.editorText);
    // The graph grid passes -1 because its scales have no hidden counterpart. A check that gives
    // no drive value leaves the hidden cell alone.
    if (check.driveValue && valueCol >= 0)
        grid.SetCellText(row, valueCol, *check.driveValue);
    return true;
}

} // namespace

QString CChartsView::graphText(int row, int col) const
{
    return m_pGraphGrid->GetCellText(row, col);
}

int CChartsView::graphInt(int row, int col) const
{
    // Text that is not a whole number, such as an empty cell or "2.5", gives 0, the same as a real
    // zero.
    return graphText(row, col).trimmed().toInt();
}

QString CChartsView::triggerValue(int row) const
{
    return m_pTriggerGrid->GetCellText(row, kTriggerValueCol);
}

void CChartsView::LoadIOSelection()
{
    platform::Database* db = m_pHost ? m_pHost->TraceDatabase() : nullptr;
    // Without a database the present choice lists stay as they are.
    if (!db)
        return;
    std::vector<trace::IoSelection> records;
    try {
        // The names are translated while loading, so the I/O lists go to the editors as they are,
        // whereas the variable and slope lists pass through translatedChoices at each edit.
        const std::unique_ptr<platform::Recordset> rs = db->OpenRecordset(kIoQuery);
        for (; !rs->IsEOF(); rs->MoveNext())
            records.push_back(
                {rs->GetFieldValue(0).toString(), fw::TranslateText(rs->GetFieldValue(1).toString())});
    } catch (const platform::DaoException& exception) {
        ReportDaoException(exception);
    }
    // After a database error the lists are still built, from the records read before it; if there
    // were none, from an empty set.
    const trace::IoChoiceLists lists = trace::BuildIoChoiceLists(records);
    m_strIO1Choices = lists.io1;
    m_strIO2Choices = lists.io2;
}

// Fills the grid with its fixed layout and start values. LoadIOSelection has to come first, as the
// I/O names are looked up in its lists, and InitTriggerGrid has to come later, as it reads the
// channel 1 name from here.
void CChartsView::InitGraphGrid()
{
    CVSFlexGrid& grid = *m_pGraphGrid;
    grid.SetRows(6);
    grid.SetCols(7);
    grid.SetHeaderRowCount(1);
    grid.SetHeaderColCount(2);
    for (long col = 0; col < grid.GetCols(); ++col)
        grid.SetColProperty119(col, 1);
    grid.SetFontName(QStringLiteral("MS Sans Serif"));
    const char* const titles[] = {"Axis", "Axis", "Variables", "Scale", "Color", "Color", "Value"};
    for (int col = 0; col < 7; ++col)
        grid.SetCellText(0, col, translated(titles[col]));
    grid.SetColHidden(kValueCol, true);
    const char* const axes[][2] = {{"X", "X"}, {"Y", "1"}, {"Y", "2"}, {"Y", "I/O-1"}, {"Y", "I/O-2"}};
    for (int row = 1; row <= 5; ++row) {
        grid.SetCellText(row, 0, QString::fromLatin1(axes[row - 1][0]));
        grid.SetCellText(row, 1, QString::fromLatin1(axes[row - 1][1]));
    }
    // Neighbouring cells with equal text join in the marked rows and columns, which is why "Axis",
    // "Color", "X" and "Y" are entered repeatedly instead of left blank.
    grid.SetMergeMode(1);
    grid.SetColMerge(0, true);
    grid.SetRowMerge(0, true);
    grid.SetRowMerge(1, true);
    grid.SetProperty88(true);
    grid.SetProperty178(3);
    // Scale and color offer the same choices in each row, so their lists are set once per column.
    // The list for column 2 depends on the row and is set in OnBeforeEditGraph.
    grid.SetColComboList(3, trace::ScaleList());
    grid.SetColComboList(4, trace::ColorList());

    struct Row
    {
        QString name;
        const char* scale;
        const char* color;
        QString code;
    };
    // The time row's code "2" is the sampling multiple and has to agree with the value of the
    // sampling time row in InitTriggerGrid. The other codes come from the members, so the grid
    // starts on the variables already selected.
    const Row rows[] = {
        {translated("Time[ms]"), "25", "White", QStringLiteral("2")},
        {translated("Smoothed Target Speed"), "100", "Green", m_strVar1Code},
        {translated("Position Error"), "100", "Yellow", m_strVar2Code},
        {trace::NameOfCode(m_strIO1Choices, m_strIO1Code), "100", "Purple", m_strIO1Code},
        {trace::NameOfCode(m_strIO2Choices, m_strIO2Code), "100", "Aqua", m_strIO2Code},
    };
    for (int row = 1; row <= 5; ++row) {
        const Row& r = rows[row - 1];
        grid.SetCellText(row, 2, r.name);
        grid.SetCellText(row, 3, QString::fromLatin1(r.scale));
        grid.SetCellText(row, 4, translated(r.color));
        grid.SetCellText(row, kValueCol, r.code);
    }
    grid.SetEditComboIndex(0);
    grid.SetProperty93(0);
    grid.SetEditMode(2);
    grid.SetColWidth(0, 200);
    grid.SetColWidth(1, 500);
    grid.AutoFitColumns(2, grid.GetCols() - 1);
}

void CChartsView::InitTriggerGrid()
{
    CVSFlexGrid& grid = *m_pTriggerGrid;
    grid.SetRows(8);
    grid.SetCols(3);
    grid.SetHeaderRowCount(1);
    grid.SetHeaderColCount(1);
    grid.SetFontName(QStringLiteral("MS Sans Serif"));
    // The sampling time stays in view: it is the one place where the user sets it.
    for (long row : {0, 6, 7})
        grid.SetRowHidden(row, true);
    grid.SetColHidden(kTriggerValueCol, true);
    grid.SetProperty88(true);
    for (long col = 0; col < grid.GetCols(); ++col)
        grid.SetColProperty119(col, 1);

    grid.SetCellText(0, 1, translated("Name"));
    grid.SetCellText(0, 2, translated("Value"));
    struct Row
    {
        QString shown;
        QString value;
    };
    // Keeps the last level meant for a channel source. While an I/O source is in force the level
    // cell shows a signal name, and this text restores it afterwards.
    m_strLevelText = QStringLiteral("100");
    // Shown text and value may differ: the pre-trigger row shows 10 but stores 100, which
    // SetupFromGrids reads as samples, and the sampling time shows 250 but stores the multiple 2.
    const Row rows[] = {
        {graphText(GraphRow::Channel1Row, 2), QString::fromLatin1(trace::kSourceChannel1)},
        {translated("Data Change"), QString::fromLatin1(trace::kSlopeDataChange)},
        {m_strLevelText, m_strLevelText},
        {QStringLiteral("10"), QStringLiteral("100")},
        {QStringLiteral("250"), QStringLiteral("2")},
        {trace::NameOfCode(m_strIO1Choices, QStringLiteral("00A0")), QStringLiteral("00A0")},
        {trace::NameOfCode(m_strIO2Choices, QStringLiteral("00A1")), QStringLiteral("00A1")},
    };
    for (int row = 1; row <= 7; ++row) {
        grid.SetCellText(row, 0, fw::TranslateText(trace::TriggerRowName(row)));
        grid.SetCellText(row, 1, rows[row - 1].shown);
        grid.SetCellText(row, kTriggerValueCol, rows[row - 1].value);
    }
    grid.SetEditMode(2);
    grid.SetProperty93(0);
    grid.AutoFitColumns(0, grid.GetCols() - 1);
}

// There is no header row, so rows 0 to 4 are the five entries themselves, and OnAfterEditShow
// switches on these same numbers.
void CChartsView::InitShowGrid()
{
    CVSFlexGrid& grid = *m_pShowGrid;
    grid.SetRows(5);
    grid.SetCols(2);
    grid.SetHeaderRowCount(0);
    grid.SetHeaderColCount(1);
    grid.SetColDataType(1, 11);
    for (int row = 0; row < 5; ++row) {
        grid.SetCellText(row, 0, fw::TranslateText(trace::ShowRowName(row)));
        grid.SetCellText(row, 1, QStringLiteral("TRUE"));
    }
    // The set widths, or more where the texts or the check boxes need it in the font at hand.
    grid.AutoFitColumns(0, 1);
    // The widths act as a minimum: a first column fitted to 500 is widened to 650, one fitted to
    // 700 stays.
    for (const auto& [col, width] : {std::pair{0L, 650L}, std::pair{1L, 260L}}) {
        if (grid.GetColWidth(col) < width)
            grid.SetColWidth(col, width);
    }
    grid.SetEditMode(2);
}

// Reveals the codes and the trigger header; the two I/O selection rows of the trigger grid stay
// hidden. The grids are fitted again because the new columns need room.
void CChartsView::ShowDebugColumns()
{
    m_pGraphGrid->SetColHidden(kValueCol, false);
    m_pTriggerGrid->SetRowHidden(0, false);
    m_pTriggerGrid->SetColHidden(kTriggerValueCol, false);
    m_pChart->SetProperty13(true);
    fitSetupGrids();
}

// Gathers the set-up from three places: the variable and I/O codes from the members that
// OnAfterEditGraph updates, the trigger values from the hidden trigger column, and the sampling
// multiple from the graph grid, where OnAfterEditTrigger copies it.
trace::TraceSetup CChartsView::SetupFromGrids() const
{
    trace::TraceSetup setup;
    setup.variable1Code = m_strVar1Code;
    setup.variable2Code = m_strVar2Code;
    setup.io1Code = m_strIO1Code;
    setup.io2Code = m_strIO2Code;
    setup.sourceCode = triggerValue(TriggerRow::TriggerSourceRow);
    setup.slopeCode = triggerValue(TriggerRow::TriggerSlopeRow);
    setup.levelText = triggerValue(TriggerRow::TriggerLevelRow);
    setup.preTriggerSamples = triggerValue(TriggerRow::PreTriggerRow).trimmed().toInt();
    setup.samplingMultiple = graphInt(GraphRow::TimeAxisRow, kValueCol);
    return setup;
}

// ---- trigger grid

void CChartsView::OnBeforeEditTrigger(long row, long col, bool* /*cancel*/)
{
    CVSFlexGrid& grid = *m_pTriggerGrid;
    // The editor's list is shared by the rows, so it is cleared first; otherwise the level and
    // pre-trigger rows would offer the choices of the row edited before.
    grid.SetEditComboList(QString());
    if (col == 0)
        return;
    switch (row) {
    case TriggerRow::TriggerSourceRow:
        // Built anew for each edit, so the sources carry the names now chosen in rows 2 to 5 of
        // the graph grid.
        grid.SetEditComboList(
            trace::SourceList(graphText(2, 2), graphText(3, 2), graphText(4, 2), graphText(5, 2)));
        // Both I/O items may read the same: the editor starts on the source in force.
        grid.SetEditStartItem(sourceItem());
        break;
    case TriggerRow::TriggerSlopeRow:
        grid.SetEditComboList(translatedChoices(trace::SlopeList()));
        break;
    case TriggerRow::SamplingTimeRow:
        grid.SetEditComboList(trace::SamplingTimeList());
        break;
    case TriggerRow::Io1SelectionRow:
        grid.SetEditComboList(m_strIO1Choices);
        break;
    case TriggerRow::Io2SelectionRow:
        grid.SetEditComboList(m_strIO2Choices);
        break;
    default:
        break;
    }
}

void CChartsView::OnValidateTrigger(long row, long col, bool* cancel)
{
    // Only the typed or numeric rows from level to sampling time are checked; source, slope and
    // I/O selection come from lists.
    if (col != 1 || row < TriggerRow::TriggerLevelRow || row > TriggerRow::SamplingTimeRow)
        return;
    // The source in force goes along because it is part of what the entry is judged by. An
    // accepted entry may write its drive value here, before OnAfterEditTrigger reads the hidden
    // column.
    const trace::EntryCheck check = trace::CheckTriggerEntry(int(row), m_pTriggerGrid->GetEditText(),
                                                             triggerValue(TriggerRow::TriggerSourceRow));
    if (!applyEntryCheck(*m_pTriggerGrid, row, kTriggerValueCol, check))
        *cancel = true;
}

void CChartsView::OnAfterEditTrigger(long row, long col)
{
    CVSFlexGrid& grid = *m_pTriggerGrid;
    m_acquisition->StopWaiting();
    // The level has no separate code: the accepted cell text becomes the hidden value and is
    // remembered for a later return from an I/O source.
    if (row == TriggerRow::TriggerLevelRow) {
        const QString level = grid.GetCellText(row, 1);
        grid.SetCellText(row, kTriggerValueCol, level);
        m_strLevelText = level;
    }
    if (row == TriggerRow::TriggerSourceRow || row == TriggerRow::TriggerSlopeRow) {
        const QString code = fw::TranslateText(grid.GetEditComboItem(grid.GetEditComboIndex()));
        // An item without a code leaves the former hidden value in force.
        if (!code.isEmpty())
            grid.SetCellText(row, kTriggerValueCol, code);
        if (row == TriggerRow::TriggerSourceRow && col == 1) {
            showLevelEditable(code != QLatin1String(trace::kSourceIo));
            if (code == QLatin1String(trace::kSourceIo)) {
                // Both I/O signals share one source code, so the list position tells them apart
                // and the level carries the result: item 2 stores level "0" for I/O-1, item 3
                // stores "1" for I/O-2.
                const bool io1 = grid.GetEditComboIndex() == kThirdSourceItem;
                grid.SetCellText(TriggerRow::TriggerLevelRow, 1,
                                 io1 ? QStringLiteral("I/O-1") : QStringLiteral("I/O-2"));
                grid.SetCellText(TriggerRow::TriggerLevelRow, kTriggerValueCol,
                                 io1 ? QStringLiteral("0") : QStringLiteral("1"));
            } else {
                // Back on a channel, the remembered level replaces the signal name and its "0" or
                // "1", in the shown and the hidden cell alike.
                const QString level = fw::TranslateText(m_strLevelText);
                grid.SetCellText(TriggerRow::TriggerLevelRow, 1, level);
                grid.SetCellText(TriggerRow::TriggerLevelRow, kTriggerValueCol, level);
            }
        }
    }
    if (row == TriggerRow::SamplingTimeRow) // the recorder samples at the multiple the graph set-up holds
        m_pGraphGrid->SetCellText(GraphRow::TimeAxisRow, kValueCol, grid.GetCellText(row, kTriggerValueCol));
    if ((row == TriggerRow::Io1SelectionRow || row == TriggerRow::Io2SelectionRow) && col == 1) {
        const QString code = fw::TranslateText(grid.GetEditComboItem(grid.GetEditComboIndex()));
        if (!code.isEmpty())
            grid.SetCellText(row, kTriggerValueCol, code);
    }
    fitSetupGrids(); // a level or a choice may be wider than its column was
}

// The source list's item of the source in force: channel 1, channel 2, I/O-1, I/O-2.
int CChartsView::sourceItem() const
{
    // Reverses what OnAfterEditTrigger stores: an I/O source with level "1" gives item 3, with
    // another level item 2. A source that is neither I/O nor channel 2 counts as channel 1.
    const QString source = triggerValue(TriggerRow::TriggerSourceRow);
    if (source == QLatin1String(trace::kSourceIo))
        return triggerValue(TriggerRow::TriggerLevelRow) == QLatin1String("1") ? kThirdSourceItem + 1
                                                                               : kThirdSourceItem;
    return source == QLatin1String(trace::kSourceChannel2) ? 1 : 0;
}

// An I/O source's level names the signal: the cell shows it read-only.
void CChartsView::showLevelEditable(bool editable)
{
    m_pTriggerGrid->SetCellRangeProperty(kBackColorSelector, TriggerRow::TriggerLevelRow, 1, {}, {},
                                         editable ? kWindowBackColor : kReadOnlyBackColor);
}

void CChartsView::OnClickTrigger()
{
    const bool levelOfIoSource =
        m_pTriggerGrid->GetCurrentRow() == TriggerRow::TriggerLevelRow &&
        triggerValue(TriggerRow::TriggerSourceRow) == QLatin1String(trace::kSourceIo);
    // The edit mode belongs to the whole grid, so each click sets it again for the current row;
    // otherwise the other rows would stay locked after a click on the level.
    m_pTriggerGrid->SetEditMode(levelOfIoSource ? 0 : 2);
}

// ---- graph grid

void CChartsView::OnBeforeEditGraph(long row, long col, bool* cancel)
{
    CVSFlexGrid& grid = *m_pGraphGrid;
    // Column 5 is only the color swatch. Editing is switched off for the whole grid until
    // OnClickGraph sees a click in another column.
    if (col == 5)
        grid.SetEditMode(0);
    grid.SetEditComboList(QString());
    if (col != 2)
        return;
    switch (row) {
    case GraphRow::TimeAxisRow:
        *cancel = true; // the time axis shows the time only
        break;
    case GraphRow::Channel1Row:
    case GraphRow::Channel2Row:
        grid.SetEditComboList(translatedChoices(trace::ChannelVariableList()));
        break;
    case GraphRow::Io1Row:
        grid.SetEditComboList(m_strIO1Choices);
        break;
    case GraphRow::Io2Row:
        grid.SetEditComboList(m_strIO2Choices);
        break;
    default:
        break;
    }
}

void CChartsView::OnClickGraph()
{
    m_pGraphGrid->SetEditMode(m_pGraphGrid->GetCurrentCol() == 5 ? 0 : 2);
    m_pGraphGrid->Refresh();
}

// Another variable makes the recorded samples meaningless, so a change in column 2 offers to save
// them and then clears the graph. A scale change keeps them and only has its entry checked.
void CChartsView::OnValidateGraph(long row, long col, bool* cancel)
{
    if (col == 2) {
        // The order of the conditions matters: no question without samples, and SaveChart runs
        // only after Yes. Answering No clears the graph unsaved.
        if (!m_Samples.empty() &&
            fw::MessageBox(translated("The change will erase the graph.\nDo you want to save the graph ?"),
                           {}, fw::MB_YESNO | fw::MB_ICONQUESTION) == fw::IDYES &&
            !SaveChart()) {
            // A graph the user wanted kept but that was not saved stays; the change is not made.
            *cancel = true;
            m_pGraphGrid->CancelEdit();
            return;
        }
        ClearGraph();
        return;
    }
    if (col == 3) {
        const trace::EntryCheck check = trace::CheckGraphScaleEntry(int(row), m_pGraphGrid->GetEditText());
        // The scale is read straight from column 3 by graphInt, so there is no hidden cell to
        // fill.
        if (!applyEntryCheck(*m_pGraphGrid, row, -1, check))
            *cancel = true;
    }
}

void CChartsView::OnDrawGraphCell(QPainter* dc, long row, long col, long, long, long, long, bool*)
{
    if (col == 5 && row >= 1 && row <= 5 && !graphText(int(row), 5).isEmpty())
        dc->setBackground(QColor(int(kSwatchDrawColor & 0xFF), 0, 0));
}

// Sets a channel to five scale units either side of zero and centers its slider. With scale 100
// the slider and the axis run from -500 to 500 and the label step is 50. A scale of 0 would make
// both ends meet at 0.
void CChartsView::applyChannelScale(int row, int scale)
{
    const bool first = row == GraphRow::Channel1Row;
    QSlider* slider = first ? m_pSlider1 : m_pSlider2;
    CChartAxis& axis = first ? m_axisY : m_axisY2;
    {
        // setRange and setValue emit valueChanged, which would be taken for a user's move while
        // the axis still has its old limits. The block ends before the axis is set.
        const QSignalBlocker quiet(slider);
        slider->setRange(-5 * scale, 5 * scale);
        slider->setValue(0);
    }
    axis.GetMin().SetValue(-5.0 * scale);
    axis.GetMax().SetValue(5.0 * scale);
    axis.GetValue3().SetValue(-5.0 * scale);
    axis.GetValue4().SetValue(5.0 * scale);
    axis.GetValue7().SetValue(scale);
    axis.GetValue8().SetValue(labelStepFor(scale));
    axis.GetLongValue9().SetValue(0);
    // Each I/O trace is drawn in the chart group of its channel, I/O-1 with channel 1 and I/O-2
    // with channel 2, so its row takes over the channel's scale.
    m_pGraphGrid->SetCellText(first ? GraphRow::Io1Row : GraphRow::Io2Row, 3, QString::number(scale));
    if (!first)
        OnDrawSlider(2); // at the zoom its list shows
}

// A label at every other tick of a channel's axis.
int CChartsView::labelStepFor(int scale)
{
    // The lower bound keeps the step from becoming 0, as 1 / 2 would in whole numbers; a scale of
    // 5 gives 2.
    return scale < 2 ? 1 : scale / 2;
}

// Carries an edited row over to the chart, the trigger grid and the code members. It also serves
// to re-apply a row with m_bReapplying set; the codes and unit factors already held are then kept.
void CChartsView::OnAfterEditGraph(long row, long col)
{
    CVSFlexGrid& grid = *m_pGraphGrid;
    m_acquisition->StopWaiting();
    if (col == 4)
        grid.SetCellRangeProperty(kBackColorSelector, row, 5, {}, {},
                                  long(trace::ColorNameToColor(graphText(int(row), 4))));
    grid.AutoFitColumns(2, 2);
    grid.AutoFitColumns(3, 4, {}, 300);

    const QString sourceCode = triggerValue(TriggerRow::TriggerSourceRow);
    // The trigger source is stored as a channel, not as a variable. When that channel gets another
    // variable only the shown name follows; the source code stays.
    if ((row == GraphRow::Channel1Row || row == GraphRow::Channel2Row) && col == 2) {
        if (sourceCode == QLatin1String(trace::kSourceChannel1))
            m_pTriggerGrid->SetCellText(TriggerRow::TriggerSourceRow, 1, graphText(GraphRow::Channel1Row, 2));
        else if (sourceCode == QLatin1String(trace::kSourceChannel2))
            m_pTriggerGrid->SetCellText(TriggerRow::TriggerSourceRow, 1, graphText(GraphRow::Channel2Row, 2));
    }
    // The code of the item chosen in column 2; a re-applied row keeps the code it holds.
    const QString chosenCode = m_bReapplying ? QString() : grid.GetEditComboItem(grid.GetEditComboIndex());

    switch (row) {
    case GraphRow::TimeAxisRow:
        // The time axis spans ten scale units: 25 gives 0 to 250.
        SetTimeAxisRange(0, graphText(GraphRow::TimeAxisRow, 3).toDouble() * 10);
        break;
    case GraphRow::Channel1Row:
    case GraphRow::Channel2Row: {
        const bool first = row == GraphRow::Channel1Row;
        // This runs for an edit in any column of the row, so choosing a color also centers the
        // slider and resets the axis limits.
        applyChannelScale(int(row), graphInt(int(row), 3));
        if (col == 2) {
            // The list carries the code as decimal text, while the grid and the members hold the
            // last four characters of its hexadecimal form.
            if (!chosenCode.isEmpty())
                grid.SetCellText(row, kValueCol, DecimalTextToHex4(chosenCode).right(4));
            (first ? m_strVar1Code : m_strVar2Code) = graphText(int(row), kValueCol);
            // Re-applying a row must not replace factors the drive has already reported by the
            // default.
            if (!m_bReapplying)
                takeDefaultFactor(first, graphText(int(row), kValueCol));
            // Has to precede applyAxisTitles below, which adds the unit texts to the variable
            // names.
            applyUnitTexts();
        }
        if (col == 3)
            ShiftIOTrace(first ? 1 : 2, 0);
        break;
    }
    case GraphRow::Io1Row:
    case GraphRow::Io2Row: {
        const bool first = row == GraphRow::Io1Row;
        if (col == 2) {
            if (!chosenCode.isEmpty())
                grid.SetCellText(row, kValueCol, chosenCode);
            (first ? m_strIO1Code : m_strIO2Code) = graphText(int(row), kValueCol);
            // The same numbering as in OnAfterEditTrigger, level "0" for I/O-1 and "1" for I/O-2.
            // The shown source name changes only if this row's signal is the trigger source.
            const QString level = first ? QStringLiteral("0") : QStringLiteral("1");
            if (sourceCode == QLatin1String(trace::kSourceIo) &&
                triggerValue(TriggerRow::TriggerLevelRow) == level)
                m_pTriggerGrid->SetCellText(TriggerRow::TriggerSourceRow, 1, graphText(int(row), 2));
        }
        if (col == 3)
            ShiftIOTrace(first ? 1 : 2, 0);
        break;
    }
    default:
        break;
    }
    applyGraphColors();
    applyAxisTitles();
    OnMouseMoveChart(1, 0, 0, 0);
    grid.AutoFitColumns(0, grid.GetCols() - 1);
    // While the view is still being set up, rows can be applied without fitting the grids each
    // time.
    if (m_bInitialised)
        fitSetupGrids();
}

// A newly chosen channel variable counts in its own drive unit until the drive reports the factors
// of the next recording.
void CChartsView::takeDefaultFactor(bool firstChannel, const QString& variableCode)
{
    // The factors are read, changed for one channel and written back as a set, so the other
    // channel keeps its own. The code is read as hexadecimal: "000A" means 10.
    trace::UnitFactors factors = m_acquisition->unitFactors();
    (firstChannel ? factors.drive1 : factors.drive2) =
        trace::DefaultFactorOfVariable(variableCode.toInt(nullptr, 16));
    m_acquisition->SetUnitFactors(factors);
}

// Takes the colors from the names in column 4, so it can run at any time after the grid is filled.
// Line styles 1 and 3 belong to the first group, 2 and 4 to the second; OnAfterEditShow relies on
// the same numbering.
void CChartsView::applyGraphColors()
{
    auto color = [this](int row) { return long(trace::ColorNameToColor(graphText(row, 4))); };
    m_axisX.GetStyle().GetLine().SetColor(color(GraphRow::TimeAxisRow));
    m_axisY.GetStyle().GetLine().SetColor(color(GraphRow::Channel1Row));
    m_group1.GetStyles().GetItem(1).GetLine().SetColor(color(GraphRow::Channel1Row));
    m_axisY2.GetStyle().GetLine().SetColor(color(GraphRow::Channel2Row));
    m_group2.GetStyles().GetItem(2).GetLine().SetColor(color(GraphRow::Channel2Row));
    m_group1.GetStyles().GetItem(3).GetLine().SetColor(color(GraphRow::Io1Row));
    m_group2.GetStyles().GetItem(4).GetLine().SetColor(color(GraphRow::Io2Row));
    // The labels of an I/O trace, its name and its zero pointer, share the color of the trace.
    for (const char* name : {"I/O1", "I/O1_ZERO_POINTER"})
        label(QString::fromLatin1(name)).GetColors().SetForegroundColor(color(GraphRow::Io1Row));
    for (const char* name : {"I/O2", "I/O2_ZERO_POINTER"})
        label(QString::fromLatin1(name)).GetColors().SetForegroundColor(color(GraphRow::Io2Row));
}

void CChartsView::applyAxisTitles()
{
    m_axisX.GetTitle().SetText(graphText(GraphRow::TimeAxisRow, 2));
    // The unit is appended as it stands, so any space or bracket before it has to be part of
    // m_strUnit1.
    m_axisY.GetTitle().SetText(graphText(GraphRow::Channel1Row, 2) + m_strUnit1);
    m_axisY2.GetTitle().SetText(graphText(GraphRow::Channel2Row, 2) + m_strUnit2);
}

// ---- show grid

void CChartsView::OnAfterEditShow(long row, long col)
{
    if (col != 1)
        return;
    // Any nonzero value counts as ticked, since a true cell may read as -1 and not 1.
    const bool shown = m_pShowGrid->GetCellValue(row, 1) != 0;
    const long pattern = shown ? 1 : 0;
    // Rows 0 to 3 switch the lines of channel 1, channel 2, I/O-1 and I/O-2, row 4 the caption.
    // Only the display changes; the samples stay.
    switch (row) {
    case 0:
        m_group1.GetStyles().GetItem(1).GetLine().SetProperty1(pattern);
        break;
    case 1:
        m_group2.GetStyles().GetItem(2).GetLine().SetProperty1(pattern);
        break;
    case 2:
        m_group1.GetStyles().GetItem(3).GetLine().SetProperty1(pattern);
        break;
    case 3:
        m_group2.GetStyles().GetItem(4).GetLine().SetProperty1(pattern);
        break;
    case 4:
        label(QStringLiteral("Caption")).SetShown(shown);
        break;
    default:
        break;
    }
}
