// The charts view's side of a trace: Start Trace, the dispatcher's hand-overs, the upload window, and
// the decoded samples on the chart in drive or user units.
#include "trace/ChartsView.h"

#include "comm/DriveState.h"
#include "controls/VSFlexGrid.h"
#include "fw/ChildFrame.h"
#include "fw/CommandRouter.h"
#include "fw/Interaction.h"
#include "fw/MDIFrame.h"
#include "fw/Translation.h"
#include "trace/EngineTraceLink.h"
#include "trace/TraceAcquisition.h"
#include "trace/TraceEntryCheck.h"
#include "trace/TraceHost.h"
#include "trace/TraceUploadDlg.h"
#include "trace/UnitFactors.h"

#include <QApplication>

#include <algorithm>
#include <utility>

using trace::GraphRow;
using trace::TraceAcquisition;

namespace {

// A view without a main frame reaches no drive.
class DetachedTraceLink : public trace::TraceDriveLink
{
public:
    // Requests are dropped, and TakeReply has nothing to give. With this stand-by the acquisition
    // has a link to talk to in any case, and the view's methods need no test for a missing one.
    void QueueRegisterRequest(const QString&, const QString&, Access, int) override {}
    void QueueCommandRequest(int, const QString&, int, int) override {}
    QString TakeReply() override { return {}; }
    bool ReplyRefused() const override { return false; }
    void SetSequenceRunning(bool) override {}
    void HoldFunctionRegisters(bool) override {}
};

} // namespace

// Must run before the other methods here, as they use m_acquisition without a test. The link is
// created first because the acquisition is constructed on a reference to it, so the link also has
// to live as long.
void CChartsView::connectAcquisition()
{
    trace::EngineTraceLink* engineLink = nullptr;
    if (m_pHost) {
        auto link = std::make_unique<trace::EngineTraceLink>(*m_pHost, this);
        // Kept because the signals connected below belong to EngineTraceLink. Moving the owning
        // pointer does not move the object, so this address stays good.
        engineLink = link.get();
        m_link = std::move(link);
    } else {
        m_link = std::make_unique<DetachedTraceLink>();
    }
    m_acquisition = std::make_unique<TraceAcquisition>(*m_link);
    TraceAcquisition* acquisition = m_acquisition.get();
    if (engineLink) {
        connect(engineLink, &trace::EngineTraceLink::offLine, this, &CChartsView::endTraceOffLine);
        connect(engineLink, &trace::EngineTraceLink::functionRegistersTaken, acquisition,
                &TraceAcquisition::OnFunctionRegistersTaken);
    }
    connect(acquisition, &TraceAcquisition::failed, this, &CChartsView::onAcquisitionFailed);
    // Told once the other sequence's request is queued (that may happen while a reply is handled).
    connect(acquisition, &TraceAcquisition::waitTaken, this, &CChartsView::onAcquisitionFailed,
            Qt::QueuedConnection);
    connect(acquisition, &TraceAcquisition::recordingChanged, this, [this] {
        updateTraceLabel();
        refreshCommandStates();
    });
    connect(acquisition, &TraceAcquisition::runningChanged, this, &CChartsView::refreshCommandStates);
    // The multiple reported by the acquisition replaces the view's own, so the label and the time
    // per sample follow what was read.
    connect(acquisition, &TraceAcquisition::samplingMultipleRead, this, [this](int multiple) {
        m_nSamplingMultiple = multiple;
        showSamplingTime(multiple);
    });
    // The wait window opens once the read-back's last reply has been handled, unless the trace has
    // ended since.
    connect(
        acquisition, &TraceAcquisition::uploadRequested, this,
        [this] {
            if (m_acquisition->IsUploading())
                RunUploadDialog();
        },
        Qt::QueuedConnection);
    connect(acquisition, &TraceAcquisition::uploadFinished, this, [this] {
        // IDOK tells a finished upload from the IDCANCEL of a lost connection. The pointer is null
        // whenever no upload window is open.
        if (m_pUploadDlg)
            m_pUploadDlg->EndDialog(fw::IDOK);
    });
    connect(acquisition, &TraceAcquisition::traceDecoded, this, &CChartsView::onTraceDecoded);
}

// Turns sample numbers into times for the axis and the read-outs. The multiple of the recording
// comes first, then the one in the time axis row of the graph grid, and 2 when neither is above
// zero, so that the period does not come from a zero multiple.
double CChartsView::SamplingPeriodMs() const
{
    const int multiple = m_nSamplingMultiple > 0 ? m_nSamplingMultiple : graphInt(GraphRow::TimeAxisRow, 6);
    return trace::SamplingPeriodMs(multiple > 0 ? multiple : 2);
}

bool CChartsView::IsDriveUnitMode() const
{
    return m_acquisition->IsDriveUnitMode();
}

// The factor depends on the current unit mode. It is asked for anew on each use, so a switch of
// units needs no update of the samples.
double CChartsView::UnitFactor1() const
{
    return m_acquisition->unitFactors().active1(IsDriveUnitMode());
}

double CChartsView::UnitFactor2() const
{
    return m_acquisition->unitFactors().active2(IsDriveUnitMode());
}

// ---- commands

void CChartsView::OnStartTrace()
{
    // Without a host the control mode counts as 0 and goes through the same availability check.
    const int controlMode = m_pHost ? m_pHost->TraceDriveState().m_nControlMode : 0;
    if (!TraceAcquisition::IsAvailableInControlMode(controlMode)) {
        fw::MessageBox(fw::TranslateText(QString::fromLatin1(trace::kTraceNotAvailableMessage)), {},
                       fw::MB_OK | fw::MB_ICONSTOP);
        return;
    }
    if (m_acquisition->IsRunning() && !m_acquisition->IsRecording())
        return; // one chain at a time
    // The second click of a double click on the button: the recording just armed is awaited still.
    if (m_acquisition->IsRecording() && m_armedAt.isValid() &&
        m_armedAt.elapsed() < QApplication::doubleClickInterval())
        return;
    // Setting the current row to itself selects nothing new, but it has to stay ahead of
    // SetupFromGrids, which reads the cells. It is left out while a recording is awaited.
    if (!m_acquisition->IsRecording()) {
        m_pTriggerGrid->SetCurrentRow(m_pTriggerGrid->GetCurrentRow());
        m_pGraphGrid->SetCurrentRow(m_pGraphGrid->GetCurrentRow());
    }
    // The clock for the double click check above starts only when this click armed the recorder. A
    // click with any other result leaves it as it was.
    if (m_acquisition->StartTrace(controlMode, SetupFromGrids()) == TraceAcquisition::StartResult::Arming)
        m_armedAt.start();
    updateTraceLabel();
}

void CChartsView::OnRestartTraceSettings()
{
    m_pTriggerGrid->SetCurrentRow(m_pTriggerGrid->GetCurrentRow());
    m_pGraphGrid->SetCurrentRow(m_pGraphGrid->GetCurrentRow());
    m_acquisition->ArmRecorder(SetupFromGrids());
    m_bFirstStart = false;
}

void CChartsView::OnUploadTrace()
{
    // An upload asked for by the user waits for no other sequence: while one is running the
    // request is simply ignored.
    if (!m_acquisition->IsRunning())
        RunUploadDialog();
}

void CChartsView::RunUploadDialog()
{
    // DoModal handles events while the window is open, so this method can be reached a second
    // time; one window is enough.
    if (m_pUploadDlg)
        return;
    CTraceUploadDlg dialog([this] { RequestTraceData(); }, this);
    // Has to be set before DoModal: RequestTraceData does nothing without it, and the finished
    // upload closes the window through it. It points to a local object and must be cleared before
    // this method returns.
    m_pUploadDlg = &dialog;
    dialog.DoModal();
    if (m_acquisition->IsUploading())
        m_acquisition->CancelUpload(); // closed before the data came: the previous trace stays
    // Cleared before readBackEnded, which does nothing as long as a window is noted here.
    m_pUploadDlg = nullptr;
    readBackEnded();
}

// True means that next is kept and runs once the read-back is over. On false it was neither kept
// nor called, and the caller has to go on by itself. A second call replaces the step kept by the
// first.
bool CChartsView::RunAfterReadBack(std::function<void()> next)
{
    if (!m_acquisition->IsReadingBack() && !m_acquisition->IsUploading())
        return false;
    m_fnAfterReadBack = std::move(next);
    return true;
}

void CChartsView::readBackEnded()
{
    if (m_acquisition->IsRunning() || m_pUploadDlg)
        return;
    // The member is emptied before the step runs, so the step cannot run twice and may itself
    // store a new one without having it wiped afterwards.
    if (std::function<void()> next = std::exchange(m_fnAfterReadBack, nullptr))
        next();
}

void CChartsView::RequestTraceData()
{
    if (!m_pUploadDlg)
        return;
    // The scales of both I/O rows go along with the request; they are read when the window asks
    // for the data, not when the recorder was armed.
    m_acquisition->StartUpload(graphInt(GraphRow::Io1Row, 3), graphInt(GraphRow::Io2Row, 3));
}

// ---- the dispatcher's hand-overs

void CChartsView::StartTraceOnDrive()
{
    m_acquisition->OnArmEcho();
}

void CChartsView::OnStartEcho()
{
    m_acquisition->OnStartEcho();
}

bool CChartsView::OnPollReply(const QString& reply)
{
    return m_acquisition->OnPollReply(reply);
}

void CChartsView::StopWaitingForTrace()
{
    m_acquisition->Abandon();
}

bool CChartsView::WaitsForRecording() const
{
    return m_acquisition->IsRecording();
}

void CChartsView::endTraceOffLine()
{
    // Dropped first: closing the window below lets RunUploadDialog go on to readBackEnded, which
    // would otherwise start the waiting step without a connection.
    m_fnAfterReadBack = nullptr;
    m_acquisition->EndOffLine();
    if (m_pUploadDlg)
        m_pUploadDlg->EndDialog(fw::IDCANCEL);
    updateTraceLabel();
}

void CChartsView::onAcquisitionFailed(const QString& message)
{
    fw::MessageBox(fw::TranslateText(message), {}, fw::MB_OK | fw::MB_ICONWARNING);
    // A failed read-back also releases the step kept by RunAfterReadBack. If the upload window is
    // still open, nothing happens here and RunUploadDialog releases it on closing.
    readBackEnded();
}

void CChartsView::refreshCommandStates()
{
    if (fw::MDIFrame* frame = GetParentFrame() ? GetParentFrame()->GetMDIFrame() : nullptr)
        frame->commandRouter().RequestCommandUiRefresh();
}

// One unit of the multiple is 125 microseconds. A multiple of 2 gives 2 * 125 / 1000.0 = 0.250 ms;
// dividing by 1000.0 rather than 1000 keeps the fraction.
void CChartsView::showSamplingTime(int multiple)
{
    label(QStringLiteral("SamplingTime"))
        .GetText()
        .SetText(fw::TranslateText(QStringLiteral("Sampling Time[ms]=")) +
                 QString::asprintf("%0.3f", multiple * 125 / 1000.0));
}

void CChartsView::updateTraceLabel()
{
    // With the slope set to none there is no trigger to wait for, so the label stays hidden
    // although a recording is running.
    const bool waiting = m_acquisition->IsRecording() &&
                         triggerValue(trace::TriggerSlopeRow) != QLatin1String(trace::kSlopeNone);
    CChartLabel trace = label(QStringLiteral("Trace"));
    if (trace.IsShown() != waiting)
        trace.SetShown(waiting);
}

// ---- samples on the chart

void CChartsView::onTraceDecoded()
{
    const trace::TraceReadBack& readBack = m_acquisition->readBack();
    // The trigger address and the multiple come from the read-back and not from the grids, whose
    // entries may have been changed since the recorder was armed.
    ShowTrace(m_acquisition->trace(), readBack.triggerAddress, readBack.samplingMultiple);
}

// The origins and the sampling multiple are settled before the chart is touched: FillChartSeries
// places the zero pointers by the origins, and SetZoomLevel turns sample numbers into times by the
// multiple.
void CChartsView::ShowTrace(const trace::DecodedTrace& decoded, int triggerAddress, int samplingMultiple)
{
    m_RawSamples = decoded.raw;
    m_Samples = decoded.ordered;
    m_nSampleCount = int(m_Samples.size());
    m_extremes = decoded.extremes;
    if (decoded.io1SeenOff)
        m_nOriginIO1 = 0;
    if (decoded.io2SeenOff)
        m_nOriginIO2 = 0;
    m_nTriggerAddress = triggerAddress;
    // Zero or less means that no multiple is known for this trace; the former one then stays in
    // force.
    if (samplingMultiple > 0)
        m_nSamplingMultiple = samplingMultiple;
    // The zoom is given at least one sample, even for a trace that decoded to none.
    m_zoom.Reset(std::max(m_nSampleCount, 1));
    FillChartSeries();
    SetZoomLevel(0);
    // The read-outs of the last recording do not stay on the titles: they are taken again on this one.
    applyAxisTitles();
    updateReadouts();
    refreshCommandStates();
}

void CChartsView::applyUnitTexts()
{
    if (IsDriveUnitMode()) {
        // The last two characters of the variable code are read as a hexadecimal number, for
        // example "1A" as 26. A text that is no such number gives 0.
        m_strUnit1 = trace::UnitTextOfVariable(m_strVar1Code.right(2).toInt(nullptr, 16));
        m_strUnit2 = trace::UnitTextOfVariable(m_strVar2Code.right(2).toInt(nullptr, 16));
    } else {
        m_strUnit1.clear();
        m_strUnit2.clear();
    }
    applyAxisTitles();
}

void CChartsView::OnDriveUnit()
{
    m_acquisition->SetDriveUnitMode(!m_acquisition->IsDriveUnitMode());
    applyUnitTexts();
    FillChartSeries();
    // The measure labels keep their pixels while the values beneath them change with the factor,
    // so the measurement is started again at its first point.
    if (m_bMeasureMode)
        takeFirstMeasurePoint();
}

// Writes the whole trace to the chart from m_Samples, multiplying the two channels by the factors
// of the current unit mode. The samples themselves stay unscaled, so units can be switched back
// and forth without loss. I/O levels are written as they are, being positions on the axis.
void CChartsView::FillChartSeries()
{
    const double factor1 = UnitFactor1();
    const double factor2 = UnitFactor2();
    m_axisX.GetValue3().SetValue(0);
    m_axisX.GetValue4().SetValue(m_extremes.maxTime);
    if (!m_Samples.empty()) {
        // The limits take in both the data and the visible range. A smallest value of -40 with
        // factor 0.5 gives -20; if the axis starts at -25, the limit becomes -25.
        m_axisY.GetValue3().SetValue(std::min(m_extremes.minChannel1 * factor1, m_axisY.GetMin().GetValue()));
        m_axisY.GetValue4().SetValue(std::max(m_extremes.maxChannel1 * factor1, m_axisY.GetMax().GetValue()));
        m_axisY2.GetValue3().SetValue(
            std::min(m_extremes.minChannel2 * factor2, m_axisY2.GetMin().GetValue()));
        m_axisY2.GetValue4().SetValue(
            std::max(m_extremes.maxChannel2 * factor2, m_axisY2.GetMax().GetValue()));
    }

    CChartData data1 = m_group1.GetData();
    CChartData data2 = m_group2.GetData();
    const long count = long(m_Samples.size());
    for (CChartData* data : {&data1, &data2}) {
        data->SetBatch(true);
        data->SetPointCount(1, 0);
        data->SetPointCount(1, count);
    }
    for (long k = 0; k < count; ++k) {
        const trace::TraceSample& sample = m_Samples[size_t(k)];
        const long point = k + 1;
        data1.SetX(1, point, sample.timeMs);
        data1.SetY(1, point, sample.channel1 * factor1);
        // Both groups number their series alike: 1 and 3 are filled in the first group, 2 and 4 in
        // the second. The unused ones get the no-value mark at each point so that they draw
        // nothing.
        data1.SetY(2, point, kChartNoValue);
        data1.SetY(3, point, sample.io1);
        data1.SetY(4, point, kChartNoValue);
        data2.SetX(1, point, sample.timeMs);
        data2.SetY(1, point, kChartNoValue);
        data2.SetY(2, point, sample.channel2 * factor2);
        data2.SetY(3, point, kChartNoValue);
        data2.SetY(4, point, sample.io2);
    }
    data1.SetPointCount(1, count);
    data2.SetPointCount(1, count);
    m_nSampleCount = int(count);
    // The zero pointers stand at the two ends of the time axis, the first on the left and the
    // second on the right, at the height of their origins. SetTimeAxisRange moves them along
    // whenever the range changes.
    CChartCoord io1Zero = label(QStringLiteral("I/O1_ZERO_POINTER")).GetDataPosition();
    io1Zero.SetX(m_axisX.GetMin().GetValue());
    io1Zero.SetY(m_nOriginIO1);
    CChartCoord io2Zero = label(QStringLiteral("I/O2_ZERO_POINTER")).GetDataPosition();
    io2Zero.SetX(m_axisX.GetMax().GetValue());
    io2Zero.SetY(m_nOriginIO2);
    data1.SetBatch(false);
    data2.SetBatch(false);
    m_pChart->update();
}
