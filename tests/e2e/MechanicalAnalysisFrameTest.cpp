// Tools > Mechanical Analysis of the whole program against the simulated drive: the safety warning, the
// program off-line while the analysis window measures through the tuning library on the same line, F9,
// and the program on-line again once the window has closed.
#include "OnlineDriveFixture.h"

#include "controls/Chart2D.h"
#include "controls/ColorCombo.h"
#include "controls/VSFlexGrid.h"
#include "platform/HotKey.h"
#include "support/PdfWords.h"
#include "support/ShownTexts.h"
#include "tuning/AnalysisGraph.h"
#include "tuning/MechMeasureDlg.h"
#include "tuning/MechWarningDlg.h"
#include "tuning/MechanicalAnalysisDlg.h"

#include <QFileDialog>
#include <QImage>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>

namespace {

using tuning::CMechanicalAnalysisDlg;

// What the analysis window found while it was open.
struct WindowSeen
{
    // Every member starts at a value that means "not seen", so a window that never opened cannot
    // pass for one that was looked at. Tests which expect a false member check shown as well.
    bool shown = false;
    bool connect = false;
    bool connected = false;
    bool programOffLine = false;
    bool registered = false;
    bool stopAfterF9 = false;
    int points = 0;
    QStringList texts; // what the window shows
};

// The handlers for the windows are queued first and the menu command is given last. The windows
// run inside command(), so a handler may write to a test's locals and the test can read them as
// soon as command() returns. Handlers are used up in the order in which the windows open, so each
// test has to queue the warning's handler before the analysis window's.
class MechanicalAnalysisFrame : public OnlineDrive
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, so whatever it leaves in the interaction record is reset
        // before the test begins to count windows and texts.
        OnlineDrive::SetUp();
        fw::interaction().reset();
    }
    static void accept(QDialog& dialog) { QMetaObject::invokeMethod(&dialog, "accept"); }
    // The next file dialog chooses the path.
    static void chooseFile(const QString& path)
    {
        // The path is captured by value because the handler runs only when the file dialog opens,
        // long after chooseFile() has returned.
        fw::interaction().answerNextModal([path](QDialog& shown) {
            // The cast is unchecked: the next modal window has to be a file dialog, so call this
            // directly before the action that opens one.
            auto& files = static_cast<QFileDialog&>(shown);
            files.selectFile(path);
            // QFileDialog makes accept() protected while QDialog has it public. The call through
            // the base is allowed and, being virtual, still runs the file dialog's own accept().
            static_cast<QDialog&>(files).accept();
        });
    }
    // The warning is confirmed and the analysis window, as it opens, is handed to look.
    void openAnalysis(const std::function<void(CMechanicalAnalysisDlg&)>& look)
    {
        // Two handlers for two windows in a row: the first is used by the warning, the second by
        // the analysis window that follows it.
        fw::interaction().answerNextModal([](QDialog& warning) { accept(warning); });
        // look can be held by reference because the handler runs before command() returns. The
        // cast to a reference throws std::bad_cast if another window opens in this place.
        fw::interaction().answerNextModal(
            [&look](QDialog& shown) { look(dynamic_cast<CMechanicalAnalysisDlg&>(shown)); });
        command(res::ID_TOOLS_MECHANICAL_ANALYSIS);
    }
    // The texts shown since the first `before` of them.
    static QStringList shownSince(qsizetype before) { return fw::interaction().shownTexts().mid(before); }
    // Start, and the wait until the measurement's progress window has closed.
    static void measure(CMechanicalAnalysisDlg& analysis)
    {
        // The handler does not close the progress window; it waits up to 60 seconds for the window
        // to close by itself at the end of the measurement. A failed ASSERT here leaves only the
        // handler, so the calling test goes on with the failure recorded.
        fw::interaction().answerNextModal([](QDialog& progress) {
            ASSERT_TRUE(::waitFor([&] { return !progress.isVisible(); }, 60000ms));
        });
        // click() runs the whole measurement before it returns, so callers can read the graph
        // right after measure(). Start also shows the text that the motor starts moving, which
        // callers comparing shown texts have to allow for.
        qobject_cast<QPushButton*>(analysis.GetDlgItem(res::IDC_MECH_START))->click();
    }

    // The warning is confirmed; the analysis window is looked at, measures when asked, and closes.
    void runAnalysis(bool withMeasurement = false)
    {
        fw::interaction().answerNextModal([](QDialog& warning) {
            // The pointer form of the cast gives nullptr for any other window, which fails the
            // test with a message instead of throwing.
            ASSERT_NE(dynamic_cast<tuning::CMechWarningDlg*>(&warning), nullptr);
            accept(warning);
        });
        fw::interaction().answerNextModal([this, withMeasurement](QDialog& shown) {
            auto& analysis = dynamic_cast<CMechanicalAnalysisDlg&>(shown);
            seen.shown = true;
            // These are read before the measurement and F9, so they tell the state in which the
            // window opened.
            seen.connect = analysis.m_bConnect;
            seen.connected = analysis.IsConnected();
            seen.programOffLine = !frame->Session().State().m_bOnLine;
            // The frame holds a pointer to the window only while it is open; the tests check that
            // it is null again after the close.
            seen.registered = frame->m_pMechanicalAnalysisDlg == &analysis;
            seen.texts = shown::texts(analysis);
            if (withMeasurement) {
                measure(analysis);
                seen.points = analysis.Graph().pointCount();
            }
            // The hot key's signal is emitted directly, with no key event. The stop request is
            // read in the next statement, so the slot has to act during the emit.
            emit frame->hotKey()->pressed(); // F9
            seen.stopAfterF9 = analysis.m_bStopRequest;
            analysis.close();
        });
        command(res::ID_TOOLS_MECHANICAL_ANALYSIS);
    }

    // Filled by runAnalysis() only; tests with their own handlers keep their results in locals.
    WindowSeen seen;
};

TEST_F(MechanicalAnalysisFrame, MeasuresOffLineAndTheProgramIsOnLineAgainAfterTheWindowCloses)
{
    startWith({});
    ASSERT_TRUE(goOnLine());
    runAnalysis(true);
    EXPECT_TRUE(seen.shown);
    EXPECT_TRUE(seen.connect);
    EXPECT_TRUE(seen.connected) << fw::interaction().shownTexts().join(u'\n').toStdString();
    EXPECT_TRUE(seen.programOffLine) << "the library has the line";
    EXPECT_TRUE(seen.registered);
    // The exact count, so a measurement that ended early would fail here.
    EXPECT_EQ(seen.points, 410);
    EXPECT_TRUE(seen.stopAfterF9);
    EXPECT_EQ(frame->m_pMechanicalAnalysisDlg, nullptr);
    // The program may need some time to take the line back after the command has returned, hence a
    // wait and not a single look.
    EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_bOnLine; })) << "on-line again";
}

TEST_F(MechanicalAnalysisFrame, TheWarningsCancelChangesNothing)
{
    startWith({});
    ASSERT_TRUE(goOnLine());
    // Read after going on-line, so that only windows opened by the command count. The warning
    // alone makes the difference 1; the analysis window would make it 2.
    const int modalRuns = fw::interaction().modalRunCount();
    fw::interaction().answerNextModal(
        [](QDialog& warning) { QMetaObject::invokeMethod(&warning, "reject"); });
    command(res::ID_TOOLS_MECHANICAL_ANALYSIS);
    EXPECT_EQ(fw::interaction().modalRunCount(), modalRuns + 1) << "no analysis window";
    EXPECT_TRUE(frame->Session().State().m_bOnLine);
    EXPECT_TRUE(frame->m_pCommCtrl->GetPortOpen()) << "the program kept its line";
}

// A measured graph is offered for saving when the window closes, unless it was saved already.
TEST_F(MechanicalAnalysisFrame, AMeasuredGraphNotSavedIsOfferedForSavingWhenTheWindowCloses)
{
    startWith({});
    ASSERT_TRUE(goOnLine());
    QTemporaryDir folder;
    // Both rounds run in one on-line session. The second can start only because the first ends by
    // waiting until the program is on-line again.
    for (const bool savedFirst : {false, true}) {
        SCOPED_TRACE(savedFirst ? "saved with the tool bar's Save first" : "closed unsaved");
        // Each round has its own file name, so the file left by the first cannot satisfy the
        // second's check that its file exists.
        const QString path = folder.filePath(savedFirst ? "first.mai" : "onclose.mai");
        QStringList askedOnClose;
        fw::interaction().answerNextModal([](QDialog& warning) { accept(warning); });
        fw::interaction().answerNextModal([&](QDialog& shown) {
            auto& analysis = dynamic_cast<CMechanicalAnalysisDlg&>(shown);
            measure(analysis);
            ASSERT_GT(analysis.Graph().pointCount(), 2);
            if (savedFirst) {
                // Queued before the trigger, because the file dialog opens and closes within
                // trigger().
                chooseFile(path);
                analysis.ToolBarAction(res::ID_MECH_SAVE)->trigger();
                ASSERT_TRUE(QFile::exists(path));
            } else {
                chooseFile(path); // Yes, the first button, and the file
            }
            // Taken after the measurement and the Save, so that the texts they showed are not
            // mistaken for a question asked by the close.
            const qsizetype before = fw::interaction().shownTexts().size();
            analysis.close();
            askedOnClose = fw::interaction().shownTexts().mid(before);
        });
        command(res::ID_TOOLS_MECHANICAL_ANALYSIS);
        EXPECT_EQ(askedOnClose,
                  savedFirst ? QStringList()
                             : QStringList{"The graph was not saved.\nDo you want to save the graph ? "});
        EXPECT_TRUE(QFile::exists(path));
        EXPECT_EQ(frame->m_pMechanicalAnalysisDlg, nullptr);
        EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_bOnLine; })) << "on-line again";
    }
}

// Measured, saved, and Start again: the graph is in its file, so Start does not offer to save it.
TEST_F(MechanicalAnalysisFrame, ASavedGraphIsNotOfferedForSavingByTheNextStart)
{
    startWith({});
    ASSERT_TRUE(goOnLine());
    QTemporaryDir folder;
    const QString path = folder.filePath("saved.mai");
    QStringList askedByStart;
    int points = 0;
    openAnalysis([&](CMechanicalAnalysisDlg& analysis) {
        measure(analysis);
        chooseFile(path);
        analysis.ToolBarAction(res::ID_MECH_SAVE)->trigger();
        ASSERT_TRUE(QFile::exists(path));
        // Counted between the Save and the second Start: what follows belongs to that Start alone.
        const qsizetype before = fw::interaction().shownTexts().size();
        measure(analysis);
        askedByStart = shownSince(before);
        points = analysis.Graph().pointCount();
        // The second measurement has not been saved, so closing asks again. With No as the answer
        // no file dialog opens, and none is queued.
        fw::interaction().answerNextMessageBox(fw::IDNO); // the second graph is not kept
        analysis.close();
    });
    // The whole list is compared: the notice about the motor is the one text Start may show, and a
    // question about saving would be a second entry.
    EXPECT_EQ(askedByStart, QStringList{"Pay attention that motor starts moving"});
    EXPECT_EQ(points, 410) << "the new measurement is on the graph";
    EXPECT_EQ(frame->m_pMechanicalAnalysisDlg, nullptr);
    ASSERT_TRUE(waitFor([this] { return frame->Session().State().m_bOnLine; })) << "on-line again";
    EXPECT_TRUE(morePolls());
}

// A file measured with a sampling time this drive does not offer: its graph is shown and the user is
// told which condition differs; Start measures only once the conditions are ones the drive offers.
TEST_F(MechanicalAnalysisFrame, AFileWithConditionsTheDriveDoesNotOfferIsShownAndTheDifferenceTold)
{
    startWith({});
    ASSERT_TRUE(goOnLine());
    QTemporaryDir folder;
    const QString path = folder.filePath("slow.mai");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Size=3 announces the three numbered rows, which are the 3 points expected below. The
    // sampling time of 3000 is the one condition the messages are expected to name; the amplitude
    // of 40 must not appear in them. The text is written as UTF-8 because the condition names hold
    // characters outside ASCII.
    file.write(
        QStringLiteral("[GRAPH DATA]\r\nSize=3\r\n1=0.41,10.00,-90.00\r\n2=0.82,8.00,-95.00\r\n"
                       "3=1.23,6.00,-100.00\r\n[CONDITION SETTING]\r\nSampling Time [\u00b5s]=3000,\r\n"
                       "Excitation Amplitude [%]    \u00b1=40,\r\n[MEASUREMENT FACTORS]\r\n"
                       "MinFrequency=0.407\r\nFrequencyResolution=0.407\r\n")
            .toUtf8());
    // Closing writes out what is still buffered, so the window reads the complete file.
    file.close();
    QStringList toldOnOpen;
    QStringList toldOnStart;
    QString shownTime;
    int points = 0;
    int modalRuns = 0;
    openAnalysis([&](CMechanicalAnalysisDlg& analysis) {
        // The comparison with what the drive offers needs a connected drive, so the test stops
        // here without one.
        ASSERT_TRUE(analysis.IsConnected());
        chooseFile(path);
        analysis.ToolBarAction(res::ID_MECH_OPEN)->trigger();
        // The complete list since the reset: going on-line and opening the window are expected to
        // have shown no text, so the message about the file stands alone.
        toldOnOpen = fw::interaction().shownTexts();
        points = analysis.Graph().pointCount();
        shownTime = analysis.GetDlgItemAs<CVSFlexGrid>(res::IDC_MECH_CONDITIONS)
                        ->GetCellText(tuning::SamplingTimeRow, 1);
        // First the count before Start, then, after the click, the difference. Start's message
        // adds a text but no modal run, so 0 means that no progress window opened.
        modalRuns = fw::interaction().modalRunCount();
        // Clicked directly and not through measure(), which would queue a handler for a progress
        // window that is not to open.
        qobject_cast<QPushButton*>(analysis.GetDlgItem(res::IDC_MECH_START))->click();
        toldOnStart = shownSince(toldOnOpen.size());
        modalRuns = fw::interaction().modalRunCount() - modalRuns;
        analysis.close();
    });
    const QString difference = QString::fromUtf8("Sampling Time [\u00b5s]: 3000");
    // Both values go into one arg() call, so a percent sign in the path cannot be taken for a
    // placeholder.
    EXPECT_EQ(
        toldOnOpen,
        QStringList{QString::fromLatin1(tuning::kFileConditionsNotOfferedMessage).arg(path, difference)});
    EXPECT_EQ(points, 3) << "the file's graph is shown";
    EXPECT_EQ(shownTime, "3000") << "the graph's own conditions";
    EXPECT_EQ(toldOnStart,
              QStringList{QString::fromLatin1(tuning::kConditionsNotOfferedMessage).arg(difference)});
    EXPECT_EQ(modalRuns, 0) << "no measurement";
    ASSERT_TRUE(waitFor([this] { return frame->Session().State().m_bOnLine; })) << "on-line again";
    EXPECT_TRUE(morePolls());
}

// Opened while the drive has an alarm: the window says why Start does not measure yet; once the alarm is
// cleared, Start connects and measures.
TEST_F(MechanicalAnalysisFrame, AnAlarmAtOpeningIsToldAndStartMeasuresOnceItIsCleared)
{
    startWith({});
    ASSERT_TRUE(goOnLine());
    control(QStringLiteral("alarm 230"));
    // The program has to have noticed the alarm before the window opens, otherwise the test would
    // depend on timing.
    ASSERT_TRUE(waitFor([this] { return frame->Session().State().m_bAlarm; }));
    // Starts as true, the opposite of what is expected, so the check fails if the window never
    // opens.
    bool connectedAtOpening = true;
    QStringList shownAtOpening;
    int points = 0;
    QStringList shownAfterwards;
    openAnalysis([&](CMechanicalAnalysisDlg& analysis) {
        connectedAtOpening = analysis.IsConnected();
        shownAtOpening = shown::texts(analysis);
        // Cleared while the window stays open: the Start inside measure() has to make the
        // connection that was not made at opening.
        control(QStringLiteral("alarm clear"));
        measure(analysis);
        points = analysis.Graph().pointCount();
        shownAfterwards = shown::texts(analysis);
        fw::interaction().answerNextMessageBox(fw::IDNO); // the graph is not kept
        analysis.close();
    });
    EXPECT_FALSE(connectedAtOpening);
    EXPECT_TRUE(shownAtOpening.contains(QString::fromLatin1(tuning::kStartAlarmReason)));
    EXPECT_EQ(points, 410);
    EXPECT_FALSE(shownAfterwards.contains(QString::fromLatin1(tuning::kStartAlarmReason)));
    ASSERT_TRUE(waitFor([this] { return frame->Session().State().m_bOnLine; })) << "on-line again";
    EXPECT_TRUE(morePolls());
}

// Where the caption lies against the legend's rows and the plot, as the chart lays them out.
struct CaptionSeen
{
    QRectF caption;
    QRect legend;
    QRect plot;
};

// Reads the three rectangles from the chart's current layout, so any resize has to be processed
// before the call.
CaptionSeen captionOf(CChart2D& chart)
{
    return {chart.GetChartLabels().GetItem(QStringLiteral("Caption")).PixelRect(),
            chart.GetLegend().PixelRect(), chart.GetChartArea().PlotPixelRect()};
}

TEST_F(MechanicalAnalysisFrame, TheCaptionLiesBelowTheLegendOnScreenAndInPrint)
{
    startWith({});
    ASSERT_TRUE(goOnLine());
    QTemporaryDir folder;
    const QString pdf = folder.filePath("analysis.pdf");
    std::vector<std::pair<int, CaptionSeen>> seenAtWidth;
    fw::interaction().answerNextModal([](QDialog& warning) { accept(warning); });
    fw::interaction().answerNextModal([&](QDialog& shown) {
        auto& analysis = dynamic_cast<CMechanicalAnalysisDlg&>(shown);
        measure(analysis);
        auto* chart = analysis.GetDlgItemAs<CChart2D>(res::IDC_MECH_CHART);
        ASSERT_NE(chart, nullptr);
        // As opened, as narrow as it goes (the legend takes more rows) and maximised.
        for (const QSize size :
             {analysis.size(), analysis.minimumSize(), analysis.screen()->availableSize()}) {
            analysis.resize(size);
            // Lets the resize reach the chart, so that the legend and the caption are laid out
            // anew before they are read.
            QCoreApplication::processEvents();
            seenAtWidth.emplace_back(chart->width(), captionOf(*chart));
        }
        // Printing starts from the narrowest window, the size at which the legend takes the most
        // rows.
        analysis.resize(analysis.minimumSize());
        QCoreApplication::processEvents();
        // Turns the print into a PDF file that the test can read. done() ends the dialog directly,
        // without its accept(), with the printer set as above.
        fw::interaction().answerNextModal([&pdf](QDialog& dialog) {
            QPrinter* printer = dynamic_cast<QPrintDialog&>(dialog).printer();
            printer->setResolution(1200);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            dialog.done(QDialog::Accepted);
        });
        analysis.ToolBarAction(res::ID_MECH_PRINT)->trigger();
        analysis.close();
    });
    command(res::ID_TOOLS_MECHANICAL_ANALYSIS);

    // An ASSERT that fails in the handler leaves only the handler, so a missing size is caught
    // here before the loop could pass on too few entries.
    ASSERT_EQ(seenAtWidth.size(), 3u);
    // This seen is the layout at one width and hides the fixture's member of the same name.
    for (const auto& [width, seen] : seenAtWidth) {
        SCOPED_TRACE(width);
        ASSERT_FALSE(seen.legend.isEmpty()) << "the estimates are in the legend";
        ASSERT_FALSE(seen.caption.isEmpty());
        // Pixel rows count downwards, and QRect::bottom() is the last row inside: a legend with
        // top 10 and height 40 has bottom 49, so the caption's top must be greater than 49.
        EXPECT_GT(seen.caption.top(), seen.legend.bottom()) << "below every row of the legend";
        EXPECT_TRUE(QRectF(seen.plot).contains(seen.caption)) << "inside the plot";
    }

    // On paper: the caption's words run into no other word of the page.
    const pdfwords::Page page = pdfwords::readFirstPage(pdf);
    ASSERT_TRUE(page.error.isEmpty()) << page.error.toStdString();
    const std::vector<pdfwords::Word> caption = page.find("Graph");
    // The word has to occur once on the page, since its box stands for the caption's place in the
    // comparisons below.
    ASSERT_EQ(caption.size(), 1u);
    for (const pdfwords::Word& word : page.words) {
        // A word belongs to the caption only if both its text and its height on the page match,
        // within 0.5. A "1" on an axis, or a legend word on the caption's own line, is therefore
        // still checked for overlap.
        const bool captionWord = std::abs(word.box.top() - caption.front().box.top()) < 0.5 &&
                                 (word.text == "Graph" || word.text == "-" || word.text == "1");
        if (captionWord)
            continue;
        EXPECT_FALSE(word.box.intersects(caption.front().box)) << word.text.toStdString();
    }
}

struct UnusableCase
{
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores and
    // must differ between the cases.
    const char* name;
    bool onLine;
    // Sent only when onLine is true.
    const char* driveControl; // made true before the command; empty for none
    const char* reason;       // shown under Start
};

class UnusableDriveTest : public MechanicalAnalysisFrame, public testing::WithParamInterface<UnusableCase>
{};

TEST_P(UnusableDriveTest, OpensWithoutConnectingAndLeavesTheProgramAsItWas)
{
    startWith({});
    if (GetParam().onLine) {
        ASSERT_TRUE(goOnLine());
        control(QString::fromLatin1(GetParam().driveControl));
        // Each on-line case has to raise an alarm, or this wait fails; a case with another kind of
        // fault needs a condition of its own.
        ASSERT_TRUE(waitFor([this] { return frame->Session().State().m_bAlarm; }));
    }
    runAnalysis();
    EXPECT_TRUE(seen.shown);
    EXPECT_TRUE(seen.texts.contains(QString::fromLatin1(GetParam().reason)))
        << seen.texts.join(u'|').toStdString();
    EXPECT_FALSE(seen.connect);
    EXPECT_FALSE(seen.connected);
    // Holds in both cases: the program gives up the line for the window even when the window does
    // not connect.
    EXPECT_TRUE(seen.programOffLine);
    // A program that was on-line comes back after a while, so it is waited for; one that was
    // off-line has to be so still.
    if (GetParam().onLine)
        EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_bOnLine; }));
    else
        EXPECT_FALSE(frame->Session().State().m_bOnLine);
}

INSTANTIATE_TEST_SUITE_P(Drives, UnusableDriveTest,
                         testing::Values(UnusableCase{"offLine", false, "", tuning::kStartOffLineReason},
                                         UnusableCase{"alarm", true, "alarm 230", tuning::kStartAlarmReason}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// The colour lists of the analysis window show the chosen colour's swatch beside its name when closed,
// as each item of the open list does.
TEST_F(MechanicalAnalysisFrame, TheClosedColourListsShowTheChosenColour)
{
    // The drive is not needed: the window opens with the program off-line too, and its colour
    // lists are filled all the same.
    startWith({});
    QStringList seenColours;
    fw::interaction().answerNextModal([](QDialog& warning) { accept(warning); });
    fw::interaction().answerNextModal([&seenColours](QDialog& shown) {
        const QList<CColorCombo*> combos = shown.findChildren<CColorCombo*>();
        ASSERT_FALSE(combos.isEmpty());
        for (CColorCombo* combo : combos) {
            ASSERT_TRUE(combo->isVisible());
            const QImage image = combo->grab().toImage();
            // The colour is packed with red in the lowest byte, then green, then blue: 0x0000FF
            // gives red 255 and 0xFF0000 gives blue 255.
            const QColor chosen(int(combo->GetSelectedColor() & 0xFF),
                                int((combo->GetSelectedColor() >> 8) & 0xFF),
                                int((combo->GetSelectedColor() >> 16) & 0xFF));
            int swatch = 0;
            // Only the left half is searched, and only exact matches count. A swatch of 4 by 5
            // pixels just reaches the 20 needed; a few stray pixels of the same colour do not.
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width() / 2; ++x)
                    swatch += QColor(image.pixel(x, y)) == chosen ? 1 : 0;
            // The result is kept as text and judged after the window has closed, so a failure
            // names the colour whose swatch is missing.
            seenColours << combo->GetSelectedColorName() + (swatch >= 20 ? "" : " (no swatch)");
        }
        shown.close();
    });
    command(res::ID_TOOLS_MECHANICAL_ANALYSIS);
    // An empty list means that the handler never ran or stopped early; without this check the loop
    // would pass with nothing to look at.
    ASSERT_FALSE(seenColours.isEmpty());
    for (const QString& colour : seenColours)
        EXPECT_FALSE(colour.endsWith("(no swatch)")) << colour.toStdString();
}

} // namespace
