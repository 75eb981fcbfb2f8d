// A trace out of the charts view and back: chart files, the picture, the CSV table and the print-out.
#include "trace/ChartsView.h"

#include "controls/PrintDialog.h"
#include "controls/VSFlexGrid.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"
#include "platform/FileHelpers.h"
#include "trace/ChartFile.h"
#include "trace/ChartRowNames.h"
#include "trace/TraceAcquisition.h"
#include "trace/TraceCsvExport.h"
#include "trace/TraceEntryCheck.h"
#include "trace/TraceFileDialog.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

using trace::GraphRow;

namespace {

// Series 1 to 4 carry the trace in FillChartSeries, so 5 is the first free number.
// removeMeasureLineForOutput takes a count below it as the sign that no line was added, and goes
// back to 4.
constexpr long kMeasureSeries = 5; // an extra series of group 1 carries the measurement line on output
// The same value as kMeasurePenColor in the zoom code, which draws the line on the screen; the two
// have to change together for output to look like the window.
constexpr long kMeasureLineColor = 0xFF0000;

// The text is looked up with its %1 still in place, so callers fill in the path or row name after
// the translation, not before.
QString translatedText(const char* text)
{
    return fw::TranslateText(QString::fromUtf8(text));
}

void reportUnwritable(const QString& path)
{
    fw::MessageBox(translatedText("The file %1 could not be written.").arg(path), {},
                   fw::MB_OK | fw::MB_ICONSTOP);
}

// The cells of a set-up row from firstCol on.
QStringList rowCells(const CVSFlexGrid& grid, long row, long firstCol)
{
    QStringList cells;
    // Piece 0 of the result is column firstCol. The graph grid is saved from column 2, so its
    // column 3 is piece 1 and its column 6 is piece 4; the checks further down count on this.
    for (long col = firstCol; col < grid.GetCols(); ++col)
        cells << grid.GetCellText(row, col);
    return cells;
}

// A row read from a file: its pieces spread over the columns from firstCol on, a column without a
// piece left empty. A row the file does not hold stays as it is.
void spreadCells(CVSFlexGrid& grid, long row, long firstCol, const trace::ChartFileRow* fileRow)
{
    if (!fileRow)
        return;
    // The inverse of rowCells. value() gives an empty text past the last piece, so a short row
    // from the file clears the remaining columns instead of leaving old entries in them.
    for (long col = firstCol; col < grid.GetCols(); ++col)
        grid.SetCellText(row, col, fileRow->cells.value(int(col - firstCol)));
}

// A trigger or show row of the file: by the row's English name, or by the name the grid shows (a German
// session of earlier versions wrote its rows so).
const trace::ChartFileRow* fileRowOf(const std::vector<trace::ChartFileRow>& rows, const QString& name,
                                     const CVSFlexGrid& grid, long row)
{
    const trace::ChartFileRow* found = trace::FindChartFileRow(rows, name);
    return found ? found : trace::FindChartFileRow(rows, grid.GetCellText(row, 0));
}

// The name under which a graph row is written to a file and found again. Saving, checking and
// loading all build it here; with a different text in one of them the rows would no longer be
// found. The time axis row goes by column 0 alone, the others by columns 0 and 1 joined without a
// separator.
QString graphKey(const CVSFlexGrid& grid, long row)
{
    return row == GraphRow::TimeAxisRow ? grid.GetCellText(row, 0)
                                        : grid.GetCellText(row, 0) + grid.GetCellText(row, 1);
}

// The first graph row whose scale in the file the grid would refuse when typed, or an empty text.
QString rowWithInvalidScale(const CVSFlexGrid& grid, const trace::ChartFileContent& content)
{
    for (long row = GraphRow::TimeAxisRow; row < grid.GetRows(); ++row) {
        const QString key = graphKey(grid, row);
        const trace::ChartFileRow* fileRow = trace::FindChartFileRow(content.graphRows, key);
        // Piece 1 is column 3, the scale that graphInt reads later. A row missing from the file
        // and an empty scale both end up as an empty text and pass.
        const QString scale = fileRow ? fileRow->cells.value(1) : QString();
        if (!scale.isEmpty() &&
            trace::CheckGraphScaleEntry(int(row), scale).verdict != trace::EntryCheck::Verdict::Accept)
            return key;
    }
    return {};
}

// Whether the file's time axis row, when it has one, holds a sampling multiple the recorder can take.
bool samplingMultipleValid(const CVSFlexGrid& grid, const trace::ChartFileContent& content)
{
    const trace::ChartFileRow* fileRow =
        trace::FindChartFileRow(content.graphRows, graphKey(grid, GraphRow::TimeAxisRow));
    if (!fileRow)
        return true;
    bool isNumber = false;
    // Piece 4 is column 6, from which applyChartFile takes the multiple. An empty or non-numeric
    // piece leaves isNumber false and the file is refused, whereas a file without the row passes
    // and the grid keeps its own multiple.
    const int multiple = fileRow->cells.value(4).trimmed().toInt(&isNumber);
    return isNumber && multiple >= trace::kMinSamplingMultiple && multiple <= trace::kMaxSamplingMultiple;
}

QFont axisFont(const CChartAxis& axis)
{
    const COleFontWrapper wrapper = axis.GetFont();
    QFont font(wrapper.GetName());
    // Qt does not accept a point size of zero or less, so an axis font without a size is measured
    // at 8 points.
    font.setPointSizeF(wrapper.GetSize() > 0.0 ? wrapper.GetSize() : 8.0);
    font.setBold(wrapper.GetBold());
    return font;
}

int axisTitleWidth(const CChartAxis& axis)
{
    const QString title = axis.GetTitle().GetText();
    // The width is in pixels of the axis's own font. An axis without a title counts 0, which
    // widthForAxisTitles relies on to see that there is nothing to keep apart.
    return title.isEmpty() ? 0 : QFontMetrics(axisFont(axis)).horizontalAdvance(title);
}

} // namespace

// ---- chart files

trace::ChartFileContent CChartsView::chartFileContent() const
{
    trace::ChartFileContent content;
    content.samples = m_Samples;
    // The trigger and graph grids are walked from row 1, the show grid from row 0. applyChartFile
    // uses the same starts, so a change here has to be made there too.
    for (long row = 1; row < m_pTriggerGrid->GetRows(); ++row)
        content.triggerRows.push_back({trace::TriggerRowName(row), rowCells(*m_pTriggerGrid, row, 1)});
    content.triggerAddress = m_nTriggerAddress;
    // This multiple belongs to the recorded samples. The one set for the next recording is saved
    // separately, as a cell of the time axis row, and the two may differ.
    content.samplingMultiple = m_nSamplingMultiple;
    for (long row = 1; row < m_pGraphGrid->GetRows(); ++row)
        content.graphRows.push_back({graphKey(*m_pGraphGrid, row), rowCells(*m_pGraphGrid, row, 2)});
    content.originIo1 = m_nOriginIO1;
    content.originIo2 = m_nOriginIO2;
    content.captionLabel = CaptionText();
    content.driveUnitMode = IsDriveUnitMode();
    content.factors = m_acquisition->unitFactors();
    for (long row = 0; row < m_pShowGrid->GetRows(); ++row)
        content.showRows.push_back({trace::ShowRowName(row), rowCells(*m_pShowGrid, row, 1)});
    return content;
}

// False covers a cancelled dialog, a refused project file and a failed write alike. The project
// file is checked before anything is written, because writing the chart there would replace the
// project.
bool CChartsView::SaveChart()
{
    const QString path = trace::RunSaveFileDialog(
        this, QStringLiteral("Save Chart"), QStringLiteral("Chart Files (*.dat)"), QStringLiteral("dat"));
    if (path.isEmpty() ||
        refuseProjectFile(path, QStringLiteral("%1 is the project's file; the chart was not saved.")))
        return false;
    return WriteChartFile(path);
}

// True means the caller must not write to path. A view without a host has no project file to
// protect, so the answer is false.
bool CChartsView::refuseProjectFile(const QString& path, const QString& message) const
{
    return m_pHost && platform::RefuseProjectFile(path, m_pHost->ProjectFile(), message);
}

bool CChartsView::WriteChartFile(const QString& path)
{
    QString error;
    // The trace:: prefix is needed: inside the class the plain name would find this method itself.
    // The error is shown here, so callers just pass the result on.
    if (trace::WriteChartFile(path, chartFileContent(), &error))
        return true;
    fw::MessageBox(error, {}, fw::MB_OK | fw::MB_ICONSTOP);
    return false;
}

// All checks come before applyChartFile, which changes the grids, units and samples and has no way
// back. A file refused here therefore leaves the view as it was.
bool CChartsView::ReadChartFile(const QString& path)
{
    if (IsFileInUse(path, true))
        return false;
    const trace::ChartFileReadResult result = trace::ReadChartFile(path);
    if (!result.content) {
        fw::MessageBox(result.error, {}, fw::MB_OK | fw::MB_ICONSTOP);
        return false;
    }
    // A scale the graph cannot use would lose the recorded I/O levels.
    const QString badRow = rowWithInvalidScale(*m_pGraphGrid, *result.content);
    if (!badRow.isEmpty()) {
        fw::MessageBox(translatedText("The chart file %1 cannot be loaded: the scale of %2 is not valid.")
                           .arg(path, badRow),
                       {}, fw::MB_OK | fw::MB_ICONSTOP);
        return false;
    }
    // A multiple the recorder cannot take would arm it with another sampling time than the file's.
    if (!samplingMultipleValid(*m_pGraphGrid, *result.content)) {
        fw::MessageBox(
            translatedText("The chart file %1 cannot be loaded: its sampling time is not valid.").arg(path),
            {}, fw::MB_OK | fw::MB_ICONSTOP);
        return false;
    }
    applyChartFile(*result.content);
    return true;
}

// The order matters: the grids and origins are filled first, then the unit mode and factors, then
// the samples. The I/O levels are worked out from the scales in the graph grid and the origins,
// and the series from the factors, so moving the samples up would place them by the old settings.
void CChartsView::applyChartFile(const trace::ChartFileContent& content)
{
    for (long row = 1; row < m_pTriggerGrid->GetRows(); ++row)
        spreadCells(*m_pTriggerGrid, row, 1,
                    fileRowOf(content.triggerRows, trace::TriggerRowName(row), *m_pTriggerGrid, row));
    // The level typed for a channel source; an I/O source's level names the signal and is no level.
    const bool ioSource = triggerValue(trace::TriggerSourceRow) == QLatin1String(trace::kSourceIo);
    // With an I/O source the level typed earlier for a channel is kept, since the cell then holds
    // a signal name.
    if (!ioSource)
        m_strLevelText = m_pTriggerGrid->GetCellText(trace::TriggerLevelRow, 1);
    showLevelEditable(!ioSource);
    m_nTriggerAddress = content.triggerAddress;
    for (long row = 1; row < m_pGraphGrid->GetRows(); ++row)
        spreadCells(*m_pGraphGrid, row, 2,
                    trace::FindChartFileRow(content.graphRows, graphKey(*m_pGraphGrid, row)));
    // The sampling time row shows the multiple the recorder is armed with.
    const int multiple = graphInt(GraphRow::TimeAxisRow, 6);
    m_pTriggerGrid->SetCellText(trace::SamplingTimeRow, 1,
                                QString::number(trace::SamplingMicroseconds(multiple)));
    m_pTriggerGrid->SetCellText(trace::SamplingTimeRow, 2, QString::number(multiple));
    // From here on it is the multiple of the recorded samples that counts: it labels the chart and
    // gives the time per sample, while the grid rows above show the one for the next recording.
    m_nSamplingMultiple = content.samplingMultiple;
    showSamplingTime(m_nSamplingMultiple);
    m_nOriginIO1 = content.originIo1;
    m_nOriginIO2 = content.originIo2;
    label(QStringLiteral("Caption")).GetText().SetText(content.captionLabel);
    m_pCaptionEdit->setText(content.captionLabel);
    m_acquisition->SetDriveUnitMode(content.driveUnitMode);
    m_acquisition->SetUnitFactors(content.factors);
    for (long row = 0; row < m_pShowGrid->GetRows(); ++row) {
        spreadCells(*m_pShowGrid, row, 1,
                    fileRowOf(content.showRows, trace::ShowRowName(row), *m_pShowGrid, row));
        // Runs the edit handler for the row as if its column 1 had just been changed by hand, so
        // that the loaded setting takes effect and is not merely displayed.
        OnAfterEditShow(row, 1);
    }

    m_Samples = content.samples;
    // The file holds just the ordered samples. Raw ones left from an earlier recording would
    // belong to another trace.
    m_RawSamples.clear();
    trace::AssignIoLevels(m_Samples, m_nOriginIO1, m_nOriginIO2, graphInt(GraphRow::Io1Row, 3),
                          graphInt(GraphRow::Io2Row, 3));
    m_extremes = trace::ExtremesOf(m_Samples);
    m_nSampleCount = int(m_Samples.size());

    // The flag is up exactly while the graph handlers are run from this loop for columns 2 and 4,
    // and marks those calls as no new entry by the user.
    m_bReapplying = true;
    for (long row = 1; row < m_pGraphGrid->GetRows(); ++row) {
        OnAfterEditGraph(row, 2);
        OnAfterEditGraph(row, 4);
    }
    m_bReapplying = false;
    applyUnitTexts();
    // A chart saved without a recording brings its settings only. ClearGraph empties the chart and
    // sets the zoom for a full buffer, so the steps below are not wanted.
    if (m_Samples.empty()) {
        ClearGraph();
        return;
    }
    // The zoom has to know the new number of samples before SetZoomLevel asks it for the range to
    // show.
    m_zoom.Reset(m_nSampleCount);
    FillChartSeries();
    SetZoomLevel(0);
}

// ---- caption

void CChartsView::OnChangeCaption()
{
    QString text = m_pCaptionEdit->text();
    if (text.isEmpty())
        text = CaptionText();
    text = text.trimmed();
    m_pCaptionEdit->setText(text);
    label(QStringLiteral("Caption")).GetText().SetText(text);
}

// ---- CSV

void CChartsView::OnExportGraphData()
{
    const QString path =
        trace::RunSaveFileDialog(this, QStringLiteral("Export Graph To File..."),
                                 QStringLiteral("Graph Data File Type (*.CSV)"), QStringLiteral("CSV"));
    if (!path.isEmpty() &&
        !refuseProjectFile(path,
                           QStringLiteral("%1 is the project's file; the graph data was not exported.")))
        ExportGraphData(path);
}

// The samples are held without unit factors, as FillChartSeries multiplies them only on their way
// to the chart. The factors in force now go along with the unit texts, so that the table agrees
// with what the chart shows.
bool CChartsView::ExportGraphData(const QString& path)
{
    trace::CsvExportTitles titles;
    titles.time = graphText(GraphRow::TimeAxisRow, 2);
    titles.channel1 = graphText(GraphRow::Channel1Row, 2);
    titles.channel1Unit = m_strUnit1;
    titles.channel2 = graphText(GraphRow::Channel2Row, 2);
    titles.channel2Unit = m_strUnit2;
    titles.io1Axis = graphText(GraphRow::Io1Row, 1);
    titles.io1Signal = graphText(GraphRow::Io1Row, 2);
    titles.io2Axis = graphText(GraphRow::Io2Row, 1);
    titles.io2Signal = graphText(GraphRow::Io2Row, 2);
    if (trace::WriteTraceCsv(path, trace::TraceCsvText(titles, m_Samples, UnitFactor1(), UnitFactor2())))
        return true;
    reportUnwritable(path);
    return false;
}

// ---- picture

void CChartsView::OnSaveGraphAsPicture()
{
    // The line is added before the file dialog opens, so each way through this method has to reach
    // the removal at the end; an early return on cancel would leave the extra series on the screen
    // chart.
    addMeasureLineForOutput();
    const QString path =
        trace::RunSaveFileDialog(this, QStringLiteral("Save Graph as Picture"),
                                 QStringLiteral("Windows Bitmap (*.bmp)"), QStringLiteral("bmp"));
    // Starts as true so that a cancelled dialog or a refused project file is not reported as a
    // failed write.
    bool written = true;
    if (!path.isEmpty() &&
        !refuseProjectFile(path, QStringLiteral("%1 is the project's file; the picture was not saved.")))
        withAxisTitlesApart([&] { written = m_pChart->Method20(path, 1); });
    if (!written)
        reportUnwritable(path);
    removeMeasureLineForOutput();
}

// The measurement line is drawn over the chart on the screen only; on output an extra series of group 1
// carries it between the two measure points.
void CChartsView::addMeasureLineForOutput()
{
    CChartData data = m_group1.GetData();
    // Taken before any point is added: removeMeasureLineForOutput cuts the series back to this
    // count.
    m_nOutputPointCount = int(data.GetPointCount(1));
    if (!m_bMeasureMode || !m_bMeasurePointSet)
        return;
    QPointF first;
    QPointF second;
    if (!measurePoints(m_group1, first, second))
        return;
    CChartLineStyle line = m_group1.GetStyles().GetItem(kMeasureSeries).GetLine();
    line.SetProperty1(1);
    line.SetProperty3(2);
    line.SetColor(kMeasureLineColor);
    m_group1.GetStyles().GetItem(kMeasureSeries).GetSymbol().SetProperty1(1);
    data.SetBatch(true);
    data.SetSeriesCount(kMeasureSeries);
    // Two points are appended behind the trace. With 1000 samples the first measure point becomes
    // point 1001 and the second point 1002.
    data.SetPointCount(1, m_nOutputPointCount + 2);
    // The extra series has no value at the points of the trace, so nothing but its two ends is
    // joined.
    for (long point = 1; point <= m_nOutputPointCount; ++point)
        data.SetY(kMeasureSeries, point, kChartNoValue);
    const QPointF ends[] = {first, second};
    for (int i = 0; i < 2; ++i) {
        const long point = m_nOutputPointCount + 1 + i;
        data.SetX(1, point, ends[i].x());
        // The trace series get no value at the two appended points; otherwise their curves would
        // run on to the measure points.
        for (long series = 1; series < kMeasureSeries; ++series)
            data.SetY(series, point, kChartNoValue);
        data.SetY(kMeasureSeries, point, ends[i].y());
    }
    data.SetBatch(false);
}

void CChartsView::removeMeasureLineForOutput()
{
    CChartData data = m_group1.GetData();
    // Fewer than five series means that addMeasureLineForOutput returned early, so there is
    // nothing to undo and the call does no harm.
    if (data.GetSeriesCount() < kMeasureSeries)
        return;
    data.SetBatch(true);
    data.SetPointCount(1, m_nOutputPointCount);
    data.SetSeriesCount(4);
    data.SetBatch(false);
}

// ---- printing

void CChartsView::applyPrintStyles(bool printing)
{
    // These four are the series FillChartSeries gives values to; the other series of each group
    // stay without any. The call with true has to be followed by one with false, or the screen
    // keeps the print styles.
    for (auto [group, series] :
         {std::pair{&m_group1, 1L}, {&m_group1, 3L}, {&m_group2, 2L}, {&m_group2, 4L}}) {
        CChartStyle style = group->GetStyles().GetItem(series);
        style.GetSymbol().SetProperty1(1);
        style.GetLine().SetProperty3(printing ? 2 : 1);
    }
    label(QStringLiteral("SamplingTime")).SetProperty12(printing ? 0 : 32);
    m_bPrinting = printing;
    placeChartLabels();
}

void CChartsView::OnPrintChart()
{
    applyPrintStyles(true);
    addMeasureLineForOutput();
    m_pChart->printer().setDocName(fw::TranslateText(QStringLiteral("Chart")));
    // A cancelled dialog takes the same way out as a finished print: the line is removed and the
    // screen styles come back in either case.
    if (controls::RunPrintDialog(m_pChart->printer(), this, m_pHost ? m_pHost->ProjectFile() : QString()))
        PrintTo(m_pChart->printer());
    removeMeasureLineForOutput();
    applyPrintStyles(false);
}

// The chart's width at which the titles of both value axes stand apart above its plot.
int CChartsView::widthForAxisTitles() const
{
    const int titles = axisTitleWidth(m_axisY) + axisTitleWidth(m_axisY2);
    if (titles == 0)
        return 0;
    const int spacing = QFontMetrics(axisFont(m_axisY)).height();
    // Everything around the plot keeps its width and the plot is made as wide as both titles plus
    // one line height. For a chart of 600 with a plot of 500, titles of 300 and 250 and a spacing
    // of 15, this gives 600 - 500 + 550 + 15 = 665.
    return m_pChart->width() - PlotRect().width() + titles + spacing;
}

bool CChartsView::PrintTo(QPrinter& printer)
{
    QPainter painter(&printer);
    if (!painter.isActive())
        return false;
    // OnDraw reads the chart's size to work out its proportions, so it has to run inside the call,
    // while the chart is widened.
    withAxisTitlesApart([&] { OnDraw(painter, QRect(0, 0, printer.width(), printer.height())); });
    return true;
}

// Where the two value axes' titles would run into each other (the window shortens them), the chart is
// output wider than the window shows it, so both stand whole.
void CChartsView::withAxisTitlesApart(const std::function<void()>& output)
{
    const QSize shown = m_pChart->size();
    // The chart is widened where needed but not narrowed: 665 wanted at 600 shown gives 665, while
    // 0 for missing titles leaves 600. The output must be complete when the function returns,
    // because the shown size is restored right after it.
    const int width = std::max(shown.width(), widthForAxisTitles());
    if (width > shown.width())
        m_pChart->resize(width, shown.height());
    output();
    if (width > shown.width())
        m_pChart->resize(shown);
}

void CChartsView::OnDraw(QPainter& painter, const QRect& page)
{
    // At least 1 each, since both are divisors below.
    const int w = std::max(1, m_pChart->width());
    const int h = std::max(1, m_pChart->height());
    QRect target;
    // Compares the proportions by multiplying crosswise, in 64 bits so that the products cannot
    // overflow. A 500 x 500 chart on a 1000 x 800 page is limited by the height and becomes 800 x
    // 800 with 100 free on the left; a 500 x 300 chart is limited by the width and becomes 1000 x
    // 600 with 100 free above.
    if (qint64(page.height()) * w < qint64(page.width()) * h) {
        const int width = int(qint64(page.height()) * w / h);
        target = QRect(page.left() + (page.width() - width) / 2, page.top(), width, page.height());
    } else {
        const int height = int(qint64(page.width()) * h / w);
        target = QRect(page.left(), page.top() + (page.height() - height) / 2, page.width(), height);
    }
    // QRect's right() and bottom() name the last pixel inside, so 1 is added to get the outer
    // edge: a target from 0 with width 1000 has right() 999 and is passed as 1000.
    m_pChart->Method17(&painter, target.left(), target.top(), target.right() + 1, target.bottom() + 1, 3, 4);
}
