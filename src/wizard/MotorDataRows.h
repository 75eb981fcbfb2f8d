#pragma once

#include <QString>

namespace wizard {

// The characteristics of a motor as the motor setting page shows them: sixteen motor-data rows
// (row 1 to 16) and five overload-detection cells, numbered 17 to 21 for the conversion.
enum MotorRow : int {
    kMagneticPitchRow = 1,
    kScalePitchRow = 2,
    kCountsRow = 3,
    kRatedSpeedRow = 4,
    kMaximumSpeedRow = 5,
    kOverSpeedRow = 6,
    kPolePairsRow = 7,
    kRatedTorqueRow = 8,
    kPeakTorqueRow = 9,
    kRatedCurrentRow = 10,
    kPeakCurrentRow = 11,
    kBackEmfRow = 12,
    kForceConstantRow = 13,
    kInertiaRow = 14,
    kResistanceRow = 15,
    kInductanceRow = 16,
    kBaseTorqueRow = 17,
    kMediumTorqueRow = 18,
    kMediumTimeRow = 19,
    kHighTorqueRow = 20,
    kHighTimeRow = 21,
};
constexpr int kFirstMotorDataRow = 1;
constexpr int kLastMotorDataRow = 16;
constexpr int kLastMotorRow = 21;

// A unit text and whether it is shown as it stands rather than translated.
struct UnitText
{
    const char* text; // UTF-8; empty for a cell that stays empty
    bool asIs;
};

// One motor-data row: English names and units for a linear and a rotary motor (empty where the
// row does not exist for that kind), the SI and British units, and the row's starting value.
struct MotorDataRow
{
    const char* linearName;
    const char* rotaryName;
    UnitText linearUnit;
    UnitText linearBritishUnit;
    UnitText rotaryUnit;
    UnitText rotaryBritishUnit;
    bool shownLinear;
    bool shownRotary;
    const char* initialValue;
};

// Row 1 to 16.
const MotorDataRow& MotorDataRowAt(int row);
bool IsMotorDataRowShown(int row, bool linear);
// The English name and SI unit of the row for the motor kind.
QString MotorDataName(int row, bool linear);
QString MotorDataUnit(int row, bool linear);
// Key of the row in a motor file's [Motor Data]: the English name + "[" + the SI unit + "]".
QString MotorDataKey(int row, bool linear);

// One overload-detection cell: its row number, place in the overload grid, motor-file key and
// the value it starts with.
struct OverloadCell
{
    int row;
    int gridRow;
    int gridCol;
    const char* key;
    const char* defaultValue;
};
// The five cells in the order a motor file lists them: Base, Medium and High torque, then
// Medium and High time.
const OverloadCell* OverloadCells();
constexpr int kOverloadCellCount = 5;
const OverloadCell* OverloadCellOfRow(int row);

} // namespace wizard
