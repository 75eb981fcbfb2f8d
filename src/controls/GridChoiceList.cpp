/*
 * Splits a choice string at '|' into items, or recognises the cell-button marker, which leaves the
 * item list empty.
 */
#include "controls/GridChoiceList.h"

#include <QStringList>

namespace controls {

GridChoiceList::GridChoiceList(const QString& list)
{
    if (list.isEmpty())
        return;
    if (list == QLatin1String(kCellButton)) {
        m_cellButton = true;
        return;
    }
    // Empty parts are kept: "|a" gives an empty first item, which makes the list editable.
    const QStringList parts = list.split(QLatin1Char('|'));
    m_items.reserve(parts.size());
    for (const QString& part : parts) {
        GridChoice item;
        const int semicolon = part.indexOf(QLatin1Char(';'));
        // "#5;Five" gives code "5" and text "Five"; without a semicolon the whole part, '#'
        // included, is text.
        if (part.startsWith(QLatin1Char('#')) && semicolon > 0) {
            item.coded = true;
            item.code = part.mid(1, semicolon - 1);
            item.text = part.mid(semicolon + 1);
        } else {
            item.text = part;
        }
        m_items.push_back(std::move(item));
    }
}

int GridChoiceList::indexOfText(const QString& text) const
{
    for (int i = 0; i < size(); ++i) {
        if (m_items[i].text == text)
            return i;
    }
    return -1;
}

QString GridChoiceList::valueAt(int index) const
{
    if (index < 0 || index >= size())
        return {};
    const GridChoice& item = m_items[index];
    return item.coded ? item.code : item.text;
}

} // namespace controls
