// The workspace's trees and the tool windows that float inside the MDI client area.
#include "app/MainFrame.h"

#include "app/CommandGroups.h"
#include "app/KPXApp.h"
#include "app/PropPageCmnd.h"
#include "app/PropPageProj.h"
#include "app/ScreenLayout.h"
#include "app/WorkspaceFrame.h"
#include "cam/CamDoc.h"
#include "fw/MiniFrame.h"
#include "parameters/ParametersDoc.h"
#include "platform/Database.h"
#include "program/ProgramDoc.h"

#include <QMdiArea>

namespace {

const QString kProductTitle = QStringLiteral("Quintaver");

// Doc is the document class expected in the frame. A missing frame, or one whose active document
// is absent or of another class, is left as it is.
template <class Doc>
void setDocumentTitle(fw::ChildFrame* frame, const QString& title)
{
    if (!frame)
        return;
    if (auto* document = dynamic_cast<Doc*>(frame->GetActiveDocument()))
        document->SetTitle(title);
}

} // namespace

// The viewport, not the QMdiArea itself, is the widget that holds the subwindows. Null while there
// is no MDI area.
QWidget* CMainFrame::clientArea() const
{
    return mdiArea() ? mdiArea()->viewport() : nullptr;
}

void CMainFrame::floatInClient(QWidget* window)
{
    fw::MiniFrame* frame = fw::FloatInside(window, clientArea());
    if (!frame)
        return;
    const QSize size = window->sizeHint();
    // A widget without a layout or a hint of its own returns an invalid size; the frame then keeps
    // the size it has. Otherwise the larger value counts in each direction: a hint of 300x200 with
    // a minimum hint of 320x150 gives 320x200, which FrameSizeFor turns into the size of the frame
    // around it.
    if (size.isValid())
        frame->resize(frame->FrameSizeFor(size.expandedTo(window->minimumSizeHint())));
}

// The workspace frame must exist already, as it is used without a test. Without an application
// object the edit command and mode connections are still made, but the trees do not follow the
// project.
void CMainFrame::connectWorkspace()
{
    CKPXApp* application = GetKPXApp();
    m_pWorkspaceFrame->m_fnEditCommand = [](int opCode, CProgramLine* line) {
        // The application is looked up at each call, so nothing is captured that could be gone by
        // then.
        if (CKPXApp* app = GetKPXApp())
            app->EditCommand(opCode, line);
    };
    // Pages not built yet have no commands to mark: they are filled with the mode of their time.
    connect(this, &CMainFrame::userModeChanged, m_pWorkspaceFrame, [this](int mode) {
        if (m_pWorkspaceFrame->HasClient())
            m_pWorkspaceFrame->CommandPage()->UpdateCommandImages(mode);
    });
    connect(m_pWorkspaceFrame, &CWorkspaceFrame::ProjectInformationRequested, this,
            &CMainFrame::ShowProjectInfo);
    // The trees follow the open project.
    if (!application)
        return;
    connect(application, &CKPXApp::projectChanged, this, [this, application] {
        // Project state 0 means closed. Any other state rebuilds the tree from the current path,
        // so the signal may come repeatedly for one project.
        if (application->m_nProjectState == 0) {
            ClearProjectTree();
            ClearUserScreen();
        } else {
            UpdateProjectTree(application->GetProjectPath());
        }
    });
    connect(application, &CKPXApp::commandCatalogueLoaded, this, [this] { FillCommandTree(); });
}

void CMainFrame::UpdateProjectTree(const QString& path)
{
    if (!m_pWorkspaceFrame || !m_pWorkspaceFrame->ProjectPage())
        return;
    CPropPageProj& page = *m_pWorkspaceFrame->ProjectPage();
    // The window pointers may be null for windows that do not exist at this moment.
    page.UpdateProjectTree(path, {m_pProgramFrame.data(), m_pParametersFrame.data(), m_pCamFrame.data(),
                                  m_pProjectInfoDlg.data()});
    setDocumentTitle<CProgramDoc>(m_pProgramFrame, TranslateText(QStringLiteral("Program ")));
    setDocumentTitle<CParametersDoc>(m_pParametersFrame, TranslateText(QStringLiteral("Parameters")));
    setDocumentTitle<CCamDoc>(m_pCamFrame, TranslateText(QStringLiteral("Cam")));
    // The title is the product name, " - " and the full path; for an empty path the name that
    // ProjectNameOf returns takes its place.
    SetTitle(kProductTitle + QStringLiteral(" - ") +
             (path.isEmpty() ? CPropPageProj::ProjectNameOf(path) : path));
}

void CMainFrame::ClearProjectTree()
{
    if (!m_pWorkspaceFrame)
        return;
    // The page is asked for only once the workspace has its client; the frame is hidden in either
    // case.
    if (m_pWorkspaceFrame->HasClient())
        m_pWorkspaceFrame->ProjectPage()->ClearProjectTree();
    m_pWorkspaceFrame->hide();
}

QString CMainFrame::GetProjectPath() const
{
    const CKPXApp* application = GetKPXApp();
    return application ? application->GetProjectPath() : QString();
}

QString CMainFrame::GetProjectName() const
{
    const CKPXApp* application = GetKPXApp();
    return application ? application->GetProjectName() : QString();
}

// Copes with missing data: without an open database there are no groups, and without a command
// list the catalogue is empty. The page is refilled even then, so no old entries stay. Commands
// appear only under a group's root, so no groups means an empty tree even with a full catalogue.
void CMainFrame::FillCommandTree()
{
    CKPXApp* application = GetKPXApp();
    CPropPageCmnd* page = m_pWorkspaceFrame ? m_pWorkspaceFrame->CommandPage() : nullptr;
    if (!application || !page)
        return;
    const QStringList groups = application->m_pDB && application->m_pDB->IsOpen()
                                   ? ReadCommandGroups(*application->m_pDB)
                                   : QStringList();
    // Gives FillCommandTree a valid list to refer to when the application has none.
    const QList<comm::CommandDefinition> none;
    page->FillCommandTree(groups, application->m_pCommandList ? *application->m_pCommandList : none,
                          drive().m_nUserMode);
}
