#pragma once

#include <QString>

#include <vector>

namespace controls {

// One item of a choice list "a|b|c" or "#code;text|...".
struct GridChoice
{
    QString code; // empty when the item has no code
    QString text;
    bool coded = false;
};

// A choice list as callers pass it to the grid.
class GridChoiceList
{
public:
    static constexpr const char* kCellButton = "...";

    explicit GridChoiceList(const QString& list = {});

    bool isEmpty() const { return m_items.empty(); }
    bool isCellButton() const { return m_cellButton; }
    // A list whose first item is empty lets the user type a value as well.
    bool isEditable() const
    {
        return !m_items.empty() && m_items.front().text.isEmpty() && !m_items.front().coded;
    }
    int size() const { return int(m_items.size()); }
    const GridChoice& at(int index) const { return m_items[index]; }
    // Index of the item shown with this text, -1 when none.
    int indexOfText(const QString& text) const;
    // The code of a coded item, otherwise its text; empty when out of range.
    QString valueAt(int index) const;

private:
    std::vector<GridChoice> m_items;
    bool m_cellButton = false;
};

} // namespace controls
