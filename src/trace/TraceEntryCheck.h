#pragma once

#include <QString>

#include <optional>

// Checks of the values typed into the trace set-up grids before the grid takes them.
namespace trace {

// Rows of the trigger grid.
enum TriggerRow : int {
    TriggerSourceRow = 1,
    TriggerSlopeRow = 2,
    TriggerLevelRow = 3,
    PreTriggerRow = 4,
    SamplingTimeRow = 5,
    Io1SelectionRow = 6,
    Io2SelectionRow = 7,
};

// Rows of the graph grid.
enum GraphRow : int {
    TimeAxisRow = 1,
    Channel1Row = 2,
    Channel2Row = 3,
    Io1Row = 4,
    Io2Row = 5,
};

struct EntryCheck
{
    enum class Verdict {
        Accept,       // the cell takes editorText, the drive-value column driveValue
        Refuse,       // nothing changes; message shown when not empty
        AskToCorrect, // OK/Cancel with message: OK takes the corrected values, Cancel changes nothing
    };
    Verdict verdict = Verdict::Accept;
    QString message;
    QString editorText;
    std::optional<QString> driveValue; // nothing: the drive-value column stays as it is
};

inline constexpr char kNotNumericalMessage[] = "Non-numerical characters entered.\nChange the input";
inline constexpr char kPreTriggerLimitMessage[] = "The Pre-trigger set is out of limit (0-99)[%].";
inline constexpr char kInvalidNumberMessage[] = "Invalid number.";
// The time axis's scale is the time of one of its ten divisions; the sampling time is set apart.
inline constexpr char kTimeScaleBelowMessage[] =
    "The time scale is not in the setting range (minimum value).\nClicking the OK button will set the "
    "time scale to the minimum 0.250[ms] per division.";
inline constexpr char kTimeScaleAboveMessage[] =
    "The time scale is not in the setting range (maximum value).\nClicking the OK button will set the "
    "time scale to the maximum 819187.500[ms] per division.";
inline constexpr char kScaleRangeMessage[] = "The scale must be a whole number from 1 to 214748364.";
// The largest channel or I/O scale: the axis of ten divisions around a slider position stays a 32-bit
// number of units.
inline constexpr int kMaxChannelScale = 214748364;

// A trigger-grid entry of the Level, Pre-trigger or Sampling Time row (others are chosen from
// lists and accepted as they are). sourceCode is the trigger source in force.
EntryCheck CheckTriggerEntry(int row, const QString& text, const QString& sourceCode);

// A graph-grid scale entry (column 3): whole numbers from 1 for the channel and I/O rows (a scale of
// 0 would leave no I/O level to draw), a time in milliseconds for the time axis row.
EntryCheck CheckGraphScaleEntry(int row, const QString& text);

} // namespace trace
