/*
 * Supplies the fixed texts, units, starting values and visibility of the motor characteristics,
 * from two constant tables. Motor-data rows are found by position, so the order of the first table
 * must follow the row numbers of MotorRow. Overload cells are found by searching for their row
 * number. The names and SI units also build the keys of a motor file, so changing one of these
 * texts changes which entries are found in existing files.
 */
#include "wizard/MotorDataRows.h"

namespace wizard {

namespace {

// Fills the unit cells of a motor kind that does not have the row.
constexpr UnitText kNone{"", false};

// Marks a unit that is to go through translation before it is shown; the functions below return
// the text itself in both cases.
constexpr UnitText translated(const char* text)
{
    return {text, false};
}
constexpr UnitText asIs(const char* text)
{
    return {text, true};
}

// clang-format off
const MotorDataRow kRows[kLastMotorDataRow] = {
    {"Magnetic Pitch - North to South", "", asIs("mm"), translated("in"), kNone, kNone, true, false, "1"},
    {"Linear Scale Pitch", "", asIs("\xC2\xB5m"), asIs("in"), kNone, kNone, true, false, "1"},
    {"Counts per Scale Pitch", "Encoder Resolution", translated("Counts/Scale Pitch"),
     translated("Counts/Scale Pitch"), translated("Counts/Rev"), translated("Counts/Rev"), true, true, "1"},
    {"Rated Speed", "Rated Speed", translated("m/sec"), translated("in/sec"), translated("rpm"),
     translated("rad/sec"), true, true, "1"},
    {"Maximum Speed", "Maximum Speed", translated("m/sec"), translated("in/sec"), translated("rpm"),
     translated("rad/sec"), true, true, "1"},
    {"Over Speed Detect Level", "Over Speed Detect Level", translated("% of Maximum Speed"),
     translated("% of Maximum Speed"), translated("% of Maximum Speed"), translated("% of Maximum Speed"), true,
     true, "10"},
    {"", "Number of Poles-pairs", kNone, kNone, asIs("-"), asIs("-"), false, true, "1"},
    {"Rated Force", "Rated Torque", asIs("N"), asIs("N"), translated("Nm"), translated("Nm"), true, true, "1"},
    {"Peak Force", "Peak Torque", asIs("N"), asIs("N"), asIs("Nm"), asIs("Nm"), true, true, "1"},
    {"Rated Current", "Rated Current", translated("Arms"), translated("Arms "), translated("Arms"),
     translated("Arms"), true, true, "1"},
    {"Peak Current", "Peak Current", translated("Ao-p"), translated("Ao-p"), translated("Ao-p"),
     translated("Ao-p"), true, true, "1"},
    {"Back EMF Constant between two phases", "Back EMF Constant between two phases", translated("Vrms/(m/sec)"),
     translated("Vrms/(m/sec)"), translated("Vrms/rpm"), translated("Vrms/rpm"), true, true, "1"},
    {"Force Constant", "", translated("N/Arms"), translated("N/Arms"), kNone, kNone, false, false, "1"},
    {"Moving Mass (Without load)", "Motor Inertia", translated("Kg"), translated("Kg"), translated("Kg cm^2"),
     translated("Kg cm^2"), true, true, "1"},
    {"Resistance between two phases", "Resistance between two phases", asIs("ohm"), asIs("ohm"), asIs("ohm"),
     asIs("ohm"), true, true, "1"},
    {"Inductance between two phases", "Inductance between two phases", asIs("mH"), asIs("mH"), asIs("mH"),
     asIs("mH"), true, true, "1"},
};

// Listed in file order, not by number: the rows run 17, 18, 20, 19, 21. Torques stand in grid
// column 2 and times in column 1, with the level as the grid row.
const OverloadCell kOverloadCells[kOverloadCellCount] = {
    {kBaseTorqueRow, 1, 2, "OL Detect Base Torque[%]", "115"},
    {kMediumTorqueRow, 2, 2, "OL Detect Medium Torque[%]", "200"},
    {kHighTorqueRow, 3, 2, "OL Detect High Torque[%]", "250"},
    {kMediumTimeRow, 2, 1, "OL Detect Medium Time[sec]", "10"},
    {kHighTimeRow, 3, 1, "OL Detect High Time[sec]", "3"},
};
// clang-format on

} // namespace

const MotorDataRow& MotorDataRowAt(int row)
{
    // A row outside 1 to 16 yields the entry of row 1, so the reference is valid for every
    // argument.
    const int at = row >= kFirstMotorDataRow && row <= kLastMotorDataRow ? row - 1 : 0;
    return kRows[at];
}

bool IsMotorDataRowShown(int row, bool linear)
{
    // This test must come before the lookup, which would answer for row 1 when asked about an
    // overload row such as 17.
    if (row < kFirstMotorDataRow || row > kLastMotorDataRow)
        return false;
    // The flags decide, not the texts: the force constant has a linear name and unit but is shown
    // for neither kind.
    const MotorDataRow& data = MotorDataRowAt(row);
    return linear ? data.shownLinear : data.shownRotary;
}

QString MotorDataName(int row, bool linear)
{
    // Empty when the motor kind lacks the row, as for the pole pairs of a linear motor.
    const MotorDataRow& data = MotorDataRowAt(row);
    return QString::fromUtf8(linear ? data.linearName : data.rotaryName);
}

QString MotorDataUnit(int row, bool linear)
{
    // Decoding as UTF-8 matters for the scale pitch, whose micro sign takes two bytes in the
    // table.
    const MotorDataRow& data = MotorDataRowAt(row);
    return QString::fromUtf8(linear ? data.linearUnit.text : data.rotaryUnit.text);
}

QString MotorDataKey(int row, bool linear)
{
    // Row 8 gives "Rated Torque[Nm]" for a rotary motor and "Rated Force[N]" for a linear one, so
    // the same row has different keys for the two kinds.
    return MotorDataName(row, linear) + QLatin1Char('[') + MotorDataUnit(row, linear) + QLatin1Char(']');
}

const OverloadCell* OverloadCells()
{
    // Points to constant data that lives as long as the program; kOverloadCellCount is the bound
    // for walking it.
    return kOverloadCells;
}

const OverloadCell* OverloadCellOfRow(int row)
{
    // Searched because the table order differs from the row numbers. Motor-data rows and unknown
    // numbers end in a null pointer, which the caller has to test.
    for (const OverloadCell& cell : kOverloadCells) {
        if (cell.row == row)
            return &cell;
    }
    return nullptr;
}

} // namespace wizard
