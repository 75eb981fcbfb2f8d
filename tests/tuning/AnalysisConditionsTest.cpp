// The measurement conditions: the grid's lists, the after-edit rule and what the tuning library gets.
#include "tuning/AnalysisConditions.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

using tuning::AnalysisConditions;

TEST(AnalysisConditionsTest, ListsTheValuesTheDriveAllows)
{
    const AnalysisConditions conditions; // cycle 125 us, periods 2 to 20
    // The times are the cycle multiplied by each allowed period count: 2 * 125 = 250 up to 20 *
    // 125 = 2500, 19 in all. The list ends with a bar, so the split yields a twentieth, empty
    // text.
    const QStringList times = conditions.ChoiceList(tuning::SamplingTimeRow).split(u'|');
    ASSERT_EQ(times.size(), 20) << "19 times and the empty text after the last bar";
    EXPECT_EQ(times.front(), "250");
    EXPECT_EQ(times[1], "375");
    EXPECT_EQ(times[18], "2500");
    EXPECT_EQ(times.back(), "");
    EXPECT_TRUE(conditions.ChoiceList(tuning::AmplitudeRow).endsWith("299|300|"));
    EXPECT_TRUE(conditions.ChoiceList(tuning::RotationsRow).endsWith("|1000|"));
    EXPECT_EQ(conditions.ChoiceList(tuning::ExecutionsRow), "1|2|3|4|5|");
    for (long row : {tuning::ExcitationSignalRow, tuning::MeasurementFrequencyRow, tuning::ExcitationTimeRow})
        EXPECT_TRUE(conditions.ChoiceList(row).isEmpty()) << row;

    // The limits are given as amplitude, cycle, smallest and largest period count. Here 3, 4 and 5
    // cycles of 250 us give 750, 1000 and 1250, and the conditions start at the smallest.
    const AnalysisConditions drive(uxquilo::AnalysisLimits{100, 250, 3, 5});
    EXPECT_EQ(drive.ChoiceList(tuning::SamplingTimeRow), "750|1000|1250|");
    EXPECT_TRUE(drive.ChoiceList(tuning::AmplitudeRow).endsWith("|99|100|")) << "the drive's amplitude limit";
    EXPECT_EQ(drive.samplingTime(), 750) << "the shortest time, the one the first multiple measures";
    EXPECT_EQ(drive.samplingMultiple(), 3);
}

// One edit and the complete state expected after it. The row and the typed text are the input; the
// other values are the expected results, including those the edit must leave alone.
struct EditCase
{
    const char* name;
    long row;
    const char* typed;
    int samplingTime;
    int multiple;
    const char* frequency;
    int amplitude;
    int rotations;
    int executions;
};

class AnalysisConditionsEditTest : public testing::TestWithParam<EditCase>
{};

TEST_P(AnalysisConditionsEditTest, TakesTheTypedNumber)
{
    const EditCase& c = GetParam();
    AnalysisConditions conditions;
    // Starts from the defaults: 250 us, multiple 2, amplitude 50, one rotation and one execution.
    // A single edit is applied, so a change in any other row comes from this call.
    conditions.Apply(c.row, QString::fromLatin1(c.typed));
    EXPECT_EQ(conditions.samplingTime(), c.samplingTime);
    EXPECT_EQ(conditions.samplingMultiple(), c.multiple);
    EXPECT_EQ(conditions.MeasurementFrequencyText(), c.frequency);
    // The excitation time in milliseconds has the same number as the sampling time in
    // microseconds, so it follows an edit of that row without being stored in the case.
    EXPECT_EQ(conditions.ExcitationTimeText(), QString::number(c.samplingTime));
    EXPECT_EQ(conditions.amplitude(), c.amplitude);
    EXPECT_EQ(conditions.rotations(), c.rotations);
    EXPECT_EQ(conditions.executions(), c.executions);
}

// The multiple is the time divided by the 125 us cycle, and the frequency is 400000 divided by the
// time: 375 gives 3 and 1066.67. Text that is no number is taken as 0, a value IsAllowed refuses
// for the amplitude, and an edit of an information row changes nothing. The case names become part
// of the test names, so they must be unique and hold letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, AnalysisConditionsEditTest,
    testing::Values(EditCase{"samplingTime500", tuning::SamplingTimeRow, "500", 500, 4, "800.00", 50, 1, 1},
                    EditCase{"samplingTime375", tuning::SamplingTimeRow, "375", 375, 3, "1066.67", 50, 1, 1},
                    EditCase{"amplitude", tuning::AmplitudeRow, "120", 250, 2, "1600.00", 120, 1, 1},
                    EditCase{"rotations", tuning::RotationsRow, "1000", 250, 2, "1600.00", 50, 1000, 1},
                    EditCase{"executions", tuning::ExecutionsRow, "5", 250, 2, "1600.00", 50, 1, 5},
                    EditCase{"notANumber", tuning::AmplitudeRow, "x", 250, 2, "1600.00", 0, 1, 1},
                    EditCase{"informationRow", tuning::MeasurementFrequencyRow, "7", 250, 2, "1600.00", 50, 1,
                             1}),
    [](const auto& info) { return std::string(info.param.name); });

// Four edits build up on one object, and both library records are then taken from that state. A
// later edit must not undo an earlier one.
TEST(AnalysisConditionsTest, GivesTheLibraryItsRecords)
{
    AnalysisConditions conditions;
    conditions.Apply(tuning::SamplingTimeRow, "500");
    conditions.Apply(tuning::AmplitudeRow, "80");
    conditions.Apply(tuning::RotationsRow, "3");
    conditions.Apply(tuning::ExecutionsRow, "2");
    // The library gets the sampling time here as a multiple of the cycle, 500 / 125 = 4, while the
    // reference record below carries it in microseconds.
    const FFT_CONDITION condition = conditions.condition();
    EXPECT_EQ(condition.samplingMultiple, 4);
    EXPECT_EQ(condition.executions, 2);
    EXPECT_EQ(condition.allowableRotations, 3);
    const FFT_REF_DATA reference = conditions.reference();
    // Waveform, channel and scale are not set by any edit above; the record fills them with 1.
    EXPECT_EQ(reference.waveform, 1);
    EXPECT_EQ(reference.channel, 1);
    EXPECT_EQ(reference.amplitude, 80);
    EXPECT_EQ(reference.samplingTime, 500);
    EXPECT_FLOAT_EQ(reference.scale, 1.0f);
    EXPECT_FLOAT_EQ(reference.measurementFrequency, 800.0f);
    // The text is compared exactly, including the three spaces within the second line and the
    // space before the last line break.
    EXPECT_EQ(conditions.TitleText(),
              QString::fromUtf8("Excitation Amplitude[%] = \u00b1 80\nSampling "
                                "Time[\u00b5s]=500   Measurement Frequency[Hz]=800.00 "
                                "\nExcitation Time/Iteration[ms]=500"));
}

TEST(AnalysisConditionsTest, AllowsExactlyTheValuesTheListsOffer)
{
    // The cases below hold pointers to these two objects, so both must live until the loop has
    // ended. They differ in the amplitude limit alone: 300 for the default, 200 for the drive.
    const AnalysisConditions conditions;                                      // cycle 125 us, periods 2 to 20
    const AnalysisConditions drive(uxquilo::AnalysisLimits{200, 125, 2, 20}); // amplitude limit 200 %
    struct Case
    {
        const AnalysisConditions* conditions;
        long row;
        const char* text;
        bool allowed;
    };
    // The refused times fail for different reasons: 125 is one cycle where two are the least, 300
    // is no multiple of 125, and 2625 is 21 cycles where 20 are the most. 70000 also exceeds 16
    // bits, so a narrowing conversion would show. Blanks around a number are accepted, trailing
    // letters are not, and a row without a list allows nothing.
    const Case cases[] = {
        {&conditions, tuning::SamplingTimeRow, "250", true},
        {&conditions, tuning::SamplingTimeRow, "2500", true},
        {&conditions, tuning::SamplingTimeRow, "375", true},
        {&conditions, tuning::SamplingTimeRow, "125", false},
        {&conditions, tuning::SamplingTimeRow, "300", false},
        {&conditions, tuning::SamplingTimeRow, "2625", false},
        {&conditions, tuning::SamplingTimeRow, "0", false},
        {&conditions, tuning::SamplingTimeRow, "70000", false},
        {&conditions, tuning::AmplitudeRow, "300", true},
        {&conditions, tuning::AmplitudeRow, "0", false},
        {&conditions, tuning::AmplitudeRow, "301", false},
        {&drive, tuning::AmplitudeRow, "200", true},
        {&drive, tuning::AmplitudeRow, "201", false},
        {&conditions, tuning::RotationsRow, "1", true},
        {&conditions, tuning::RotationsRow, "1001", false},
        {&conditions, tuning::ExecutionsRow, " 5 ", true},
        {&conditions, tuning::ExecutionsRow, "6", false},
        {&conditions, tuning::ExecutionsRow, "2x", false},
        {&conditions, tuning::AmplitudeRow, "", false},
        {&conditions, tuning::ExcitationSignalRow, "1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + " " + c.text);
        EXPECT_EQ(c.conditions->IsAllowed(c.row, QString::fromLatin1(c.text)), c.allowed);
        // The rule and the drop-down list are one: a value is allowed exactly when the list offers it.
        const QStringList offered = c.conditions->ChoiceList(c.row).split(u'|', Qt::SkipEmptyParts);
        // The typed text is trimmed because the list holds "5", not " 5 ". Empty parts were
        // skipped in the split; otherwise the text after the last bar would make the empty
        // amplitude look like an offered value.
        EXPECT_EQ(offered.contains(QString::fromLatin1(c.text).trimmed()), c.allowed);
    }
}

} // namespace
