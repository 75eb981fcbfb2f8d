// Tools > Autotuning: the options and run windows, the warning before the axis moves, and the
// completion messages of the tuning sequences.
#include "app/KPXApp.h"
#include "app/MainFrame.h"
#include "comm/TraceReplyHandler.h"

#include "comm/ReplyDispatcher.h"
#include "comm/TuningSequence.h"
#include "fw/Interaction.h"
#include "parameters/ParameterCatalogue.h"
#include "parameters/ParametersView.h"
#include "res/ResourceIds.h"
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
    comm::TuningSequence& tuning = Tuning();
    comm::HandlerSlot<comm::TuningReplyHandler>& replies = m_pSession->Dispatcher().Handlers().tuning;
    FrameTuningHost host(*this);
    tuning::CAutotuningDlg options(tuning, drive(), host, this);
    tuning::CAutotuningRunDlg run(tuning, drive(), host, this);
    // The tuning takes the drive: a trace waiting for its recording stops waiting, on screen too.
    if (comm::TraceReplyHandler* trace = m_pSession->Dispatcher().Handlers().trace.Get())
        trace->StopWaitingForTrace();
    m_pSession->DisarmTrace();

    replies.Set(&options, &options);
    tuning.SetOptionsWindow(&options, &options);
    const int chosen = options.DoModal();
    tuning.SetOptionsWindow(nullptr, nullptr);
    replies.Clear();
    if (chosen != fw::IDOK)
        return;

    const comm::TuningChoices& choices = tuning.Choices();
    bool moveAccepted = false;
    if (!choices.m_bFastTuning) {
        const QString warning =
            TranslateText(QStringLiteral("WARNING: The motor is about to move.\n Do you want to continue ?"));
        moveAccepted =
            fw::interaction().messageBox(warning, {}, fw::MB_YESNO | fw::MB_ICONQUESTION, this) == fw::IDYES;
        if (moveAccepted)
            StopMotion(); // the run window is not open yet: a stop command
    }
    if (choices.m_bUserParameters && moveAccepted)
        tuning.WriteInertiaRatio();
    if (!choices.m_bFastTuning && !moveAccepted)
        return;

    replies.Set(&run, &run);
    tuning.SetRunWindow(&run, &run);
    tuning.m_bTuningStart = true;
    if (!choices.m_bFastTuning)
        m_pSession->m_fnStopTuning = [&run] { return run.Stop(); };
    run.DoModal();
    m_pSession->m_fnStopTuning = nullptr;
    tuning.RunWindowClosed();
    replies.Clear();
}
