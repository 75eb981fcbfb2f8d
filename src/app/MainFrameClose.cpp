// Closing the main frame: save prompt, the wait for the serial output, then the settings and
// windows that live as long as the frame.
#include "app/MainFrame.h"

#include "app/KPXApp.h"
#include "controls/CommCtrl.h"
#include "controls/VSFlexGrid.h"
#include "fw/Dialog.h"
#include "fw/Interaction.h"
#include "parameters/ParamEditDlg.h"
#include "platform/HotKey.h"

#include <QPointer>
#include <QThread>

namespace {
constexpr int kDrainSeconds = 10;
constexpr int kPumpPauseMs = 10;
} // namespace

int CMainFrame::PromptSaveChanges()
{
    if (!CommitPendingEdits())
        return fw::IDCANCEL;
    if (!m_bModified)
        return fw::IDNO;
    const QString name = GetProjectName();
    CKPXApp* application = GetKPXApp();
    const QString caption = application ? application->m_szProductName : QString();
    const int answer =
        fw::MessageBox(QStringLiteral("Save changes in %1 ?").arg(name), caption, fw::MB_YESNOCANCEL);
    if (answer == fw::IDYES) {
        // A project that could not be saved must not be lost by going on.
        if (!m_fnSaveProject || !m_fnSaveProject())
            return fw::IDCANCEL;
    } else if (answer == fw::IDNO) {
        m_bModified = false;
    }
    return answer;
}

void CMainFrame::KeepChangesAfterNo(bool wasModified, int answer)
{
    if (wasModified && answer == fw::IDNO)
        m_bModified = true;
}

bool CMainFrame::CommitPendingEdits()
{
    // A step in the parameter edit window goes to the drive and into its row first.
    if (m_pParamEditDlg)
        m_pParamEditDlg->WritePendingValue();
    for (CVSFlexGrid* grid : findChildren<CVSFlexGrid*>()) {
        if (!grid->isEditing())
            continue;
        grid->SetCurrentRow(grid->GetCurrentRow());
        if (grid->isEditing())
            return false; // refused: one check at a time
    }
    return true;
}

void CMainFrame::OnClose()
{
    // The drain wait pumps messages: a second close request meanwhile is ignored.
    if (m_bClosing)
        return;
    m_bClosing = true;
    const bool modified = m_bModified;
    const int answer = PromptSaveChanges();
    if (answer == fw::IDCANCEL || !waitForOutputDrain()) {
        KeepChangesAfterNo(modified, answer);
        m_bClosing = false;
        return;
    }
    CloseLogFile();
    m_pHotKey->Unregister();
    saveLineSettings();
    destroyInformationWindows();
    SerializeCommMode(true);
    CloseNetworkTool();
    fw::MDIFrame::OnClose();
}

// Waits up to 10 seconds at a time for the port's output to leave. False when the user chose
// Abort (the program stays open); otherwise the port is closed, Ignore discarding what is left.
bool CMainFrame::waitForOutputDrain()
{
    if (!m_pCommCtrl || !m_pCommCtrl->GetPortOpen())
        return true;
    qint64 deadline = m_fnClock() + kDrainSeconds;
    while (m_pCommCtrl && m_pCommCtrl->GetOutBufferCount() != 0) {
        m_bStopPumping = 0;
        PumpMessages();
        if (m_fnClock() <= deadline) {
            QThread::msleep(kPumpPauseMs);
            continue;
        }
        const int answer = fw::MessageBox(TranslateText(QStringLiteral("Data could not be sent!")), {},
                                          fw::MB_ABORTRETRYIGNORE | fw::MB_ICONEXCLAMATION);
        if (answer == fw::IDRETRY)
            deadline = m_fnClock() + kDrainSeconds;
        else if (answer == fw::IDIGNORE)
            break;
        else
            return false;
    }
    if (m_pCommCtrl)
        m_pCommCtrl->SetPortOpen(false);
    return true;
}

void CMainFrame::CloseLogFile()
{
    m_pSession->CloseLogFile();
}

void CMainFrame::destroyInformationWindows()
{
    for (const QPointer<QWidget>& window : std::as_const(m_arrInfoDialogs)) {
        if (auto* dialog = qobject_cast<fw::Dialog*>(window.data()))
            dialog->DestroyWindow();
        else if (window)
            window->close();
    }
    if (m_pProjectInfoDlg) {
        delete m_pProjectInfoDlg.data();
        m_pProjectInfoDlg = nullptr;
    }
}
