/*
 * Holds the user in a modal wait driven by one single-shot timer. Opening the window starts the
 * countdown; when it runs out, a status request is handed to the engine and the window ends
 * without waiting here for the answer.
 */
#include "comm/ResetToDefaultDlg.h"

#include "comm/DriveState.h"
#include "comm/RequestTags.h"
#include "comm/TerminalEngine.h"
#include "fw/FormBuilder.h"
#include "fw/Translation.h"
#include "res/ResourceIds.h"

CResetToDefaultDlg::CResetToDefaultDlg(comm::TerminalEngine& engine, QWidget* parent)
    : fw::Dialog(parent)
    , m_engine(engine)
{
    setWindowTitle(QStringLiteral("Reset to default parameters"));
    // No close button: the window ends itself.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    fw::FormBuilder form(*this);
    form.AddLabel(0,
                  QStringLiteral("Reset process takes approx. 10 sec.\nNote: Drive must be turned off and on "
                                 "again for parameters to become active."));
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &CResetToDefaultDlg::OnTimer);
}

bool CResetToDefaultDlg::OnInitDialog()
{
    fw::Dialog::OnInitDialog();
    // The time is read once, at opening, so SetResetTime has to be called before the window opens
    // to have an effect.
    m_timer.start(m_nResetTimeMs);
    fw::TranslateWindow(this);
    return true;
}

void CResetToDefaultDlg::OnTimer()
{
    m_engine.SendCommandRequest(comm::kIdleTag,
                                comm::CommandRequest::Of(comm::kRequestOutstanding, kStatusCommand));
    EndDialog(1);
}
