// Tools > Autotuning: the options and run windows and the warning before the axis moves; the tuning
// sequence ends them when the session goes off-line. A trace being read back is charted first.
#include "app/DriveSession.h"
#include "app/KPXApp.h"
#include "app/MainFrame.h"

#include "comm/ReplyDispatcher.h"
#include "comm/TraceReplyHandler.h"
#include "comm/TuningSequence.h"
#include "fw/CommandRouter.h"
#include "fw/Interaction.h"
#include "parameters/ParameterCatalogue.h"
#include "parameters/ParametersView.h"
#include "res/ResourceIds.h"
#include "trace/ChartsView.h"
#include "tuning/AutotuningDlg.h"
#include "tuning/AutotuningRunDlg.h"
#include "tuning/TuningHost.h"

namespace {

// The frame as the tuning windows see it.
class FrameTuningHost : public tuning::TuningHost
{
public:
    explicit FrameTuningHost(CMainFrame& frame)
        : m_frame(frame)
    {}

    bool ShowAutoTuningParameters() override
    {
        fw::ChildFrame* parametersFrame = m_frame.m_pParametersFrame;
        auto* view =
            parametersFrame ? qobject_cast<CParametersView*>(parametersFrame->GetActiveView()) : nullptr;
        if (!view)
            return false;
        view->ShowAutoTuningParameters();
        return true;
    }
    void StopMotion() override { m_frame.StopMotion(); }
    bool GetParameterLimits(quint16 number, quint16& minimum, quint16& maximum) override
    {
        platform::Database* db = ParameterDatabase();
        return db && parameters::GetParameterLimits(*db, number, minimum, maximum);
    }
    platform::Database* ParameterDatabase() override
    {
        const CKPXApp* application = GetKPXApp();
        return application ? application->ParameterDatabase() : nullptr;
    }

private:
    CMainFrame& m_frame;
};

// The options window, the warning and the run window, one after the other.
void RunAutotuning(CMainFrame& frame, comm::TuningSequence& tuning, tuning::CAutotuningDlg& options,
                   tuning::CAutotuningRunDlg& run)
{
    DriveSession& session = frame.Session();
    comm::HandlerSlot<comm::TuningReplyHandler>& replies = session.Dispatcher().Handlers().tuning;
    replies.Set(&options, &options);
    tuning.SetOptionsWindow(&options, &options);
    const int chosen = options.DoModal();
    tuning.OptionsWindowClosed();
    replies.Clear();
    if (chosen != fw::IDOK)
        return;

    const comm::TuningChoices& choices = tuning.Choices();
    bool moveAccepted = false;
    if (!choices.m_bFastTuning) {
        const QString warning = frame.TranslateText(
            QStringLiteral("WARNING: The motor is about to move.\n Do you want to continue ?"));
        moveAccepted = fw::interaction().messageBox(warning, {}, fw::MB_YESNO | fw::MB_ICONQUESTION,
                                                    &frame) == fw::IDYES;
        // The connection may have ended while the question was open.
        moveAccepted = moveAccepted && session.State().m_bOnLine;
        if (moveAccepted)
            frame.StopMotion(); // the run window is not open yet: a stop command
    }
    if (choices.m_bUserParameters && moveAccepted)
        tuning.WriteInertiaRatio();
    if (!choices.m_bFastTuning && !moveAccepted)
        return;

    replies.Set(&run, &run);
    tuning.SetRunWindow(&run, &run);
    tuning.m_bTuningStart = true;
    if (!choices.m_bFastTuning)
        session.m_fnStopTuning = [&run] { return run.Stop(); };
    run.DoModal();
    session.m_fnStopTuning = nullptr;
    tuning.RunWindowClosed();
    replies.Clear();
}

} // namespace

void CMainFrame::registerTuningCommands()
{
    RegisterCommand(res::ID_TOOLS_AUTOTUNING, [this] { OnAutotuning(); });
}

comm::TuningSequence& CMainFrame::Tuning()
{
    return m_pSession->Tuning();
}

void CMainFrame::OnAutotuning()
{
    // A recording the drive is handing over comes onto the chart first; the options window opens after.
    auto* charts = qobject_cast<CChartsView*>(m_pChartView.data());
    if (charts && charts->RunAfterReadBack([this] { commandRouter().PostCommand(res::ID_TOOLS_AUTOTUNING); }))
        return;
    comm::TuningSequence& tuning = Tuning();
    FrameTuningHost host(*this);
    tuning::CAutotuningDlg options(tuning, drive(), host, this);
    tuning::CAutotuningRunDlg run(tuning, drive(), host, this);
    // The tuning takes the drive: a trace that arms or waits for its recording ends, on screen too.
    if (comm::TraceReplyHandler* trace = m_pSession->Dispatcher().Handlers().trace.Get())
        trace->StopWaitingForTrace();
    // Going off-line ends the tuning's windows.
    m_pSession->BeginSequence(comm::OwnerRef(&tuning));
    RunAutotuning(*this, tuning, options, run);
    m_pSession->EndSequence(&tuning);
}
