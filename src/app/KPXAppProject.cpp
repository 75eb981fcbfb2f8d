// Project files: New, Open, Save, Save As, Close, Edit Wizard and the recent files.
#include "app/KPXApp.h"
#include "app/MainFrame.h"
#include "app/ProjectInfoDlg.h"
#include "app/PropPageProj.h"

#include "comm/CommandCatalogue.h"
#include "fw/ChildFrame.h"
#include "fw/CmdUI.h"
#include "fw/CommandRouter.h"
#include "fw/DocTemplate.h"
#include "fw/Document.h"
#include "fw/FileFolders.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"
#include "parameters/ParametersFrame.h"
#include "parameters/ParametersView.h"
#include "platform/FileHelpers.h"
#include "platform/IniFile.h"
#include "platform/PrivateProfile.h"
#include "program/VariablesDlg.h"
#include "res/ResourceIds.h"
#include "wizard/WizSheet.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>

namespace {

// Carries the application between having no project (state 0), a new one from the wizard (1) and
// one opened from a file or edited again (2). The menu commands that replace or close a project
// ask about unsaved changes first, then go through CloseProject and open the Program, Par and Cam
// documents afresh. The project state, its path, the frame's modified mark and the session's
// pending wizard parameters change together. CloseProject resets all four, so whoever starts a new
// project sets its own values afterwards.
const QString kFilter = QStringLiteral("Project (*.VUZ)");
const QString kSuffix = QStringLiteral("VUZ");
constexpr int kOldestProjectBuild = 291;
constexpr int kNewestProjectBuild = 320;
constexpr int kBuildBuffer = 512;

// A file without the entry gives an empty text, which checkProjectBuild refuses and SaveProject
// counts as build 0.
QString BuildOfProject(const QString& path)
{
    return GetPrivateProfileString(QStringLiteral("Versions"), QStringLiteral("Build"), {}, kBuildBuffer,
                                   path);
}

// A build is the drive version times one hundred: 305 gives "3.05", and the fixed two decimals
// keep 300 as "3.00".
QString DriveVersionText(int build)
{
    return QString::number(build / 100.0, 'f', 2);
}

// A project file chosen in a file dialog; empty when none was chosen. A save proposes the name.
QString ChooseProjectFile(QWidget* parent, const QString& title, const QString& proposedName, bool save)
{
    QFileDialog dialog(parent, title, QString(), fw::TranslateText(kFilter));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(kSuffix);
    return fw::RunFileDialog(dialog, kSuffix, proposedName);
}

} // namespace

void CKPXApp::registerProjectCommands()
{
    using namespace res;
    RegisterCommand(ID_FILE_NEW, [this] { OnFileNewProject(); });
    RegisterCommand(ID_FILE_OPEN, [this] { OnFileOpenProject(); });
    RegisterCommand(ID_FILE_SAVE_PROJECT, [this] { SaveProject(); });
    RegisterCommand(ID_FILE_SAVE_PROJECT_AS, [this] { OnFileSaveProjectAs(); });
    RegisterCommand(ID_FILE_CLOSE_PROJECT, [this] { OnFileCloseProject(); });
    RegisterCommand(ID_FILE_EDIT_WIZARD, [this] { OnFileEditWizard(); });
    // The four ids must be consecutive, because an id's distance from the first is its index in
    // the list: the third opens entry 2. The handlers run long after the loop, so they hold their
    // own copy of the id.
    for (int id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_FILE4; ++id) {
        RegisterCommand(id, [this, id] { OnFileMruFile(id - ID_FILE_MRU_FILE1); });
        RegisterUpdate(id, [this, id](fw::CmdUI& ui) {
            const QStringList files = m_recentFiles.GetFiles();
            const int index = id - ID_FILE_MRU_FILE1;
            // An empty list shows one disabled "Recent File"; the entries beyond the list are not shown.
            ui.Enable(index < files.size());
            if (index < files.size())
                ui.SetText(QStringLiteral("&%1 %2").arg(index + 1).arg(files.at(index)));
            else if (index == 0)
                ui.SetText(TranslateText(QStringLiteral("Recent File")));
            if (CMainFrame* frame = GetMainFrame())
                frame->commandRouter().action(id)->setVisible(index == 0 || index < files.size());
        });
    }
}

QString CKPXApp::GetProjectName() const
{
    return CPropPageProj::ProjectNameOf(m_strProjectPath);
}

// Set m_nProjectState before calling this, for the title depends on it: at 0 the product's title
// comes back, otherwise the title is left alone. An empty path also clears the project folder.
void CKPXApp::SetProjectPath(const QString& path)
{
    m_strProjectPath = path;
    Folders().SetProjectFolder(path.isEmpty() ? QString() : QFileInfo(path).absolutePath());
    // The project tree sets the title of an open project; without one it is the product's.
    if (CMainFrame* frame = GetMainFrame(); frame && m_nProjectState == 0)
        frame->SetTitle(QStringLiteral("Quintaver"));
    emit projectChanged();
}

// ---- New and Edit Wizard

int CKPXApp::RunWizard()
{
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return 0;
    // A replacement must return fw::ID_WIZFINISH to count as finished; runWizardToFinish takes any
    // other result as a cancelled wizard.
    if (m_fnRunWizard)
        return m_fnRunWizard();
    CWizSheet sheet(frame->WizardHost(), frame);
    sheet.SetWizardMode();
    return sheet.DoModal();
}

// Needs a main frame, which both callers check for. The claim is read before the wizard starts and
// put back unless it finished.
bool CKPXApp::runWizardToFinish()
{
    // The motor page claims the download's unlock while the wizard runs: only a finished wizard keeps it.
    DriveSession& session = GetMainFrame()->Session();
    const int pending = session.State().m_nWizardParametersPending;
    if (RunWizard() == fw::ID_WIZFINISH)
        return true;
    session.SetWizardParametersPending(pending);
    return false;
}

void CKPXApp::OnFileNewProject()
{
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return;
    // The open project's changes are asked for before the wizard, so that no answer throws its work away.
    const bool modified = frame->IsModified();
    const int answer = frame->PromptSaveChanges();
    if (answer == fw::IDCANCEL)
        return;
    // Both values are kept because the state is already 1 while the wizard runs. Cancelling with
    // an opened project goes from 2 to 1 and back to 2.
    const int previousState = m_nProjectState;
    const int pending = frame->Session().State().m_nWizardParametersPending;
    m_nProjectState = 1;
    if (!runWizardToFinish() || !NewProjectFromWizard()) {
        // The open project stays as it was, its changes still marked after "No".
        m_nProjectState = previousState;
        // runWizardToFinish has already restored the claim after a cancelled wizard; this covers a
        // finished wizard followed by Cancel at the save prompt in NewProjectFromWizard.
        frame->Session().SetWizardParametersPending(pending);
        frame->KeepChangesAfterNo(modified, answer);
        return;
    }
    // Closing the old project cleared the claim: the new one's first download unlocks.
    frame->Session().SetWizardParametersPending(1);
    // The set-up exists nowhere but in the windows until it is saved.
    frame->SetModified(true);
}

void CKPXApp::OnFileEditWizard()
{
    CMainFrame* frame = GetMainFrame();
    if (!frame || m_nProjectState == 0)
        return;
    m_nProjectState = 2;
    if (!runWizardToFinish())
        return;
    frame->Session().SetWizardParametersPending(1);
    // The project stays open here, so the wizard's values are imported into the existing Par view
    // instead of into new documents.
    if (auto* parameters = qobject_cast<CParametersFrame*>(frame->m_pParametersFrame.data())) {
        if (CParametersView* view = parameters->GetParametersView()) {
            view->ImportWizardFile();
            view->ImportParameterMap();
        }
    }
    frame->SetModified(true);
}

bool CKPXApp::NewProjectFromWizard()
{
    CMainFrame* frame = GetMainFrame();
    if (!frame || frame->PromptSaveChanges() == fw::IDCANCEL)
        return false;
    CloseProject();
    for (fw::DocTemplate* docTemplate : {GetProgramTemplate(), GetParametersTemplate(), GetCamTemplate()}) {
        if (docTemplate)
            docTemplate->OpenDocumentFile({});
    }
    frame->CreateProjectInfo();
    // CloseProject left the state at 0. It must be 1 again before SetProjectPath runs, or the
    // title would be reset to the product's.
    m_nProjectState = 1;
    SetProjectPath({});
    frame->RestoreLayout({});
    loadCommandCatalogue();
    frame->ActivateProgramFrame();
    return true;
}

// ---- Open

// Asks to save the open project, then opens the chosen one. When "No" was answered but nothing replaced
// the project (the choice cancelled, the file refused), its changes stay marked to be asked for again.
void CKPXApp::openInsteadOfProject(const std::function<QString()>& choosePath)
{
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return;
    // Read before the prompt, because the answer may change the mark and KeepChangesAfterNo needs
    // to know how it stood.
    const bool modified = frame->IsModified();
    const int answer = frame->PromptSaveChanges();
    if (answer == fw::IDCANCEL)
        return;
    const QString path = choosePath();
    const bool opened = !path.isEmpty() && OpenProject(path);
    // State 0 here means that OpenProject had already closed the old project before a document
    // failed, or that none was open, so there are no changes left to mark.
    if (!opened && m_nProjectState != 0)
        frame->KeepChangesAfterNo(modified, answer);
}

void CKPXApp::OnFileOpenProject()
{
    openInsteadOfProject([this] {
        return ChooseProjectFile(GetMainFrame(), TranslateText(QStringLiteral("Open Project")), {}, false);
    });
}

void CKPXApp::OnFileMruFile(int index)
{
    const QStringList files = m_recentFiles.GetFiles();
    if (index < 0 || index >= files.size())
        return;
    // Unsaved changes are not dropped by a recent file any more than by Open.
    const QString path = files.at(index);
    // Stays false when the save prompt is cancelled. The entry is then kept even if its file is
    // gone, since the user has not been told about it.
    bool tried = false;
    openInsteadOfProject([&path, &tried] {
        tried = true;
        return path;
    });
    // A file that is gone has been named in the message; it is not offered again.
    if (tried && !FileExists(path))
        removeRecentFile(path);
}

// The tests run from too old, through too new for this software, to newer than the chosen drive
// version. With the software set to 310, "290" fails the first, "321" the second and "315" the
// third, while "305" and "310" pass.
bool CKPXApp::checkProjectBuild(const QString& path)
{
    const QString text = BuildOfProject(path);
    bool numeric = false;
    const int build = text.toInt(&numeric);
    // An empty or unreadable build counts as 0, so every project that gets past the first two
    // tests is then refused by the third.
    const int software = m_strBuild.toInt();
    if (text.size() != 3 || !numeric || build < kOldestProjectBuild) {
        fw::interaction().messageBox(TranslateText(QStringLiteral(
            "This project file has been made in an old software version and is not supported by "
            "this software version.")));
        return false;
    }
    if (build > kNewestProjectBuild) {
        fw::interaction().messageBox(
            TranslateText(QStringLiteral("The project file is compatible with drive version %1 ."))
                .arg(DriveVersionText(build)) +
            TranslateText(QStringLiteral("\nThis project file version is newer than one supported by the "
                                         "software.\nThere is a need to install a newer software version.")));
        return false;
    }
    if (build > software) {
        fw::interaction().messageBox(
            TranslateText(
                QStringLiteral("The project file is compatible with drive version %1 and software has "
                               "been set for drive version %2."))
                .arg(DriveVersionText(build), DriveVersionText(software)) +
            TranslateText(QStringLiteral("\nClose and open the software again and select the suitable drive "
                                         "version.")));
        return false;
    }
    return true;
}

bool CKPXApp::OpenProject(const QString& path)
{
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return false;
    if (IsFileInUse(path, true) || IsFileTooLarge(path, platform::IniFile::MaxFileSize, true))
        return false;
    if (!checkProjectBuild(path))
        return false;
    // The checks that can refuse a file all come before this, so a refused file leaves the open
    // project untouched. From here on a failure ends with no project open.
    CloseProject();
    for (fw::DocTemplate* docTemplate : {GetProgramTemplate(), GetParametersTemplate(), GetCamTemplate()}) {
        // All three documents must open; a missing template counts as a failure too, unlike in
        // NewProjectFromWizard, which skips it.
        if (!docTemplate || !docTemplate->OpenDocumentFile(path)) {
            // Nothing half opened stays: the documents report their own failure.
            CloseProject();
            return false;
        }
    }
    frame->CreateProjectInfo();
    frame->ProjectInfo()->ReadProjectInfo(path);
    m_nProjectState = 2;
    SetProjectPath(path);
    // Reached only once every document has been read, so a file that could not be opened is not
    // added to the list.
    addRecentFile(path);
    loadCommandCatalogue();
    frame->RestoreLayout(path);
    frame->ActivateProgramFrame();
    // Hiding and showing gives a visible window fresh hide and show events after the project has
    // changed; a hidden one stays hidden.
    if (CVariablesDlg* variables = frame->m_pVariablesDlg; variables && variables->isVisible()) {
        variables->hide();
        variables->show();
    }
    return true;
}

// ---- Save

bool CKPXApp::SaveProject()
{
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return false;
    if (m_nProjectState == 0 || GetProjectName().isEmpty()) {
        fw::interaction().messageBox(TranslateText(QStringLiteral("Cannot save Project")));
        return false;
    }
    // A project from the wizard has no file yet, so its first save asks for one.
    if (m_strProjectPath.isEmpty())
        return OnFileSaveProjectAs();
    const QString stored = BuildOfProject(m_strProjectPath);
    // The question is about overwriting a file of another build, for example a 300 file with the
    // software at 310. If the file has been deleted there is nothing to convert, and it is written
    // without asking.
    if (FileExists(m_strProjectPath) && stored.toInt() != m_strBuild.toInt()) {
        const int answer = fw::interaction().messageBox(
            QStringLiteral(
                "This project was created for different drive version.\nSaving it now will convert "
                "it into the current software drive version setting.\ncontinue ?"),
            {}, fw::MB_YESNO);
        if (answer != fw::IDYES)
            return false;
    }
    return frame->SaveProject(m_strProjectPath);
}

bool CKPXApp::OnFileSaveProjectAs()
{
    CMainFrame* frame = GetMainFrame();
    if (!frame || m_nProjectState == 0 || GetProjectName().isEmpty())
        return false;
    QString path = ChooseProjectFile(frame, TranslateText(QStringLiteral("Save Project")),
                                     QStringLiteral("Project1.VUZ"), true);
    if (path.isEmpty())
        return false;
    // A name without an extension gets one, so "Plan" becomes "Plan.VUZ"; a name with another
    // extension is not changed here.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".VUZ");
    // The path and the recent files change only after a successful save, so a failed one leaves
    // the project tied to its former file.
    if (!frame->SaveProject(path))
        return false;
    SetProjectPath(path);
    addRecentFile(path);
    return true;
}

// ---- Close

void CKPXApp::OnFileCloseProject()
{
    CMainFrame* frame = GetMainFrame();
    if (!frame || frame->PromptSaveChanges() == fw::IDCANCEL)
        return;
    CloseProject();
}

// Discards the project without asking, so the save prompt must come before the call. Also serves
// to clear away a project that opened only in part.
void CKPXApp::CloseProject()
{
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return;
    frame->Session().SetWizardParametersPending(0);
    m_nProjectState = 0;
    // The frame lets go of the windows before their documents close, so code that runs during the
    // closing does not reach them through these pointers.
    frame->m_pProgramFrame = nullptr;
    frame->m_pParametersFrame = nullptr;
    frame->m_pCamFrame = nullptr;
    CloseProjectDocuments(true);
    frame->DestroyProjectInfo();
    // Cleared after the documents have closed, so that a mark set while they close does not
    // outlast them.
    frame->SetModified(false);
    SetProjectPath({});
}

// Leaves the Chart document alone: it belongs to the application and stays open from one project
// to the next.
void CKPXApp::CloseProjectDocuments(bool endSession)
{
    for (fw::DocTemplate* docTemplate : {GetProgramTemplate(), GetParametersTemplate(), GetCamTemplate()}) {
        if (docTemplate)
            docTemplate->CloseAllDocuments(endSession);
    }
}

void CKPXApp::loadCommandCatalogue()
{
    if (m_pDB && m_pCommandList)
        comm::LoadCommands(*m_pDB, *m_pCommandList);
    // Emitted even when nothing could be loaded, so receivers must cope with an absent or
    // unchanged catalogue.
    emit commandCatalogueLoaded();
}

void CKPXApp::addRecentFile(const QString& path)
{
    // Stored as an absolute path, so the entry still finds its file when the working directory
    // differs.
    m_recentFiles.Add(QFileInfo(path).absoluteFilePath());
    writeRecentFiles();
}

void CKPXApp::removeRecentFile(const QString& path)
{
    if (m_recentFiles.Remove(path))
        writeRecentFiles();
}

void CKPXApp::writeRecentFiles()
{
    // Must name the same settings as InitInstance and ExitInstance use, or the list written here
    // would not be the one read at the next start. Writing at each change keeps the list even if
    // the program does not exit normally.
    QSettings profile(QStringLiteral("Vox"), m_szProductName);
    m_recentFiles.WriteList(profile);
    emit recentFilesChanged();
}
