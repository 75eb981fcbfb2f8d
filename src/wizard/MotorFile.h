#pragma once

#include "wizard/MotorDataRows.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace wizard {

// A motor as a motor file holds it: the kind, the encoder, the series and the value texts of
// rows 1 to 21 as the user entered them.
//
// A motor file is INI text in the Latin-1 code page ("µ" is the byte 0xB5) with CR LF line ends
// and the sections [Parameters] (drive values converted from the characteristics), [Motor Data],
// [Over Load Detections] and [GENERAL] (MOTOR_SERIES). Its keys are English whatever the language
// of the user interface. [AutoSetting] comes only from other sources and is never written.
struct MotorDefinition
{
    MotorDefinition();

    bool linear = false;
    bool serialEncoder = false; // "Quarvel Serial"; otherwise "A quad B"
    QString series;
    std::array<QString, kLastMotorRow + 1> values; // index = row; index 0 unused

    // The values as numbers, the peak row against the rated row.
    bool Convert(int row, double* out) const;
};

// The first row that does not convert (MotorDataRows.h numbering), in the order the page checks:
// the shown motor-data rows, then Base, Medium and High torque, Medium and High time.
std::optional<int> FirstInvalidMotorValue(const MotorDefinition& motor);

// The [Parameters] entries of the motor, in file order, each value converted and truncated.
std::vector<std::pair<QString, QString>> MotorParameters(const MotorDefinition& motor);

// The whole file.
QByteArray MotorFileContents(const MotorDefinition& motor);

// Writes the file through a temporary file renamed over the old one. On failure the file is left
// as it was and errorCode gets the cause.
bool WriteMotorFile(const QString& path, const MotorDefinition& motor, int* errorCode = nullptr);

// The series a motor file names ([GENERAL] MOTOR_SERIES), "Unknown" when it names none; an
// imported motor file is filed in the folder of that series.
QString ReadMotorSeries(const QString& path);

// Reads [Motor Data] (the rows shown for the kind, default "1") and [Over Load Detections]
// (defaults "115", "200", "250", "10", "3") into the motor; each value at most 126 characters.
// Rows not read keep what motor holds.
void ReadMotorFile(const QString& path, MotorDefinition& motor);

} // namespace wizard
