// The charts view without a drive: its start-up look, what set-up edits change on the chart, read-outs,
// units, spin buttons and chart files that are refused.
#include "trace/ChartsView.h"

#include "TraceTestData.h"
#include "controls/GridDelegate.h"
#include "controls/VSFlexGrid.h"
#include "fw/Interaction.h"
#include "support/GridInput.h"
#include "support/QStringPrinter.h"
#include "trace/TraceAcquisition.h"
#include "trace/TraceDecoder.h"
#include "trace/TraceEntryCheck.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Holds a charts view that has run its start-up, and plays the user through grid signals, direct
// handler calls and scripted dialog answers. An answer has to be queued with fw::interaction()
// before the action that opens the dialog, because the action does not return until the dialog is
// closed.
class ChartsViewTest : public ::testing::Test
{
protected:
    ChartsViewTest()
    {
        // Scripting is switched on before the view starts up, so that a message box raised at any
        // point is answered and recorded and does not wait for a user.
        fw::interaction().setScripted(true);
        fw::interaction().reset();
        view.resize(1100, 600);
        view.OnInitialUpdate();
    }
    // The interaction object is shared by the tests, so answers left unused and texts already
    // recorded must not reach the next one.
    ~ChartsViewTest() override { fw::interaction().reset(); }

    // The returned object is a handle on the chart's own axis: a value set through it changes the
    // chart, and a later call reads the current state.
    CChartAxis axis(const char* name) const
    {
        return view.Chart()->GetChartArea().GetAxes().GetItem(QString::fromLatin1(name));
    }
    CChartLabel chartLabel(const char* name) const
    {
        return view.Chart()->GetChartLabels().GetItem(QString::fromLatin1(name));
    }
    // A cell edit as the user makes it: the grid takes the text, then the after-edit event.
    void editGraph(long row, long col, const QString& text)
    {
        // The signal carries just the row and column, so the text has to be in the cell before it
        // is emitted.
        view.GraphGrid()->SetCellText(row, col, text);
        emit view.GraphGrid()->AfterEdit(row, col);
    }
    // Picks an item of the list the grid offers for the cell and commits it.
    void pickTrigger(long row, int item)
    {
        CVSFlexGrid* grid = view.TriggerGrid();
        grid->SetCurrentRow(row);
        grid->SetCurrentCol(1);
        const QModelIndex index = grid->model()->index(int(row), 1);
        grid->edit(index);
        // The cast gives null when the cell opened no editor or one that is not a list.
        auto* combo = qobject_cast<QComboBox*>(grid->indexWidget(index));
        ASSERT_NE(combo, nullptr);
        combo->setCurrentIndex(item);
        // Changing the index in code does not emit activated(), which Qt keeps for a choice by the
        // user, so it is emitted by hand.
        emit combo->activated(item);
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(combo, &key);
        // Lets work that was queued while the editor closes finish before the test reads the grid.
        QApplication::processEvents();
    }
    // A recording of 1000 samples at 125 us on the chart.
    void showRecording()
    {
        const auto [block1, block2] = tracetest::KnownRecording::Blocks(950);
        trace::DecodeParameters parameters;
        parameters.samplingMultiple = 1;
        parameters.triggerAddress = 50;
        parameters.preTriggerSamples = 100;
        const std::optional<trace::DecodedTrace> decoded =
            trace::DecodeTraceBlocks(block1, block2, parameters);
        ASSERT_TRUE(decoded);
        // Trigger address 50 and sampling multiple 1 repeat the decoder's parameters; the two
        // places have to be changed together.
        view.ShowTrace(*decoded, 50, 1);
    }

    CChartsView view{nullptr, nullptr};
};

TEST_F(ChartsViewTest, StartsWithAnEmptyChartItsLabelsAndHiddenMarkers)
{
    EXPECT_EQ(chartLabel("Caption").GetText().GetText(), "Graph - 1");
    EXPECT_EQ(chartLabel("SamplingTime").GetText().GetText(), "Sampling Time[ms]=0");
    EXPECT_FALSE(chartLabel("Trace").IsShown());
    const CChartMarkers markers = view.Chart()->GetChartArea().GetMarkers();
    EXPECT_FALSE(markers.GetItem(QStringLiteral("x")).IsShown());
    EXPECT_FALSE(markers.GetItem(QStringLiteral("y")).IsShown());
    // An empty chart is not without points: each of the two groups keeps one point at time 0 with
    // all four series at 0. Groups, series and points count from 1.
    for (long group = 1; group <= 2; ++group) {
        const CChartData data = view.Chart()->GetChartGroups().GetItem(group).GetData();
        EXPECT_EQ(data.GetPointCount(1), 1);
        EXPECT_EQ(data.GetX(1, 1), 0.0);
        for (long series = 1; series <= 4; ++series)
            EXPECT_EQ(data.GetY(series, 1), 0.0);
    }
    EXPECT_EQ(view.ZoomLevel(), 0);
    EXPECT_EQ(axis("x").GetMax().GetValue(), 250.0);
    EXPECT_FALSE(view.TimeScrollBar()->isEnabled());
}

// An edit of one scale cell has to reach the axis limits, the axis annotation, the slider range
// and the scale cell of row 4.
TEST_F(ChartsViewTest, ChannelScalesSetTheAxisTheSliderAndTheIOScale)
{
    struct Case
    {
        const char* scale;
        double end;
        double annotation;
    };
    // The axis reaches five times the scale to each side, so scale 2 gives -10 .. 10. The
    // annotation is half the scale, 50 for 100, but 1 for scale 1, where half would be 0.5.
    const Case cases[] = {{"2", 10, 1}, {"1", 5, 1}, {"100", 500, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        editGraph(2, 3, QString::fromLatin1(c.scale));
        EXPECT_EQ(axis("y").GetMin().GetValue(), -c.end);
        EXPECT_EQ(axis("y").GetMax().GetValue(), c.end);
        EXPECT_EQ(axis("y").GetValue7().GetValue(), QString::fromLatin1(c.scale).toDouble());
        EXPECT_EQ(axis("y").GetValue8().GetValue(), c.annotation);
        EXPECT_EQ(view.Slider1()->minimum(), -c.end);
        EXPECT_EQ(view.Slider1()->maximum(), c.end);
        EXPECT_EQ(view.GraphGrid()->GetCellText(4, 3), QString::fromLatin1(c.scale));
    }
    // The slider moves the axis by its position: position 0 with scale 100 gives -500 .. 500.
    view.Slider1()->setValue(100);
    // The last case left the axis at -500 .. 500; slider position 100 shifts both ends by 100, to
    // -400 .. 600, and keeps the span.
    EXPECT_EQ(axis("y").GetMin().GetValue(), -400.0);
    EXPECT_EQ(axis("y").GetMax().GetValue(), 600.0);
}

TEST_F(ChartsViewTest, ColourNamesPaintTheAxesAndSeries)
{
    editGraph(3, 4, QStringLiteral("Blue"));
    // Colours are stored with blue in the high byte and red in the low one, so blue is 0xFF0000
    // and aqua, green plus blue, is 0xFFFF00.
    EXPECT_EQ(axis("y2").GetStyle().GetLine().GetColor(), 0xFF0000);
    EXPECT_EQ(view.Chart()->GetChartGroups().GetItem(2).GetStyles().GetItem(2).GetLine().GetColor(),
              0xFF0000);
    // Written in lower case on purpose of the test: the name must be found whatever its case.
    editGraph(4, 4, QStringLiteral("aqua"));
    EXPECT_EQ(chartLabel("I/O1").GetColors().GetForegroundColor(), 0xFFFF00);
    editGraph(4, 4, QStringLiteral("orange"));
    // "orange" is not among the known names here, and the label falls back to white.
    EXPECT_EQ(chartLabel("I/O1_ZERO_POINTER").GetColors().GetForegroundColor(), 0xFFFFFF);
}

// Column 1 of the trigger grid shows the text and column 2 the code behind it. Choosing a source
// rewrites the level row as well, since an I/O signal has no numeric level.
TEST_F(ChartsViewTest, TheSourceListChoosesAChannelOrAnIOSignalForTheLevel)
{
    CVSFlexGrid* grid = view.TriggerGrid();
    pickTrigger(trace::TriggerSourceRow, 3); // I/O 2
    EXPECT_EQ(grid->GetCellText(1, 2), "11");
    EXPECT_EQ(grid->GetCellText(3, 1), "I/O-2");
    EXPECT_EQ(grid->GetCellText(3, 2), "1");
    pickTrigger(trace::TriggerSourceRow, 2); // I/O 1
    EXPECT_EQ(grid->GetCellText(3, 1), "I/O-1");
    EXPECT_EQ(grid->GetCellText(3, 2), "0");
    // Both I/O signals share source code "11"; what tells them apart is the code in the level row,
    // "0" for I/O 1 and "1" for I/O 2.
    EXPECT_EQ(view.SetupFromGrids().sourceCode, "11");
    pickTrigger(trace::TriggerSourceRow, 0); // channel 1
    EXPECT_EQ(grid->GetCellText(1, 2), "01");
    // Back on a channel the level is a number again, and 100 replaces the signal name and its
    // code.
    EXPECT_EQ(grid->GetCellText(3, 1), "100");
    EXPECT_EQ(grid->GetCellText(3, 2), "100");
    pickTrigger(trace::TriggerSlopeRow, 2); // falling edge
    EXPECT_EQ(view.SetupFromGrids().slopeCode, "10");
}

TEST_F(ChartsViewTest, ReadOutsShowTheSampleUnderTheMouseWithinTheRecording)
{
    showRecording();
    // The markers start hidden, so the x marker is shown first, as it would be with the read-out
    // in use.
    view.Chart()->GetChartArea().GetMarkers().GetItem(QStringLiteral("x")).SetShown(true);
    const QRect plot = view.PlotRect();
    // Sample 99 at 125 us a sample lies at 12.375 ms.
    view.OnMouseMoveChart(0, 0, view.PixelOfSample(99), plot.center().y());
    const QString title = axis("x").GetTitle().GetText();
    // Only the whole milliseconds are compared, because the time is worked back from a whole pixel
    // and can differ a little from 12.375.
    EXPECT_TRUE(title.startsWith("Time[ms] = 12.")) << title.toStdString();
    EXPECT_TRUE(axis("y").GetTitle().GetText().startsWith("Smoothed Target Speed = "));

    // Past the recorded samples nothing is read out.
    view.ZoomBack(true);
    // The recording ends at 125 ms. Widening the axis to 400 ms gives the plot an empty part where
    // the mouse can point at 300 ms.
    axis("x").GetMax().SetValue(400);
    const QString before = axis("x").GetTitle().GetText();
    long px = 0;
    long py = 0;
    // Method10 fills px with the pixel that belongs to time 300 on the chart; the mouse move below
    // uses it.
    view.Chart()->GetChartGroups().GetItem(1).Method10(300, 0, &px, &py);
    view.OnMouseMoveChart(0, 0, px, plot.center().y());
    EXPECT_EQ(axis("x").GetTitle().GetText(), before);
}

TEST_F(ChartsViewTest, DriveUnitsTitleTheAxesWithTheVariablesUnits)
{
    // The code in column 6 selects the unit, so it goes in without a signal first; the edit of the
    // name then makes the view read both.
    view.GraphGrid()->SetCellText(2, 6, QStringLiteral("0002"));
    editGraph(2, 2, QStringLiteral("Acceleration"));
    EXPECT_FALSE(view.IsDriveUnitMode());
    EXPECT_EQ(axis("y").GetTitle().GetText(), "Acceleration");
    // Each call switches the mode over: the first adds the unit to the title, the second below
    // takes it off again.
    view.OnDriveUnit();
    EXPECT_EQ(axis("y").GetTitle().GetText(), "Acceleration[Enc/(10ms)^2]");
    // Channel 2 was not edited, so its unit is still that of its own variable.
    EXPECT_EQ(view.Unit2(), "[Enc]");
    view.OnDriveUnit();
    EXPECT_EQ(axis("y").GetTitle().GetText(), "Acceleration");
}

TEST_F(ChartsViewTest, ChangingAVariableErasesTheGraphAfterOfferingToSaveIt)
{
    bool cancel = false;
    // The start-up chart holds no recording, so the change must go through without a question.
    emit view.GraphGrid()->ValidateEdit(2, 2, &cancel);
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty()) << "nothing to save";

    showRecording();
    ASSERT_EQ(view.SampleCount(), 1000);
    // Answering No means the graph is dropped unsaved; the recording then goes and the single
    // point of an empty chart comes back.
    fw::interaction().answerNextMessageBox(fw::IDNO);
    emit view.GraphGrid()->ValidateEdit(2, 2, &cancel);
    EXPECT_EQ(fw::interaction().shownTexts(),
              QStringList{"The change will erase the graph.\nDo you want to save the graph ?"});
    EXPECT_TRUE(view.Samples().empty());
    EXPECT_EQ(view.Chart()->GetChartGroups().GetItem(1).GetData().GetPointCount(1), 1);
}

// "Yes" to saving the graph before a change erases it: the graph goes only once it is in a file.
TEST_F(ChartsViewTest, AGraphTheUserWantedSavedIsErasedOnlyOnceItIsWritten)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const struct
    {
        const char* name;
        const char* file; // nullptr: the save dialog is cancelled
        // The outcome of the whole chain: the file exists, the samples are gone and the new
        // variable stands in the cell, or none of the three.
        bool erased;
    } cases[] = {
        {"saved", "kept.dat", true},
        {"folder gone", "missing/kept.dat", false},
        {"dialog cancelled", nullptr, false},
    };
    view.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A case that saves also erases the graph, so each case needs a fresh recording.
        showRecording();
        const QString before = view.GraphGrid()->GetCellText(trace::Channel1Row, 2);
        // The reset drops queued answers as well as recorded texts, so it has to come before the
        // two answers are queued.
        fw::interaction().reset();
        fw::interaction().answerNextMessageBox(fw::IDYES);
        const QString path = c.file ? folder.filePath(QString::fromLatin1(c.file)) : QString();
        // Runs when the save dialog opens, after the Yes to the message box. The path is captured
        // by value, so the function does not depend on the local variable.
        fw::interaction().answerNextModal([path](QDialog& dialog) {
            if (path.isEmpty())
                return dialog.reject();
            // Typed into the file name field, as a user gives a folder the dialog cannot show.
            dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
            QMetaObject::invokeMethod(&dialog, "accept");
        });
        gridinput::chooseInCell(*view.GraphGrid(), trace::Channel1Row, 2, 3);
        ASSERT_FALSE(fw::interaction().shownTexts().isEmpty());
        EXPECT_EQ(fw::interaction().shownTexts().front(),
                  "The change will erase the graph.\nDo you want to save the graph ?");
        EXPECT_EQ(QFile::exists(path), c.erased);
        EXPECT_EQ(view.Samples().empty(), c.erased);
        // The cell may change only along with the erasing; otherwise the grid would name a
        // variable that the graph still on show does not hold.
        EXPECT_EQ(view.GraphGrid()->GetCellText(trace::Channel1Row, 2) != before, c.erased);
        // A refused choice must not leave the cell's editor open.
        EXPECT_FALSE(view.GraphGrid()->isEditing());
        if (c.file && !c.erased) {
            // Two texts are expected for the missing folder: the question, then the report that
            // names the file.
            ASSERT_EQ(fw::interaction().shownTexts().size(), 2);
            EXPECT_TRUE(fw::interaction().shownTexts().back().startsWith("The chart file " + path +
                                                                         " could not be written"));
        }
    }
}

TEST_F(ChartsViewTest, IOSpinStepsStayInsideTheAxis)
{
    showRecording();
    // I/O-1 scale 100 on the "y" axis of -500 .. 500.
    EXPECT_TRUE(view.OnDeltaposSpinIO(1, -1));
    // A delta of -1 moves the zero line up by one scale, from 0 to 100. Three more steps give 400,
    // and the next one to 500 is refused without moving it.
    EXPECT_EQ(chartLabel("I/O1_ZERO_POINTER").GetDataPosition().GetY(), 100.0);
    for (int step = 0; step < 3; ++step)
        EXPECT_TRUE(view.OnDeltaposSpinIO(1, -1));
    EXPECT_FALSE(view.OnDeltaposSpinIO(1, -1)) << "500 + 1 lies above the axis";
    EXPECT_EQ(chartLabel("I/O1_ZERO_POINTER").GetDataPosition().GetY(), 400.0);
    // Moving the zero line has to shift the stored samples too: each io1 is the new origin 400
    // plus the signal's own level.
    for (const trace::TraceSample& sample : view.Samples())
        ASSERT_EQ(sample.io1, 400.0 + sample.io1Level);
}

TEST_F(ChartsViewTest, ShowGridAndCaptionSwitchLinesAndTheCaptionLabel)
{
    view.ShowGrid()->SetCellText(0, 1, QStringLiteral("FALSE"));
    emit view.ShowGrid()->AfterEdit(0, 1);
    // Row 0 switches the first trace: its line pattern becomes 0, which draws no line, while the
    // data stay in the chart.
    EXPECT_EQ(view.Chart()->GetChartGroups().GetItem(1).GetStyles().GetItem(1).GetLine().GetProperty1(), 0);
    view.ShowGrid()->SetCellText(4, 1, QStringLiteral("FALSE"));
    emit view.ShowGrid()->AfterEdit(4, 1);
    EXPECT_FALSE(chartLabel("Caption").IsShown());

    view.CaptionEdit()->setText(QStringLiteral("  Axis 2 run  "));
    view.OnChangeCaption();
    // Blanks at both ends are cut off before the text becomes the caption.
    EXPECT_EQ(chartLabel("Caption").GetText().GetText(), "Axis 2 run");
    view.CaptionEdit()->clear();
    view.OnChangeCaption();
    EXPECT_EQ(view.CaptionEdit()->text(), "Axis 2 run") << "an empty caption keeps the label's text";
}

TEST_F(ChartsViewTest, WithoutATraceModeStartTraceOnlyExplains)
{
    view.OnStartTrace();
    // The comparison takes the whole list, so a second message would fail the test as well.
    EXPECT_EQ(fw::interaction().shownTexts(),
              QStringList{"The Trace is not available in this mode.(See Parameter Pn000.1)"});
    EXPECT_FALSE(view.Acquisition().IsArming());
}

// Drags a measuring line across the plot, saves the picture and then checks that the chart's own
// series and line styles are as before.
TEST_F(ChartsViewTest, MeasuringReadsDifferencesAndThePictureCarriesTheLineWithoutRestylingTheTraces)
{
    showRecording();
    const QRect plot = view.PlotRect();
    view.OnEnableMeasure();
    // Press and release lie 40 pixels inside opposite corners of the plot, so both ends of the
    // line fall on the chart and the differences are not zero.
    view.OnMouseDownChart(1, 0, plot.left() + 40, plot.top() + 40);
    view.OnMouseUpChart(1, 0, plot.right() - 40, plot.bottom() - 40);
    EXPECT_TRUE(axis("x").GetTitle().GetText().startsWith("Time[ms](d="))
        << axis("x").GetTitle().GetText().toStdString();
    EXPECT_TRUE(axis("y").GetTitle().GetText().startsWith("Smoothed Target Speed(d="));

    QTemporaryDir folder;
    const QString path = folder.filePath("graph.bmp");
    fw::interaction().answerNextModal([&path](QDialog& dialog) {
        // The cast to a reference throws if some other dialog opens, so a wrong dialog cannot pass
        // unnoticed.
        auto& files = dynamic_cast<QFileDialog&>(dialog);
        files.selectFile(path);
        // accept() is protected in QFileDialog; calling it by name through the meta-object still
        // closes the dialog as its button would.
        QMetaObject::invokeMethod(&files, "accept");
    });
    view.OnSaveGraphAsPicture();
    const QImage picture(path);
    EXPECT_EQ(picture.size(), view.Chart()->size());
    const CChartGroup group1 = view.Chart()->GetChartGroups().GetItem(1);
    // The measuring line may appear in the picture but must not stay behind as a fifth series or
    // replace the 1000 recorded points.
    EXPECT_EQ(group1.GetData().GetSeriesCount(), 4);
    EXPECT_EQ(group1.GetData().GetPointCount(1), 1000);
    EXPECT_EQ(group1.GetStyles().GetItem(3).GetLine().GetColor(), 0xFF00FF) << "I/O-1 stays purple";
    EXPECT_EQ(group1.GetStyles().GetItem(3).GetLine().GetProperty3(), 1);
}

// Printing changes line widths, adds the measuring line and may move a label, all on the live
// chart, so the state before and after is compared.
TEST_F(ChartsViewTest, PrintingWritesTheChartWithItsMeasureLineAndRestoresTheScreenStyles)
{
    showRecording();
    const QRect plot = view.PlotRect();
    view.OnEnableMeasure();
    view.OnMouseDownChart(1, 0, plot.left() + 40, plot.top() + 40);
    view.OnMouseUpChart(1, 0, plot.right() - 40, plot.bottom() - 40);
    const CChartGroup group1 = view.Chart()->GetChartGroups().GetItem(1);
    const long seriesBefore = group1.GetData().GetSeriesCount();
    // Taken before printing, to prove that the label returns to the same pixel column.
    const long samplingX = chartLabel("SamplingTime").GetPixelPosition().GetX();

    QTemporaryDir folder;
    const QString pdf = folder.filePath("chart.pdf");
    long widthWhilePrinting = 0;
    fw::interaction().answerNextModal([&](QDialog& shown) {
        // Read while the dialog is open: the wider lines are already set by then, so they have to
        // be undone after the dialog closes. The handle group1 reads the live chart, not a copy.
        widthWhilePrinting = group1.GetStyles().GetItem(1).GetLine().GetProperty3();
        QPrinter* printer = dynamic_cast<QPrintDialog&>(shown).printer();
        // Sending the output to a PDF file lets the test run without a printer and leaves
        // something to examine.
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        shown.done(QDialog::Accepted);
    });
    view.OnPrintChart();

    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Every PDF file begins with these characters, so this shows that a document was really
    // produced.
    EXPECT_TRUE(file.readAll().startsWith("%PDF"));
    EXPECT_EQ(widthWhilePrinting, 2) << "the traces print with wider lines";
    EXPECT_EQ(group1.GetStyles().GetItem(1).GetLine().GetProperty3(), 1);
    EXPECT_EQ(group1.GetData().GetSeriesCount(), seriesBefore) << "the measure line leaves with the print";
    EXPECT_EQ(chartLabel("SamplingTime").GetPixelPosition().GetX(), samplingX);
}

// A refused file must leave the recording on the chart as it was and be reported exactly once.
TEST_F(ChartsViewTest, ChartFilesThatAreRefusedLoadNothing)
{
    showRecording();
    QTemporaryDir folder;
    struct Case
    {
        const char* name;
        QByteArray text;
    };
    QByteArray tooMany = "[GRAPH DATA]\n";
    for (int i = 1; i <= 1001; ++i)
        tooMany += QByteArray::number(i) + "=0.25,1.00,2.00,0.00,0.00\n";
    // The first three texts break the file format. The last is well formed, but a scale of 0 would
    // give an axis without height, so it has to be refused as well.
    const Case cases[] = {
        {"short sample line", "[GRAPH DATA]\n1=0.25,1.00,2.00\n"},
        {"not a number", "[GRAPH DATA]\n1=0.25,one,2.00,0.00,0.00\n"},
        {"too many samples", tooMany},
        {"a scale of 0", "[GRAPH]\nY1=Smoothed Target Speed,0,Green,,0001,\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the messages of the case before, so that the count of one below belongs to this
        // file.
        fw::interaction().reset();
        const QString path = folder.filePath(QString::fromLatin1(c.name) + ".dat");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.text);
        // Closing writes out the buffer; without it the view could read an empty or shortened
        // file.
        file.close();
        EXPECT_FALSE(view.ReadChartFile(path));
        EXPECT_EQ(fw::interaction().shownMessages().size(), 1u);
        EXPECT_EQ(view.SampleCount(), 1000);
    }
    // A file that cannot be written is reported.
    fw::interaction().reset();
    // The parent folder does not exist, so the write fails and must raise one message of its own.
    EXPECT_FALSE(view.WriteChartFile(folder.filePath("missing/trace.dat")));
    EXPECT_EQ(fw::interaction().shownMessages().size(), 1u);
}

} // namespace

// Checks the real layout at the fixture's size of 1100 by 600: each grid lies inside the view,
// each visible cell inside its grid, and each text inside its cell.
TEST_F(ChartsViewTest, TheSetUpGridsShowEveryCellWhole)
{
    view.show();
    // Laying out can post further events, so several passes are run before anything is measured.
    for (int pass = 0; pass < 3; ++pass)
        QApplication::processEvents();
    for (CVSFlexGrid* grid : {view.TriggerGrid(), view.GraphGrid(), view.ShowGrid()}) {
        // Grid positions are relative to the parent widget, so the corner is mapped into the
        // view's coordinates before the comparison.
        const QRect shown(grid->mapTo(&view, QPoint(0, 0)), grid->size());
        EXPECT_TRUE(view.rect().contains(shown)) << grid->GetCellText(0, 0).toStdString();
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            if (grid->isRowHidden(row))
                continue;
            for (int col = 0; col < grid->model()->columnCount(); ++col) {
                if (grid->isColumnHidden(col))
                    continue;
                const QModelIndex index = grid->model()->index(row, col);
                const QRect cell = grid->visualRect(index);
                // visualRect() uses viewport coordinates, so a cell that is cut off or needs
                // scrolling falls outside this rectangle.
                EXPECT_TRUE(grid->viewport()->rect().contains(cell))
                    << grid->GetCellText(0, 0).toStdString() << " cell " << row << "," << col;
                const QString text = grid->GetCellText(row, col);
                // TRUE and FALSE stand for check boxes, so the width of the word says nothing
                // about the room they need.
                const bool checkBox = text == "TRUE" || text == "FALSE";
                // A cell that spans several columns is left out, as its text is not bound to the
                // width of one column.
                if (grid->columnSpan(row, col) == 1 && !checkBox) {
                    EXPECT_GE(cell.width(), grid->fontMetrics().horizontalAdvance(text))
                        << text.toStdString();
                }
            }
        }
    }
}
