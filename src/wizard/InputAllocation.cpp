/*
 * Translates between the hexadecimal digits of the allocation parameters and the check boxes of
 * the input page, and keeps the boxes consistent while the user edits. A static table ties each
 * row to its parameter and digit; the base class calls on it through rowKey and rowDigitIndex.
 * Loading turns digits into checked cells and polarity flags, and RowDigit turns them back.
 * PinEdited and PolarityEdited run after the grid's change is already stored here, and then adjust
 * the other rows.
 */
#include "wizard/InputAllocation.h"

namespace wizard {

namespace {

// Separates a plain pin digit from a reversed one: pin 2 is 2, reversed it is 2 + 9 = 11, the
// digit B. Pin 6 reversed gives 15, the largest digit there is.
constexpr int kReversedOffset = 9;

// The position in the table is the row number less one, so moving an entry would break the row
// constants for the over-travel limits and the home switch.
const std::array<InputAllocation::Signal, InputAllocation::kLastRow>& signalTable()
{
    static const std::array<InputAllocation::Signal, InputAllocation::kLastRow> table = {{
        {"/S-ON", "Pn50A", 1, "Control on", false},
        {"/P-CON", "Pn50A", 2, "Switch position / speed control", false},
        {"P-OT", "Pn50A", 3, "Positive over travel", false},
        {"N-OT", "Pn50B", 0, "Negative over travel", false},
        {"/ALM-RST", "Pn50B", 1, "Alarm reset", false},
        {"/P-CL", "Pn50B", 2, "Positive torque limit", false},
        {"/N-CL", "Pn50B", 3, "Negative torque limit", false},
        {"/SPD-D", "Pn50C", 0, "", true},
        {"/SPD-A", "Pn50C", 1, "", true},
        {"/SPD-B", "Pn50C", 2, "", true},
        {"/C-SEL", "Pn50C", 3, "", true},
        {"/ZCLAMP", "Pn50D", 0, "", true},
        {"/INHIBIT", "Pn50D", 1, "Stop counting pulse train ", false},
        {"/G-SEL", "Pn50D", 2, "", true},
        {"/Emergency", "Pn2D1", 0, "Emergency stop", false},
        {"New Move Enable", "Pn2D1", 1, "Trigger motion start ", false},
        {"Home Switch", "Pn2C7", 0, "May allocate with POT / NOT", false},
    }};
    return table;
}

std::map<QString, QString> defaultTexts()
{
    std::map<QString, QString> texts;
    // Digit 8 is always off. The 1 at the end of Pn50A is digit 0, which no row of the table uses.
    for (const QString& key : InputAllocation::Keys())
        texts[key] = key == QLatin1String("Pn50A") ? QStringLiteral("0x8881") : QStringLiteral("0x8888");
    return texts;
}

} // namespace

const InputAllocation::Signal& InputAllocation::SignalOf(int row)
{
    // A row outside 1 to 17 makes at() throw instead of reading past the table.
    return signalTable().at(size_t(row - kFirstRow));
}

const QStringList& InputAllocation::Keys()
{
    static const QStringList keys{"Pn50A", "Pn50B", "Pn50C", "Pn50D", "Pn2D1", "Pn2C7"};
    return keys;
}

InputAllocation::InputAllocation()
    : AllocationDigits(kLastRow, kColumnCount, defaultTexts())
{}

QString InputAllocation::rowKey(int row) const
{
    return QString::fromLatin1(SignalOf(row).key);
}

int InputAllocation::rowDigitIndex(int row) const
{
    return SignalOf(row).digit;
}

void InputAllocation::Load(const QString& key, const QString& text)
{
    loadDigits(key, text);
}

void InputAllocation::decodeDigit(int row, int digit)
{
    if (digit >= kReversedOffset) {
        m_reversed[size_t(row)] = true;
        SetChecked(row, digit - kReversedOffset, true);
    } else {
        SetChecked(row, digit, true);
    }
}

bool InputAllocation::IsReversed(int row) const
{
    return isRow(row) && m_reversed[size_t(row)];
}

void InputAllocation::SetReversed(int row, bool reversed)
{
    if (isRow(row))
        m_reversed[size_t(row)] = reversed;
}

int InputAllocation::firstPin(int row) const
{
    for (int pin = 0; pin < kPinCount; ++pin) {
        if (IsChecked(row, pin))
            return pin;
    }
    return -1;
}

int InputAllocation::encodeDigit(int row) const
{
    return RowDigit(row);
}

int InputAllocation::RowDigit(int row) const
{
    // The two fixed states come before the pins, and the polarity flag does not change their
    // digits.
    if (IsChecked(row, kAlwaysOnColumn))
        return kAlwaysOnColumn;
    if (IsChecked(row, kAlwaysOffColumn))
        return kAlwaysOffColumn;
    const int pin = firstPin(row);
    if (pin < 0)
        return 0;
    return IsReversed(row) ? pin + kReversedOffset : pin;
}

bool InputAllocation::sharesPin(int row, int other)
{
    const bool overtravel = row == kPositiveOvertravelRow || row == kNegativeOvertravelRow;
    const bool otherOvertravel = other == kPositiveOvertravelRow || other == kNegativeOvertravelRow;
    // True in either order of the two rows, but only for the home switch with one limit. P-OT and
    // N-OT do not share a pin with each other.
    return (overtravel && other == kHomeSwitchRow) || (row == kHomeSwitchRow && otherOvertravel);
}

void InputAllocation::PinEdited(int row, int column)
{
    if (!isRow(row) || !isColumn(column))
        return;
    if (!IsChecked(row, column)) {
        // Clearing always off itself also ends here, so its box comes straight back and the row
        // keeps a state.
        if (firstPin(row) < 0 && !IsChecked(row, kAlwaysOnColumn))
            SetChecked(row, kAlwaysOffColumn, true);
        return;
    }
    checkOnly(row, column);
    if (column == kAlwaysOnColumn || column == kAlwaysOffColumn)
        return;
    for (int other = kFirstRow; other <= kLastRow; ++other) {
        if (other == row || !IsChecked(other, column))
            continue;
        // With P-OT on pin 3, moving the home switch there leaves P-OT in place with the home
        // switch's polarity. Moving /S-ON there instead turns P-OT always off.
        if (sharesPin(row, other)) {
            SetReversed(other, IsReversed(row));
        } else {
            SetChecked(other, column, false);
            SetChecked(other, kAlwaysOffColumn, true);
        }
    }
}

// Expects the new polarity to be stored already, and copies it to the partner on the same pin.
void InputAllocation::PolarityEdited(int row)
{
    const bool reversed = IsReversed(row);
    for (int pin = 0; pin < kPinCount; ++pin) {
        if (row == kHomeSwitchRow && IsChecked(row, pin)) {
            if (IsChecked(kPositiveOvertravelRow, pin))
                SetReversed(kPositiveOvertravelRow, reversed);
            else if (IsChecked(kNegativeOvertravelRow, pin))
                SetReversed(kNegativeOvertravelRow, reversed);
        } else if (sharesPin(row, kHomeSwitchRow) && IsChecked(row, pin) && IsChecked(kHomeSwitchRow, pin)) {
            // sharesPin with the home switch as the second row holds just for the two limits, so
            // other rows change nothing.
            SetReversed(kHomeSwitchRow, reversed);
        }
    }
}

} // namespace wizard
