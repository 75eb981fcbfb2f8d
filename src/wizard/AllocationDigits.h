#pragma once

#include <QString>

#include <bitset>
#include <map>
#include <vector>

namespace wizard {

// What the allocation pages share: function rows, each one hexadecimal digit of an allocation
// parameter, shown as a row of check boxes, and the parameters' value texts, into which the rows'
// digits are written back. A value text that is not "0x" and four hexadecimal digits cannot be
// read or written digit by digit; the parameter then keeps its default text.
class AllocationDigits
{
public:
    virtual ~AllocationDigits() = default;

    bool IsChecked(int row, int column) const;
    void SetChecked(int row, int column, bool checked);

    // The parameter's value text with the digits of its rows as the cells give them; the digits no
    // row covers keep what was loaded. Empty for a key that is not one of the page's.
    virtual QString Text(const QString& key) const;

protected:
    static constexpr int kFirstRow = 1;
    static constexpr size_t kMaxColumns = 16;

    // Rows 1 to lastRow, columns 0 to columnCount - 1, the parameters with their default texts.
    AllocationDigits(int lastRow, int columnCount, std::map<QString, QString> defaults);
    AllocationDigits(const AllocationDigits&) = default;
    AllocationDigits& operator=(const AllocationDigits&) = default;

    bool isRow(int row) const;
    bool isColumn(int column) const;
    // The key's text, as stored: the given text when it can be read digit by digit, else the one
    // it had. Then each row of the key decodes its digit. False for a key that is not the page's.
    bool loadDigits(const QString& key, const QString& text);
    // Checks only that cell of the row.
    void checkOnly(int row, int column);
    // The key's text as loaded; empty for a key that is not the page's.
    QString loadedText(const QString& key) const;

    // The row's parameter and digit (0 is the last character).
    virtual QString rowKey(int row) const = 0;
    virtual int rowDigitIndex(int row) const = 0;
    // Checks the cells a loaded digit names.
    virtual void decodeDigit(int row, int digit) = 0;
    // The digit the row's cells give.
    virtual int encodeDigit(int row) const = 0;

private:
    int m_lastRow;
    int m_columnCount;
    std::vector<std::bitset<kMaxColumns>> m_cells;
    std::map<QString, QString> m_texts;
};

} // namespace wizard
