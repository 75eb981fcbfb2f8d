// The network selection: the connection type, the sheets it opens and the network tool.
#include "GatewayTestFixture.h"

#include "comm/NetworkSelectionDlg.h"
#include "comm/NetworkSelectionHost.h"
#include "comm/RemoteConnectionSheet.h"
#include "res/ResourceIds.h"

#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>

#include <functional>

namespace {

// Stands in for the main program: it keeps the remote flag and counts the calls, so a test can
// tell that something was done and how often.
class FakeSelectionHost : public comm::NetworkSelectionHost
{
public:
    bool IsRemoteMode() const override { return remote; }
    void SetRemoteMode(bool value) override { remote = value; }
    void RefreshStatusBar() override { ++statusRefreshes; }
    QStringList SerialPortNames() const override { return {"COM1"}; }
    void SaveCommMode() override { ++saves; }
    bool IsNetworkToolRunning() const override { return toolRunning; }
    bool StartNetworkTool(const QString& projectFile, const std::function<bool()>& writeProject) override
    {
        // The project is written before the tool starts. If writing fails, nothing is counted, so
        // starts above 0 also means that the project file was written.
        if (!writeProject())
            return false;
        project = projectFile;
        ++starts;
        return true;
    }

    bool remote = false;
    int statusRefreshes = 0;
    int saves = 0;
    bool toolRunning = false;
    int starts = 0;
    QString project;
};

class NetworkSelection : public GatewayFixture
{
protected:
    void run(const std::function<void(CNetworkSelectionDlg&)>& script)
    {
        CNetworkSelectionDlg dialog(selectionHost, server());
        // The script is registered first and runs while DoModal is showing the dialog. It may use
        // the dialog by reference because the dialog lives until run returns.
        fw::interaction().answerNextModal([&](QDialog&) { script(dialog); });
        dialog.DoModal();
    }
    static void choose(CNetworkSelectionDlg& dialog, int type)
    {
        auto* box = dialog.GetDlgItemAs<QComboBox>(res::IDC_NETWORK_CONNECTION_TYPE);
        box->setCurrentIndex(type);
        // Setting the index from code does not emit activated, which Qt keeps for a choice by the
        // user, so the signal is emitted by hand. The type serves as the index, so the enumerators
        // follow the order of the list.
        emit box->activated(type);
    }

    FakeSelectionHost selectionHost;
};

TEST_F(NetworkSelection, ShowsTheRemoteFlagAndSwitchesBothFlagsAtOnce)
{
    openServer();
    selectionHost.remote = true;
    run([this](CNetworkSelectionDlg& dialog) {
        EXPECT_EQ(dialog.GetDlgItemAs<QComboBox>(res::IDC_NETWORK_CONNECTION_TYPE)->currentText(),
                  "Remote(VIA PLC)");
        choose(dialog, CNetworkSelectionDlg::Direct);
        // Both flags are checked while the dialog is still open: the host's remote flag goes off
        // and the server's direct flag goes on with the choice itself, not with Close.
        EXPECT_FALSE(selectionHost.remote);
        EXPECT_EQ(server().m_bDirect, 1);
        EXPECT_EQ(selectionHost.statusRefreshes, 1);
        dialog.GetDlgItemAs<QPushButton>(fw::IDOK)->click();
    });
    EXPECT_EQ(selectionHost.saves, 1) << "Close saves the flags";
}

struct SheetEndCase
{
    const char* name;
    int button;
    // Whether the added gateway is expected in the project files after the sheet has closed.
    bool inMaster;
};

class RemoteSettings : public NetworkSelection, public ::testing::WithParamInterface<SheetEndCase>
{};

TEST_P(RemoteSettings, ReachTheMasterProjectOnlyWithOK)
{
    CGatewayServer& layer = openServer();
    // Another instance saved a gateway to the master meanwhile: the sheet starts from a fresh copy.
    layer.m_bDirect = 0;
    // The gateway is added, saved to the files and then deleted from memory. It now exists in the
    // saved project alone, so finding it in the sheet proves that the sheet read the project
    // again.
    ASSERT_TRUE(layer.AddPLC("Other"));
    ASSERT_TRUE(layer.SaveRemoteProjectCopy());
    ASSERT_TRUE(layer.DeletePLC("Other"));
    selectionHost.remote = true;
    const int button = GetParam().button;
    run([button](CNetworkSelectionDlg& dialog) {
        // The sheet is a second modal window inside the first one's script. Its answer is
        // registered here, before the click on the settings button opens it.
        fw::interaction().answerNextModal([button](QDialog& shown) {
            auto& sheet = dynamic_cast<CRemoteConnectionSheet&>(shown);
            sheet.SetActivePage(1);
            auto* devices = sheet.GatewayPage().GetDlgItemAs<QComboBox>(res::IDC_GATEWAY_DEVICE);
            EXPECT_GE(devices->findText("Other"), 0);
            // The name is typed into the edit part of the list, which is where the Add button
            // finds it.
            devices->setEditText(QStringLiteral("Added"));
            sheet.GatewayPage().GetDlgItemAs<QPushButton>(res::IDC_GATEWAY_ADD)->click();
            sheet.PressButton(button);
        });
        dialog.GetDlgItemAs<QPushButton>(res::IDC_NETWORK_SETTINGS)->click();
        dialog.GetDlgItemAs<QPushButton>(fw::IDOK)->click();
    });
    // The shared project and its copy have to agree: after OK both contain the new gateway, after
    // Cancel neither does.
    EXPECT_EQ(entryNames("QTREMOTE.gwp").contains("Added"), GetParam().inMaster);
    EXPECT_EQ(entryNames("QTREMOTE0.gwp").contains("Added"), GetParam().inMaster);
}

INSTANTIATE_TEST_SUITE_P(Buttons, RemoteSettings,
                         ::testing::Values(SheetEndCase{"OK", fw::PSBTN_OK, true},
                                           SheetEndCase{"Cancel", fw::PSBTN_CANCEL, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The remote flag is off by default in the fake host, so the same settings button now opens the
// sheet for the direct connection.
TEST_F(NetworkSelection, DirectSettingsReachTheEntryAfterOK)
{
    CGatewayServer& layer = openServer();
    run([](CNetworkSelectionDlg& dialog) {
        fw::interaction().answerNextModal([](QDialog& shown) {
            // The base class is enough here, since the node number is reached through the active
            // page. Page 1 is made active first, as GetActivePage would otherwise give another
            // page.
            auto& sheet = dynamic_cast<fw::PropertySheet&>(shown);
            sheet.SetActivePage(1);
            sheet.GetActivePage()->GetDlgItemAs<QSpinBox>(res::IDC_DIRECT_NODE)->setValue(5);
            sheet.PressButton(fw::PSBTN_OK);
        });
        dialog.GetDlgItemAs<QPushButton>(res::IDC_NETWORK_SETTINGS)->click();
    });
    EXPECT_EQ(layer.m_bDirect, 1);
    // The number 5 from the spin box is stored as text in the entry.
    EXPECT_EQ(layer.GetPLCSetting("CompoWayF", "NodeNumber", 0, true), "5");
}

struct ToolCase
{
    const char* name;
    bool running;
    // How many starts are expected: 1 when the tool is not yet running, 0 when it is.
    int starts;
};

class NetworkTool : public NetworkSelection, public ::testing::WithParamInterface<ToolCase>
{};

TEST_P(NetworkTool, StartsWithACopyOfTheProjectUnlessItRuns)
{
    openServer();
    const ToolCase& c = GetParam();
    // Set before the dialog opens, so that the click already finds the tool running.
    selectionHost.toolRunning = c.running;
    run([](CNetworkSelectionDlg& dialog) {
        dialog.GetDlgItemAs<QPushButton>(res::IDC_NETWORK_TOOL)->click();
        dialog.GetDlgItemAs<QPushButton>(fw::IDOK)->click();
    });
    // An assertion that ends the test, because without a start there is no project file for the
    // comparison below.
    ASSERT_EQ(selectionHost.starts, c.starts);
    if (c.starts > 0) {
        EXPECT_EQ(selectionHost.project, folder.filePath("RAVAZIV.eze"));
        // The tool gets a file of its own with the same bytes as the project copy, so it does not
        // work on the copy itself.
        EXPECT_EQ(folder.readFile("RAVAZIV.eze"), folder.readFile("QTREMOTE0.gwp"));
    }
}

INSTANTIATE_TEST_SUITE_P(Starts, NetworkTool,
                         ::testing::Values(ToolCase{"Started", false, 1}, ToolCase{"Running", true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
