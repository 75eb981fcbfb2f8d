// The connection with the drive: On - Line, Off - Line, the polling timer, the start-up replies,
// the serial settings and the traffic log.
#include "app/KPXApp.h"
#include "app/MainFrame.h"
#include "app/MainFrameStatusPane.h"

#include "app/ColoredDialogBar.h"
#include "comm/CommSettingsDlg.h"
#include "comm/HistoryDlg.h"
#include "comm/StatusWord.h"
#include "comm/TerminalDlg.h"
#include "controls/CommCtrl.h"
#include "fw/CommandRouter.h"
#include "fw/Interaction.h"
#include "parameters/ParametersView.h"
#include "platform/AppFolder.h"
#include "platform/PortTable.h"
#include "program/VariablesDlg.h"
#include "res/ResourceIds.h"

#include <QApplication>
#include <QCursor>
#include <QDate>

namespace {

void BeginWaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void EndWaitCursor()
{
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

} // namespace

void CMainFrame::registerSessionCommands()
{
    using namespace res;
    RegisterCommand(ID_COMM_ONLINE, [this] { OnOnLine(); });
    RegisterCommand(ID_COMM_OFFLINE, [this] { OnOffLine(); });
    RegisterCommand(ID_COMM_SETTING, [this] { OnCommunicationSetting(); });
    RegisterCommand(ID_MAINT_OPEN_LOG, [this] { OnOpenLogFile(); });
    RegisterCommand(ID_MAINT_CLOSE_LOG, [this] { OnCloseLogFile(); });
    m_pollTimer.setParent(this);
    connect(&m_pollTimer, &QTimer::timeout, this, &CMainFrame::OnTimer);
    registerCompletionMessages();
}

void CMainFrame::OnOnLine()
{
    if (!m_bConnecting)
        BeginWaitCursor();
    m_bConnecting = true;
    GoOnLine();
}

void CMainFrame::OnOffLine()
{
    if (!m_bConnecting)
        BeginWaitCursor();
    m_bConnecting = true;
    GoOffLine();
}

void CMainFrame::GoOnLine()
{
    if (!m_pTerminalDlg || !m_pCommCtrl)
        return;
    CTerminalDlg& terminal = *m_pTerminalDlg;
    // An empty queue and a free line; the tick sends nothing before the start-up requests are queued.
    terminal.StartEngine();
    if (m_pHistoryDlg)
        m_pHistoryDlg->ClearRows();
    if (m_pCommCtrl->GetPortOpen())
        m_pCommCtrl->SetPortOpen(false);
    if (!m_pCommCtrl->SetPortOpen(true)) {
        // The control has said why; the session stays off-line.
        GoOffLine();
        return;
    }
    if (IsLogOpen())
        m_logFile.WriteOnLine(QDate::currentDate());
    m_bUploadProject = false;
    m_nRequestTag = 0;
    m_bModeLocked = false;
    m_bReplyChecksums = false;
    terminal.m_strReply.clear();

    const QString zeros = QStringLiteral("00000000");
    terminal.SendDriveRequest(QStringLiteral("02C6"), {}, 0);
    m_strDriveModel = QStringLiteral("Not available");
    m_nWorkMode = 6;
    terminal.SendCommandRequest(0x6A, {}, 0, false, zeros);
    m_strDriveVersion.clear();
    terminal.SendCommandRequest(0x3F, {}, 0, false, zeros);
    m_strDriveBuild.clear();
    terminal.SendCommandRequest(0x78, {}, 0, false, zeros);
    terminal.SendDriveRequest(QStringLiteral("0000"), {}, 0);
    terminal.SendCommandRequest(0x48, QStringLiteral("3B"), 0, false, zeros);
    m_pollTimer.start(m_nPollingInterval > 0 ? m_nPollingInterval : 1000);
    commandRouter().RequestCommandUiRefresh();
}

void CMainFrame::GoOffLine()
{
    if (m_pTerminalDlg)
        m_pTerminalDlg->StopEngine();
    m_nUnlocked = 0;
    m_bTransferInProgress = false;
    m_bTraceArmed = false;
    m_strDriveModel = QStringLiteral("Not available");
    for (CColoredDialogBar* bar : {m_wndEmergencyBar, m_wndStoreStateBar, m_wndAlarmBar})
        if (bar)
            bar->hide();
    m_nWorkMode = 4;
    m_bOnLine = false;
    if (m_pCommCtrl && m_pCommCtrl->GetPortOpen())
        m_pCommCtrl->SetPortOpen(false);
    for (int id : {comm::kRunStopPane, comm::kResetPane, comm::kServoPane}) {
        if (MainFrameStatusPane* statusPane = pane(id)) {
            statusPane->setIcon(0);
            statusPane->setText({});
        }
    }
    m_strServoText.clear();
    m_pollTimer.stop();
    if (m_pParametersFrame) {
        if (auto* view = qobject_cast<CParametersView*>(m_pParametersFrame->GetActiveView())) {
            // No value on screen counts as confirmed by the drive any more.
            if (CVSFlexGrid* grid = view->GetGrid())
                for (long row = 1; row < grid->GetRows(); ++row)
                    grid->SetCellText(row, CParametersView::ColMark, QStringLiteral("*"));
            view->SelectGroup(m_strParameterGroup);
        }
    }
    if (m_pParamEditDlg)
        m_pParamEditDlg->hide();
    EndConnecting();
    commandRouter().RequestCommandUiRefresh();
}

void CMainFrame::EndConnecting()
{
    if (m_bConnecting)
        EndWaitCursor();
    m_bConnecting = false;
}

void CMainFrame::OnTimer()
{
    if (!m_pTerminalDlg)
        return;
    const bool poll = m_nRequestTag == 0 || (m_nRequestTag == 8 && m_bPollPermit);
    if (!poll || !m_pTerminalDlg->Queue().empty())
        return;
    m_nWorkMode = 1;
    m_pTerminalDlg->SendCommandRequest(0, {}, 0, false, QStringLiteral("00000000"));
    if (m_bTraceArmed)
        m_pTerminalDlg->SendDriveRequest(QStringLiteral("2000"), {}, 0);
}

void CMainFrame::OnStartupReply(QString& reply)
{
    const QChar mode = reply.size() > 2 ? reply[2] : QChar();
    const bool commandReply = reply.startsWith(u'N') && mode == u'2';
    if (reply.startsWith(u'W') && reply.mid(3, 4) == u"02C6") {
        m_nProtocol = reply.mid(7, 4).toInt();
        m_bReplyChecksums = m_nProtocol == 1;
        reply.clear();
        return;
    }
    if (!m_bModeLocked && reply.startsWith(u'W') && reply.mid(3, 4) == u"0000" && reply.size() > 9) {
        bool ok = false;
        const int digit = QString(reply[9]).toInt(&ok, 16);
        if (ok) {
            m_nControlMode = digit;
            if (digit != 0xD) {
                m_nWorkMode = 4;
                m_bModeLocked = true;
            }
        }
    }
    if (m_bTraceRunning && reply.startsWith(u'W') && reply.mid(3, 8) == u"20000000")
        m_bTraceRunning = false; // the chart view takes the sampling time when it exists
    if (commandReply && reply.mid(5, 2) == u"6A")
        IdentifyDrive(1);
    if (commandReply && reply.mid(5, 2) == u"3F") {
        CheckDriveSupported(reply.mid(7));
        m_bLongDriveInfo = reply.size() > 14;
    }
    if (commandReply && reply.mid(5, 4) == u"483B")
        DecodeDriveCapabilities(reply.mid(9, 8));
    if (commandReply && reply.mid(5, 2) == u"78")
        CheckDriveVersion(reply.mid(7));
    if (!m_bOnLine && !m_strDriveVersion.isEmpty() && !m_strDriveBuild.isEmpty()) {
        m_bOnLine = m_pCommCtrl && m_pCommCtrl->GetPortOpen();
        commandRouter().RequestCommandUiRefresh();
    }
    reply.clear();
}

void CMainFrame::ReconnectAfterReset()
{
    // The drive restarts: off-line now, on-line again once it is back. The wait does not block.
    m_bResetInProgress = true;
    GoOffLine();
    QTimer::singleShot(m_nResetReconnectMs, this, [this] {
        GoOnLine();
        m_bResetInProgress = false;
    });
}

void CMainFrame::OnCommunicationSetting()
{
    if (m_bOnLine || !m_pCommCtrl)
        return;
    if (!m_pCommSettingsDlg)
        loadLineSettings();
    CCommSettingsDlg& dialog = *m_pCommSettingsDlg;
    if (dialog.RunSettings(*m_pCommCtrl, platform::PortTable::load().portNames()) != fw::IDOK)
        return;
    m_nAxis = dialog.AxisNumber();
    dialog.SaveSettings(platform::IniFilePath(), m_nPollingInterval);
}

void CMainFrame::OnOpenLogFile()
{
    if (m_logFile.OnOpenLogFile(this))
        m_strLogFileName = m_logFile.FileName();
}

void CMainFrame::OnCloseLogFile()
{
    CloseLogFile();
}
