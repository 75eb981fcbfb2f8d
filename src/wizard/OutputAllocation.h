#pragma once

#include "wizard/AllocationDigits.h"

#include <QStringList>

#include <array>

namespace wizard {

// The automatic output functions of the drive and the parameters that allocate them: each
// function is one hexadecimal digit of Pn50E, Pn50F, Pn510 or Pn2D2, 0 disabled and 1 to 3
// output 1 to 3; digits 0 to 2 of Pn512 are 1 when output 1 to 3 is reversed.
//
// The allocation is kept as the output page's grids show it: per function row (1 to 10) a check
// box for each output (columns 0 to 2) and for disabled (3), and one Reverse Polarity box per
// output. An output carries one function.
class OutputAllocation : public AllocationDigits
{
public:
    static constexpr int kFirstRow = AllocationDigits::kFirstRow;
    static constexpr int kLastRow = 10;
    static constexpr int kOutputCount = 3;
    static constexpr int kDisabledColumn = 3;
    static constexpr int kColumnCount = 4;
    static constexpr int kInPositionRow = 1;  // /COIN, pulse-train mode only
    static constexpr int kFastOutputRow = 10; // /FAST, every other mode

    enum class Shown { Never, Always, PulseTrainMode, OtherModes };
    struct Function
    {
        const char* name; // as the function-name grid shows it
        const char* key;  // the allocation parameter
        int digit;        // 0 is the last character of its value text
        const char* tip;  // tool tip, empty when the row has none
        Shown shown;
    };
    // Rows 1 to 10.
    static const Function& FunctionOf(int row);
    // Pn50E, Pn50F, Pn510, Pn2D2 and, last, the polarity parameter Pn512.
    static const QStringList& Keys();
    static QString PolarityKey();

    // Every parameter "0x0000", no cell checked.
    OutputAllocation();

    // Takes a parameter's value text and checks the cells its digits name: 1 to 4 the column
    // (digit - 1), so 4 counts as disabled, 0 disabled; a digit above 4 names no column and is
    // kept as it is until the row is edited. A text that is not "0x" and four hexadecimal digits
    // cannot be read digit by digit; the parameter stays "0x0000".
    void Load(const QString& key, const QString& text);

    // Output 1 to 3.
    bool IsReversed(int output) const;
    void SetReversed(int output, bool reversed);

    // The row's digit: 0 when disabled, else 1 + the first checked output; the loaded digit when
    // nothing is checked.
    int RowOutput(int row) const;

    // The user changed the cell (row, column), which already shows its new state: a row left
    // without an output becomes disabled; a row given an output takes it from every other row,
    // which becomes disabled.
    void OutputEdited(int row, int column);

    // The parameter's value text as the cells and the polarity boxes give it; the digits no row
    // covers keep what was loaded.
    QString Text(const QString& key) const override;

protected:
    QString rowKey(int row) const override;
    int rowDigitIndex(int row) const override;
    void decodeDigit(int row, int digit) override;
    int encodeDigit(int row) const override;

private:
    static bool isOutput(int output);

    std::array<int, kLastRow + 1> m_loadedDigits{};
    std::array<bool, kOutputCount + 1> m_reversed{};
};

} // namespace wizard
