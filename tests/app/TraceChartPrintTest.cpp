// Print Chart of a loaded trace whose channels carry the longest variable names and units there are,
// in English and German: every text of the chart prints whole, legibly and apart from the others.
#include "fw/PropertySheet.h" // the wizard's Finish, which the print fixture answers with

#include "PrintFixture.h"

#include "LegibleWords.h"

#include "controls/Chart2D.h"
#include "controls/VSFlexGrid.h"
#include "support/GridInput.h"
#include "trace/ChartsView.h"
#include "trace/TraceEntryCheck.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>

#include <cmath>

namespace {

// The variables of the channel lists with the longest name and with the longest unit.
constexpr int kSmoothedTargetSpeed = 1;
constexpr int kAcceleration = 2;

struct LanguageCase
{
    const char* language;
    QStringList channel1Title; // the words of the channel axes' titles in drive units
    QStringList channel2Title;
    QStringList others; // further words the chart shows
};

class TraceChartPrint : public PrintFixture, public ::testing::WithParamInterface<LanguageCase>
{
protected:
    CChartsView* openChart()
    {
        command(res::ID_VIEW_CHART);
        auto* view = qobject_cast<CChartsView*>(frame->m_pChartView.data());
        EXPECT_NE(view, nullptr);
        return view;
    }
    void answerFileDialog(const QString& path)
    {
        fw::interaction().answerNextModal([path](QDialog& dialog) {
            auto& chooser = dynamic_cast<QFileDialog&>(dialog);
            chooser.selectFile(path);
            QMetaObject::invokeMethod(&chooser, "accept");
        });
    }
    // The set-up saved by Save Chart, with a recording of all four channels put into it: both channels
    // swing over their whole range, the I/O signals switch.
    void saveChartWithRecording(const QString& path)
    {
        answerFileDialog(path);
        command(res::ID_CHART_SAVE);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
        QByteArray text = file.readAll();
        file.close();
        QByteArray samples;
        for (int k = 1; k <= 1000; ++k) {
            const double phase = 2 * M_PI * k / 400.0;
            samples += QString::asprintf("%d=%.2f,%.2f,%.2f,%.2f,%.2f\n", k, k * 0.25,
                                         16383 * std::sin(phase), -16384 * std::cos(phase),
                                         (k / 100) % 2 ? 100.0 : 0.0, (k / 70) % 2 ? 100.0 : 0.0)
                           .toLatin1();
        }
        const QByteArray section("[GRAPH DATA]\n");
        ASSERT_TRUE(text.startsWith(section)) << text.left(40).toStdString();
        text.insert(section.size(), samples);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
        file.write(text);
        file.close();
        WritePrivateProfileString("TRIGER", "SamplingCycle", "2", path); // 0.25 ms, as recorded
    }
};

TEST_P(TraceChartPrint, TheLongestNamesAndUnitsPrintWholeAndLegibly)
{
    const LanguageCase& c = GetParam();
    startWithProject(QString::fromLatin1(c.language));
    CChartsView* view = openChart();
    ASSERT_NE(view, nullptr);
    frame->m_pChartFrame->showMaximized();
    QApplication::processEvents();
    gridinput::chooseInCell(*view->GraphGrid(), trace::Channel1Row, 2, kSmoothedTargetSpeed);
    gridinput::chooseInCell(*view->GraphGrid(), trace::Channel2Row, 2, kAcceleration);
    command(res::ID_CHART_DRIVE_UNIT);
    QTemporaryDir folder;
    const QString chart = folder.filePath("longest.dat");
    ASSERT_NO_FATAL_FAILURE(saveChartWithRecording(chart));
    fw::interaction().reset();
    answerFileDialog(chart);
    command(res::ID_CHART_OPEN);
    ASSERT_EQ(view->SampleCount(), 1000) << fw::interaction().shownTexts().join('|').toStdString();
    ASSERT_TRUE(view->IsDriveUnitMode());

    const QString pdf = folder.filePath("chart.pdf");
    printNextTo(pdf);
    command(res::ID_CHART_PRINT);
    ASSERT_FALSE(printable.isEmpty()) << "the print dialog was shown";
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty())
        << fw::interaction().shownTexts().join('|').toStdString();
    const pdfwords::Page page = pdfwords::readFirstPage(pdf);
    ASSERT_TRUE(page.error.isEmpty()) << page.error.toStdString();

    QStringList printed;
    for (const pdfwords::Word& word : page.words)
        printed << word.text;
    for (const QStringList& words : {c.channel1Title, c.channel2Title, c.others})
        for (const QString& word : words)
            EXPECT_TRUE(printed.contains(word))
                << word.toStdString() << " is not printed whole: " << printed.join(' ').toStdString();

    const COleFontWrapper axisFont =
        view->Chart()->GetChartArea().GetAxes().GetItem(QStringLiteral("x")).GetFont();
    QFont font(axisFont.GetName());
    font.setPointSizeF(axisFont.GetSize());
    legiblewords::expectLegibleAndApart(page, legiblewords::floorHeight(font), printable);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, TraceChartPrint,
    ::testing::Values(LanguageCase{"ENG",
                                   {"Smoothed", "Target", "Speed[Enc/ms]"},
                                   {"Acceleration[Enc/(10ms)^2]"},
                                   {"Time[ms]", "I/O1", "I/O2", "Graph", "Sampling", "Time[ms]=0.250"}},
                      LanguageCase{"DEU",
                                   {"Geglättete", "Solldrehzahl[Enc/ms]"},
                                   {"Beschleunigung[Enc/(10ms)^2]"},
                                   {"Zeit[ms]", "I/O1", "I/O2", "Graph", "Sampling", "Time[ms]=0.250"}}),
    [](const auto& info) { return std::string(info.param.language); });

} // namespace
