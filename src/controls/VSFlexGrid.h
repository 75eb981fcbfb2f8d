#pragma once

#include <QFont>
#include <QHash>
#include <QPointer>
#include <QTableView>

#include <optional>
#include <vector>

class QFontMetrics;
class QPainter;
class QPrinter;

namespace controls {
class GridModel;
class GridDelegate;
class GridFrozenPanes;
struct GridSpan;
} // namespace controls

// Numbers of the grid's events; each event is the signal of the same name below.
enum GridEventId : int {
    GRID_EV_CLICK = -600,
    GRID_EV_DBLCLICK = -601,
    GRID_EV_KEYDOWN = -602,
    GRID_EV_KEYUP = -604,
    GRID_EV_MOUSEDOWN = -605,
    GRID_EV_MOUSEMOVE = -606,
    GRID_EV_MOUSEUP = -607,
    GRID_EV_2 = 2,
    GRID_EV_ENTERCELL = 3,
    GRID_EV_4 = 4,
    GRID_EV_BEFOREMOUSEDOWN = 5,
    GRID_EV_BEFORECURSORMOVE = 6,
    GRID_EV_AFTERCURSORMOVE = 7,
    GRID_EV_BEFOREEDIT = 21,
    GRID_EV_STARTEDIT = 22,
    GRID_EV_VALIDATEEDIT = 23,
    GRID_EV_AFTEREDIT = 24,
    GRID_EV_EDITKEYPRESS = 25,
    GRID_EV_EDITKEYDOWN = 26,
    GRID_EV_CHANGEEDIT = 28,
    GRID_EV_DRAWCELL = 32,
    GRID_EV_CELLBUTTONCLICK = 34,
    GRID_EV_35 = 35,
    GRID_EV_CELLCHANGED = 43,
};

// The grid control used by every table of the program. Rows and columns count from 0 and include the
// header rows and columns (real, styled, read-only cells), so the first data row is GetHeaderRowCount().
// Sizes are in twips (1440 per inch at the screen's resolution); colours are COLORREF values 0x00BBGGRR,
// or system colours 0x80000000 | index mapped to the palette.
//
// Events are signals; by-reference arguments are pointers and are read back after the signal returns,
// so connect handlers that change them directly (the default for objects of the same thread).
class CVSFlexGrid : public QTableView
{
    Q_OBJECT

public:
    explicit CVSFlexGrid(QWidget* parent = nullptr);
    ~CVSFlexGrid() override;

    // View grids: a visible child with a control id and a rectangle in the parent.
    bool Create(QWidget* parent, int controlId, const QRect& rect = QRect(0, 0, 1, 1));
    int controlId() const { return m_controlId; }
    void setControlId(int id) { m_controlId = id; }

    // Shape.
    long GetRows() const;
    void SetRows(long rows);
    long GetCols() const;
    void SetCols(long cols);
    long GetHeaderRowCount() const;
    void SetHeaderRowCount(long rows);
    void SetHeaderColCount(long cols);

    // Look.
    QString GetFontName() const;
    void SetFontName(const QString& face);
    void SetFontSize(float points);
    void SetBackColor(long color);
    long GetProperty20() const; // back colour of read-only cells
    void SetProperty20(long color);
    long GetSelectionBackColor() const;
    void SetSelectionBackColor(long color);
    void SetBorderStyle(long style); // 0 none, 1 single frame
    void SetRedraw(long redraw);
    void Refresh();
    long GetColWidth(long col) const;
    void SetColWidth(long col, long twips);
    long GetRowHeight(long row) const;
    void SetRowHeight(long row, long twips);
    // 1 lets the user drag the right edge of a column in the header rows to change its width; 0 does not.
    void SetAllowUserResizing(long mode);
    // Fits widths to contents; equalWidths != 0 gives all fitted columns the widest width,
    // extraSpace (twips) is added to each.
    void AutoFitColumns(long firstCol, std::optional<long> lastCol = {}, std::optional<long> equalWidths = {},
                        std::optional<long> extraSpace = {});
    // Selector 6 back colour, 7 text colour, 12 alignment (10 centred), 13 bold (1); the block is
    // row1..row2 x col1..col2, a single cell when the ends are missing.
    void SetCellRangeProperty(long selector, long row1, long col1, std::optional<long> row2,
                              std::optional<long> col2, long value);
    long GetProperty86() const; // last row
    long GetProperty87() const; // last column

    // Look-and-feel settings without a visible effect in this grid.
    void SetProperty24(long value);
    void SetProperty25(bool value);
    void SetProperty29(long value);
    void SetProperty30(long value);
    void SetProperty31(long value);
    void SetProperty41(long value);
    void SetProperty66(long value);
    void SetProperty82(long value);
    void SetProperty88(bool value);
    void SetProperty93(long value);
    void SetProperty102(long color);
    void SetProperty103(bool value);
    void SetProperty108(long value);
    void SetProperty176(bool value);
    void SetProperty178(long value);
    void SetColProperty119(long col, long value);
    void SetColProperty138(long col, long value);
    void SetColProperty155(long col, long value);
    void SetRowProperty145(long row, long value);
    void Method131(long first, long second);
    void Method132();
    void Method198(long row, long col);

    // Cells.
    QString GetCellText(long row, long col) const;
    void SetCellText(long row, long col, const QString& text);
    // Numeric value: the number in the text, -1 for "TRUE" (a checked box), 0 otherwise.
    double GetCellValue(long row, long col) const;
    // 11 shows check boxes set from "TRUE"/"FALSE"; other types keep plain text.
    void SetColDataType(long col, long varType);

    // Rows.
    // Cell texts separated by tabs; inserted at index when given and valid, else appended.
    void AddRow(const QString& item, std::optional<long> index = {});
    void RemoveRow(long row);
    // First row from startRow (default: first data row) whose cell in col (default 0) matches;
    // case-insensitive and whole-text by default; -1 when none.
    long FindRow(const QString& text, std::optional<long> startRow = {}, std::optional<long> col = {},
                 std::optional<bool> caseSensitive = {}, std::optional<bool> fullMatch = {}) const;
    bool GetRowHidden(long row) const;
    void SetRowHidden(long row, bool hidden);
    void SetColHidden(long col, bool hidden); // col -1: every column
    bool GetRowIsGroup(long row) const;
    void SetRowIsGroup(long row, bool group);
    void SetMergeMode(long mode); // 0 off; otherwise rows and columns flagged below merge equal cells
    void SetRowMerge(long row, bool merge);
    void SetColMerge(long col, bool merge);

    // Cursor and selection.
    long GetCurrentRow() const;
    void SetCurrentRow(long row); // the current row again commits a pending edit
    long GetCurrentCol() const;
    void SetCurrentCol(long col);
    void SetTopRow(long row);
    long GetMouseRow() const;
    long GetMouseCol() const;
    void SelectRange(long row, long col, std::optional<long> rowEnd = {}, std::optional<long> colEnd = {});
    void GetSelection(long* row1, long* col1, long* row2, long* col2) const;
    long GetSelectionEndRow() const;
    // 1 ascending, 2 descending: sorts the selected rows by the selected columns, left to right.
    void SortSelectedRows(long order);

    // Editing.
    // 0 read-only; 1 edited only in the editors the program opens (edit()), typing opens none; 2 typing,
    // F2 and a double click open the editor too.
    void SetEditMode(long mode);
    void SetTabKeyMode(long mode); // 1 Tab moves between cells, 0 Tab leaves the grid
    // "a|b|c" or "#code;text|..."; "..." gives a cell button (event 34); empty text: plain edit box.
    void SetEditComboList(const QString& list);
    void SetColComboList(long col, const QString& list);
    long GetEditComboIndex() const;
    void SetEditComboIndex(long index);
    // Called from BeforeEdit: the item of the list that the editor starts on when several items read as
    // the cell's text (otherwise the first of them).
    void SetEditStartItem(long index) { m_editStartItem = index; }
    // Item of the list of the last edit: its code for a coded item, else its text.
    QString GetEditComboItem(long index) const;
    QString GetEditText() const;
    void SetEditText(const QString& text);
    // Ends the edit in progress without storing it: the cell keeps its text. Called by a validate-edit
    // handler that refuses the text, the edit ends there instead of staying open for a correction.
    void CancelEdit();

    // Prints the visible cells with the title on top. showDialog != 0 asks for the printer first;
    // orientation 2 is landscape. Margins in twips (default 1440). An open edit is committed first; one
    // the grid refuses prints nothing. The open project's file (projectFile) is refused as the file to
    // print into.
    void PrintGrid(const QString& title, std::optional<long> showDialog = {},
                   std::optional<long> orientation = {}, std::optional<long> marginLeft = {},
                   std::optional<long> marginTop = {}, const QString& projectFile = {});
    // Renders to a printer the caller has set up; false (and nothing printed) when it cannot start.
    bool PrintGridTo(QPrinter& printer, const QString& title, long marginLeft = 1440, long marginTop = 1440);

    using QTableView::edit; // edit(index): opens the cell editor as a key press would
    // Keeps the cell clear of the header rows and columns, which stay in place.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

    // Helpers for the grid's own delegate.
    controls::GridModel& gridModel() const { return *m_model; }
    bool isEditing() const { return !m_editor.isNull(); }
    void emitCellButtonClick(long row, long col);
    void emitEditKeyPress(short* key);
    void emitEditKeyDown(short* key, short shift);
    void emitChangeEdit();
    bool emitDrawCell(QPainter* painter, long row, long col, const QRect& rect);
    void toggleCheckCell(long row, long col);

signals:
    void Click();
    void DblClick();
    void KeyDown(short* keyCode, short shift);
    void KeyUp(short* keyCode, short shift);
    // Mouse positions are in twips from the top left of the cells.
    void MouseDown(short button, short shift, float x, float y);
    void MouseMove(short button, short shift, float x, float y);
    void MouseUp(short button, short shift, float x, float y);
    void Event2();    // 2: bound empty, not raised
    void EnterCell(); // 3
    void Event4();    // 4: bound empty, not raised
    void BeforeMouseDown(short button, short shift, float x, float y, bool* cancel);         // 5
    void BeforeCursorMove(long oldRow, long oldCol, long newRow, long newCol, bool* cancel); // 6
    void AfterCursorMove(long oldRow, long oldCol, long newRow, long newCol);                // 7
    void BeforeEdit(long row, long col, bool* cancel);                                       // 21
    void StartEdit(long row, long col, bool* cancel);                                        // 22
    void ValidateEdit(long row, long col, bool* cancel);                                     // 23
    void AfterEdit(long row, long col);                                                      // 24
    void EditKeyPress(long row, long col, short* keyAscii);                                  // 25
    void EditKeyDown(long row, long col, short* keyCode, short shift);                       // 26
    void ChangeEdit();                                                                       // 28
    // 32: the painter stands for the device context; set *done when the cell is fully drawn, or set the
    // painter's background to have the grid draw the cell on that colour.
    void DrawCell(QPainter* dc, long row, long col, long left, long top, long right, long bottom, bool* done);
    void CellButtonClick(long row, long col); // 34
    void Event35(long value);                 // 35: bound empty, not raised
    void CellChanged(long row, long col);     // 43

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void updateGeometries() override;
    // The grid has no type-ahead search: a typed character moves no cursor.
    void keyboardSearch(const QString& search) override;

private:
    bool validCell(long row, long col) const;
    bool validRow(long row) const;
    bool validCol(long col) const;
    bool isDataCell(long row, long col) const;
    QModelIndex cellIndex(long row, long col) const;
    int twipsToPixelsX(long twips) const;
    int twipsToPixelsY(long twips) const;
    long pixelsToTwipsX(int pixels) const;
    long pixelsToTwipsY(int pixels) const;
    float twipsX(int px) const;
    float twipsY(int px) const;

    void applyFont(const QFont& font);
    void applyPalette();
    bool hasCellButton(int row, int col) const;
    int fittedWidth(int col, const QFontMetrics& normal, const QFontMetrics& bold) const;
    int measuredWidth(const QString& text, const QFontMetrics& metrics, bool bold) const;
    void syncHiddenRows();
    void hideColumn(int col, bool hidden);
    void scheduleMerge(bool evenWhenOff = false);
    void applyMerges();
    std::vector<controls::GridSpan> mergedBlocks() const;
    void setCellTextChecked(long row, long col, const QString& text);

    bool requestCursorMove(long row, long col);
    void applyCursor(long row, long col);
    void ensureCursor();
    void syncSelection();
    // The selected block's shown cells as text: a tab between cells, a line per row.
    QString selectedText() const;
    void trackMouse(const QPoint& pos);
    QModelIndex cellAt(const QPoint& viewportPos) const;
    void updateFrozenPanes();

    // Column resizing by the user (VSFlexGridResize.cpp).
    int resizeEdgeAt(const QPoint& viewportPos) const;
    bool beginColumnResize(const QMouseEvent& event);
    bool followColumnResize(const QMouseEvent& event);
    bool endColumnResize();

    bool opensEditor(EditTrigger trigger) const;
    QString effectiveComboList(long col) const;
    bool beginEdit(long row, long col);
    bool validateAndStore(QWidget* editor);
    void finishEdit(QWidget* editor, QAbstractItemDelegate::EndEditHint hint);
    void discardEdit(QWidget* editor);
    bool commitPendingEdit();

    controls::GridModel* m_model = nullptr;        // owned through the Qt parent
    controls::GridDelegate* m_delegate = nullptr;  // owned through the Qt parent
    controls::GridFrozenPanes* m_frozen = nullptr; // owned through the Qt parent
    int m_controlId = 0;
    long m_editMode = 0;
    long m_tabKeyMode = 1;
    long m_backColor = 0x80000005;
    long m_readOnlyBackColor = 0x8000000F;
    long m_selectionBackColor = 0x8000000D;
    long m_mergeMode = 0;
    bool m_mergePending = false;
    // Text widths the column fit measured, normal and bold, for m_widthsFont: a fit after each new row
    // measures the same texts again. They are kept for at least as many texts as the grid has cells.
    static constexpr qsizetype kMaxMeasuredTexts = 8192;
    mutable QHash<QString, int> m_measuredWidths[2];
    QFont m_widthsFont;

    long m_selEndRow = -1; // other corner of the selected block, the cursor being one
    long m_selEndCol = -1;
    bool m_programmaticSelection = false;
    bool m_silentCursor = false;
    long m_mouseRow = -1;
    long m_mouseCol = -1;
    bool m_pressedInGrid = false;
    bool m_pressedOnCells = false; // the press went to the cells, so does the release
    long m_allowUserResizing = 0;
    int m_resizeCol = -1; // the column whose edge is being dragged
    int m_resizeStartX = 0;
    int m_resizeStartWidth = 0;

    QString m_editComboList;
    QString m_lastComboList; // list of the last edit, read by GetEditComboItem
    long m_editComboIndex = -1;
    long m_editStartItem = -1;
    QString m_editText;
    QPointer<QWidget> m_editor;
    long m_editRow = -1;
    long m_editCol = -1;
    bool m_validating = false;  // re-entry guard while the validate event runs
    bool m_cancelAsked = false; // CancelEdit from the validate event
    bool m_commitRefused = false;
    bool m_refusedByFocusLoss = false; // its check shown as the focus left; the text untouched since
    bool m_committed = false;
};
