/*
 * Keeps a grid of check marks in step with hexadecimal digits inside parameter texts. A derived
 * class says which parameter and digit a row belongs to and how marks and digit convert.
 * loadDigits stores a text and decodes its rows into marks; Text goes the other way and puts the
 * rows' digits into a copy of the stored text.
 */
#include "wizard/AllocationDigits.h"

#include "wizard/HexValueText.h"

namespace wizard {

namespace {

QChar hexDigit(int value)
{
    // Only the low four bits count, so 18 gives "2" and 10 gives "A".
    return QString::number(value & 0xF, 16).toUpper().at(0);
}

} // namespace

// One slot more than lastRow, so that a row number is its own index; slot 0 stays unused.
AllocationDigits::AllocationDigits(int lastRow, int columnCount, std::map<QString, QString> defaults)
    : m_lastRow(lastRow)
    , m_columnCount(columnCount)
    , m_cells(size_t(lastRow + 1))
    , m_texts(std::move(defaults))
{}

bool AllocationDigits::isRow(int row) const
{
    return row >= kFirstRow && row <= m_lastRow;
}

bool AllocationDigits::isColumn(int column) const
{
    return column >= 0 && column < m_columnCount;
}

bool AllocationDigits::IsChecked(int row, int column) const
{
    return isRow(row) && isColumn(column) && m_cells[size_t(row)].test(size_t(column));
}

void AllocationDigits::SetChecked(int row, int column, bool checked)
{
    if (isRow(row) && isColumn(column))
        m_cells[size_t(row)].set(size_t(column), checked);
}

void AllocationDigits::checkOnly(int row, int column)
{
    if (!isRow(row) || !isColumn(column))
        return;
    m_cells[size_t(row)].reset();
    m_cells[size_t(row)].set(size_t(column));
}

QString AllocationDigits::loadedText(const QString& key) const
{
    const auto found = m_texts.find(key);
    return found == m_texts.end() ? QString() : found->second;
}

bool AllocationDigits::loadDigits(const QString& key, const QString& text)
{
    const auto found = m_texts.find(key);
    if (found == m_texts.end())
        return false;
    if (HexValueText::IsFullText(text))
        found->second = HexValueText::Normalised(text);
    // Decodes the stored text, not the argument, so after an unreadable text the marks follow the
    // previous value.
    const HexValueText value(found->second);
    for (int row = kFirstRow; row <= m_lastRow; ++row) {
        if (rowKey(row) == key)
            decodeDigit(row, value.DigitValue(rowDigitIndex(row)));
    }
    return true;
}

QString AllocationDigits::Text(const QString& key) const
{
    const auto found = m_texts.find(key);
    if (found == m_texts.end())
        return {};
    // Works on a separate value, so the loaded text in m_texts stays as it was.
    HexValueText value(found->second);
    for (int row = kFirstRow; row <= m_lastRow; ++row) {
        if (rowKey(row) == key)
            value.SetDigit(rowDigitIndex(row), hexDigit(encodeDigit(row)));
    }
    return value.Text();
}

} // namespace wizard
