#include "app/MainFrame.h"

#include "app/ColoredDialogBar.h"
#include "app/ControlCmdUI.h"
#include "app/KPXApp.h"
#include "app/MDIClientWnd.h"
#include "app/WorkspaceFrame.h"
#include "comm/HistoryDlg.h"
#include "comm/ReplyDispatcher.h"
#include "comm/TerminalDlg.h"
#include "comm/TerminalEngine.h"
#include "fw/CommandRouter.h"
#include "fw/DefaultFrameSize.h"
#include "fw/MiniFrame.h"
#include "platform/HotKey.h"
#include "program/VariablesDlg.h"
#include "res/ResourceIds.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QMdiArea>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {
const QString kTitle = QStringLiteral("Quintaver");
} // namespace

CMainFrame* GetMainFrame()
{
    CKPXApp* application = GetKPXApp();
    return application ? application->GetMainFrame() : nullptr;
}

CMainFrame::CMainFrame(QWidget* parent)
    : fw::MDIFrame(parent)
    , m_fnClock([] { return QDateTime::currentSecsSinceEpoch(); })
    , m_pHotKey(std::make_unique<platform::GlobalHotKey>())
{
    createDriveSession();
    RegisterCommand(res::ID_APP_EXIT, [this] { close(); });
    RegisterCommand(res::ID_HELP_HELP, [this] { OnHelp(); });
    registerViewCommands();
    registerLayoutCommands();
    registerUpdateHandlers();
    // Run > Stop does not wait for an edit's check (a message about the typed value); any other command
    // runs only once the open edit is taken.
    commandRouter().SetBeforeCommand(
        [this](int id) { return id == res::ID_RUN_STOP || CommitPendingEdits(); });
    connect(m_pHotKey.get(), &platform::GlobalHotKey::pressed, this, &CMainFrame::OnHotKey);
    // Deactivating the program leaves the keyboard focus with the frame.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            setFocus();
    });
}

CMainFrame::~CMainFrame()
{
    // The Terminal window shows the engine; the session calls back into the frame: both go while the
    // frame is whole.
    delete m_pTerminalDlg;
    m_pTerminalDlg = nullptr;
    delete m_pSession;
    m_pSession = nullptr;
}

bool CMainFrame::LoadFrame(int resourceId)
{
    if (resourceId != res::IDR_MAINFRAME)
        return false;
    buildMenus();
    return OnCreate() == 0;
}

int CMainFrame::OnCreate()
{
    CKPXApp* application = GetKPXApp();
    if (!application)
        return -1;
    application->ReadLanguageSetting();
    loadDictionary();

    m_pMDIClient = new CMDIClientWnd(this);
    if (!m_pMDIClient->SubclassWindow(mdiArea()))
        return -1;
    fw::DefaultFrameSize::Install(mdiArea());
    if (!createToolBar() || !createStatusBar())
        return -1;
    applyCommandPrompts();
    createMaintenanceLink();
    if (!createWorkspace())
        return -1;
    createToolWindows();
    m_bInsert = !m_bInsert;
    if (GetHotKeyF9Setting() != 0)
        registerHotKey();
    else
        m_pHotKey->UseKeyFilter();
    if (!createDialogBars())
        return -1;
    loadLineSettings();
    SetTitle(kTitle);
    SerializeCommMode(false);
    commandRouter().RequestCommandUiRefresh();
    return 0;
}

bool CMainFrame::createWorkspace()
{
    m_pWorkspaceFrame = new CWorkspaceFrame(this);
    // A child of the MDI client area, floating inside it.
    if (!m_pWorkspaceFrame->Create(TranslateText(QStringLiteral("Workspace")), QRect(0, 0, 200, 300),
                                   clientArea()))
        return false;
    m_pWorkspaceFrame->hide();
    connectWorkspace();
    return true;
}

// The Terminal, History and Variables windows and the gateway layer are not needed by the first paint:
// they are made once the frame is shown (the application asks for them then) or on first use.
void CMainFrame::createToolWindows()
{
    createProgramCommands();
}

CTerminalDlg& CMainFrame::TerminalWindow()
{
    if (!m_pTerminalDlg) {
        m_pTerminalDlg = new CTerminalDlg(m_pSession->Engine(), this);
        m_pTerminalDlg->Create(this);
        m_pTerminalDlg->hide();
        floatInClient(m_pTerminalDlg);
        // Send reaches the drive only on-line.
        commandRouter().AddUpdateElement(std::make_unique<ControlCmdUI>(
            res::IDC_TERMINAL_SEND, m_pTerminalDlg->GetDlgItem(res::IDC_TERMINAL_SEND)));
        commandRouter().UpdateAllCommands();
    }
    return *m_pTerminalDlg;
}

CVariablesDlg& CMainFrame::VariablesWindow()
{
    if (!m_pVariablesDlg) {
        m_pVariablesDlg = new CVariablesDlg(this);
        m_pVariablesDlg->Create(this);
        m_pVariablesDlg->hide();
        m_pSession->Dispatcher().Handlers().variables.Set(m_pVariablesDlg, m_pVariablesDlg);
        m_pVariablesDlg->ReloadVariableList(); // first: the window takes the width of the list
        floatInClient(m_pVariablesDlg);
        // A window the frame owns: the document windows never cover it.
        if (fw::MiniFrame* floating = fw::HostingFrame(m_pVariablesDlg))
            floating->SetStaysAboveDocuments(true);
    }
    return *m_pVariablesDlg;
}

CHistoryDlg& CMainFrame::HistoryDlg()
{
    // Made on first use (going on-line, View > History): its grid is large and the first paint does
    // not need it.
    if (!m_pHistoryDlg) {
        m_pHistoryDlg = new CHistoryDlg(this, &GetKPXApp()->m_translator);
        m_pHistoryDlg->Create(this);
        m_pHistoryDlg->hide();
        floatInClient(m_pHistoryDlg);
        watchHistoryColumns();
        // A double-click re-edits the row's command.
        connect(m_pHistoryDlg, &CHistoryDlg::EditCommand, this,
                [](int opCode, int) { GetKPXApp()->EditCommand(opCode, nullptr); });
    }
    return *m_pHistoryDlg;
}

bool CMainFrame::createDialogBars()
{
    // A layout under the tool bar: the three bars above the MDI client, each as wide as the client.
    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QMdiArea* area = mdiArea();
    takeCentralWidget();
    for (CColoredDialogBar** bar : {&m_wndEmergencyBar, &m_wndStoreStateBar, &m_wndAlarmBar}) {
        *bar = new CColoredDialogBar(client);
        if (!(*bar)->Create(client, res::IDD_COLORED_BAR, res::IDD_COLORED_BAR))
            return false;
        layout->addWidget(*bar);
        (*bar)->hide();
    }
    layout->addWidget(area, 1);
    setCentralWidget(client);
    return true;
}

void CMainFrame::registerHotKey()
{
    m_nHotKeyId = m_pHotKey->Register();
}

void CMainFrame::OnHotKey()
{
    // Goes the way of the menu command: dropped while Run > Stop is disabled.
    commandRouter().PostCommand(res::ID_RUN_STOP);
    StopMechanicalAnalysis();
}

void CMainFrame::RecalcLayout()
{
    if (!m_wndEmergencyBar || !m_wndStoreStateBar || !m_wndAlarmBar)
        return;
    const int width = centralWidget() ? centralWidget()->width() : this->width();
    for (CColoredDialogBar* bar : {m_wndEmergencyBar, m_wndStoreStateBar, m_wndAlarmBar})
        bar->OnSizeParent(width);
}

void CMainFrame::resizeEvent(QResizeEvent* event)
{
    fw::MDIFrame::resizeEvent(event);
    RecalcLayout();
}

void CMainFrame::SetTitle(const QString& title)
{
    m_strTitle = title;
    setWindowTitle(title);
}

void CMainFrame::changeEvent(QEvent* event)
{
    // The MDI area adds a maximised child's name ("... - [Chart]"): the frame keeps its own title.
    if (event->type() == QEvent::WindowTitleChange && !m_strTitle.isNull() && windowTitle() != m_strTitle)
        setWindowTitle(m_strTitle);
    fw::MDIFrame::changeEvent(event);
}

QString CMainFrame::TranslateText(const QString& text) const
{
    CKPXApp* application = GetKPXApp();
    return application ? application->TranslateText(text) : text;
}

void CMainFrame::loadDictionary()
{
    CKPXApp* application = GetKPXApp();
    CZBTranslator& translator = application->m_translator;
    const QString path = CZBTranslator::DictionaryPath(application->m_szAppFolder, application->m_szLanguage);
    if (!translator.LoadDictionary(path))
        return;
    const long language = translator.FindLanguage(application->m_szLanguage);
    translator.SetLanguage(language);
    if (language > 0)
        application->m_qtTranslations.Load(application->m_szLanguage);
    translator.TranslateWindow(this);
    translator.TranslateWindow(application->GetMainWnd());
}

void CMainFrame::OnHelp()
{
    if (CKPXApp* application = GetKPXApp())
        application->WinHelp(0, 1);
}

void CMainFrame::PumpMessages()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}
