#pragma once

#include "wizard/AllocationDigits.h"

#include <QStringList>

#include <array>

namespace wizard {

// The automatic input functions of the drive and the parameters that allocate them: each function
// is one hexadecimal digit of Pn50A, Pn50B, Pn50C, Pn50D, Pn2D1 or Pn2C7. Digits 0 to 6 put it on
// input 0 to 6, 7 makes it always on, 8 always off, 9 to F put it on input (digit - 9) with
// reverse polarity.
//
// The allocation is kept as the input page's two grids show it: per function row (1 to 17) a
// check box for each input pin (columns 0 to 6), always on (7) and always off (8), and the
// function's Reverse Polarity. An input pin carries one function, except that the home switch
// may share the pin of P-OT or N-OT; the two then have one polarity.
class InputAllocation : public AllocationDigits
{
public:
    static constexpr int kFirstRow = AllocationDigits::kFirstRow;
    static constexpr int kLastRow = 17;
    static constexpr int kPinCount = 7;
    static constexpr int kAlwaysOnColumn = 7;
    static constexpr int kAlwaysOffColumn = 8;
    static constexpr int kColumnCount = 9;
    static constexpr int kPositiveOvertravelRow = 3;
    static constexpr int kNegativeOvertravelRow = 4;
    static constexpr int kHomeSwitchRow = 17;

    struct Signal
    {
        const char* name;  // as the signal grid shows it
        const char* key;   // the allocation parameter
        int digit;         // 0 is the last character of its value text
        const char* tip;   // tool tip, empty when the row has none
        bool alwaysHidden; // the page never offers it
    };
    // Rows 1 to 17.
    static const Signal& SignalOf(int row);
    // Pn50A, Pn50B, Pn50C, Pn50D, Pn2D1, Pn2C7.
    static const QStringList& Keys();

    // Every parameter at its default ("0x8881" for Pn50A, "0x8888" for the others), no cell checked.
    InputAllocation();

    // Takes a parameter's value text and checks the cells its digits name. A text that is not "0x"
    // and four hexadecimal digits cannot be read digit by digit; the parameter keeps its default.
    void Load(const QString& key, const QString& text);

    bool IsReversed(int row) const;
    void SetReversed(int row, bool reversed);

    // The row's digit: 7 always on, 8 always off, else the first checked pin (+ 9 when reversed);
    // 0 when nothing is checked.
    int RowDigit(int row) const;

    // The user changed the pin cell (row, column), which already shows its new state: a row
    // left without pin or always on becomes always off; a row given a pin takes it from every
    // other row, which become always off, except where the home switch and an over-travel
    // limit share it (the one already there takes the polarity of the row just moved).
    void PinEdited(int row, int column);
    // The user changed the row's Reverse Polarity: a home switch and the over-travel limit
    // on its pin follow each other.
    void PolarityEdited(int row);

protected:
    QString rowKey(int row) const override;
    int rowDigitIndex(int row) const override;
    void decodeDigit(int row, int digit) override;
    int encodeDigit(int row) const override;

private:
    static bool sharesPin(int row, int other);
    int firstPin(int row) const;

    std::array<bool, kLastRow + 1> m_reversed{};
};

} // namespace wizard
