/*
 * Turns a motor definition into drive parameters and into the text of a motor file, and reads such
 * a file back. The definition keeps its values as entered texts, indexed by row number, and
 * converts them only on request. A file holds both forms: converted numbers under Parameters and
 * the entered texts under Motor Data and Over Load Detections. Reading uses the entered texts
 * alone, so the parameters are computed anew from them. FirstInvalidMotorValue is the range check;
 * building the parameters or the file does not repeat it.
 */
#include "wizard/MotorFile.h"

#include "platform/IniFile.h"
#include "platform/TextHelpers.h"
#include "wizard/MotorConversion.h"

#include <QSaveFile>

#include <cmath>

namespace wizard {

namespace {

const QString kParametersSection = QStringLiteral("Parameters");
const QString kMotorDataSection = QStringLiteral("Motor Data");
const QString kOverloadSection = QStringLiteral("Over Load Detections");
const QString kGeneralSection = QStringLiteral("GENERAL");
const QString kSeriesKey = QStringLiteral("MOTOR_SERIES");
constexpr int kValueLength = 126;

// The converted value truncated towards zero, as "%d".
QString convertedText(const MotorDefinition& motor, int row)
{
    // Starts at 0 because Convert leaves the output untouched for a row number it does not know.
    double value = 0.0;
    motor.Convert(row, &value);
    const double truncated = std::isfinite(value) ? std::trunc(value) : 0.0;
    // Casting a double outside the range of int is undefined, so the value is limited first. A
    // rated current of 2 converts to 28.28 and gives "28".
    const double clamped = std::fmax(-2147483648.0, std::fmin(2147483647.0, truncated));
    return QString::number(static_cast<int>(clamped));
}

// The low byte of the converted value as two upper-case hexadecimal digits.
QString lowByteText(const MotorDefinition& motor, int row)
{
    // Enough for values up to 255, which is the upper limit ConvertMotorValue sets for the speeds
    // and pole pairs; the over-speed level ends at 15.
    return DecimalTextToHex4(convertedText(motor, row)).right(2);
}

} // namespace

MotorDefinition::MotorDefinition()
{
    for (int row = kFirstMotorDataRow; row <= kLastMotorDataRow; ++row)
        values[size_t(row)] = QString::fromUtf8(MotorDataRowAt(row).initialValue);
    // Overload values share the array with the motor data, at indexes 17 to 21.
    for (int i = 0; i < kOverloadCellCount; ++i)
        values[size_t(OverloadCells()[i].row)] = QString::fromUtf8(OverloadCells()[i].defaultValue);
}

bool MotorDefinition::Convert(int row, double* out) const
{
    if (row < kFirstMotorDataRow || row > kLastMotorRow)
        return false;
    // The overload rows are converted alike for both motor kinds, so the linear flag is dropped
    // for them.
    const bool linearRow = linear && row <= kLastMotorDataRow;
    // The rated torque or force goes along with every row, but only the peak row uses it.
    return ConvertMotorValue(linearRow, row, MotorValueOfText(values[size_t(row)]), out,
                             MotorValueOfText(values[kRatedTorqueRow]));
}

std::optional<int> FirstInvalidMotorValue(const MotorDefinition& motor)
{
    // Rows hidden for this motor kind are skipped, since the user could not correct them. The row
    // returned is the lowest failing one, with motor data checked before overload cells.
    for (int row = kFirstMotorDataRow; row <= kLastMotorDataRow; ++row) {
        if (IsMotorDataRowShown(row, motor.linear) && !motor.Convert(row, nullptr))
            return row;
    }
    for (int i = 0; i < kOverloadCellCount; ++i) {
        const int row = OverloadCells()[i].row;
        if (!motor.Convert(row, nullptr))
            return row;
    }
    return std::nullopt;
}

std::vector<std::pair<QString, QString>> MotorParameters(const MotorDefinition& motor)
{
    std::vector<std::pair<QString, QString>> entries;
    const auto add = [&entries](const char* key, const QString& value) {
        entries.emplace_back(QString::fromLatin1(key), value);
    };
    const auto addRow = [&](const char* key, int row) { add(key, convertedText(motor, row)); };

    const QChar encoder = motor.serialEncoder ? QLatin1Char('0') : QLatin1Char('1');
    const QChar kind = motor.linear ? QLatin1Char('3') : QLatin1Char('2');
    // A rotary motor with a serial encoder gives "0x0002", a linear one without gives "0x0103".
    add("Pn190", QStringLiteral("0x0") + encoder + QLatin1Char('0') + kind);
    if (!motor.linear) {
        // Rotary counts can reach 4199999, so they are split into two decimal parts: 131072
        // entered is 32768 after conversion, which gives 2768 in Pn192 and 3 in Pn193.
        const int counts = convertedText(motor, kCountsRow).toInt();
        add("Pn192", QString::number(counts % 10000));
        add("Pn193", QString::number(counts / 10000));
    } else {
        addRow("Pn199", kCountsRow);
        addRow("Pn280", kScalePitchRow);
        add("PnEA0", QStringLiteral("0x0010"));
    }
    if (motor.serialEncoder)
        add("PnF03", motor.linear ? QStringLiteral("0x4408") : QStringLiteral("0x5014"));
    // Two bytes share one parameter, maximum speed in the high one. A rotary motor with 5000 rpm
    // maximum and 3000 rpm rated has 50 and 30, so the text is "0x321E".
    add("PnF05",
        QStringLiteral("0x") + lowByteText(motor, kMaximumSpeedRow) + lowByteText(motor, kRatedSpeedRow));
    // Pole pairs take the high byte: 4 pairs become 8, and with an over-speed level of 10 the text
    // is "0x080A".
    add("PnF06",
        QStringLiteral("0x") + lowByteText(motor, kPolePairsRow) + lowByteText(motor, kOverSpeedRow));
    addRow("PnF07", kRatedTorqueRow);
    addRow("PnF08", kPeakTorqueRow);
    addRow("PnF09", kRatedCurrentRow);
    addRow("PnF0A", kPeakCurrentRow);
    addRow("PnF0B", kBackEmfRow);
    addRow("PnF0C", kInertiaRow);
    addRow("PnF0D", kResistanceRow);
    addRow("PnF0E", kInductanceRow);
    addRow("PnF0F", kBaseTorqueRow);
    addRow("PnF10", kMediumTorqueRow);
    addRow("PnF11", kMediumTimeRow);
    addRow("PnF12", kHighTorqueRow);
    addRow("PnF13", kHighTimeRow);
    if (motor.linear)
        addRow("PnF15", kMagneticPitchRow);
    return entries;
}

QByteArray MotorFileContents(const MotorDefinition& motor)
{
    QStringList lines;
    const auto section = [&lines](const QString& name) {
        lines << QLatin1Char('[') + name + QLatin1Char(']');
    };
    const auto entry = [&lines](const QString& key, const QString& value) {
        lines << key + QLatin1Char('=') + value;
    };

    section(kParametersSection);
    for (const auto& [key, value] : MotorParameters(motor))
        entry(key, value);
    section(kMotorDataSection);
    for (int row = kFirstMotorDataRow; row <= kLastMotorDataRow; ++row) {
        // Only the rows of this motor kind are written, under the keys ReadMotorFile asks for with
        // the same kind.
        if (IsMotorDataRowShown(row, motor.linear))
            entry(MotorDataKey(row, motor.linear), motor.values[size_t(row)]);
    }
    section(kOverloadSection);
    for (int i = 0; i < kOverloadCellCount; ++i)
        entry(QString::fromLatin1(OverloadCells()[i].key), motor.values[size_t(OverloadCells()[i].row)]);
    section(kGeneralSection);
    entry(kSeriesKey, motor.series);

    QString text;
    for (const QString& line : lines) {
        // A value is one line of the file.
        QString single = line;
        // A line break inside a value, such as the series name, would otherwise start a new entry
        // or section.
        single.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        text += single + QStringLiteral("\r\n");
    }
    // The micro sign in the scale pitch key exists in Latin-1 and becomes one byte; characters
    // outside Latin-1 are lost.
    return text.toLatin1();
}

bool WriteMotorFile(const QString& path, const MotorDefinition& motor, int* errorCode)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failure in
    // any of the three steps leaves an existing file as it was.
    const bool written =
        file.open(QIODevice::WriteOnly) && file.write(MotorFileContents(motor)) >= 0 && file.commit();
    // On success errorCode keeps whatever the caller put in it.
    if (!written && errorCode)
        *errorCode = int(file.error());
    return written;
}

QString ReadMotorSeries(const QString& path)
{
    constexpr int kSeriesLength = 1023;
    const platform::IniFile ini(path);
    // A file without the key reports "Unknown"; longer names are cut at 1023 characters.
    return ini.stringValue(kGeneralSection, kSeriesKey, QStringLiteral("Unknown")).left(kSeriesLength);
}

// The caller must set motor.linear beforehand, because it selects the rows and keys to look for.
// The motor kind, encoder type and series are not changed here.
void ReadMotorFile(const QString& path, MotorDefinition& motor)
{
    const platform::IniFile ini(path);
    for (int row = kFirstMotorDataRow; row <= kLastMotorDataRow; ++row) {
        if (IsMotorDataRowShown(row, motor.linear)) {
            // A missing entry becomes "1" rather than keeping the old value, while rows hidden for
            // this kind keep theirs.
            motor.values[size_t(row)] =
                ini.stringValue(kMotorDataSection, MotorDataKey(row, motor.linear), QStringLiteral("1"))
                    .left(kValueLength);
        }
    }
    for (int i = 0; i < kOverloadCellCount; ++i) {
        const OverloadCell& cell = OverloadCells()[i];
        // A missing overload entry falls back to the cell's own default, so nothing of the
        // previous motor remains in these cells.
        motor.values[size_t(cell.row)] = ini.stringValue(kOverloadSection, QString::fromLatin1(cell.key),
                                                         QString::fromLatin1(cell.defaultValue))
                                             .left(kValueLength);
    }
}

} // namespace wizard
