// Mechanical-analysis files and the CSV export: what is written, what comes back, what is refused.
#include "tuning/AnalysisFile.h"

#include "support/QStringPrinter.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using tuning::AnalysisFileContent;
using tuning::ConditionLine;

// The gain of a response of 0, whose logarithm has no finite value. The files hold it as "-inf".
constexpr double kMinusInfinity = -std::numeric_limits<double>::infinity();

// GoogleTest builds a new fixture for each test, so each one starts with an empty temporary folder
// that is removed with the fixture. Files left by one test cannot reach another.
class AnalysisFileTest : public testing::Test
{
protected:
    QString path(const QString& name = QStringLiteral("graph.mai")) const { return folder.filePath(name); }
    void writeText(const QString& name, const QByteArray& text) const
    {
        // The file is closed when the helper returns, so the text is on disk before the test reads
        // it. A failed ASSERT leaves this helper only, not the test that called it, and needs the
        // helper to return void.
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // The recording shared by the round-trip, layout and export tests. Their expected lines and
    // line numbers follow from its 410 points, two conditions and settings, so a change here means
    // adapting them.
    static AnalysisFileContent measured()
    {
        AnalysisFileContent content;
        uxquilo::AnalysisResult& result = content.result;
        result.minimumFrequency = 1.953125f;
        result.resolution = 1.953125f;
        for (int i = 0; i < 410; ++i) {
            result.frequency.push_back(1.953125 * (i + 1));
            // The small slopes give values with more than two decimals, so writing them has to
            // round. Point 7, for example, has the phase -90 - 0.3337 * 7 = -92.3359, written as
            // -92.34.
            result.gainDb.push_back(-20.0 * std::log10(i + 1.0) + 0.004 * i);
            result.phaseDeg.push_back(-90.0 - 0.3337 * i);
        }
        // Index 7 is line "8=" in the file, since the points are numbered from 1 there.
        result.gainDb[7] = kMinusInfinity; // a response of 0
        result.resonance = {276, 512, -1};
        result.antiResonance = 159;
        content.conditions = {{QStringLiteral("Excitation Signal"), QStringLiteral("Cycle wave")},
                              {QString::fromUtf8("Sampling Time [\u00b5s]"), QStringLiteral("500")}};
        // The phase, resonance and anti-resonance colours are left unset, so their defaults must
        // turn up in the file.
        content.gainScale = QStringLiteral("20");
        content.phaseScale = QStringLiteral("AUTO");
        content.gainColor = QStringLiteral("Blue");
        content.caption = QStringLiteral("Axis 2, coupling");
        // The inner line break is stored as "&" because an entry takes one line; the break at the
        // end is there to be dropped.
        content.timeAndDate = QStringLiteral("10:31\n05 March 2024\n");
        return content;
    }

    QTemporaryDir folder;
};

TEST_F(AnalysisFileTest, ARoundTripGivesBackEveryPointToTwoDecimals)
{
    const AnalysisFileContent written = measured();
    QString error;
    ASSERT_TRUE(tuning::WriteAnalysisFile(path(), written, &error)) << error.toStdString();
    const tuning::AnalysisFileReadResult read = tuning::ReadAnalysisFile(path());
    // Reading returns either a content or an error text. The check must stop the test here, since
    // the next line dereferences the content.
    ASSERT_TRUE(read.content) << read.error.toStdString();
    const uxquilo::AnalysisResult& result = read.content->result;
    ASSERT_EQ(result.frequency.size(), 410u);
    for (size_t i = 0; i < 410; ++i) {
        // The tolerance is slightly above half of the last decimal, because some frequencies lie
        // exactly halfway: 8 * 1.953125 = 15.625 is written as 15.63, an error of 0.005 before
        // floating-point rounding.
        EXPECT_NEAR(result.frequency[i], written.result.frequency[i], 0.0051) << i;
        EXPECT_NEAR(result.phaseDeg[i], written.result.phaseDeg[i], 0.005) << i;
        // Subtracting equal infinities gives no number, so this point is left out here and
        // compared for equality below.
        if (i != 7) {
            EXPECT_NEAR(result.gainDb[i], written.result.gainDb[i], 0.005) << i;
        }
    }
    EXPECT_EQ(result.gainDb[7], kMinusInfinity) << "the gap stays a gap";
    EXPECT_EQ(result.resonance, (std::array<int32_t, 3>{276, 512, -1}));
    EXPECT_EQ(result.antiResonance, 159);
    // The file keeps three decimals of these two, so 1.953125 comes back as 1.953. The tolerance
    // covers the conversion to float only.
    EXPECT_NEAR(result.minimumFrequency, 1.953, 1e-6);
    EXPECT_NEAR(result.resolution, 1.953, 1e-6);
    ASSERT_EQ(read.content->conditions.size(), 2u);
    EXPECT_EQ(read.content->conditions[1].title, QString::fromUtf8("Sampling Time [\u00b5s]"));
    EXPECT_EQ(read.content->conditions[1].value, "500");
    EXPECT_EQ(read.content->gainScale, "20");
    EXPECT_EQ(read.content->gainColor, "Blue");
    EXPECT_EQ(read.content->phaseColor, "Yellow");
    EXPECT_EQ(read.content->caption, "Axis 2, coupling");
    EXPECT_EQ(read.content->timeAndDate, "10:31\n05 March 2024") << "two title lines, trailing break dropped";
}

TEST_F(AnalysisFileTest, WritesTheSectionsInTheirOrder)
{
    // Point n stands at index n + 1, after the section name and the size. The 410 points therefore
    // end at index 411, the conditions start at 412 and the graph settings at 415.
    const QString text = QString::fromUtf8(tuning::AnalysisFileText(measured()));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.mid(0, 3), (QStringList{"[GRAPH DATA]", "Size=410", "1=1.95,0.00,-90.00"}));
    EXPECT_EQ(lines[9], "8=15.63,-inf,-92.34");
    // Condition lines end with a comma after the value, unlike the lines of the other sections.
    EXPECT_EQ(lines.mid(412, 3), (QStringList{"[CONDITION SETTING]", "Excitation Signal=Cycle wave,",
                                              QString::fromUtf8("Sampling Time [\u00b5s]=500,")}));
    EXPECT_EQ(lines.mid(415, 9),
              (QStringList{"[GRAPH SETTING]", "Gain Scale=20", "Phase Scale=AUTO", "Gain Color=Blue",
                           "Phase Color=Yellow", "Resonance Color=Red", "AntiResonance Color=Aqua",
                           "Caption=Axis 2, coupling", "Time&Date=10:31&05 March 2024"}));
    // Takes everything to the end, so an additional line would fail the comparison. The empty last
    // text shows that the final line is ended as well.
    EXPECT_EQ(lines.mid(424),
              (QStringList{"[MEASUREMENT FACTORS]", "AntiResonance=159", "Resonance=276", "Resonance1=512",
                           "Resonance2=-1", "MinFrequency=1.953", "FrequencyResolution=1.953", ""}));
}

TEST_F(AnalysisFileTest, MissingKeysTakeTheirDefaults)
{
    // A size of 0 is accepted and gives an empty response. The three other sections are absent
    // altogether, so their entries fall back to the defaults checked below.
    writeText("bare.mai", "[GRAPH DATA]\r\nSize=0\r\n");
    const tuning::AnalysisFileReadResult read = tuning::ReadAnalysisFile(path("bare.mai"));
    ASSERT_TRUE(read.content) << read.error.toStdString();
    const AnalysisFileContent& content = *read.content;
    EXPECT_TRUE(content.result.frequency.empty());
    EXPECT_EQ(content.gainScale, "AUTO");
    EXPECT_EQ(content.phaseScale, "AUTO");
    EXPECT_EQ((QStringList{content.gainColor, content.phaseColor, content.resonanceColor,
                           content.antiResonanceColor}),
              (QStringList{"Lime", "Yellow", "Red", "Aqua"}));
    EXPECT_EQ(content.result.resonance, (std::array<int32_t, 3>{-1, -1, -1}));
    EXPECT_EQ(content.result.antiResonance, -1);
    EXPECT_EQ(content.result.minimumFrequency, 1.0f);
    EXPECT_EQ(content.result.resolution, 1.0f);
    EXPECT_TRUE(content.conditions.empty());
}

// The reason is a part of the error text that tells which entry was refused, not the whole
// message.
struct RefusedCase
{
    const char* name;
    const char* text;
    const char* reason;
};

// Takes the parameter interface alone, because TestWithParam would bring in a second testing::Test
// base beside the one AnalysisFileTest already has.
class AnalysisFileRefusalTest : public AnalysisFileTest, public testing::WithParamInterface<RefusedCase>
{};

TEST_P(AnalysisFileRefusalTest, LoadsNothing)
{
    writeText("bad.mai", GetParam().text);
    const tuning::AnalysisFileReadResult read = tuning::ReadAnalysisFile(path("bad.mai"));
    // Refusal is total: even where some points were readable, as in the first case, no partial
    // content is handed out. The message must name the file and the cause.
    EXPECT_FALSE(read.content);
    EXPECT_TRUE(read.error.contains(path("bad.mai"))) << read.error.toStdString();
    EXPECT_TRUE(read.error.contains(QLatin1String(GetParam().reason))) << read.error.toStdString();
}

// The limits show in pairs with the tests above: a frequency must be finite although a gain may be
// -inf, and -1 is a valid anti-resonance while -2 is not. Numbers must fill the whole value, so
// "276Hz" is refused. These texts use plain line feeds where the writer ends lines with CR LF;
// both are read.
INSTANTIATE_TEST_SUITE_P(
    Files, AnalysisFileRefusalTest,
    testing::Values(
        RefusedCase{"fewerPointsThanItsSize", "[GRAPH DATA]\nSize=3\n1=1,2,3\n2=2,3,4\n",
                    "2 of its 3 points"},
        RefusedCase{"noPointLines", "[GRAPH DATA]\nSize=2\n", "0 of its 2 points"},
        RefusedCase{"twoNumbers", "[GRAPH DATA]\nSize=1\n1=1.00,2.00\n", "point 1"},
        RefusedCase{"aWord", "[GRAPH DATA]\nSize=2\n1=1,2,3\n2=2,x,4\n", "point 2"},
        RefusedCase{"frequencyNotFinite", "[GRAPH DATA]\nSize=1\n1=inf,2,3\n", "point 1"},
        RefusedCase{"sizeNotANumber", "[GRAPH DATA]\nSize=many\n", "Size"},
        RefusedCase{"sizeNegative", "[GRAPH DATA]\nSize=-1\n", "Size"},
        RefusedCase{"sizeTooLarge", "[GRAPH DATA]\nSize=70000\n", "Size"},
        RefusedCase{"resonanceNotANumber", "[MEASUREMENT FACTORS]\nResonance=276Hz\n", "Resonance"},
        RefusedCase{"antiResonanceBelowNone", "[MEASUREMENT FACTORS]\nAntiResonance=-2\n", "AntiResonance"},
        RefusedCase{"resolutionZero", "[MEASUREMENT FACTORS]\nFrequencyResolution=0\n",
                    "FrequencyResolution"},
        RefusedCase{"minimumNotANumber", "[MEASUREMENT FACTORS]\nMinFrequency=one\n", "MinFrequency"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnalysisFileTest, AFileThatCannotBeReadIsRefused)
{
    // The folder is new and nothing has been written to it, so the file does not exist.
    const tuning::AnalysisFileReadResult read = tuning::ReadAnalysisFile(path("missing.mai"));
    EXPECT_FALSE(read.content);
    EXPECT_TRUE(read.error.contains("cannot be read")) << read.error.toStdString();
}

TEST_F(AnalysisFileTest, FindsAConditionByTitleOrElseByItsPosition)
{
    const QStringList titles{"Excitation Signal", "Measurement Frequency [Hz]", "Sampling Time"};
    const std::vector<ConditionLine> english{{"sampling time", "500"}, {"Excitation Signal", "Cycle wave"}};
    // The title decides before the position: row 2 is found at index 0.
    EXPECT_EQ(tuning::FindCondition(english, titles, 2), QString("500")) << "letter case ignored";
    // No line has the title of row 1, and the line at index 1 is titled "Excitation Signal", which
    // belongs to row 0. The position is not used then, so a wrong value is not returned.
    EXPECT_EQ(tuning::FindCondition(english, titles, 1), std::nullopt);
    const std::vector<ConditionLine> german{
        {"Anregungssignal", "Zyklus"}, {"Messfrequenz [Hz]", "800.00"}, {"Abtastzeit", "500"}};
    // None of these titles is known, as in a file saved in another language, so the line at the
    // row's own index is taken.
    EXPECT_EQ(tuning::FindCondition(german, titles, 2), QString("500"));
    const std::vector<ConditionLine> shuffled{{"Sampling Time", "375"}, {"Other", "1"}};
    EXPECT_EQ(tuning::FindCondition(shuffled, titles, 0), std::nullopt) << "the line there is another row's";
}

TEST_F(AnalysisFileTest, ExportsTheResponseAsCsv)
{
    AnalysisFileContent content = measured();
    // Only the frequencies are shortened; gain and phase keep 410 entries. The number of rows
    // follows the frequencies: a header, 8 rows and the empty text after the last line feed make
    // 10.
    content.result.frequency.resize(8);
    ASSERT_TRUE(tuning::WriteAnalysisCsv(path("graph.csv"), content.result));
    QFile file(path("graph.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    ASSERT_EQ(lines.size(), 10);
    // The match without a trailing CR shows that the export ends its lines with a line feed alone,
    // unlike the analysis file.
    EXPECT_EQ(lines[0], "Frequency[Hz],Gain[db],Phase[deg]");
    EXPECT_EQ(lines[1], "1.95,0.00,-90.00");
    EXPECT_EQ(lines[8], "15.63,-inf,-92.34");
    EXPECT_EQ(lines[9], "");

    EXPECT_EQ(tuning::AnalysisCsvText({}), "Frequency[Hz],Gain[db],Phase[deg]\n")
        << "no graph: the header only";
}

TEST_F(AnalysisFileTest, AFileThatCannotBeWrittenIsReportedAndTheOldOneStays)
{
    writeText("graph.mai", "old");
    QString error;
    // The parent folders do not exist and the writer does not create them, so the write fails and
    // the error names the path.
    EXPECT_FALSE(tuning::WriteAnalysisFile(folder.filePath("no/such/folder.mai"), measured(), &error));
    EXPECT_TRUE(error.contains("no/such/folder.mai")) << error.toStdString();
    EXPECT_FALSE(tuning::WriteAnalysisCsv(folder.filePath("no/such/folder.csv"), {}, &error));
    QFile old(path());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
}

} // namespace
