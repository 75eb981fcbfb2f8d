// The project file as the frame writes it, the project information and the frame's part of the wizard.
#include "app/AboutDlg.h"
#include "app/KPXApp.h"
#include "app/MainFrame.h"
#include "app/ProjectInfoDlg.h"
#include "app/ScreenLayout.h"

#include "comm/PasswordDlg.h"
#include "fw/ChildFrame.h"
#include "fw/Document.h"
#include "fw/Interaction.h"
#include "parameters/ParameterCatalogue.h"
#include "parameters/ParametersFrame.h"
#include "parameters/ParametersView.h"
#include "platform/FileHelpers.h"
#include "platform/PrivateProfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

// The document of a frame when it is of the class.
template <class Document>
Document* DocumentOf(fw::ChildFrame* frame)
{
    return frame ? qobject_cast<Document*>(frame->GetActiveDocument()) : nullptr;
}

// A file that exists and that nobody may write, as the read-only attribute marks it; the user's
// protection holds against the rename as it does against writing the file in place.
bool IsReadOnlyFile(const QString& path)
{
    const QFileInfo file(path);
    const auto writable = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return file.exists() && (!file.isWritable() || !(file.permissions() & writable));
}

} // namespace

bool CMainFrame::WriteVersions(const QString& path)
{
    const CKPXApp* application = GetKPXApp();
    const QString section = QStringLiteral("Versions");
    return WritePrivateProfileString(section, QStringLiteral("Quintaver"),
                                     QString::fromLatin1(CAboutDlg::kSoftwareVersion), path) &&
           WritePrivateProfileString(section, QStringLiteral("Database"), application->m_strDBVersion,
                                     path) &&
           WritePrivateProfileString(section, QStringLiteral("Driver"), drive().m_strDriveVersion, path) &&
           WritePrivateProfileString(section, QStringLiteral("Build"), application->m_strBuild, path);
}

// Writes the whole project into a new file beside the old one and renames it over the old one, so that
// a save that fails or is interrupted leaves the old file as it was.
bool CMainFrame::SaveProject(const QString& path)
{
    const QString target = platform::FileToReplace(path);
    if (IsReadOnlyFile(target)) {
        tellProjectNotSaved(path, TranslateText(QStringLiteral("The file is read-only.")));
        return false;
    }
    const QString temporary = platform::NewFileBeside(target);
    bool saved = !temporary.isEmpty();
    fw::Document* documents[] = {DocumentOf<fw::Document>(m_pProgramFrame),
                                 DocumentOf<fw::Document>(m_pParametersFrame),
                                 DocumentOf<fw::Document>(m_pCamFrame)};
    const std::function<bool()> steps[] = {
        [&] { return WriteVersions(temporary); },
        [&] { return !m_pProjectInfo || m_pProjectInfo->WriteProjectInfo(temporary); },
        [&] { return !documents[0] || documents[0]->OnSaveDocument(temporary); },
        [&] { return !documents[1] || documents[1]->OnSaveDocument(temporary); },
        [&] { return !documents[2] || documents[2]->OnSaveDocument(temporary); },
        [&] { return SaveLayout(temporary); },
    };
    int step = 0;
    for (const std::function<bool()>& write : steps) {
        if (!saved)
            break;
        saved = write() && (!m_fnSaveStepHook || m_fnSaveStepHook(step));
        ++step;
    }
    // The rename replaces the old file in one step.
    saved = saved &&
            std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) == 0;
    if (!saved) {
        if (!temporary.isEmpty())
            QFile::remove(temporary);
        tellProjectNotSaved(path, {});
        return false;
    }
    for (fw::Document* document : documents) {
        if (document) {
            document->SetPathName(path);
            document->SetModifiedFlag(false);
        }
    }
    SetModified(false);
    // The documents took the file's name as their title: the project tree gives them theirs back.
    UpdateProjectTree(path);
    return true;
}

void CMainFrame::tellProjectNotSaved(const QString& path, const QString& reason)
{
    QString text = TranslateText(QStringLiteral("The project could not be saved:")) + QLatin1Char(' ') +
                   QDir::toNativeSeparators(path);
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    fw::interaction().messageBox(text, {}, fw::MB_OK | fw::MB_ICONSTOP, this);
}

bool CMainFrame::SaveLayout(const QString& path)
{
    return SaveScreenPos(path) && SaveUserScreen(path);
}

void CMainFrame::RestoreLayout(const QString& path)
{
    if (path.isEmpty()) {
        ApplyScreenLayout(kUndefinedLayout);
        LoadUserScreen(path);
    } else {
        ApplyScreenLayout(LoadScreenPos(path));
    }
}

void CMainFrame::ActivateProgramFrame()
{
    if (m_pProgramFrame)
        MDIActivate(m_pProgramFrame);
}

// ---- project information

void CMainFrame::CreateProjectInfo()
{
    DestroyProjectInfo();
    m_pProjectInfo = new CProjectInfoDlg([this] { return GetProjectPath(); }, this);
    m_pProjectInfoDlg = m_pProjectInfo;
}

CProjectInfoDlg* CMainFrame::ProjectInfo() const
{
    return m_pProjectInfo;
}

void CMainFrame::DestroyProjectInfo()
{
    delete m_pProjectInfo.data();
    m_pProjectInfo = nullptr;
    m_pProjectInfoDlg = nullptr;
}

void CMainFrame::ShowProjectInfo()
{
    if (!m_pProjectInfo)
        return;
    if (m_pProjectInfo->DoModal() == fw::IDOK)
        SetModified(true);
}

// ---- the wizard's host

int CMainFrame::GetProjectState() const
{
    return GetKPXApp()->m_nProjectState;
}

int CMainFrame::GetDatabaseBuild() const
{
    return GetKPXApp()->m_strBuild.toInt();
}

QString CMainFrame::GetParameterDefault(const QString& key)
{
    platform::Database* db = GetKPXApp()->m_pDB.get();
    return db ? parameters::GetParameterDefault(*db, key) : QString();
}

QString CMainFrame::GetParametersViewValue(const QString& key)
{
    auto* frame = qobject_cast<CParametersFrame*>(m_pParametersFrame.data());
    CParametersView* view = frame ? frame->GetParametersView() : nullptr;
    return view ? view->GetParameterValue(key) : QString();
}

int CMainFrame::GetCommLibraryStatus() const
{
    return m_pSession->GatewayStatus();
}

void CMainFrame::SetMotorFilePending(int pending)
{
    GetKPXApp()->SetMotorFilePending(pending);
}

void CMainFrame::SetWizardParametersPending(int pending)
{
    m_pSession->SetWizardParametersPending(pending);
}

bool CMainFrame::RunPasswordDialog(QWidget* parent)
{
    CPasswordDlg dialog(m_pSession->PasswordLink(), parent);
    return dialog.DoModal() == fw::IDOK;
}

CZBTranslator* CMainFrame::GetTranslator()
{
    return &GetKPXApp()->m_translator;
}
