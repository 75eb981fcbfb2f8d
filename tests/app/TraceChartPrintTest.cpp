// A loaded trace whose channels carry the longest variable names and units there are, in English and
// German: Print Chart prints every text of the chart whole, legibly and apart from the others; the chart
// window at its narrowest shows the value axes' titles apart.
#include "fw/PropertySheet.h" // the wizard's Finish, which the print fixture answers with

#include "PrintFixture.h"

#include "LegibleWords.h"

#include "controls/Chart2D.h"
#include "controls/VSFlexGrid.h"
#include "fw/MiniFrame.h"
#include "support/DrawnTexts.h"
#include "support/GridInput.h"
#include "trace/ChartsView.h"
#include "trace/TraceEntryCheck.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QHelpEvent>
#include <QImage>
#include <QTemporaryDir>
#include <QToolTip>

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
    QStringList others;   // further words the chart shows
    QString samplingTime; // the first word of the sampling time's label
};

class TraceChartPrint : public PrintFixture, public ::testing::WithParamInterface<LanguageCase>
{
protected:
    // The set-up saved by Save Chart, with a recording of all four channels put into it: both channels
    // swing over their whole range, the I/O signals switch.
    void saveChartWithRecording(const QString& path)
    {
        chooseFile(path);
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
    // The chart window made as narrow as it goes.
    void narrowest()
    {
        frame->m_pChartFrame->showNormal();
        QWidget* window = fw::PlacedWidget(frame->m_pChartFrame);
        window->resize(window->minimumSizeHint().width(), window->height());
        QApplication::processEvents();
    }
    static QStringList valueAxisTitles(const CChart2D& chart)
    {
        const CChartAxes axes = chart.GetChartArea().GetAxes();
        return {axes.GetItem(QStringLiteral("y")).GetTitle().GetText(),
                axes.GetItem(QStringLiteral("y2")).GetTitle().GetText()};
    }
    // Both channels on the variables of the longest name and unit, in drive units, recorded.
    void openTheLongestNames(CChartsView& view, const QTemporaryDir& folder)
    {
        gridinput::chooseInCell(*view.GraphGrid(), trace::Channel1Row, 2, kSmoothedTargetSpeed);
        gridinput::chooseInCell(*view.GraphGrid(), trace::Channel2Row, 2, kAcceleration);
        command(res::ID_CHART_DRIVE_UNIT);
        ASSERT_NO_FATAL_FAILURE(openRecording(view, folder.filePath("longest.dat")));
        ASSERT_TRUE(view.IsDriveUnitMode());
    }
    // The chart's set-up saved with a recording and opened again.
    void openRecording(CChartsView& view, const QString& chart)
    {
        ASSERT_NO_FATAL_FAILURE(saveChartWithRecording(chart));
        fw::interaction().reset();
        chooseFile(chart);
        command(res::ID_CHART_OPEN);
        ASSERT_EQ(view.SampleCount(), 1000) << fw::interaction().shownTexts().join('|').toStdString();
    }
    // The chart window of the test's language with the longest names recorded, made as narrow as it goes.
    CChartsView* narrowestWithTheLongestNames(const QTemporaryDir& folder)
    {
        startWithProject(QString::fromLatin1(GetParam().language));
        CChartsView* view = openChart();
        if (!view)
            return nullptr;
        openTheLongestNames(*view, folder);
        if (::testing::Test::HasFatalFailure())
            return nullptr;
        narrowest();
        return view;
    }
};

// The text painted for a title: the title whole, or its start with an ellipsis.
const drawntexts::Text* paintedTitle(const std::vector<drawntexts::Text>& painted, const QString& title)
{
    for (const drawntexts::Text& text : painted) {
        const bool whole = text.text == title;
        const bool shortened = text.text.size() > 1 && text.text.endsWith(QChar(0x2026)) &&
                               title.startsWith(text.text.chopped(1));
        if (whole || shortened)
            return &text;
    }
    return nullptr;
}

void expectInsideAndApart(const CChart2D& chart, const std::vector<drawntexts::Text>& painted);

// The sampling time printed in the plot, right of the value axis's labels ("-500" at its foot; the time
// axis's labels are below it).
void expectSamplingTimeInThePlot(const pdfwords::Page& page, const QString& samplingTime)
{
    const auto sampling = std::find_if(page.words.begin(), page.words.end(),
                                       [&](const pdfwords::Word& word) { return word.text == samplingTime; });
    ASSERT_NE(sampling, page.words.end()) << samplingTime.toStdString() << " is not printed";
    for (const pdfwords::Word& word : page.words) {
        bool number = false;
        word.text.toDouble(&number);
        if (number && word.box.right() < page.size.width() / 4 && word.box.top() < sampling->box.bottom()) {
            EXPECT_GT(sampling->box.left(), word.box.right())
                << "the sampling time over the value axis's label " << word.text.toStdString();
        }
    }
}

QString toolTipAt(QWidget& widget, const QPoint& at)
{
    QHelpEvent event(QEvent::ToolTip, at, widget.mapToGlobal(at));
    QApplication::sendEvent(&widget, &event);
    const QString shown = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    return shown;
}

// A recording of the default channels (their axes from -500 to 500), and one of the channels with the
// longest names and units: Print Chart prints every word legibly, apart from the others (the sampling
// time clear of the axes' labels), and the longest titles whole.
TEST_P(TraceChartPrint, EachRecordingPrintsItsWordsWholeLegiblyAndApart)
{
    const LanguageCase& c = GetParam();
    for (const bool longest : {false, true}) {
        SCOPED_TRACE(longest ? "the longest names" : "the default channels");
        startWithProject(QString::fromLatin1(c.language));
        CChartsView* view = openChart();
        ASSERT_NE(view, nullptr);
        frame->m_pChartFrame->showMaximized();
        QApplication::processEvents();
        QTemporaryDir folder;
        if (longest) {
            ASSERT_NO_FATAL_FAILURE(openTheLongestNames(*view, folder));
        } else {
            ASSERT_NO_FATAL_FAILURE(openRecording(*view, folder.filePath("default.dat")));
        }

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
        const QStringList expected = longest ? c.channel1Title + c.channel2Title + c.others : c.others;
        for (const QString& word : expected)
            EXPECT_TRUE(printed.contains(word))
                << word.toStdString() << " is not printed whole: " << printed.join(' ').toStdString();

        legiblewords::expectLegible(pdf);
        legiblewords::expectApart(page, printable);
        expectSamplingTimeInThePlot(page, c.samplingTime);
    }
}

// The chart window made as narrow as it goes: the two value axes' titles, too long to stand whole side by
// side, are painted apart from each other and from every other text, inside the chart; a title shortened
// with an ellipsis shows whole in the tool tip over it.
TEST_P(TraceChartPrint, OnTheNarrowestWindowTheValueAxisTitlesStandApart)
{
    QTemporaryDir folder;
    CChartsView* view = narrowestWithTheLongestNames(folder);
    ASSERT_NE(view, nullptr);

    CChart2D& chart = *view->Chart();
    const QStringList titles = valueAxisTitles(chart);
    const QFontMetrics metrics(
        legiblewords::fontOf(chart.GetChartArea().GetAxes().GetItem(QStringLiteral("y")).GetFont()));
    ASSERT_GT(metrics.horizontalAdvance(titles[0]) + metrics.horizontalAdvance(titles[1]),
              chart.GetChartArea().PlotPixelRect().width())
        << "the titles fit whole side by side on a chart " << chart.width() << " px wide";

    const std::vector<drawntexts::Text> painted = drawntexts::paintedBy(chart);
    for (const QString& title : titles) {
        const drawntexts::Text* shown = paintedTitle(painted, title);
        ASSERT_NE(shown, nullptr) << title.toStdString() << " is not painted";
        if (shown->text != title) {
            EXPECT_EQ(toolTipAt(chart, shown->box.center().toPoint()), title);
        }
    }
    expectInsideAndApart(chart, painted);
}

// Save graph as picture from the narrowest window: the picture is the chart as a window of its width
// shows it, one wide enough for both value axes' titles whole and apart.
TEST_P(TraceChartPrint, TheNarrowestWindowSavesAPictureWithTheTitlesWhole)
{
    QTemporaryDir folder;
    CChartsView* view = narrowestWithTheLongestNames(folder);
    ASSERT_NE(view, nullptr);
    const QString bmp = folder.filePath("chart.bmp");
    chooseFile(bmp);
    command(res::ID_CHART_SAVE_PICTURE);
    const QImage picture(bmp);
    ASSERT_FALSE(picture.isNull()) << fw::interaction().shownTexts().join('|').toStdString();

    CChart2D& chart = *view->Chart();
    ASSERT_EQ(picture.height(), chart.height());
    chart.resize(picture.size());
    EXPECT_EQ(chart.grab().toImage().convertToFormat(QImage::Format_RGB32),
              picture.convertToFormat(QImage::Format_RGB32));
    const std::vector<drawntexts::Text> painted = drawntexts::paintedBy(chart);
    for (const QString& title : valueAxisTitles(chart)) {
        const drawntexts::Text* shown = paintedTitle(painted, title);
        ASSERT_NE(shown, nullptr) << title.toStdString() << " is not painted";
        EXPECT_EQ(shown->text, title);
    }
    expectInsideAndApart(chart, painted);
}

// Every text painted inside the chart, none running into another.
void expectInsideAndApart(const CChart2D& chart, const std::vector<drawntexts::Text>& painted)
{
    for (size_t i = 0; i < painted.size(); ++i) {
        const drawntexts::Text& text = painted[i];
        EXPECT_TRUE(QRectF(chart.rect()).contains(text.box))
            << text.text.toStdString() << " leaves the chart " << chart.width() << " px wide";
        for (size_t j = i + 1; j < painted.size(); ++j) {
            const QRectF both = text.box.intersected(painted[j].box);
            EXPECT_FALSE(both.width() > 0.5 &&
                         both.height() > 0.5 * std::min(text.box.height(), painted[j].box.height()))
                << text.text.toStdString() << " runs into " << painted[j].text.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Languages, TraceChartPrint,
    ::testing::Values(LanguageCase{"ENG",
                                   {"Smoothed", "Target", "Speed[Enc/ms]"},
                                   {"Acceleration[Enc/(10ms)^2]"},
                                   {"Time[ms]", "I/O1", "I/O2", "Graph", "Sampling", "Time[ms]=0.250"},
                                   "Sampling"},
                      LanguageCase{"DEU",
                                   {"Geglättete", "Solldrehzahl[Enc/ms]"},
                                   {"Beschleunigung[Enc/(10ms)^2]"},
                                   {"Zeit[ms]", "I/O1", "I/O2", "Graph", "Abtastzeit[ms]=0.250"},
                                   "Abtastzeit[ms]=0.250"}),
    [](const auto& info) { return std::string(info.param.language); });

} // namespace
