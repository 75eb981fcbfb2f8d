/*
 * Translates between check boxes in a grid of functions and outputs and the hexadecimal digits of
 * parameter texts. One table ties each row to a parameter and digit, and the overrides offer that
 * mapping to the base class. The polarity parameter has no row in the table, so Load and Text
 * treat it separately through m_reversed. OutputEdited keeps each output to one function as the
 * user makes changes; decoding takes digits as they come, without comparing rows.
 */
#include "wizard/OutputAllocation.h"

#include "wizard/HexValueText.h"

namespace wizard {

namespace {

using Shown = OutputAllocation::Shown;

// The position in the table is the row number less 1, so entries cannot be reordered without
// changing kInPositionRow and kFastOutputRow as well.
const std::array<OutputAllocation::Function, OutputAllocation::kLastRow>& functionTable()
{
    static const std::array<OutputAllocation::Function, OutputAllocation::kLastRow> table = {{
        {"/COIN", "Pn50E", 0, "Target reached (pulse-train)", Shown::PulseTrainMode},
        {"/V-CMP", "Pn50E", 1, "", Shown::Never},
        {"/TGON", "Pn50E", 2, "", Shown::Never},
        {"/S-RDY", "Pn50E", 3, "Control is ON", Shown::Always},
        {"/CLT", "Pn50F", 0, "", Shown::Never},
        {"/VLT", "Pn50F", 1, "", Shown::Never},
        {"/BK", "Pn50F", 2, "Brake release", Shown::Always},
        {"/WARN", "Pn50F", 3, "", Shown::Never},
        {"/NEAR", "Pn510", 0, "", Shown::Never},
        {"/FAST", "Pn2D2", 0, "Fast output based on command demand", Shown::OtherModes},
    }};
    return table;
}

std::map<QString, QString> zeroTexts()
{
    std::map<QString, QString> texts;
    for (const QString& key : OutputAllocation::Keys())
        texts[key] = QStringLiteral("0x0000");
    return texts;
}

} // namespace

// A row outside 1 to 10 makes at() throw; row 0 wraps to a huge index and throws too.
const OutputAllocation::Function& OutputAllocation::FunctionOf(int row)
{
    return functionTable().at(size_t(row - kFirstRow));
}

const QStringList& OutputAllocation::Keys()
{
    static const QStringList keys{"Pn50E", "Pn50F", "Pn510", "Pn2D2", "Pn512"};
    return keys;
}

QString OutputAllocation::PolarityKey()
{
    return QStringLiteral("Pn512");
}

OutputAllocation::OutputAllocation()
    : AllocationDigits(kLastRow, kColumnCount, zeroTexts())
{}

bool OutputAllocation::isOutput(int output)
{
    return output >= 1 && output <= kOutputCount;
}

QString OutputAllocation::rowKey(int row) const
{
    return QString::fromLatin1(FunctionOf(row).key);
}

int OutputAllocation::rowDigitIndex(int row) const
{
    return FunctionOf(row).digit;
}

void OutputAllocation::Load(const QString& key, const QString& text)
{
    // The polarity flags change only when the base class accepts a text for Pn512. "0x0101"
    // reverses outputs 1 and 3; a digit other than 1 counts as not reversed.
    if (!loadDigits(key, text) || key != PolarityKey())
        return;
    const HexValueText value(loadedText(key));
    for (int output = 1; output <= kOutputCount; ++output)
        m_reversed[size_t(output)] = value.DigitValue(output - 1) == 1;
}

void OutputAllocation::decodeDigit(int row, int digit)
{
    // The digit is stored first because one above 4 checks no cell: a 7 survives only here, for
    // RowOutput to return. A 2 checks column 1, and a 4 checks the disabled column and so is
    // written back as 0.
    m_loadedDigits[size_t(row)] = digit;
    if (digit == 0)
        SetChecked(row, kDisabledColumn, true);
    else if (digit <= kColumnCount)
        SetChecked(row, digit - 1, true);
}

int OutputAllocation::encodeDigit(int row) const
{
    return RowOutput(row);
}

bool OutputAllocation::IsReversed(int output) const
{
    return isOutput(output) && m_reversed[size_t(output)];
}

void OutputAllocation::SetReversed(int output, bool reversed)
{
    if (isOutput(output))
        m_reversed[size_t(output)] = reversed;
}

int OutputAllocation::RowOutput(int row) const
{
    if (!isRow(row))
        return 0;
    if (IsChecked(row, kDisabledColumn))
        return 0;
    for (int column = 0; column < kOutputCount; ++column) {
        if (IsChecked(row, column))
            return column + 1;
    }
    return m_loadedDigits[size_t(row)];
}

void OutputAllocation::OutputEdited(int row, int column)
{
    if (!isRow(row) || !isColumn(column))
        return;
    // This also covers the disabled box: clearing it in a row without an output checks it again,
    // so an edited row is not left blank.
    if (!IsChecked(row, column)) {
        bool anyOutput = false;
        for (int output = 0; output < kOutputCount; ++output)
            anyOutput = anyOutput || IsChecked(row, output);
        if (!anyOutput)
            SetChecked(row, kDisabledColumn, true);
        return;
    }
    checkOnly(row, column);
    // Any number of rows may be disabled at once, so only a real output is taken from other rows.
    // If row 3 holds output 2 and the user checks it in row 7, row 3 becomes disabled.
    if (column == kDisabledColumn)
        return;
    for (int other = kFirstRow; other <= kLastRow; ++other) {
        if (other != row && IsChecked(other, column)) {
            SetChecked(other, column, false);
            SetChecked(other, kDisabledColumn, true);
        }
    }
}

QString OutputAllocation::Text(const QString& key) const
{
    if (key != PolarityKey())
        return AllocationDigits::Text(key);
    // Starting from the loaded text preserves digit 3: "0x1000" with only output 2 reversed
    // becomes "0x1010".
    HexValueText value(loadedText(key));
    for (int output = 1; output <= kOutputCount; ++output)
        value.SetDigit(output - 1, IsReversed(output) ? QLatin1Char('1') : QLatin1Char('0'));
    return value.Text();
}

} // namespace wizard
