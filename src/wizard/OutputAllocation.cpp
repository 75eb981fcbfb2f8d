#include "wizard/OutputAllocation.h"

#include "wizard/HexValueText.h"

namespace wizard {

namespace {

using Shown = OutputAllocation::Shown;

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

const QString kZeroText = QStringLiteral("0x0000");

QChar hexDigit(int value)
{
    return QString::number(value & 0xF, 16).toUpper().at(0);
}

} // namespace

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
{
    for (const QString& key : Keys())
        m_texts[key] = kZeroText;
}

bool OutputAllocation::isRow(int row)
{
    return row >= kFirstRow && row <= kLastRow;
}

bool OutputAllocation::isColumn(int column)
{
    return column >= 0 && column < kColumnCount;
}

bool OutputAllocation::isOutput(int output)
{
    return output >= 1 && output <= kOutputCount;
}

void OutputAllocation::Load(const QString& key, const QString& text)
{
    const auto found = m_texts.find(key);
    if (found == m_texts.end())
        return;
    if (HexValueText::IsFullText(text))
        found->second = HexValueText::Normalised(text);
    const HexValueText value(found->second);
    if (key == PolarityKey()) {
        for (int output = 1; output <= kOutputCount; ++output)
            m_reversed[size_t(output)] = value.DigitValue(output - 1) == 1;
        return;
    }
    for (int row = kFirstRow; row <= kLastRow; ++row) {
        const Function& function = FunctionOf(row);
        if (key != QLatin1String(function.key))
            continue;
        const int digit = value.DigitValue(function.digit);
        m_loadedDigits[size_t(row)] = digit;
        if (digit == 0)
            m_cells[size_t(row)].set(kDisabledColumn);
        else if (digit <= kColumnCount)
            m_cells[size_t(row)].set(size_t(digit - 1));
    }
}

bool OutputAllocation::IsChecked(int row, int column) const
{
    return isRow(row) && isColumn(column) && m_cells[size_t(row)].test(size_t(column));
}

void OutputAllocation::SetChecked(int row, int column, bool checked)
{
    if (isRow(row) && isColumn(column))
        m_cells[size_t(row)].set(size_t(column), checked);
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
    std::bitset<kColumnCount>& cells = m_cells[size_t(row)];
    if (!cells.test(size_t(column))) {
        bool anyOutput = false;
        for (int output = 0; output < kOutputCount; ++output)
            anyOutput = anyOutput || cells.test(size_t(output));
        if (!anyOutput)
            cells.set(kDisabledColumn);
        return;
    }
    cells.reset();
    cells.set(size_t(column));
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
    const auto found = m_texts.find(key);
    if (found == m_texts.end())
        return {};
    HexValueText value(found->second);
    if (key == PolarityKey()) {
        for (int output = 1; output <= kOutputCount; ++output)
            value.SetDigit(output - 1, IsReversed(output) ? QLatin1Char('1') : QLatin1Char('0'));
        return value.Text();
    }
    for (int row = kFirstRow; row <= kLastRow; ++row) {
        const Function& function = FunctionOf(row);
        if (key == QLatin1String(function.key))
            value.SetDigit(function.digit, hexDigit(RowOutput(row)));
    }
    return value.Text();
}

} // namespace wizard
