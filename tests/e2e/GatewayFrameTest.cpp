// The main frame's part of the library path without a drive: opening the library at start-up, the
// CompoWay/F switch, the network selection and the [NETWORK] keys.
#include "app/StartupFixture.h"

#include "app/MainFrame.h"
#include "comm/GatewayServer.h"
#include "comm/NetworkSelectionDlg.h"
#include "comm/TerminalDlg.h"
#include "fw/CommandRouter.h"
#include "res/ResourceIds.h"
#include "support/UserInput.h"

#include <QAction>
#include <QComboBox>
#include <QFile>

namespace {

// Starts the program with given [NETWORK] keys and no simulated drive, so its tests look only at
// settings, actions, windows and messages.
class GatewayFrame : public StartupFixture
{
protected:
    // The keys are written before the start because the program chooses its path then. The actions
    // are updated last, so that their enabled and checked states can be read at once.
    void startWithNetwork(const QString& compowayF, const QString& remote)
    {
        WritePrivateProfileString("NETWORK", "COMPOWAYF", compowayF, folder->filePath("VUZ.INI"));
        WritePrivateProfileString("NETWORK", "REMOTE", remote, folder->filePath("VUZ.INI"));
        ASSERT_TRUE(start(choose(300)));
        frame = app->GetMainFrame();
        ASSERT_NE(frame, nullptr);
        frame->commandRouter().UpdateAllCommands();
    }
    QString network(const QString& key) const
    {
        return GetPrivateProfileString("NETWORK", key, "<none>", 64, folder->filePath("VUZ.INI"));
    }
    QAction* action(int id) const { return frame->commandRouter().action(id); }

    // Null until startWithNetwork has run, which each test calls before using it.
    CMainFrame* frame = nullptr;
};

TEST_F(GatewayFrame, OpensTheLibraryAndTakesItsModeFromTheIni)
{
    // REMOTE and m_bDirect are opposites: REMOTE=1 must give m_bDirect 0.
    startWithNetwork("1", "1");
    EXPECT_EQ(frame->Session().GatewayStatus(), 0);
    ASSERT_NE(frame->Gateway(), nullptr);
    EXPECT_EQ(frame->Gateway()->m_bDirect, 0) << "remote mode";
    EXPECT_EQ(frame->Session().State().m_bUseLibrary, 1);
    EXPECT_TRUE(action(res::ID_COMM_COMPOWAYF)->isEnabled());
    EXPECT_TRUE(action(res::ID_COMM_COMPOWAYF)->isChecked());
    EXPECT_EQ(frame->m_strDirectNode, "1");
    EXPECT_EQ(frame->m_strRemoteNode, "1");
    EXPECT_EQ(frame->Gateway()->m_DirectPLC.Name, "DIRECT1");
}

// A project file that is spoiled before the start, with the status the library must report for it.
struct UnreadableProject
{
    const char* name;
    const char* file;
    int status;
};

class GatewayFrameUnreadable : public GatewayFrame, public ::testing::WithParamInterface<UnreadableProject>
{};

// The user who chose CompoWay/F is told why it cannot be used, works on the serial line, and finds the
// choice kept for the next start.
TEST_P(GatewayFrameUnreadable, TheLibraryFallsBackToTheSerialLineSaysWhyAndKeepsTheSetting)
{
    const UnreadableProject& c = GetParam();
    // The file must be in place before the start, since the library opens its projects then.
    folder->writeFile(c.file, "not a project\n");
    startWithNetwork("1", "0");
    EXPECT_EQ(frame->Session().GatewayStatus(), c.status);
    EXPECT_EQ(frame->Session().State().m_bUseLibrary, 0);
    EXPECT_FALSE(action(res::ID_COMM_COMPOWAYF)->isEnabled());
    // The full path lets the user find the file. The list is compared whole, so nothing else may
    // be reported at the start.
    EXPECT_EQ(
        fw::interaction().shownTexts(),
        QStringList{QStringLiteral("CompoWay/F is not available:\nThe project file %1 cannot be opened. "
                                   "(0x2,0x3)\nThe serial line is used; the CompoWay/F setting is kept.")
                        .arg(folder->filePath(c.file))});
    // Closing writes the settings. The session now runs with m_bUseLibrary at 0, and that value
    // must not replace the saved 1.
    ASSERT_TRUE(frame->close());
    EXPECT_EQ(network("COMPOWAYF"), "1") << "the user's choice";
    EXPECT_EQ(network("REMOTE"), "0");
    // The unreadable file must stay as it was and not be replaced by a new project.
    EXPECT_EQ(folder->readFile(c.file), "not a project\n");
}

// REMOTE is 0 in both cases, so the second one shows that the remote project is opened, and can
// fail, in direct mode too.
INSTANTIATE_TEST_SUITE_P(
    Projects, GatewayFrameUnreadable,
    ::testing::Values(UnreadableProject{"Direct", "QTDIRECT.gwp", CGatewayServer::OPEN_DIRECT_PROJECT},
                      UnreadableProject{"Remote", "QTREMOTE.gwp", CGatewayServer::OPEN_REMOTE_PROJECT}),
    [](const auto& info) { return std::string(info.param.name); });

// The switch goes from 0 to 1, back to 0 and to 1 again. Each window is shown while it may be used
// and must be hidden by the next switch to the other path, so the value saved at the end is 1.
TEST_F(GatewayFrame, TheCompowayFSwitchTogglesThePathAndHidesTheOtherWindow)
{
    startWithNetwork("0", "0");
    frame->m_pGatewayWnd->show();
    ASSERT_TRUE(frame->commandRouter().Execute(res::ID_COMM_COMPOWAYF));
    EXPECT_EQ(frame->Session().State().m_bUseLibrary, 1);
    frame->m_pTerminalDlg->show();
    ASSERT_TRUE(frame->commandRouter().Execute(res::ID_COMM_COMPOWAYF));
    EXPECT_EQ(frame->Session().State().m_bUseLibrary, 0);
    EXPECT_FALSE(frame->m_pGatewayWnd->isVisible());
    ASSERT_TRUE(frame->commandRouter().Execute(res::ID_COMM_COMPOWAYF));
    EXPECT_FALSE(frame->m_pTerminalDlg->isVisible());
    ASSERT_TRUE(frame->close());
    EXPECT_EQ(network("COMPOWAYF"), "1") << "written when the frame closes";
}

TEST_F(GatewayFrame, SettingOnTheLibraryPathIsTheNetworkSelection)
{
    startWithNetwork("1", "0");
    bool selectionShown = false;
    // The answer is registered before the command, because the command does not return until the
    // dialog has closed. The cast to a reference throws if another dialog opens.
    fw::interaction().answerNextModal([&](QDialog& dialog) {
        auto& selection = dynamic_cast<CNetworkSelectionDlg&>(dialog);
        selectionShown = true;
        auto* type = selection.GetDlgItemAs<QComboBox>(res::IDC_NETWORK_CONNECTION_TYPE);
        type->setCurrentIndex(CNetworkSelectionDlg::Remote);
        // setCurrentIndex does not emit activated, which Qt sends only for a choice by the user,
        // so the test emits it itself.
        emit type->activated(CNetworkSelectionDlg::Remote);
        selection.OnOK();
    });
    ASSERT_TRUE(frame->commandRouter().Execute(res::ID_COMM_SETTING));
    EXPECT_TRUE(selectionShown);
    EXPECT_EQ(frame->Session().State().m_bRemote, 1);
    EXPECT_EQ(frame->Gateway()->m_bDirect, 0);
    EXPECT_EQ(network("REMOTE"), "1") << "Close saved the mode";
}

// Without a tool to open it, the tool's copy of the network project is not made.
TEST_F(GatewayFrame, TheToolButtonWithoutAToolCopiesNothing)
{
    startWithNetwork("1", "1");
    fw::interaction().answerNextModal([](QDialog& dialog) {
        auto& selection = dynamic_cast<CNetworkSelectionDlg&>(dialog);
        // The tool button leaves the selection open, so OK is needed to end the dialog and let the
        // command return.
        userinput::click(selection.GetDlgItem(res::IDC_NETWORK_TOOL));
        userinput::click(selection.GetDlgItem(fw::IDOK));
    });
    ASSERT_TRUE(frame->commandRouter().Execute(res::ID_COMM_SETTING));
    // The test sets no NETTOOL key, so the button can only explain where the command line belongs.
    EXPECT_EQ(fw::interaction().shownTexts(),
              QStringList{"No network configuration tool is installed.\nIts command line is set in VUZ.INI, "
                          "section [NETWORK], key NETTOOL."});
    EXPECT_FALSE(QFile::exists(folder->filePath("RAVAZIV.eze")));
}

} // namespace
