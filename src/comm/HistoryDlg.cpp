/*
 * Shows the drive's commands in a grid whose rows are created and hidden up front, so showing an
 * entry means filling and unhiding one of them. One entry index steers this: NextIndex or
 * AddLineEntry sets it, AddEntryAtIndex writes that row, and RevealCurrentRow brings it into view.
 * The hidden op-code and parse columns keep what a double-click hands back through EditCommand and
 * TakeEditRequest. OnInitDialog has to run before entries are added, since it sizes the grid.
 */
#include "comm/HistoryDlg.h"

#include "controls/GridContentsSize.h"
#include "controls/VSFlexGrid.h"
#include "controls/ZBTranslator.h"
#include "fw/WindowTag.h"
#include "res/ResourceIds.h"

#include <QHeaderView>
#include <QResizeEvent>

namespace {

constexpr long kShortIntType = 2; // VT_I2
constexpr long kBackColorProperty = 6;
constexpr int kLastIdRow = 255;
constexpr int kRowsShown = 12; // rows of the window's default size

} // namespace

CHistoryDlg::CHistoryDlg(QWidget* parent, CZBTranslator* translator)
    : fw::Dialog(parent)
    , m_pTranslator(translator)
    , m_pGrid(new CVSFlexGrid(this))
{
    setWindowTitle(QStringLiteral("History"));
    setWindowFlag(Qt::Tool);
    setSizeGripEnabled(true);
    m_pGrid->setControlId(res::IDC_HISTORY_GRID);
    RegisterControl(res::IDC_HISTORY_GRID, m_pGrid);
    connect(m_pGrid, &CVSFlexGrid::DblClick, this, &CHistoryDlg::OnDblClickGrid);
}

QString CHistoryDlg::Translate(const QString& text) const
{
    return m_pTranslator ? m_pTranslator->TranslateText(text) : text;
}

bool CHistoryDlg::OnInitDialog()
{
    fw::Dialog::OnInitDialog();
    // A history size set before this point is lost.
    m_nHistorySize = kDefaultHistorySize;
    SetUpGrid();
    FitGrid();
    ColorHeader();
    ClearRows();
    fw::SetWindowTag(this, QStringLiteral("HISTORY"));
    if (m_pTranslator)
        m_pTranslator->TranslateWindow(this);
    return true;
}

void CHistoryDlg::SetUpGrid()
{
    CVSFlexGrid& grid = *m_pGrid;
    grid.SetRows(kRowCount);
    grid.SetCols(kColumnCount);
    grid.SetHeaderRowCount(1);
    grid.SetHeaderColCount(0);
    grid.SetEditMode(0);
    grid.SetProperty88(true);
    grid.SetRedraw(1);
    grid.SetProperty103(false);
    for (int col = 0; col < kColumnCount; ++col)
        grid.SetColProperty119(col, 1);
    grid.SetFontName(QStringLiteral("MS Sans Serif"));

    const QString headers[kColumnCount] = {QStringLiteral("ID"), QStringLiteral("COMMANDS"),
                                           QStringLiteral("OPERATION MODE"), QStringLiteral("OpCODE"),
                                           QStringLiteral("COMMAND_FOR_PARSING")};
    for (int col = 0; col < kColumnCount; ++col)
        grid.SetCellText(0, col, Translate(headers[col]));
    grid.SetColDataType(COL_ID, kShortIntType);
    grid.SetColHidden(COL_OPCODE, true);
    grid.SetColHidden(COL_PARSE, true);
    // Each row starts with its own number as the ID, until ShowId writes the one its request
    // carried.
    for (int row = 1; row < kRowCount; ++row)
        grid.SetCellText(row, COL_ID, Translate(QString::number(row)));
    grid.AutoFitColumns(0, kColumnCount - 1);
}

// With a history size of 1024 the index runs from 101 to 255, jumps to 1025, climbs to 1124 and
// returns to 1025. With a size of 100 it runs to 255 and returns to 101, so the rows above 255
// stay unused.
int CHistoryDlg::NextIndex()
{
    // Above the program rows of a drive of more than 255 lines the rows go on to the grid's last.
    const bool aboveProgramRows =
        m_nHistorySize >= kLastIdRow && m_nEntryIndex > m_nHistorySize && m_nEntryIndex < kRowCount - 1;
    if (m_nEntryIndex < kLastIdRow || aboveProgramRows)
        ++m_nEntryIndex;
    else
        m_nEntryIndex = m_nHistorySize + 1;
    return m_nEntryIndex;
}

int CHistoryDlg::AddEntry(const QString& command, const QString& modeText, int opCode,
                          const QString& parseText)
{
    NextIndex();
    AddEntryAtIndex(command, modeText, opCode, parseText);
    return m_nEntryIndex;
}

void CHistoryDlg::AddEntryAtIndex(const QString& command, const QString& modeText, int opCode,
                                  const QString& parseText)
{
    const int row = m_nEntryIndex;
    // An index off the grid writes no text, but the rows are still recoloured below.
    if (row >= 1 && row < m_pGrid->GetRows()) {
        m_pGrid->SetCellText(row, COL_COMMAND, command);
        // A null mode text leaves the cell alone, so a reused row keeps its earlier text; an empty
        // one clears it.
        if (!modeText.isNull())
            m_pGrid->SetCellText(row, COL_MODE, modeText);
        m_pGrid->SetCellText(row, COL_OPCODE, QString::number(opCode));
        m_pGrid->SetCellText(row, COL_PARSE, parseText);
    }
    // This repaints all rows, so the red set by MarkRow lasts until the next entry.
    ColorHeader();
    RevealCurrentRow();
}

int CHistoryDlg::AddLineEntry(int line, const QString& command, const QString& modeText, int opCode,
                              const QString& parseText)
{
    m_nEntryIndex = line;
    ShowId(line, line);
    AddEntryAtIndex(command, modeText, opCode, parseText);
    return line;
}

void CHistoryDlg::ShowId(int row, int id)
{
    if (row >= 1 && row < m_pGrid->GetRows())
        m_pGrid->SetCellText(row, COL_ID, Translate(QString::number(id)));
}

void CHistoryDlg::RevealCurrentRow()
{
    if (m_nEntryIndex < 1 || m_nEntryIndex >= m_pGrid->GetRows())
        return;
    m_pGrid->SetRowHidden(m_nEntryIndex, false);
    m_pGrid->SetCurrentRow(m_nEntryIndex);
    m_pGrid->SetTopRow(m_nEntryIndex);
    m_pGrid->AutoFitColumns(0, kColumnCount - 1);
}

void CHistoryDlg::ClearRows()
{
    // The rows are only hidden: their texts and the entry index stay as they are.
    for (long row = 1; row < m_pGrid->GetRows(); ++row)
        m_pGrid->SetRowHidden(row, true);
    ColorHeader();
}

void CHistoryDlg::HideRow(int row)
{
    if (row >= 1 && row < m_pGrid->GetRows())
        m_pGrid->SetRowHidden(row, true);
}

void CHistoryDlg::MarkRow(int row)
{
    if (row < 1 || row >= m_pGrid->GetRows())
        return;
    m_pGrid->SetCellRangeProperty(kBackColorProperty, row, 0, row, kColumnCount - 1, kRefusedColor);
}

void CHistoryDlg::ColorHeader()
{
    const long lastRow = m_pGrid->GetRows() - 1;
    if (lastRow < 1)
        return;
    // The window colour goes on every row first and the program rows are painted over it; in the
    // other order they would lose their colour.
    m_pGrid->SetCellRangeProperty(kBackColorProperty, 1, 0, lastRow, kColumnCount - 1, kWindowColor);
    // The history size may exceed the grid, so the range is cut at the last row.
    const long lastProgramRow = qMin<long>(m_nHistorySize, lastRow);
    if (lastProgramRow >= 1)
        m_pGrid->SetCellRangeProperty(kBackColorProperty, 1, 0, lastProgramRow, kColumnCount - 1,
                                      kInfoTipColor);
}

void CHistoryDlg::OnDblClickGrid()
{
    // Set before the signal, because a directly connected slot runs inside the emit and may
    // already call TakeEditRequest.
    m_nEditRequest = 1;
    const long row = m_pGrid->GetCurrentRow();
    if (row < 1 || row >= m_pGrid->GetRows() || m_pGrid->GetRowHidden(row))
        return;
    bool ok = false;
    const int opCode = m_pGrid->GetCellText(row, COL_OPCODE).trimmed().toInt(&ok);
    emit EditCommand(ok ? opCode : 0, 0);
}

std::optional<QString> CHistoryDlg::TakeEditRequest()
{
    if (!m_nEditRequest)
        return std::nullopt;
    // Cleared here so that one double-click is answered once.
    m_nEditRequest = 0;
    return m_pGrid->GetCellText(m_pGrid->GetCurrentRow(), COL_PARSE);
}

void CHistoryDlg::resizeEvent(QResizeEvent* event)
{
    fw::Dialog::resizeEvent(event);
    FitGrid();
    m_pGrid->AutoFitColumns(0, kColumnCount - 1);
}

QSize CHistoryDlg::sizeHint() const
{
    // With a frame of 1 pixel and rows of 20, the height is 2 + 12 * 20 = 242.
    const int rows = 2 * m_pGrid->frameWidth() + kRowsShown * m_pGrid->verticalHeader()->defaultSectionSize();
    return {controls::GridFittedWidth(*m_pGrid), rows};
}

void CHistoryDlg::FitGrid()
{
    m_pGrid->setGeometry(rect());
}
