// The remote connection sheet: the gateway entries of the working copy and the node and unit address.
#include "GatewayTestFixture.h"

#include "comm/PlcEntryEditDlg.h"
#include "comm/RemoteConnectionSheet.h"
#include "res/ResourceIds.h"
#include "support/UserInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>

#include <functional>
#include <optional>

namespace {

using Parts = CRemoteNetworkPage::UnitAddressParts;

// The value and innerBoardAvailable go into the decoder; unit, port and innerBoard are what must
// come out. Ports count from 0 here, so the row named Unit1Port2 expects port 1.
struct AddressCase
{
    // Becomes part of the test's name, so it has to be unique within the list and made of letters,
    // digits and underscores.
    const char* name;
    int value;
    bool innerBoardAvailable;
    int unit;
    int port;
    bool innerBoard;
};

class UnitAddress : public ::testing::TestWithParam<AddressCase>
{};

// In the rows a plain address is 128 + 4 * unit + port, so 133 gives unit 1 and port 1. With the
// inner board the base is 224, so 231 = 224 + 4 * 1 + 3. Unit 0 is not accepted there, which is
// why 0xE3 decodes to nothing.
TEST_P(UnitAddress, DecodesAndEncodesBack)
{
    const AddressCase& c = GetParam();
    const std::optional<Parts> parts = CRemoteNetworkPage::DecodeUnitAddress(c.value, c.innerBoardAvailable);
    // Has to be fatal: a row that expects no parts ends at the return below, and a row that
    // expects them must not go on to dereference an empty optional.
    ASSERT_EQ(parts.has_value(), c.unit >= 0) << "a unit and port of the page make it";
    if (!parts)
        return;
    EXPECT_EQ(parts->unit, c.unit);
    EXPECT_EQ(parts->port, c.port);
    EXPECT_EQ(parts->innerBoard, c.innerBoard);
    // The way back uses the expected parts, not the decoded ones, so a mistake made alike in both
    // directions cannot cancel itself out.
    EXPECT_EQ(CRemoteNetworkPage::UnitAddress(c.unit, c.port, c.innerBoard), c.value);
}

// unit -1: no unit and port of the page make the value.
INSTANTIATE_TEST_SUITE_P(Addresses, UnitAddress,
                         ::testing::Values(AddressCase{"FirstUnitPort1", 128, false, 0, 0, false},
                                           AddressCase{"Unit1Port2", 133, false, 1, 1, false},
                                           AddressCase{"LastUnitPort4", 191, false, 15, 3, false},
                                           AddressCase{"BelowTheFirst", 5, false, -1, 0, false},
                                           AddressCase{"AboveTheLastUnit", 192, true, -1, 0, false},
                                           AddressCase{"InnerBoardUnit1Port4", 231, true, 1, 3, true},
                                           AddressCase{"InnerBoardRangeWithoutOne", 0xE4, false, -1, 0,
                                                       false},
                                           AddressCase{"InnerBoardUnit0", 0xE3, true, -1, 0, false},
                                           AddressCase{"AboveAByte", 300, true, -1, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Shared ground for the sheet tests: prepare() must come first, because run() builds the sheet on
// the server that it opens. The script then works on the controls while the sheet is modal, and
// the test reads the results from the server, the gateway file or the network settings afterwards.
class RemoteSheet : public GatewayFixture
{
protected:
    // The layer in remote mode with the working copy loaded, as the network selection prepares it.
    CGatewayServer& prepare(const QStringList& extraGateways = {})
    {
        CGatewayServer& layer = openServer();
        layer.m_bDirect = 0;
        for (const QString& name : extraGateways)
            EXPECT_TRUE(layer.AddPLC(name));
        // Comes after the extra names are added, so the refreshed list already holds them when the
        // sheet opens.
        layer.RefreshPLCList();
        return layer;
    }

    // Runs the sheet with its gateway page (or network page) shown; the script acts, then presses a button.
    int run(int page, const std::function<void(CRemoteConnectionSheet&)>& script)
    {
        CRemoteConnectionSheet sheet(QStringLiteral("Network Setting [Remote(Via PLC)]"), server());
        // The answer has to be registered before DoModal, which returns only when the sheet is
        // closed. Capturing the sheet by reference is fine for the same reason: the script runs
        // inside that call. Page 0 is the network page and page 1 the gateway page.
        fw::interaction().answerNextModal([&](QDialog&) {
            sheet.SetActivePage(page);
            script(sheet);
        });
        return sheet.DoModal();
    }
    static QComboBox* devices(CRemoteConnectionSheet& sheet)
    {
        return sheet.GatewayPage().GetDlgItemAs<QComboBox>(res::IDC_GATEWAY_DEVICE);
    }
    static void click(fw::Dialog& page, int id) { page.GetDlgItemAs<QPushButton>(id)->click(); }
    // Chooses an entry as a user would. Qt emits activated only for a choice made by the user, not
    // for setCurrentIndex, so the signal is emitted by hand; without it a slot on activated would
    // not hear of the change.
    static void select(CRemoteConnectionSheet& sheet, const QString& name)
    {
        QComboBox* box = devices(sheet);
        box->setCurrentIndex(box->findText(name));
        emit box->activated(box->currentIndex());
    }
};

// Adds X and removes Y, then leaves by Cancel. The checks before the button show that both changes
// had really reached the working copy, so the restored list afterwards is not just a sheet that
// did nothing.
TEST_F(RemoteSheet, CancelPutsTheWorkingCopyBack)
{
    prepare({"Y"});
    run(1, [this](CRemoteConnectionSheet& sheet) {
        devices(sheet)->setEditText(QStringLiteral("X"));
        click(sheet.GatewayPage(), res::IDC_GATEWAY_ADD);
        select(sheet, QStringLiteral("Y"));
        click(sheet.GatewayPage(), res::IDC_GATEWAY_REMOVE);
        EXPECT_FALSE(server().FindRemotePLC("Y"));
        EXPECT_TRUE(server().FindRemotePLC("X"));
        sheet.PressButton(fw::PSBTN_CANCEL);
    });
    EXPECT_EQ(entryNames("QTREMOTE0.gwp"), QStringList({"Default", "Y"}));
    EXPECT_EQ(server().m_RemotePLC.Name, "Default") << "the gateway of the session as it was";
}

// An empty message means that the name is accepted and must appear in the file after Default;
// otherwise the message is the one expected and the list stays as it was.
struct NameCase
{
    const char* name;
    QString entry;
    QString message;
};

class RemoteSheetName : public RemoteSheet, public ::testing::WithParamInterface<NameCase>
{};

TEST_P(RemoteSheetName, IsAddedOrRefused)
{
    prepare();
    const NameCase& c = GetParam();
    run(1, [&c](CRemoteConnectionSheet& sheet) {
        devices(sheet)->setEditText(c.entry);
        // Calls the handler directly because click() on a disabled button does nothing, and the
        // refusal inside the handler would then go untested.
        sheet.GatewayPage().OnAdd(); // the button is off for some of these names
        sheet.PressButton(fw::PSBTN_OK);
    });
    EXPECT_EQ(fw::interaction().shownTexts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    const QStringList expected =
        c.message.isEmpty() ? QStringList{"Default", c.entry} : QStringList{"Default"};
    EXPECT_EQ(entryNames("QTREMOTE0.gwp"), expected);
}

// The length limit lies between the first two rows: 33 characters are taken, 34 refused. The row
// "default" differs from the entry Default only in case, so names are compared without regard to
// case.
INSTANTIATE_TEST_SUITE_P(Names, RemoteSheetName,
                         ::testing::Values(NameCase{"ThirtyThreeCharacters", QString(33, u'N'), {}},
                                           NameCase{"ThirtyFourCharacters", QString(34, u'N'),
                                                    "IDS_LABEL_TAPE_VALID_PLC"},
                                           NameCase{"Empty", {}, "IDS_LABEL_TAPE_VALID_PLC"},
                                           NameCase{"Existing", "default", "IDS_LABEL_PLC_NAME_EXIST"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each text adds one forbidden character to "Ga": a comma, a space, a quote or an asterisk. The
// field must fall back to "Ga" every time. Add is then enabled and Remove is not, since no entry
// has that name.
TEST_F(RemoteSheet, ACharacterANameMayNotHoldLeavesTheFieldAsItWas)
{
    prepare();
    run(1, [](CRemoteConnectionSheet& sheet) {
        QComboBox* box = devices(sheet);
        box->setEditText(QStringLiteral("Ga"));
        for (const char* typed : {"Ga,", "Ga ", "Ga\"", "Ga*"}) {
            box->setEditText(QString::fromLatin1(typed));
            EXPECT_EQ(box->currentText(), "Ga") << typed;
        }
        EXPECT_TRUE(sheet.GatewayPage().GetDlgItem(res::IDC_GATEWAY_ADD)->isEnabled());
        EXPECT_FALSE(sheet.GatewayPage().GetDlgItem(res::IDC_GATEWAY_REMOVE)->isEnabled());
        sheet.PressButton(fw::PSBTN_CANCEL);
    });
}

// With A removed from A, B and Default, the selection must move to B in the list and in the
// session's gateway alike, not jump to Default.
TEST_F(RemoteSheet, RemovingTheFirstOfSeveralSelectsTheNewFirst)
{
    // The project file and the REMOTE_DEVICE setting must be in place before prepare() opens the
    // server, so that A is the gateway selected at the start. The result is read from
    // QTREMOTE0.gwp, not from the file written here.
    folder.writeFile("QTREMOTE.gwp", "GWLINK PROJECT 1\n\n"
                                     "[PLC]\nId=1\nName=A\nPath=.\nConfig=[NET]NET:ETHERNET;\n\n"
                                     "[PLC]\nId=2\nName=B\nPath=.\nConfig=[NET]NET:ETHERNET;\n\n"
                                     "[PLC]\nId=3\nName=Default\nPath=.\nConfig=[NET]NET:ETHERNET;\n");
    setNetwork("REMOTE_DEVICE", "A");
    prepare();
    run(1, [this](CRemoteConnectionSheet& sheet) {
        EXPECT_EQ(devices(sheet)->currentText(), "A");
        click(sheet.GatewayPage(), res::IDC_GATEWAY_REMOVE);
        EXPECT_EQ(devices(sheet)->currentText(), "B");
        EXPECT_EQ(server().m_RemotePLC.Name, "B");
        sheet.PressButton(fw::PSBTN_OK);
    });
    EXPECT_EQ(entryNames("QTREMOTE0.gwp"), QStringList({"B", "Default"}));
}

TEST_F(RemoteSheet, PropertiesEditTheEntrysConfiguration)
{
    prepare();
    const QString edited = CGatewayServer::kGatewayDefaultConfig + QStringLiteral("[EXTRA]A:1;");
    run(1, [&edited](CRemoteConnectionSheet& sheet) {
        // Registered inside the sheet's own script, just before the click that opens the editor:
        // the sheet has used up the first answer, so this one goes to the nested dialog.
        fw::interaction().answerNextModal([&edited](QDialog& dialog) {
            auto& editor = dynamic_cast<CPlcEntryEditDlg&>(dialog);
            // The section bracket is left unclosed, which makes the text one that cannot be
            // accepted. One message must appear, and the second OnOK below then works on the same
            // editor.
            editor.SetDlgItemText(res::IDC_PLC_ENTRY_CONFIG, QStringLiteral("[NET"));
            editor.OnOK(); // refused by the library: the editor stays open
            EXPECT_EQ(fw::interaction().shownTexts().size(), 1);
            editor.SetDlgItemText(res::IDC_PLC_ENTRY_CONFIG, edited);
            editor.OnOK();
        });
        click(sheet.GatewayPage(), res::IDC_GATEWAY_PROPERTIES);
        sheet.PressButton(fw::PSBTN_OK);
    });
    EXPECT_EQ(server().GetPLCSetting({}, {}, 0, false, "Default"), edited);
}

// The configuration shows whole in lines, in a window that fits the smallest screen; Enter or a pasted
// line break does not break the one-line configuration.
TEST_F(RemoteSheet, PropertiesShowTheWholeConfigurationInLines)
{
    prepare();
    run(1, [](CRemoteConnectionSheet& sheet) {
        fw::interaction().answerNextModal([](QDialog& dialog) {
            auto& editor = dynamic_cast<CPlcEntryEditDlg&>(dialog);
            auto* config = editor.GetDlgItemAs<QPlainTextEdit>(res::IDC_PLC_ENTRY_CONFIG);
            ASSERT_NE(config, nullptr) << "a single-line field";
            // Lets the pending layout and paint events run first; the scroll bar ranges and the
            // frame size read below are settled only after that.
            QApplication::processEvents();
            EXPECT_EQ(config->toPlainText(), CGatewayServer::kGatewayDefaultConfig);
            // A maximum of 0 means that there is nothing to scroll to, so the whole text is
            // visible in that direction.
            EXPECT_EQ(config->verticalScrollBar()->maximum(), 0) << "scrolls to show it";
            EXPECT_EQ(config->horizontalScrollBar()->maximum(), 0) << "scrolls to show it";
            EXPECT_LE(editor.frameGeometry().width(), 1024);
            config->setFocus();
            config->moveCursor(QTextCursor::End);
            // Return is pressed at the very end of the text, and the inserted piece has a line
            // break in its middle. Both must vanish: "[EXTRA]" and "A:1;" are stored as
            // "[EXTRA]A:1;" directly after the default configuration.
            userinput::key(config, Qt::Key_Return);
            config->insertPlainText(QStringLiteral("[EXTRA]\nA:1;"));
            editor.OnOK();
        });
        click(sheet.GatewayPage(), res::IDC_GATEWAY_PROPERTIES);
        sheet.PressButton(fw::PSBTN_OK);
    });
    EXPECT_EQ(server().GetPLCSetting({}, {}, 0, false, "Default"),
              CGatewayServer::kGatewayDefaultConfig + QStringLiteral("[EXTRA]A:1;"));
}

// The device and the stored address are the starting state. Checked and enabled describe the inner
// board box, unit the spin box, and portId the resource id of the radio button that must be on.
struct ShownAddressCase
{
    const char* name;
    QString device;
    QString unitAddress;
    bool checked;
    bool enabled;
    int unit;
    int portId;
};

class RemoteSheetAddress : public RemoteSheet, public ::testing::WithParamInterface<ShownAddressCase>
{};

TEST_P(RemoteSheetAddress, IsShownByTheGatewaysModel)
{
    CGatewayServer& layer = prepare();
    const ShownAddressCase& c = GetParam();
    // A local copy of the configuration is changed and handed back through ChangePLC; changing the
    // string alone would leave the entry as it is. This must happen before the sheet opens,
    // because the device decides whether the inner board box is enabled.
    QString config = layer.GetPLCSetting({}, {}, 0, false, "Default");
    ASSERT_TRUE(CGatewayServer::SetConfigSetting(config, "DEV", "DEV", c.device));
    ASSERT_TRUE(layer.ChangePLC("Default", config));
    layer.m_RemotePLC.UnitAddress = c.unitAddress;
    run(0, [&c](CRemoteConnectionSheet& sheet) {
        CRemoteNetworkPage& page = sheet.NetworkPage();
        auto* innerBoard = page.GetDlgItemAs<QCheckBox>(res::IDC_REMOTE_INNER_BOARD);
        EXPECT_EQ(innerBoard->isChecked(), c.checked);
        EXPECT_EQ(innerBoard->isEnabled(), c.enabled);
        EXPECT_EQ(page.GetDlgItemAs<QSpinBox>(res::IDC_REMOTE_UNIT)->value(), c.unit);
        EXPECT_TRUE(page.GetDlgItemAs<QRadioButton>(c.portId)->isChecked());
        sheet.PressButton(fw::PSBTN_OK);
    });
    // An empty address converts to 0 and is raised to 128, which is unit 0 and port 1 as the page
    // shows them. The other rows are at least 128 and come back unchanged.
    EXPECT_EQ(layer.m_RemotePLC.UnitAddress, QString::number(qMax(c.unitAddress.toInt(), 128)))
        << "OK stores what is shown";
}

// The CJ1M rows have the inner board box disabled, the CS1G-H rows enabled. Being enabled does not
// check it: 130 = 128 + 4 * 0 + 2 is a plain address with port 3, while 231 lies in the inner
// board's range.
INSTANTIATE_TEST_SUITE_P(
    Shown, RemoteSheetAddress,
    ::testing::Values(ShownAddressCase{"First", "CJ1M", "128", false, false, 0, res::IDC_REMOTE_PORT1},
                      ShownAddressCase{"Unit1Port2", "CJ1M", "133", false, false, 1, res::IDC_REMOTE_PORT2},
                      ShownAddressCase{"Empty", "CJ1M", "", false, false, 0, res::IDC_REMOTE_PORT1},
                      ShownAddressCase{"InnerBoard", "CS1G-H", "231", true, true, 1, res::IDC_REMOTE_PORT4},
                      ShownAddressCase{"CsWithoutInnerBoard", "CS1G-H", "130", false, true, 0,
                                       res::IDC_REMOTE_PORT3}),
    [](const auto& info) { return std::string(info.param.name); });

// The button writes at once and does not wait for OK, so the settings survive the Cancel that
// follows. Unit 2 with port 3 gives 128 + 4 * 2 + 2 = 138, while the session stays at node 1 and
// address 128.
TEST_F(RemoteSheet, MakeDefaultWritesTheIniButTheSessionKeepsItsValues)
{
    CGatewayServer& layer = prepare();
    run(0, [](CRemoteConnectionSheet& sheet) {
        CRemoteNetworkPage& page = sheet.NetworkPage();
        page.GetDlgItemAs<QSpinBox>(res::IDC_REMOTE_NODE)->setValue(7);
        page.GetDlgItemAs<QSpinBox>(res::IDC_REMOTE_UNIT)->setValue(2);
        page.GetDlgItemAs<QRadioButton>(res::IDC_REMOTE_PORT3)->setChecked(true);
        click(page, res::IDC_MAKE_DEFAULT);
        sheet.PressButton(fw::PSBTN_CANCEL);
    });
    EXPECT_EQ(network("REMOTE_COMPOWAYF_NODE"), "7");
    EXPECT_EQ(network("REMOTE_DA2"), "138");
    EXPECT_EQ(layer.m_RemotePLC.NodeNumber, "1");
    EXPECT_EQ(layer.m_RemotePLC.UnitAddress, "128");
}

TEST_F(RemoteSheet, TheInnerBoardStoresItsUnitAddress)
{
    CGatewayServer& layer = prepare();
    run(0, [](CRemoteConnectionSheet& sheet) {
        CRemoteNetworkPage& page = sheet.NetworkPage();
        auto* innerBoard = page.GetDlgItemAs<QCheckBox>(res::IDC_REMOTE_INNER_BOARD);
        ASSERT_TRUE(innerBoard->isEnabled()) << "the default gateway is a CS-series PLC";
        // A click, unlike setChecked, also emits clicked, as it would for a user. The unit field
        // stood at 0 and is pushed up to 1 when its range changes.
        innerBoard->click();
        EXPECT_EQ(page.GetDlgItemAs<QSpinBox>(res::IDC_REMOTE_UNIT)->value(), 1)
            << "unit 0 is out of its range";
        page.GetDlgItemAs<QRadioButton>(res::IDC_REMOTE_PORT4)->setChecked(true);
        sheet.PressButton(fw::PSBTN_OK);
    });
    // Unit 1 and port 4 on the inner board make 224 + 4 * 1 + 3 = 231.
    EXPECT_EQ(layer.m_RemotePLC.UnitAddress, "231");
    EXPECT_EQ(network("REMOTE_DA2"), "231") << "OK keeps it for the next start too";
}

} // namespace
