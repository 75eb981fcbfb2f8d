#pragma once

#include <QSplitter>

#include <vector>

namespace fw {

// A static splitter of rows x columns panes (a frame's client area split into views).
// Panes are addressed by (row, column) from (0, 0); a pane may itself be a Splitter.
class Splitter : public QSplitter
{
    Q_OBJECT
public:
    Splitter(int rows, int columns, QWidget* parent = nullptr);

    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nColumns; }

    // Puts a widget into a pane (the splitter takes it as a child and deletes what the pane held
    // before); false for a pane outside the splitter.
    bool SetPane(int row, int column, QWidget* widget);
    // The widget in a pane; nullptr when the pane is empty or outside the splitter.
    QWidget* GetPane(int row, int column) const;

    // Fixed sizes in pixels; panes without one share the rest.
    void SetRowHeight(int row, int height);
    void SetColumnWidth(int column, int width);

private:
    QSplitter* rowSplitter(int row) const;
    int paneIndex(int row, int column) const;
    bool inside(int row, int column) const;

    int m_nRows;
    int m_nColumns;
    std::vector<int> m_rowHeights;
    std::vector<int> m_columnWidths;
};

} // namespace fw
