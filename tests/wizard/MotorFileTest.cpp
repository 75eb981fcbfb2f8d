/*
 * Checks the text written for a motor and what is read back from it. Most tests start from
 * goldenRotaryMotor, change some rows or the kind, and look at the bytes of the file or at the
 * rows filled by ReadMotorFile. The kind must be set before reading or writing, because it decides
 * which rows appear and how they convert. Range checking is a separate step:
 * FirstInvalidMotorValue reports the first bad row, while MotorFileContents also produces a file
 * from values that it would refuse.
 */
#include "wizard/MotorFile.h"

#include "GoldenMotorFile.h"
#include "support/QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace wizard;

namespace {

// Only the motor data rows are filled. The overload rows keep the defaults of MotorDefinition,
// 115, 200 and 250 % with 10 and 3 s, which the golden file expects.
MotorDefinition goldenRotaryMotor()
{
    MotorDefinition motor;
    motor.series = "QRS";
    for (int row = kFirstMotorDataRow; row <= kLastMotorDataRow; ++row)
        motor.values[size_t(row)] = kGoldenRotaryValues[row];
    return motor;
}

QStringList lines(const QByteArray& contents)
{
    // Latin-1 turns each byte into one character, so the single byte B5 of the micro sign
    // survives.
    return QString::fromLatin1(contents).split("\r\n", Qt::SkipEmptyParts);
}

// Collects the lines between one section header and the next, so that a key is looked for in its
// own section alone. A name that does not occur gives an empty list.
QStringList section(const QByteArray& contents, const QString& name)
{
    QStringList body;
    bool inside = false;
    for (const QString& line : lines(contents)) {
        if (line.startsWith('['))
            inside = line == '[' + name + ']';
        else if (inside)
            body << line;
    }
    return body;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(MotorFile, RotaryAQuadBMotorIsWrittenByteForByte)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("QRS-200.zbm");
    ASSERT_TRUE(WriteMotorFile(path, goldenRotaryMotor()));
    // Comparing bytes also fixes the order of sections and keys and the CRLF line ends.
    EXPECT_EQ(readAll(path), goldenRotaryMotorFile());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"QRS-200.zbm"}); // no temporary left
}

TEST(MotorFile, ParameterLinesFollowKindEncoderAndValues)
{
    struct Case
    {
        const char* name;
        std::function<void(MotorDefinition&)> change;
        QStringList present;
        // Keys without their values, matched from the start of the line up to the equals sign.
        QStringList absent;
    };
    // Fractions are cut off when stored. 50 rpm gives 0.5, so the low byte is 0 beside 5000 / 100
    // = 32h, hence 0x3200; 1 Arms gives 14.14, hence 14. The resolution 16799996 / 4 = 4199999 is
    // split into 4199999 % 10000 = 9999 and 4199999 / 10000 = 419.
    const std::vector<Case> cases = {
        {"rotary A quad B", [](MotorDefinition&) {}, {"Pn190=0x0102"}, {"PnF03", "Pn199", "PnEA0", "PnF15"}},
        {"linear Quarvel Serial",
         [](MotorDefinition& m) {
             m.linear = true;
             m.serialEncoder = true;
         },
         {"Pn190=0x0003", "PnEA0=0x0010", "PnF03=0x4408", "Pn280=1", "PnF15=10"},
         {"Pn192", "Pn193"}},
        {"rotary Quarvel Serial",
         [](MotorDefinition& m) { m.serialEncoder = true; },
         {"Pn190=0x0002", "PnF03=0x5014"},
         {}},
        {"largest encoder resolution",
         [](MotorDefinition& m) { m.values[kCountsRow] = "16799996"; },
         {"Pn192=9999", "Pn193=419"},
         {}},
        {"largest counts per scale pitch",
         [](MotorDefinition& m) {
             // A linear motor's count is stored undivided, in Pn199.
             m.linear = true;
             m.values[kCountsRow] = "256";
         },
         {"Pn199=256"},
         {}},
        {"a speed below one byte step",
         [](MotorDefinition& m) { m.values[kRatedSpeedRow] = "50"; },
         {"PnF05=0x3200"},
         {}},
        {"linear pole pairs are always one",
         [](MotorDefinition& m) {
             // The entered 4 is ignored: 1 x 2 = 02h goes into the high byte, above the over-speed
             // level 10 = 0Ah.
             m.linear = true;
             m.values[kPolePairsRow] = "4";
         },
         {"PnF06=0x020A"},
         {}},
        {"rated current of 1",
         [](MotorDefinition& m) { m.values[kRatedCurrentRow] = "1"; },
         {"PnF09=14"},
         {}},
        {"peak torque equal to the rated torque",
         [](MotorDefinition& m) { m.values[kPeakTorqueRow] = "1.5"; },
         {"PnF08=100"},
         {}},
        {"Medium time of 5 s",
         [](MotorDefinition& m) { m.values[kMediumTimeRow] = "5"; },
         {"PnF11=0", "PnF13=3"},
         {}},
    };
    for (const Case& c : cases) {
        MotorDefinition motor = goldenRotaryMotor();
        c.change(motor);
        const QStringList parameters = section(MotorFileContents(motor), "Parameters");
        for (const QString& line : c.present)
            EXPECT_TRUE(parameters.contains(line)) << c.name << ": " << line.toStdString();
        for (const QString& key : c.absent)
            EXPECT_TRUE(parameters.filter(QRegularExpression('^' + key + '=')).isEmpty())
                << c.name << ": " << key.toStdString();
    }
}

TEST(MotorFile, MotorDataHoldsTheShownRowsUnderEnglishKeys)
{
    MotorDefinition rotary = goldenRotaryMotor();
    const QStringList rotaryData = section(MotorFileContents(rotary), "Motor Data");
    EXPECT_EQ(rotaryData.size(), 13);

    MotorDefinition linear = goldenRotaryMotor();
    linear.linear = true;
    const QByteArray linearFile = MotorFileContents(linear);
    const QStringList linearData = section(linearFile, "Motor Data");
    EXPECT_EQ(linearData.size(), 14);
    EXPECT_TRUE(linearFile.contains("Linear Scale Pitch[\xB5m]=1\r\n")); // the Latin-1 byte of the micro sign
    // Neither kind writes these two keys, although the motor has a row for the force constant.
    for (const QStringList* data : {&rotaryData, &linearData}) {
        EXPECT_TRUE(data->filter("Force Constant").isEmpty());
        EXPECT_TRUE(data->filter("Motor Characteristics").isEmpty());
    }
    EXPECT_EQ(section(linearFile, "Over Load Detections").size(), 5);
}

TEST(MotorFile, ReadingTakesTheShownRowsAndDefaultsForMissingKeys)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("motor.zbm");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Bare LF line ends, few keys and one value of 200 characters let a single read cover missing
    // rows, a row of the other kind and the length limit.
    file.write("[Motor Data]\n"
               "Rated Speed[rpm]=2000\n"
               "Linear Scale Pitch[\xB5m]=40\n"
               "Encoder Resolution[Counts/Rev]=" +
               QByteArray(200, '7') +
               "\n"
               "[Over Load Detections]\n"
               "OL Detect High Time[sec]=4\n");
    file.close();

    MotorDefinition rotary;
    // A marker showing that a row outside the rotary set is left alone and not reset to a default.
    rotary.values[kScalePitchRow] = "kept";
    ReadMotorFile(path, rotary);
    EXPECT_EQ(rotary.values[kRatedSpeedRow], "2000");
    // A shown motor data row without a key becomes 1, while overload cells fall back to defaults
    // of their own.
    EXPECT_EQ(rotary.values[kMaximumSpeedRow], "1");
    EXPECT_EQ(rotary.values[kScalePitchRow], "kept"); // a row a rotary motor does not show
    // Longer values are cut to 126 characters.
    EXPECT_EQ(rotary.values[kCountsRow], QString(126, '7'));
    EXPECT_EQ(rotary.values[kHighTimeRow], "4");
    EXPECT_EQ(rotary.values[kBaseTorqueRow], "115");
    EXPECT_EQ(rotary.values[kMediumTimeRow], "10");

    MotorDefinition linear;
    // Read as linear, the same file now yields the scale pitch.
    linear.linear = true;
    ReadMotorFile(path, linear);
    EXPECT_EQ(linear.values[kScalePitchRow], "40");
}

TEST(MotorFile, WrittenFileReadsBackAsWritten)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("motor.zbm");
    MotorDefinition written = goldenRotaryMotor();
    written.linear = true;
    written.values[kScalePitchRow] = "20";
    ASSERT_TRUE(WriteMotorFile(path, written));

    MotorDefinition read;
    read.linear = true;
    ReadMotorFile(path, read);
    for (int row = kFirstMotorDataRow; row <= kLastMotorRow; ++row) {
        // Rows after kLastMotorDataRow are the overload cells, which both kinds have, so the
        // question whether a row is shown applies to motor data only.
        if (row > kLastMotorDataRow || IsMotorDataRowShown(row, true)) {
            EXPECT_EQ(read.values[size_t(row)], written.values[size_t(row)]) << row;
        }
    }
}

TEST(MotorFile, AFileThatCannotBeWrittenIsReportedAndAnOldFileIsReplacedWhole)
{
    QTemporaryDir folder;
    int cause = 0;
    // The writer does not create the missing folder, so the write fails and cause receives a
    // nonzero code.
    EXPECT_FALSE(WriteMotorFile(folder.filePath("missing/motor.zbm"), goldenRotaryMotor(), &cause));
    EXPECT_NE(cause, 0);

    const QString path = folder.filePath("motor.zbm");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Longer than the new file, so old bytes left behind its end would show.
    old.write(QByteArray(4000, 'x'));
    old.close();
    ASSERT_TRUE(WriteMotorFile(path, goldenRotaryMotor()));
    EXPECT_EQ(readAll(path), goldenRotaryMotorFile());
}

TEST(MotorFile, FirstInvalidValueFollowsTheCheckingOrder)
{
    struct Case
    {
        const char* name;
        bool linear;
        std::vector<std::pair<int, const char*>> values;
        std::optional<int> invalid;
    };
    // The first bad row in checking order is returned. High torque comes before Medium time here,
    // although [Parameters] has Medium time (PnF11) ahead of High torque (PnF12).
    const std::vector<Case> cases = {
        {"all valid", false, {}, std::nullopt},
        {"a hidden row is not checked",
         false,
         {{kMagneticPitchRow, "0"}, {kForceConstantRow, "x"}},
         std::nullopt},
        {"a linear motor does not check pole pairs",
         true,
         {{kPolePairsRow, "0"}, {kCountsRow, "4"}, {kRatedSpeedRow, "2"}, {kMaximumSpeedRow, "4"}},
         std::nullopt},
        {"motor data before overload cells",
         false,
         {{kHighTimeRow, "0"}, {kPeakCurrentRow, "0"}},
         kPeakCurrentRow},
        {"High torque before Medium time",
         false,
         {{kMediumTimeRow, "0"}, {kHighTorqueRow, "0"}},
         kHighTorqueRow},
        {"text that is not a number", false, {{kInductanceRow, "abc"}}, kInductanceRow},
        {"a stored value out of range", true, {{kCountsRow, "257"}}, kCountsRow},
    };
    for (const Case& c : cases) {
        MotorDefinition motor = goldenRotaryMotor();
        // The golden 8192 counts exceed the linear limit of 256, so a linear case that expects no
        // error has to replace them.
        motor.linear = c.linear;
        for (const auto& [row, text] : c.values)
            motor.values[size_t(row)] = text;
        EXPECT_EQ(FirstInvalidMotorValue(motor), c.invalid) << c.name;
    }
}

TEST(MotorFile, TheSeriesComesFromGeneralOrIsUnknown)
{
    QTemporaryDir folder;
    // Section and key match in any letter case, and blanks around key and value are dropped. A
    // file without a series gives Unknown, and so does a missing file.
    const std::pair<QByteArray, QString> cases[] = {
        {"[GENERAL]\r\nMOTOR_SERIES=QRS\r\n", "QRS"},
        {"[general]\nmotor_series = QLX \n", "QLX"},
        {"[Parameters]\nPn190=0x0102\n", "Unknown"},
    };
    for (const auto& [contents, series] : cases) {
        QFile file(folder.filePath("motor.zbm"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contents);
        file.close();
        EXPECT_EQ(ReadMotorSeries(folder.filePath("motor.zbm")), series) << contents.constData();
    }
    EXPECT_EQ(ReadMotorSeries(folder.filePath("missing.zbm")), "Unknown");
}
