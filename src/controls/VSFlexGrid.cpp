/*
 * Puts a grid addressed by row and column numbers, with sizes in twips, on top of a Qt table view.
 * Texts, cell colours, header counts and the hidden, group and merge flags live in the model,
 * sizes and spans in the view, and the frozen panes keep the header rows and columns in place, so
 * a setter often has to update more than one of them. Positions are checked before the model is
 * touched. Merging is delayed: changes only mark it as pending, and one later pass works out the
 * blocks and hands them to the view and the panes.
 */
#include "controls/VSFlexGrid.h"

#include "controls/GridChoiceList.h"

#include "controls/GridColors.h"
#include "controls/GridDelegate.h"
#include "controls/GridFrozenPanes.h"
#include "controls/GridModel.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QtGlobal>

#include <algorithm>

using controls::GridDelegate;
using controls::GridModel;

namespace {

// An inch has 1440 twips, so a pixel is 15 twips at 96 dpi and 10 twips at 144 dpi.
constexpr double kTwipsPerInch = 1440.0;
constexpr int kCellPadding = 6; // pixels around a fitted text
constexpr long kDefaultRows = 2;
constexpr long kDefaultCols = 2;

} // namespace

CVSFlexGrid::CVSFlexGrid(QWidget* parent)
    : QTableView(parent)
    , m_model(new GridModel(this))
    , m_delegate(new GridDelegate(this))
{
    setModel(m_model);
    setItemDelegate(m_delegate);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // With a larger minimum Qt would not let a column or row become as narrow as SetColWidth() or
    // SetRowHeight() asks.
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(0);
    // The user can't drag rows to another height, but setRowHeight() still works in this mode.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers); // the grid opens its editors itself
    setWordWrap(false);
    setMouseTracking(true);
    // In this mode the scroll bars count pixels, which the corrections in scrollTo() rely on.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // applyFont() and the header setters below use the panes without a null check, so the panes
    // have to exist before those calls.
    m_frozen = new controls::GridFrozenPanes(this, new GridDelegate(this));
    applyFont(font());
    applyPalette();
    SetCols(kDefaultCols);
    SetRows(kDefaultRows);
    SetHeaderRowCount(1);
    SetHeaderColCount(1);
    // setModel() gives the view a new selection model, so the connection has to come after it; a
    // later setModel() would leave it tied to the old one.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { syncSelection(); });
}

CVSFlexGrid::~CVSFlexGrid() = default;

// Moves an already constructed grid into its parent. setParent() hides a widget, hence the show()
// after it.
bool CVSFlexGrid::Create(QWidget* parent, int controlId, const QRect& rect)
{
    setParent(parent);
    m_controlId = controlId;
    setGeometry(rect);
    show();
    return true;
}

// ---- checks and conversions

bool CVSFlexGrid::validRow(long row) const
{
    return row >= 0 && row < m_model->rowCount();
}

bool CVSFlexGrid::validCol(long col) const
{
    return col >= 0 && col < m_model->columnCount();
}

// Accepts header cells too and logs a pair that lies outside. validRow() and validCol() stay
// silent, so callers that need only one of them log their own message.
bool CVSFlexGrid::validCell(long row, long col) const
{
    if (validRow(row) && validCol(col))
        return true;
    qWarning("CVSFlexGrid %d: cell (%ld, %ld) is outside the grid of %d x %d", m_controlId, row, col,
             m_model->rowCount(), m_model->columnCount());
    return false;
}

bool CVSFlexGrid::isDataCell(long row, long col) const
{
    return validRow(row) && validCol(col) && !m_model->isHeaderCell(int(row), int(col));
}

QModelIndex CVSFlexGrid::cellIndex(long row, long col) const
{
    return m_model->index(int(row), int(col));
}

int CVSFlexGrid::twipsToPixelsX(long twips) const
{
    return qRound(double(twips) * logicalDpiX() / kTwipsPerInch);
}

int CVSFlexGrid::twipsToPixelsY(long twips) const
{
    return qRound(double(twips) * logicalDpiY() / kTwipsPerInch);
}

long CVSFlexGrid::pixelsToTwipsX(int pixels) const
{
    return qRound(double(pixels) * kTwipsPerInch / logicalDpiX());
}

long CVSFlexGrid::pixelsToTwipsY(int pixels) const
{
    return qRound(double(pixels) * kTwipsPerInch / logicalDpiY());
}

// Keeps the fraction that pixelsToTwipsX() rounds away: at 110 dpi one pixel is about 13.09 twips
// here and 13 there.
float CVSFlexGrid::twipsX(int px) const
{
    return float(px * kTwipsPerInch / logicalDpiX());
}

float CVSFlexGrid::twipsY(int px) const
{
    return float(px * kTwipsPerInch / logicalDpiY());
}

// ---- shape

long CVSFlexGrid::GetRows() const
{
    return m_model->rowCount();
}

void CVSFlexGrid::SetRows(long rows)
{
    if (rows < 0) {
        qWarning("CVSFlexGrid %d: row count %ld refused", m_controlId, rows);
        return;
    }
    // The editor has to close before its row goes, or it would belong to a cell that no longer
    // exists. Rows count from 0, so a cut to 5 rows closes an editor in row 5 or higher.
    if (isEditing() && m_editRow >= rows)
        closeEditor(m_editor, QAbstractItemDelegate::RevertModelCache);
    m_model->setRowCount(int(rows));
    ensureCursor();
    scheduleMerge();
}

long CVSFlexGrid::GetCols() const
{
    return m_model->columnCount();
}

void CVSFlexGrid::SetCols(long cols)
{
    if (cols < 0) {
        qWarning("CVSFlexGrid %d: column count %ld refused", m_controlId, cols);
        return;
    }
    if (isEditing() && m_editCol >= cols)
        closeEditor(m_editor, QAbstractItemDelegate::RevertModelCache);
    m_model->setColumnCount(int(cols));
    ensureCursor();
    scheduleMerge();
}

long CVSFlexGrid::GetHeaderRowCount() const
{
    return m_model->fixedRows();
}

// Header rows are ordinary rows of the model and count in GetRows(); this only sets how many of
// the first ones are headers. A negative count is taken as 0.
void CVSFlexGrid::SetHeaderRowCount(long rows)
{
    m_model->setFixedRows(int(std::max(rows, 0L)));
    ensureCursor();
    updateFrozenPanes();
}

void CVSFlexGrid::SetHeaderColCount(long cols)
{
    m_model->setFixedCols(int(std::max(cols, 0L)));
    ensureCursor();
    updateFrozenPanes();
}

// ---- look

QString CVSFlexGrid::GetFontName() const
{
    return font().family();
}

void CVSFlexGrid::SetFontName(const QString& face)
{
    QFont f = font();
    f.setFamily(face);
    applyFont(f);
}

void CVSFlexGrid::SetFontSize(float points)
{
    if (points <= 0) {
        qWarning("CVSFlexGrid %d: font size %g refused", m_controlId, double(points));
        return;
    }
    QFont f = font();
    f.setPointSizeF(points);
    applyFont(f);
}

// The one way to change the font, as the view, the model, the default row height and the panes all
// have to follow it. The text widths cached for fitting are not dropped here; AutoFitColumns()
// notices the new font itself.
void CVSFlexGrid::applyFont(const QFont& f)
{
    setFont(f);
    m_model->setFont(f);
    // A font 16 pixels high gives rows of 20 pixels.
    verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 4);
    m_frozen->syncAll();
    viewport()->update();
}

// Turns the stored colour numbers into palette entries, so SetBackColor() and
// SetSelectionBackColor() just store their number and call this. The model also gets the
// background as the plain number.
void CVSFlexGrid::applyPalette()
{
    QPalette p = palette();
    m_model->setPalette(p);
    p.setColor(QPalette::Base, controls::colorFromColorRef(m_backColor, p));
    p.setColor(QPalette::Highlight, controls::colorFromColorRef(m_selectionBackColor, p));
    setPalette(p);
    m_model->setBackColor(m_backColor);
    if (m_frozen)
        m_frozen->syncAll();
    viewport()->update();
}

void CVSFlexGrid::SetBackColor(long color)
{
    m_backColor = color;
    applyPalette();
}

long CVSFlexGrid::GetProperty20() const
{
    return m_readOnlyBackColor;
}

void CVSFlexGrid::SetProperty20(long color)
{
    m_readOnlyBackColor = color;
}

long CVSFlexGrid::GetSelectionBackColor() const
{
    return m_selectionBackColor;
}

void CVSFlexGrid::SetSelectionBackColor(long color)
{
    m_selectionBackColor = color;
    applyPalette();
}

void CVSFlexGrid::SetBorderStyle(long style)
{
    setFrameShape(style == 0 ? QFrame::NoFrame : QFrame::StyledPanel);
}

// Any value but 0 turns painting on. A pending merge pass is then run at once, so that the first
// paint already shows the merged blocks.
void CVSFlexGrid::SetRedraw(long redraw)
{
    setUpdatesEnabled(redraw != 0);
    if (redraw != 0 && m_mergePending)
        applyMerges();
}

void CVSFlexGrid::Refresh()
{
    if (m_mergePending)
        applyMerges();
    viewport()->update();
}

// Qt reports a width of 0 for a hidden column, so its width comes from the value that hideColumn()
// or SetColWidth() left in the model. A column outside the grid gives 0.
long CVSFlexGrid::GetColWidth(long col) const
{
    if (!validCol(col)) {
        qWarning("CVSFlexGrid %d: column %ld is outside the grid", m_controlId, col);
        return 0;
    }
    const int pixels =
        isColumnHidden(int(col)) ? m_model->column(int(col)).hiddenWidth : columnWidth(int(col));
    return pixelsToTwipsX(pixels);
}

void CVSFlexGrid::SetColWidth(long col, long twips)
{
    if (!validCol(col) || twips < 0) {
        qWarning("CVSFlexGrid %d: width %ld of column %ld refused", m_controlId, twips, col);
        return;
    }
    if (isColumnHidden(int(col)))
        m_model->column(int(col)).hiddenWidth = twipsToPixelsX(twips); // shown again at this width
    else
        setColumnWidth(int(col), twipsToPixelsX(twips));
}

// A hidden row gives 0, unlike a hidden column in GetColWidth(), because the header's section size
// is read directly.
long CVSFlexGrid::GetRowHeight(long row) const
{
    if (!validRow(row)) {
        qWarning("CVSFlexGrid %d: row %ld is outside the grid", m_controlId, row);
        return 0;
    }
    return pixelsToTwipsY(verticalHeader()->sectionSize(int(row)));
}

void CVSFlexGrid::SetRowHeight(long row, long twips)
{
    if (!validRow(row) || twips < 0) {
        qWarning("CVSFlexGrid %d: height %ld of row %ld refused", m_controlId, twips, row);
        return;
    }
    setRowHeight(int(row), twipsToPixelsY(twips));
}

// Finds the widest content of a column in pixels, header rows included, and adds the padding on
// both sides: a widest text of 50 pixels gives 62, and a column with nothing in it gives 12. Both
// metrics are passed in so that they are built once for all columns of a fit.
int CVSFlexGrid::fittedWidth(int col, const QFontMetrics& normal, const QFontMetrics& bold) const
{
    int widest = 0;
    const int rows = m_model->rowCount();
    for (int r = 0; r < rows; ++r) {
        // A text merged across columns has the room of all of them, so it must not widen this one.
        // Blocks that run down a single column are still measured.
        if (m_model->row(r).hidden || columnSpan(r, col) > 1)
            continue;
        if (m_model->isCheckBoxCell(r, col)) {
            widest = std::max(widest, style()->pixelMetric(QStyle::PM_IndicatorWidth));
            continue;
        }
        const controls::GridCell& cell = m_model->cell(r, col);
        if (cell.text.isEmpty())
            continue;
        // Group rows are measured in bold even if the cell itself is not set bold.
        const bool boldCell = cell.bold || m_model->row(r).group;
        int width = measuredWidth(cell.text, boldCell ? bold : normal, boldCell);
        // The very wide rectangle keeps the current column width from limiting the button, whose
        // own width is all that is wanted.
        if (hasCellButton(r, col)) // the "..." button takes the right end of the cell
            width += controls::GridDelegate::cellButtonRect(QRect(0, 0, 1 << 16, rowHeight(r))).width();
        widest = std::max(widest, width);
    }
    return widest + 2 * kCellPadding;
}

// Only data cells outside group rows can have the button, and then the column's choice list
// decides.
bool CVSFlexGrid::hasCellButton(int row, int col) const
{
    return !m_model->isHeaderCell(row, col) && !m_model->row(row).group &&
           controls::GridChoiceList(m_model->column(col).comboList).isCellButton();
}

// Looks a text up in one of two caches, normal or bold, and measures it only when it is new.
// Entries hold for one font only, so the metrics passed in must belong to the font that
// AutoFitColumns() last recorded.
int CVSFlexGrid::measuredWidth(const QString& text, const QFontMetrics& metrics, bool bold) const
{
    QHash<QString, int>& widths = m_measuredWidths[bold ? 1 : 0];
    if (const auto found = widths.constFind(text); found != widths.cend())
        return *found;
    const qsizetype cells = qsizetype(m_model->rowCount()) * m_model->columnCount();
    // The limit grows with the grid, so one fit of a large grid doesn't empty the cache halfway:
    // 50,000 rows of 4 columns may keep at least 200,000 texts. Emptying it costs only new
    // measurements.
    if (widths.size() >= std::max(kMaxMeasuredTexts, cells))
        widths.clear();
    const int width = metrics.horizontalAdvance(text);
    widths.insert(text, width);
    return width;
}

// Fits the columns from firstCol to lastCol, or firstCol alone when lastCol is left out. The range
// is cut to the grid, and an empty one does nothing. The extra space is in twips, and a negative
// one counts as 0.
void CVSFlexGrid::AutoFitColumns(long firstCol, std::optional<long> lastCol, std::optional<long> equalWidths,
                                 std::optional<long> extraSpace)
{
    long first = std::max(firstCol, 0L);
    long last = std::min(lastCol.value_or(firstCol), long(m_model->columnCount()) - 1);
    if (first > last)
        return;
    // fittedWidth() skips cells by their current spans, so a pending merge pass has to run first.
    if (m_mergePending)
        applyMerges();
    if (font() != m_widthsFont) {
        m_widthsFont = font();
        for (QHash<QString, int>& widths : m_measuredWidths)
            widths.clear();
    }
    QFont boldFont = font();
    boldFont.setBold(true);
    const QFontMetrics normal(font());
    const QFontMetrics bold(boldFont);
    const int extra = twipsToPixelsX(std::max(extraSpace.value_or(0), 0L));
    std::vector<int> widths;
    for (long c = first; c <= last; ++c)
        widths.push_back(fittedWidth(int(c), normal, bold) + extra);
    // Runs after the extra space is added: fitted widths of 40, 72 and 55 all become 72.
    if (equalWidths.value_or(0) != 0) {
        const int widest = *std::max_element(widths.begin(), widths.end());
        std::fill(widths.begin(), widths.end(), widest);
    }
    // A hidden column stays hidden and only remembers its new width for when it is shown again.
    for (long c = first; c <= last; ++c) {
        if (isColumnHidden(int(c)))
            m_model->column(int(c)).hiddenWidth = widths[c - first];
        else
            setColumnWidth(int(c), widths[c - first]);
    }
}

// Applies one setting to a block of cells. The corners may come in any order, and a left out
// second corner means the single cell at row1 and col1.
void CVSFlexGrid::SetCellRangeProperty(long selector, long row1, long col1, std::optional<long> row2,
                                       std::optional<long> col2, long value)
{
    long r1 = row1;
    long c1 = col1;
    long r2 = row2.value_or(row1);
    long c2 = col2.value_or(col1);
    if (r1 > r2)
        std::swap(r1, r2);
    if (c1 > c2)
        std::swap(c1, c2);
    // With the corners in order, two valid corners mean that each cell between them is valid too,
    // so the loop needs no checks. If either lies outside, no cell is changed.
    if (!validCell(r1, c1) || !validCell(r2, c2))
        return;
    for (long r = r1; r <= r2; ++r) {
        for (long c = c1; c <= c2; ++c) {
            controls::GridCell& cell = m_model->cell(int(r), int(c));
            switch (selector) {
            case 6:
                cell.backColor = value;
                break;
            case 7:
                cell.foreColor = value;
                break;
            case 12:
                cell.centred = value != 0;
                break;
            case 13:
                cell.bold = value != 0;
                break;
            default:
                break; // other settings have no visible effect here
            }
        }
    }
    m_model->cellsChanged(int(r1), int(c1), int(r2), int(c2));
}

// The number of the last row, which is -1 for a grid without rows.
long CVSFlexGrid::GetProperty86() const
{
    return m_model->rowCount() - 1;
}

long CVSFlexGrid::GetProperty87() const
{
    return m_model->columnCount() - 1;
}

// Settings that shape nothing this grid draws differently.
void CVSFlexGrid::SetProperty24(long) {}
void CVSFlexGrid::SetProperty25(bool) {}
void CVSFlexGrid::SetProperty29(long) {}
void CVSFlexGrid::SetProperty30(long) {}
void CVSFlexGrid::SetProperty31(long) {}
void CVSFlexGrid::SetProperty41(long) {}
void CVSFlexGrid::SetProperty66(long) {}
void CVSFlexGrid::SetProperty82(long) {}
void CVSFlexGrid::SetProperty88(bool) {}
void CVSFlexGrid::SetProperty93(long) {}
void CVSFlexGrid::SetProperty102(long) {}
void CVSFlexGrid::SetProperty103(bool) {}
void CVSFlexGrid::SetProperty108(long) {}
void CVSFlexGrid::SetProperty176(bool) {}
void CVSFlexGrid::SetProperty178(long) {}
void CVSFlexGrid::SetColProperty119(long, long) {}
void CVSFlexGrid::SetColProperty138(long, long) {}
void CVSFlexGrid::SetColProperty155(long, long) {}
void CVSFlexGrid::SetRowProperty145(long, long) {}
void CVSFlexGrid::Method131(long, long) {}
void CVSFlexGrid::Method132() {}
void CVSFlexGrid::Method198(long, long) {}

// ---- cells

QString CVSFlexGrid::GetCellText(long row, long col) const
{
    if (!validCell(row, col))
        return {};
    return m_model->text(int(row), int(col));
}

void CVSFlexGrid::SetCellText(long row, long col, const QString& text)
{
    if (!validCell(row, col))
        return;
    setCellTextChecked(row, col, text);
}

// Expects a cell that the caller has already checked. If the model's setText() returns false, no
// merge is scheduled and CellChanged is not emitted.
void CVSFlexGrid::setCellTextChecked(long row, long col, const QString& text)
{
    if (!m_model->setText(int(row), int(col), text))
        return;
    scheduleMerge();
    emit CellChanged(row, col);
}

double CVSFlexGrid::GetCellValue(long row, long col) const
{
    if (!validCell(row, col))
        return 0.0;
    const QString text = m_model->text(int(row), int(col)).trimmed();
    if (text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
        return -1.0;
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : 0.0;
}

void CVSFlexGrid::SetColDataType(long col, long varType)
{
    if (!validCol(col)) {
        qWarning("CVSFlexGrid %d: column %ld is outside the grid", m_controlId, col);
        return;
    }
    m_model->column(int(col)).dataType = varType;
    // The type affects the whole column, so all its cells are reported as changed. Without rows
    // the last row would be -1, hence the check.
    if (m_model->rowCount() > 0)
        m_model->cellsChanged(0, int(col), m_model->rowCount() - 1, int(col));
}

// ---- rows

void CVSFlexGrid::AddRow(const QString& item, std::optional<long> index)
{
    // An index equal to the row count is valid and appends, just like no index. One outside that
    // range is logged, and the row is still added at the end.
    long at = m_model->rowCount();
    if (index) {
        if (*index >= 0 && *index <= m_model->rowCount())
            at = *index;
        else
            qWarning("CVSFlexGrid %d: row index %ld is outside the grid; the row is appended", m_controlId,
                     *index);
    }
    // Empty parts keep their place: "a", two tabs and "b" fill columns 0 and 2 and leave column 1
    // empty.
    const QStringList texts = item.split(QLatin1Char('\t'));
    if (texts.size() > m_model->columnCount())
        qWarning("CVSFlexGrid %d: row of %lld texts added to a grid of %d columns; the rest is not shown",
                 m_controlId, qlonglong(texts.size()), m_model->columnCount());
    m_model->insertRowAt(int(at), texts);
    ensureCursor();
    scheduleMerge();
}

void CVSFlexGrid::RemoveRow(long row)
{
    if (!validRow(row)) {
        qWarning("CVSFlexGrid %d: row %ld is outside the grid", m_controlId, row);
        return;
    }
    if (isEditing() && m_editRow == row)
        closeEditor(m_editor, QAbstractItemDelegate::RevertModelCache);
    m_model->removeRowAt(int(row));
    ensureCursor();
    scheduleMerge();
}

// Searches one column downwards and returns the first matching row, or -1. When left out, the
// column is 0, case is ignored and the whole text must match. Without the full match a cell only
// has to start with the text, so "ab" finds "Abc" but not "cab", and an empty text matches the
// first row looked at.
long CVSFlexGrid::FindRow(const QString& text, std::optional<long> startRow, std::optional<long> col,
                          std::optional<bool> caseSensitive, std::optional<bool> fullMatch) const
{
    const long column = col.value_or(0);
    if (!validCol(column))
        return -1;
    const Qt::CaseSensitivity cs = caseSensitive.value_or(false) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const bool whole = fullMatch.value_or(true);
    // Header rows are skipped only when no start row is given; a start row of 0 searches them too.
    for (long r = std::max(startRow.value_or(m_model->fixedRows()), 0L); r < m_model->rowCount(); ++r) {
        const QString& cell = m_model->text(int(r), int(column));
        if (whole ? cell.compare(text, cs) == 0 : cell.startsWith(text, cs))
            return r;
    }
    return -1;
}

bool CVSFlexGrid::GetRowHidden(long row) const
{
    return validRow(row) && m_model->row(int(row)).hidden;
}

// The hidden state is kept in three places that must agree: the model's flag, which GetRowHidden()
// and fittedWidth() read, the view, and the panes.
void CVSFlexGrid::SetRowHidden(long row, bool hidden)
{
    if (!validRow(row)) {
        qWarning("CVSFlexGrid %d: row %ld is outside the grid", m_controlId, row);
        return;
    }
    m_model->row(int(row)).hidden = hidden;
    setRowHidden(int(row), hidden);
    m_frozen->setRowHidden(int(row), hidden);
}

// Makes the view follow the model's hidden flags, which are the ones that count here. Rows that
// already agree are left alone, and the panes are brought into line once at the end.
void CVSFlexGrid::syncHiddenRows()
{
    for (int r = 0; r < m_model->rowCount(); ++r) {
        if (isRowHidden(r) != m_model->row(r).hidden)
            setRowHidden(r, m_model->row(r).hidden);
    }
    m_frozen->syncAll();
}

// Column -1 stands for all columns.
void CVSFlexGrid::SetColHidden(long col, bool hidden)
{
    if (col == -1) {
        for (int c = 0; c < m_model->columnCount(); ++c)
            hideColumn(c, hidden);
        return;
    }
    if (!validCol(col)) {
        qWarning("CVSFlexGrid %d: column %ld is outside the grid", m_controlId, col);
        return;
    }
    hideColumn(int(col), hidden);
}

void CVSFlexGrid::hideColumn(int col, bool hidden)
{
    // Hiding a hidden column again would store its reported width of 0 over the remembered one.
    if (hidden == isColumnHidden(col))
        return;
    controls::GridColumn& column = m_model->column(col);
    // The width has to be read before the column is hidden, as it is 0 afterwards.
    if (hidden)
        column.hiddenWidth = columnWidth(col);
    setColumnHidden(col, hidden);
    if (!hidden && column.hiddenWidth > 0)
        setColumnWidth(col, column.hiddenWidth);
    m_frozen->setColumnHidden(col, hidden);
}

bool CVSFlexGrid::GetRowIsGroup(long row) const
{
    return validRow(row) ? m_model->row(int(row)).group : false;
}

// The whole row is reported as changed, since the flag concerns all its cells. The check keeps the
// last column from being -1 in a grid without columns.
void CVSFlexGrid::SetRowIsGroup(long row, bool group)
{
    if (!validRow(row)) {
        qWarning("CVSFlexGrid %d: row %ld is outside the grid", m_controlId, row);
        return;
    }
    m_model->row(int(row)).group = group;
    if (m_model->columnCount() > 0)
        m_model->cellsChanged(int(row), 0, int(row), m_model->columnCount() - 1);
}

void CVSFlexGrid::SetMergeMode(long mode)
{
    m_mergeMode = mode;
    // The pass has to run even for mode 0, because it is what removes the blocks merged so far.
    scheduleMerge(true);
}

void CVSFlexGrid::SetRowMerge(long row, bool merge)
{
    if (!validRow(row)) {
        qWarning("CVSFlexGrid %d: row %ld is outside the grid", m_controlId, row);
        return;
    }
    m_model->row(int(row)).merge = merge;
    scheduleMerge();
}

void CVSFlexGrid::SetColMerge(long col, bool merge)
{
    if (!validCol(col)) {
        qWarning("CVSFlexGrid %d: column %ld is outside the grid", m_controlId, col);
        return;
    }
    m_model->column(int(col)).merge = merge;
    scheduleMerge();
}

// Queues one merge pass for the event loop, however many changes are made before it runs: filling
// 1,000 cells in a row costs one pass, not 1,000. With merging off there is nothing to do, unless
// the caller asks for the pass anyway.
void CVSFlexGrid::scheduleMerge(bool evenWhenOff)
{
    if ((m_mergeMode == 0 && !evenWhenOff) || m_mergePending)
        return;
    m_mergePending = true;
    QMetaObject::invokeMethod(
        this, [this] { applyMerges(); }, Qt::QueuedConnection);
}

// Rebuilds all spans from the current texts and flags. Refresh(), SetRedraw() and AutoFitColumns()
// call it directly when they can't wait; the queued call still comes later and simply works the
// spans out again.
void CVSFlexGrid::applyMerges()
{
    m_mergePending = false;
    std::vector<controls::GridSpan> spans;
    if (m_mergeMode != 0)
        spans = mergedBlocks();
    // Old spans have to go first, since a block whose texts now differ would otherwise stay
    // merged.
    clearSpans();
    for (const controls::GridSpan& span : spans)
        setSpan(span.row, span.col, span.rowSpan, span.colSpan);
    m_frozen->setSpans(spans);
}

// Collects runs of equal, non-empty texts, first along the rows flagged for merging and then down
// the flagged columns. Blocks must not overlap, so the row pass marks its cells and the column
// pass stops at them. With "A" in all cells of 3 rows and 2 columns, row 0 and column 0 flagged,
// row 0 becomes one block of two columns, and column 0 merges only rows 1 and 2.
std::vector<controls::GridSpan> CVSFlexGrid::mergedBlocks() const
{
    std::vector<controls::GridSpan> spans;
    const int rows = m_model->rowCount();
    const int cols = m_model->columnCount();
    std::vector<char> covered(size_t(rows) * size_t(cols), 0);
    for (int r = 0; r < rows; ++r) {
        if (!m_model->row(r).merge)
            continue;
        for (int c = 0; c < cols;) {
            int end = c + 1;
            const QString& text = m_model->text(r, c);
            while (end < cols && !text.isEmpty() && m_model->text(r, end) == text)
                ++end;
            // A single cell is no block and stays unmarked, so a column may still merge it.
            if (end - c > 1) {
                spans.push_back({r, c, 1, end - c});
                std::fill(covered.begin() + r * cols + c, covered.begin() + r * cols + end, 1);
            }
            c = end;
        }
    }
    for (int c = 0; c < cols; ++c) {
        if (!m_model->column(c).merge)
            continue;
        for (int r = 0; r < rows;) {
            int end = r + 1;
            const QString& text = m_model->text(r, c);
            // Both the first cell and each further one must be free of row blocks. Column blocks
            // need no marks, because each stays in its own column and the next run starts where
            // the last one ended.
            while (!covered[r * cols + c] && end < rows && !covered[end * cols + c] && !text.isEmpty() &&
                   m_model->text(end, c) == text)
                ++end;
            if (end - r > 1)
                spans.push_back({r, c, end - r, 1});
            r = end;
        }
    }
    return spans;
}

// ---- header rows and columns that stay in place

void CVSFlexGrid::updateFrozenPanes()
{
    m_frozen->update(m_model->fixedRows(), m_model->fixedCols());
}

// Qt calls this when the layout of the view changes, so the panes are placed anew here. It can run
// during construction, before the panes exist.
void CVSFlexGrid::updateGeometries()
{
    QTableView::updateGeometries();
    if (m_frozen)
        updateFrozenPanes();
}

// Qt takes a cell as visible even when it lies under the frozen header rows or columns, so the
// view is scrolled back by the covered part. Header cells are left out, as they belong under the
// panes.
void CVSFlexGrid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    QTableView::scrollTo(index, hint);
    if (!index.isValid())
        return;
    const QRect rect = visualRect(index);
    // With 20 pixels of frozen rows and the cell's top at 5, the scroll bar goes back by 15, which
    // puts the cell right below the headers.
    if (index.row() >= m_model->fixedRows() && rect.top() < m_frozen->frozenHeight())
        verticalScrollBar()->setValue(verticalScrollBar()->value() - (m_frozen->frozenHeight() - rect.top()));
    if (index.column() >= m_model->fixedCols() && rect.left() < m_frozen->frozenWidth())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() -
                                        (m_frozen->frozenWidth() - rect.left()));
}
