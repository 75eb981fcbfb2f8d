#include "app/MainFrame.h"

#include "app/KPXApp.h"
#include "fw/CommandRouter.h"
#include "program/VariablesDlg.h"
#include "res/ResourceIds.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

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
{
    RegisterCommand(res::ID_APP_EXIT, [this] { close(); });
    RegisterCommand(res::ID_HELP_HELP, [this] { OnHelp(); });
}

CMainFrame::~CMainFrame() = default;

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

    m_pVariablesDlg = new CVariablesDlg(this);
    m_pVariablesDlg->Create(this);
    m_pVariablesDlg->hide();

    setWindowTitle(kTitle);
    return 0;
}

void CMainFrame::buildMenus()
{
    fw::CommandRouter& router = commandRouter();

    QMenu* file = addMenu(QStringLiteral("&File"));
    QAction* exit = router.action(res::ID_APP_EXIT);
    exit->setText(QStringLiteral("E&xit"));
    file->addAction(exit);

    QMenu* help = addMenu(QStringLiteral("&Help"));
    QAction* helpIndex = router.action(res::ID_HELP_HELP);
    helpIndex->setText(QStringLiteral("&Help"));
    helpIndex->setShortcut(QKeySequence(Qt::Key_F1));
    helpIndex->setShortcutContext(Qt::ApplicationShortcut);
    help->addAction(helpIndex);
    help->addSeparator();
    QAction* about = router.action(res::ID_APP_ABOUT);
    about->setText(QStringLiteral("&About Quintaver..."));
    help->addAction(about);
}

QMenu* CMainFrame::addMenu(const QString& title)
{
    QMenu* menu = menuBar()->addMenu(title);
    commandRouter().AttachMenu(menu);
    return menu;
}

void CMainFrame::loadDictionary()
{
    CKPXApp* application = GetKPXApp();
    CZBTranslator& translator = application->m_translator;
    const QString path = CZBTranslator::DictionaryPath(application->m_szAppFolder, application->m_szLanguage);
    if (!translator.LoadDictionary(path))
        return;
    translator.SetLanguage(translator.FindLanguage(application->m_szLanguage));
    translator.TranslateWindow(this);
    translator.TranslateWindow(application->GetMainWnd());
}

void CMainFrame::OnHelp()
{
    if (CKPXApp* application = GetKPXApp())
        application->WinHelp(0, 1);
}
