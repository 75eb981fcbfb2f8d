#pragma once

#include <QAbstractTableModel>
#include <QFont>
#include <QPalette>

#include <vector>

namespace controls {

// One cell: its text and the look set on it. Colours are COLORREF values, kNoColor when unset.
struct GridCell
{
    static constexpr qint64 kNoColor = -1;
    QString text;
    qint64 backColor = kNoColor;
    qint64 foreColor = kNoColor;
    bool bold = false;
    bool centred = false;
};

struct GridRow
{
    std::vector<GridCell> cells;
    bool hidden = false;
    bool group = false;
    bool merge = false;
};

struct GridColumn
{
    bool merge = false;
    long dataType = 0;
    int hiddenWidth = 0; // pixels, while the column is hidden
    QString comboList;
};

// Cells of the grid with the header rows and columns as ordinary rows and columns.
class GridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr long kCheckBoxType = 11; // VT_BOOL

    explicit GridModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void setRowCount(int rows);
    void setColumnCount(int cols);
    int fixedRows() const { return m_fixedRows; }
    int fixedCols() const { return m_fixedCols; }
    void setFixedRows(int rows);
    void setFixedCols(int cols);
    bool isHeaderCell(int row, int col) const { return row < m_fixedRows || col < m_fixedCols; }

    const QString& text(int row, int col) const { return m_rows[row].cells[col].text; }
    // Returns true when the text changed.
    bool setText(int row, int col, const QString& text);
    GridCell& cell(int row, int col) { return m_rows[row].cells[col]; }
    const GridCell& cell(int row, int col) const { return m_rows[row].cells[col]; }
    void cellsChanged(int row1, int col1, int row2, int col2);

    GridRow& row(int row) { return m_rows[row]; }
    const GridRow& row(int row) const { return m_rows[row]; }
    GridColumn& column(int col) { return m_columns[col]; }
    const GridColumn& column(int col) const { return m_columns[col]; }
    bool isCheckBoxCell(int row, int col) const;

    void insertRowAt(int row, const QStringList& texts);
    void removeRowAt(int row);
    // Stable sort of rows first..last by the texts of columns col1..col2.
    void sortRows(int first, int last, int col1, int col2, bool descending);

    void setBackColor(qint64 color);
    void setFont(const QFont& font);
    void setPalette(const QPalette& palette);
    QColor colorOf(qint64 colorRef) const;

private:
    void resizeCells(GridRow& row) const;

    std::vector<GridRow> m_rows;
    std::vector<GridColumn> m_columns;
    int m_fixedRows = 0;
    int m_fixedCols = 0;
    qint64 m_backColor = 0x80000005;
    QFont m_font;
    QFont m_boldFont;
    QPalette m_palette;
};

} // namespace controls
