// The Mechanical Analysis window without a drive: opening with or without the library, the tool bar,
// the conditions grid, and the analysis files and CSV export through its commands.
#include "AnalysisDialogFixture.h"

#include "controls/ColorCombo.h"
#include "controls/VSFlexGrid.h"
#include "support/TestAppFolder.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolBar>

#include <clocale>
#include <ctime>
#include <string>

namespace {

using tuning::CMechanicalAnalysisDlg;

// Adds to the shared fixture the two things these tests work with: the conditions grid, read and
// edited as a user would through its handlers, and files in a folder of their own. The gtest
// framework builds a new fixture object for each test, so a name such as graph.mai can be used
// again without meeting an earlier test's file.
class MechanicalAnalysisDlgTest : public AnalysisDialogFixture
{
protected:
    CVSFlexGrid& grid() const { return *item<CVSFlexGrid>(res::IDC_MECH_CONDITIONS); }
    // Column 1 holds the values. Rows count from 0 at the first condition, below the header rows.
    QString cell(long row) const { return grid().GetCellText(row, 1); }
    // Plays a cell edit in the order the grid would: the before-edit handler, the new text, then
    // the after-edit handler, which takes the text into the conditions. SetCellText alone would
    // leave the dependent cells unchecked by that handler. The cancel flag is not read back, so
    // the text is written whatever the first handler answers.
    void edit(long row, const QString& value)
    {
        bool cancel = false;
        dialog->OnBeforeEditConditions(row, 1, &cancel);
        grid().SetCellText(row, 1, value);
        dialog->OnAfterEditConditions(row, 1);
    }
    QString file(const QString& name) const { return folder.filePath(name); }
    // Returns void because ASSERT_TRUE leaves the function with a plain return; a failure here
    // ends this helper, not the test that called it. The file is opened without text translation,
    // so the \r\n in the test data reaches the disk unchanged, and it is closed when the QFile
    // goes out of scope.
    void writeFile(const QString& name, const QByteArray& text) const
    {
        QFile out(file(name));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
    }

    // Removed with its contents when the fixture object is destroyed.
    QTemporaryDir folder;
};

TEST_F(MechanicalAnalysisDlgTest, OffLineItOpensWithoutTheDriveAndStartStaysDisabled)
{
    open(false);
    EXPECT_TRUE(dialog->IsLibraryLoaded());
    EXPECT_FALSE(dialog->IsConnected());
    EXPECT_FALSE(startEnabled());
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty());
    EXPECT_EQ(dialog->Conditions().samplingTime(), 250) << "the default limits stand";

    QStringList buttons;
    // Separators become "|", so the comparison covers the grouping and order of the buttons as
    // well as their tips.
    for (QAction* action : dialog->findChild<QToolBar*>()->actions())
        buttons << (action->isSeparator() ? QStringLiteral("|") : action->toolTip());
    EXPECT_EQ(buttons, (QStringList{"Save", "Open", "|", "Print", "|", "Up one zoom level", "Reset Zoom", "|",
                                    "Enable Measure", "Show Markers", "|", "Save graph as picture",
                                    "Export graph data"}));
    for (int id : {res::ID_MECH_SAVE, res::ID_MECH_OPEN, res::ID_MECH_PRINT, res::ID_MECH_SAVE_PICTURE,
                   res::ID_MECH_EXPORT_DATA})
        EXPECT_TRUE(dialog->ToolBarAction(id)->isEnabled()) << id;
    // No result has been shown and no drive is connected at this point, yet the commands above are
    // enabled while these are not.
    for (int id : {res::ID_MECH_ZOOM_UP, res::ID_MECH_ZOOM_RESET, res::ID_MECH_MEASURE, res::ID_MECH_MARKERS})
        EXPECT_FALSE(dialog->ToolBarAction(id)->isEnabled()) << id;

    dialog->OnClose();
    EXPECT_FALSE(dialog->IsLibraryLoaded()) << "closing frees the library";
}

// The name becomes the end of the gtest test name, so it has to be unique among the cases and made
// of letters, digits and underscores.
struct UnavailableCase
{
    const char* name;
    const char* library;
};

class LibraryUnavailableTest : public MechanicalAnalysisDlgTest,
                               public testing::WithParamInterface<UnavailableCase>
{};

TEST_P(LibraryUnavailableTest, IsReportedAndNothingIsCalled)
{
    tuning::AnalysisConnection connection;
    connection.libraryName = QString::fromLatin1(GetParam().library);
    // A connection is asked for here, unlike in the off-line test, so the single message below
    // comes from the library and not from a choice to stay off-line.
    open(true, connection);
    EXPECT_FALSE(dialog->IsLibraryLoaded());
    EXPECT_FALSE(dialog->IsConnected());
    EXPECT_FALSE(startEnabled());
    ASSERT_EQ(fw::interaction().shownTexts().size(), 1);
    EXPECT_TRUE(fw::interaction().shownTexts().front().contains("library unavailable"))
        << fw::interaction().shownTexts().front().toStdString();
    // Files and graphs still work.
    dialog->ShowResult(response());
    EXPECT_EQ(graph().pointCount(), 410);
}

INSTANTIATE_TEST_SUITE_P(Libraries, LibraryUnavailableTest,
                         testing::Values(UnavailableCase{"missing", "libuxquilo_nowhere.so"},
                                         UnavailableCase{"entryPointMissing", "libuxquilo_partial.so"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MechanicalAnalysisDlgTest, AConnectionThatFailsShowsTheLibrarysCodeAndDisablesStart)
{
    const TestAppFolder home{QStringList{QStringLiteral("VUZ.INI")}};
    home.writeFile("VUZ.INI", "[LineSetting]\r\nPort=99\r\n");
    tuning::AnalysisConnection connection;
    connection.port = 99;
    connection.settings = "115200,E,7,1";
    open(true, connection);
    EXPECT_EQ(dialog->Port(), 99);
    // The baud rate is the first field of the settings string, 115200 of "115200,E,7,1".
    EXPECT_EQ(dialog->Baud(), 115200);
    EXPECT_FALSE(dialog->IsConnected());
    EXPECT_FALSE(startEnabled());
    // Comparing the whole list also proves that nothing else was shown.
    EXPECT_EQ(
        fw::interaction().shownTexts(),
        QStringList{
            QStringLiteral("%1 - Error when establishing connection.Go Off-line mode").arg(UX_ERROR_PORT)});
}

TEST_F(MechanicalAnalysisDlgTest, TheConditionsGridRecomputesTheFrequencyFromTheSamplingTime)
{
    open();
    // The three header rows are not part of the seven, which is why cell(0) is the excitation
    // signal.
    EXPECT_EQ(grid().GetRows(), 7);
    EXPECT_EQ(grid().GetHeaderRowCount(), 3);
    EXPECT_EQ(dialog->ConditionTitles(),
              (QStringList{"Excitation Signal", "Measurement Frequency [Hz]",
                           "Excitation Time/Iteration [ms]", QString::fromUtf8("Sampling Time [\u00b5s]"),
                           QString::fromUtf8("Excitation Amplitude [%]    \u00b1"),
                           "Allowable Rotations [Rotations]", "No.of Executions [Set]"}));
    EXPECT_EQ((QStringList{cell(0), cell(1), cell(2), cell(3), cell(4), cell(5), cell(6)}),
              (QStringList{"Cycle wave", "1600", "250", "250", "50", "1", "1"}));

    // Doubling the sampling time from 250 to 500 halves the frequency from 1600 to 800, their
    // product staying 400000. The recomputed cell carries two decimals, while the value it opened
    // with had none.
    edit(tuning::SamplingTimeRow, "500");
    EXPECT_EQ(cell(tuning::MeasurementFrequencyRow), "800.00");
    EXPECT_EQ(cell(tuning::ExcitationTimeRow), "500");
    // 500 µs counted as 4 steps makes one step 125 µs.
    EXPECT_EQ(dialog->Conditions().samplingMultiple(), 4);
    edit(tuning::AmplitudeRow, "120");
    edit(tuning::ExecutionsRow, "3");
    EXPECT_EQ(dialog->Conditions().amplitude(), 120);
    EXPECT_EQ(dialog->Conditions().executions(), 3);
}

TEST_F(MechanicalAnalysisDlgTest, AnAnalysisFileBringsBackTheGraphItsSettingsAndConditions)
{
    open();
    edit(tuning::SamplingTimeRow, "500");
    edit(tuning::AmplitudeRow, "80");
    uxquilo::AnalysisResult result = response();
    // The fourth point gets a gain that is no finite number. It has to come back from the file as
    // a gap in the curve, so the loop below leaves out point 4 and a separate check covers it.
    result.gainDb[3] = -std::numeric_limits<double>::infinity();
    dialog->ShowResult(result);
    item<QComboBox>(res::IDC_MECH_GAIN_SCALE)->setCurrentText("20");
    item<CColorCombo>(res::IDC_MECH_GAIN_COLOR)->SelectColorName("Blue");
    item<QLineEdit>(res::IDC_MECH_CAPTION)->setText("Axis 2");
    // The test calls the handler itself after setText, so that the graph takes the caption before
    // it is saved.
    dialog->OnChangeCaption();
    // Copied now, because the window is closed before the comparison.
    const QString date = graph().DateTitle();
    // The answer to the file dialog is set first, since the command runs the dialog inside
    // trigger() and the file is expected as soon as that returns.
    chooseFile(file("graph.mai"));
    dialog->ToolBarAction(res::ID_MECH_SAVE)->trigger();
    ASSERT_TRUE(QFileInfo::exists(file("graph.mai")));
    dialog->OnClose();

    open();
    chooseFile(file("graph.mai"));
    dialog->ToolBarAction(res::ID_MECH_OPEN)->trigger();
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty())
        << fw::interaction().shownTexts().join(u'\n').toStdString();
    ASSERT_EQ(graph().pointCount(), 410);
    // Chart points count from 1 and the result's arrays from 0, hence point - 1. A tolerance of
    // 0.005 is half a unit of the second decimal; a value such as 15.625 rounded there is off by
    // that full amount, and the frequencies get a little more for binary rounding.
    for (long point = 1; point <= 410; ++point) {
        EXPECT_NEAR(data(1).GetX(1, point), result.frequency[size_t(point - 1)], 0.0051);
        EXPECT_NEAR(data(2).GetY(1, point), result.phaseDeg[size_t(point - 1)], 0.005);
        if (point != 4) {
            EXPECT_NEAR(data(1).GetY(1, point), result.gainDb[size_t(point - 1)], 0.005);
        }
    }
    EXPECT_EQ(data(1).GetY(1, 4), kChartNoValue) << "the gap read back";
    EXPECT_EQ(cell(tuning::SamplingTimeRow), "500");
    EXPECT_EQ(cell(tuning::MeasurementFrequencyRow), "800.00");
    EXPECT_EQ(dialog->Conditions().amplitude(), 80);
    EXPECT_EQ(item<QComboBox>(res::IDC_MECH_GAIN_SCALE)->currentText(), "20");
    EXPECT_DOUBLE_EQ(axis("y").GetMax().GetValue(), 100.0);
    EXPECT_EQ(item<CColorCombo>(res::IDC_MECH_GAIN_COLOR)->GetSelectedColorName(), "Blue");
    // The curve itself must have the colour, not just the combo box.
    EXPECT_EQ(chart().GetChartGroups().GetItem(1).GetStyles().GetItem(1).GetLine().GetColor(),
              item<CColorCombo>(res::IDC_MECH_GAIN_COLOR)->GetSelectedColor());
    EXPECT_EQ(item<QLineEdit>(res::IDC_MECH_CAPTION)->text(), "Axis 2");
    EXPECT_EQ(graph().Caption(), "Axis 2");
    EXPECT_EQ(graph().DateTitle(), date);
    EXPECT_EQ(graph().response().resonance[0], 276);
    // The line's points follow the 410 of the curve in the same series, so it starts at 411.
    EXPECT_DOUBLE_EQ(data(1).GetX(1, 411), 276.0) << "the resonance line";
    EXPECT_TRUE(chart().GetTitle1().GetText().GetText().contains("Measurement Frequency[Hz]=800.00"));
    // 0.8 / (2 x 500 µs) gives 800 Hz, and the axis ends 400 above that.
    EXPECT_DOUBLE_EQ(axis("x").GetMax().GetValue(), 1200.0);
}

TEST_F(MechanicalAnalysisDlgTest, AFileThatIsShortOrHasBadNumbersLoadsNothing)
{
    open();
    dialog->ShowResult(response());
    const QString date = graph().DateTitle();
    struct Case
    {
        const char* name;
        QByteArray text;
    };
    // Where a case has a caption entry it says "Other", so a file taken in part would show in the
    // caption check. "short" announces three points and gives two. The binary case passes its
    // length, 11, because a zero byte would otherwise end it, and its literal is split after \x7f
    // because the E that follows would be read as another hex digit.
    const Case cases[] = {
        {"short", "[GRAPH DATA]\r\nSize=3\r\n1=1,2,3\r\n2=2,3,4\r\n[GRAPH SETTING]\r\nCaption=Other\r\n"},
        {"word in a point", "[GRAPH DATA]\r\nSize=1\r\n1=1,two,3\r\n[GRAPH SETTING]\r\nCaption=Other\r\n"},
        {"bad factor", "[GRAPH SETTING]\r\nCaption=Other\r\n[MEASUREMENT FACTORS]\r\nResonance=abc\r\n"},
        {"bad condition", "[CONDITION SETTING]\r\nExcitation Amplitude [%]    \xc2\xb1=0,\r\n[GRAPH "
                          "SETTING]\r\nCaption=Other\r\n"},
        {"sampling time below the cycle",
         "[CONDITION SETTING]\r\nSampling Time [\xc2\xb5s]=100,\r\n[GRAPH SETTING]\r\nCaption=Other\r\n"},
        {"empty", ""},
        {"binary", QByteArray("\x7f"
                              "ELF\x02\x01\x00\xff\n=\xfe",
                              11)},
        {"a chart file", "[TRIGER]\nTrigger Adress=50\n[GRAPH]\nCaptionLabel=Other\n"},
    };
    for (const Case& c : cases) {
        // Clears the previous case's message, so the count of one below holds for each file by
        // itself.
        fw::interaction().reset();
        writeFile("bad.mai", c.text);
        EXPECT_FALSE(dialog->ReadAnalysisFile(file("bad.mai"))) << c.name;
        ASSERT_EQ(fw::interaction().shownTexts().size(), 1) << c.name;
        EXPECT_TRUE(fw::interaction().shownTexts().front().contains(file("bad.mai"))) << c.name;
        EXPECT_EQ(graph().pointCount(), 410) << c.name;
        EXPECT_EQ(graph().Caption(), "Graph - 1") << c.name;
        EXPECT_EQ(graph().DateTitle(), date) << c.name;
        // 50 and 250 are the values the window opened with; the 0 and 100 in the files must not
        // reach the grid.
        EXPECT_EQ(cell(tuning::AmplitudeRow), "50") << c.name;
        EXPECT_EQ(cell(tuning::SamplingTimeRow), "250") << c.name;
    }
}

TEST_F(MechanicalAnalysisDlgTest, AFileWithoutGraphDataKeepsTheCurves)
{
    open();
    dialog->ShowResult(response());
    // Size=0 is accepted, unlike a size larger than the points given. The & within the date value
    // stands for the line break of the title, and the gain scale, which the file does not name,
    // stays at AUTO.
    writeFile("empty.mai",
              "[GRAPH DATA]\r\nSize=0\r\n[GRAPH SETTING]\r\nCaption=Empty\r\nTime&Date=9:00&1 May 2024\r\n");
    ASSERT_TRUE(dialog->ReadAnalysisFile(file("empty.mai")));
    EXPECT_EQ(graph().pointCount(), 410);
    EXPECT_EQ(graph().Caption(), "Empty");
    EXPECT_EQ(graph().DateTitle(), "9:00\n1 May 2024");
    EXPECT_EQ(item<QComboBox>(res::IDC_MECH_GAIN_SCALE)->currentText(), "AUTO");
}

// "Yes" to saving the measured graph before the window closes or a file is opened: when no file was
// written, the window stays open with its graph and nothing is opened.
TEST_F(MechanicalAnalysisDlgTest, AGraphTheUserWantedSavedStaysWhenItWasNotWritten)
{
    open();
    dialog->ShowResult(response());
    const struct
    {
        const char* name;
        bool closing;
        const char* file; // nullptr: the save dialog is cancelled
    } cases[] = {
        {"Close, folder gone", true, "missing/graph.mai"},
        {"Close, dialog cancelled", true, nullptr},
        {"Open, folder gone", false, "missing/graph.mai"},
    };
    // The cases share one window and one unsaved graph: each relies on the one before it having
    // left the window open and the graph still waiting to be saved, or the question would not come
    // again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fw::interaction().reset();
        fw::interaction().answerNextMessageBox(fw::IDYES);
        if (c.file)
            chooseFile(file(c.file));
        else
            fw::interaction().answerNextModal([](QDialog& shown) { shown.reject(); });
        if (c.closing)
            dialog->close();
        else
            dialog->ToolBarAction(res::ID_MECH_OPEN)->trigger();
        // In the open case a second modal window would be the dialog for choosing the file to
        // open.
        EXPECT_EQ(fw::interaction().modalRunCount(), 1) << "the save dialog only";
        // The question is one text; a path that cannot be written adds the error, while a
        // cancelled dialog adds nothing.
        EXPECT_EQ(fw::interaction().shownTexts().size(), c.file ? 2 : 1);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(graph().pointCount(), 410);
    }
}

TEST_F(MechanicalAnalysisDlgTest, ExportsTheGraphAsCsv)
{
    open();
    dialog->ShowResult(response(3));
    chooseFile(file("graph.csv"));
    dialog->ToolBarAction(res::ID_MECH_EXPORT_DATA)->trigger();
    QFile csv(file("graph.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // The points lie 1 / (1024 x 250 µs) = 3.90625 Hz apart, which two decimals turn into 3.91,
    // 7.81 and 11.72. The file is read without text translation, so the plain \n line ends are
    // compared too.
    EXPECT_EQ(csv.readAll(), "Frequency[Hz],Gain[db],Phase[deg]\n3.91,12.00,-90.00\n7.81,-12.60,-145.00\n"
                             "11.72,-37.20,-200.00\n");
}

TEST_F(MechanicalAnalysisDlgTest, AFileThatCannotBeWrittenIsReported)
{
    open();
    // The folder is not created on the way: both calls return false and show one message each.
    EXPECT_FALSE(dialog->WriteAnalysisFile(file("no/folder/graph.mai")));
    EXPECT_FALSE(dialog->ExportGraphData(file("no/folder/graph.csv")));
    EXPECT_EQ(fw::interaction().shownTexts().size(), 2);
}

TEST_F(MechanicalAnalysisDlgTest, TheDateTitleIsWrittenAsTheCRuntimeWritesDayMonthYearInAnyLanguage)
{
    // Keeps the default locale of the whole process, which is put back below so that later tests
    // do not run in German. With German month names the title would read Mai instead of May.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // As the C runtime writes it in its own ("C") locale.
    const auto strftimeDate = [] {
        // Copied into a string because a later setlocale call may overwrite the text the pointer
        // leads to.
        const std::string timeLocale = std::setlocale(LC_TIME, nullptr);
        std::setlocale(LC_TIME, "C");
        const std::time_t now = std::time(nullptr);
        char text[64] = {};
        std::strftime(text, sizeof text, "%d %B %Y", std::localtime(&now));
        std::setlocale(LC_TIME, timeLocale.c_str());
        return QString::fromLatin1(text);
    };
    // The date is taken before and after the window opens, and either may match, so a run across
    // midnight does not fail.
    const QString dayBefore = strftimeDate();
    open();
    // The title is the time, a line break and the date; section 1 onwards leaves the date.
    const QString shown = graph().DateTitle().section(u'\n', 1);
    const QString dayAfter = strftimeDate();
    QLocale::setDefault(before);
    EXPECT_TRUE(shown == dayBefore || shown == dayAfter) << shown.toStdString();
}

} // namespace
