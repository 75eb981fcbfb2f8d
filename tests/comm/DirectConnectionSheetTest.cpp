// The direct connection sheet: the serial port list and the link values of this instance's entry.
#include "GatewayTestFixture.h"

#include "comm/DirectConnectionSheet.h"
#include "res/ResourceIds.h"

#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>

#include <functional>

namespace {

// Each test drives a real sheet through a script and then looks at what the server holds. Page 0
// has the serial port and page 1 the network values.
class DirectSheet : public GatewayFixture
{
protected:
    // The script is registered before DoModal because DoModal doesn't return until the sheet
    // closes. Every script must therefore end by pressing a button. Capturing locals by reference
    // is sound here, since the script runs inside DoModal while they still exist.
    int run(int page, const QStringList& ports, const std::function<void(CDirectConnectionSheet&)>& script)
    {
        CDirectConnectionSheet sheet(QStringLiteral("Network Setting [Direct]"), server(), ports);
        fw::interaction().answerNextModal([&](QDialog&) {
            sheet.SetActivePage(page);
            script(sheet);
        });
        return sheet.DoModal();
    }
    static QComboBox* combo(CDirectConnectionSheet& sheet, int id)
    {
        return sheet.CommPage().GetDlgItemAs<QComboBox>(id);
    }
    static QStringList items(QComboBox* box)
    {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    }
    QString storedPort(const QString& entry)
    {
        // Reads by entry name, so the template DIRECT and this instance's DIRECT1 can be compared
        // separately.
        return server().GetPLCSetting("DRVR", "PORT", 0, true, entry);
    }
};

TEST_F(DirectSheet, OffersTheBaudRatesUpTo57600)
{
    EXPECT_EQ(CDirectCommPage::BaudRates(),
              QStringList({"1200", "2400", "4800", "9600", "19200", "38400", "57600"}));
}

TEST_F(DirectSheet, ShowsTheStoredListAndWritesTheChoiceBackInItsOrder)
{
    openServer();
    run(0, {"COM1", "COM2"}, [](CDirectConnectionSheet& sheet) {
        using namespace res;
        EXPECT_EQ(combo(sheet, IDC_DIRECT_PORT)->currentText(), "COM1");
        EXPECT_EQ(combo(sheet, IDC_DIRECT_BAUD_RATE)->currentText(), "9600");
        const std::pair<int, const char*> fixed[] = {
            {IDC_DIRECT_PARITY, "Even"}, {IDC_DIRECT_DATA_BITS, "7"}, {IDC_DIRECT_STOP_BITS, "1"}};
        // Parity, data bits and stop bits offer a single choice and are disabled, yet they still
        // belong to the stored list and must be written back with the port and the baud rate.
        for (const auto& [id, text] : fixed) {
            EXPECT_EQ(items(combo(sheet, id)), QStringList{text});
            EXPECT_FALSE(combo(sheet, id)->isEnabled());
        }
        combo(sheet, IDC_DIRECT_PORT)->setCurrentIndex(1);
        combo(sheet, IDC_DIRECT_BAUD_RATE)->setCurrentText(QStringLiteral("19200"));
        sheet.PressButton(fw::PSBTN_OK);
    });
    // The setting is one comma-separated value in the order port, baud rate, parity, data bits,
    // stop bits. Only the first two were changed, from COM1 and 9600.
    QString port;
    ASSERT_TRUE(CGatewayServer::GetSettingList(server().m_DirectPLC.Config, "DRVR", "PORT", 0, port));
    EXPECT_EQ(port, "COM2,19200,Even,7,1");
}

TEST_F(DirectSheet, APortTheListLacksIsKept)
{
    openServer();
    run(0, {"COM3"}, [](CDirectConnectionSheet& sheet) {
        // The stored COM1 isn't among the offered ports, so nothing is selected. Pressing OK in
        // that state must not replace the stored port with an empty text.
        EXPECT_EQ(combo(sheet, res::IDC_DIRECT_PORT)->currentIndex(), -1);
        sheet.PressButton(fw::PSBTN_OK);
    });
    QString port;
    ASSERT_TRUE(CGatewayServer::GetSettingList(server().m_DirectPLC.Config, "DRVR", "PORT", 0, port));
    EXPECT_EQ(port, "COM1,9600,Even,7,1");
}

TEST_F(DirectSheet, MakeDefaultOfThePortChangesOnlyTheTemplate)
{
    CGatewayServer& layer = openServer();
    // A copy taken before the sheet runs, to show afterwards that the configuration in use is the
    // same text.
    const QString config = layer.m_DirectPLC.Config;
    run(0, {"COM1", "COM2"}, [](CDirectConnectionSheet& sheet) {
        combo(sheet, res::IDC_DIRECT_PORT)->setCurrentIndex(1);
        sheet.CommPage().GetDlgItemAs<QPushButton>(res::IDC_MAKE_DEFAULT)->click();
        // Closing with Cancel proves that the template was written by the Make Default button
        // itself and not by the OK handling.
        sheet.PressButton(fw::PSBTN_CANCEL);
    });
    EXPECT_EQ(storedPort("DIRECT"), "COM2,9600,Even,7,1");
    EXPECT_EQ(storedPort("DIRECT1"), "COM1,9600,Even,7,1");
    EXPECT_EQ(layer.m_DirectPLC.Name, "DIRECT1");
    EXPECT_EQ(layer.m_DirectPLC.Config, config);
}

struct NetworkCase
{
    const char* name;
    bool makeDefault;
};

class DirectSheetNetwork : public DirectSheet, public ::testing::WithParamInterface<NetworkCase>
{};

// Both ways of closing enter the same three values. OK must put them into this instance's entry,
// Make Default only into the template.
TEST_P(DirectSheetNetwork, StoresNodeTimeOutAndRetries)
{
    CGatewayServer& layer = openServer();
    const bool makeDefault = GetParam().makeDefault;
    run(1, {}, [makeDefault](CDirectConnectionSheet& sheet) {
        CDirectNetworkPage& page = sheet.NetworkPage();
        EXPECT_EQ(page.GetDlgItemAs<QSpinBox>(res::IDC_DIRECT_TIMEOUT)->value(), 1000);
        page.GetDlgItemAs<QSpinBox>(res::IDC_DIRECT_NODE)->setValue(12);
        page.GetDlgItemAs<QSpinBox>(res::IDC_DIRECT_TIMEOUT)->setValue(2500);
        page.GetDlgItemAs<QSpinBox>(res::IDC_DIRECT_RETRIES)->setValue(3);
        if (makeDefault)
            page.GetDlgItemAs<QPushButton>(res::IDC_MAKE_DEFAULT)->click();
        sheet.PressButton(makeDefault ? fw::PSBTN_CANCEL : fw::PSBTN_OK);
    });
    // Make Default is checked in the template entry, read back whole from the server; OK is
    // checked in the configuration the layer holds.
    const QString config =
        makeDefault ? layer.GetPLCSetting({}, {}, 0, true, "DIRECT") : layer.m_DirectPLC.Config;
    QString node, timeout, retries;
    CGatewayServer::GetSettingList(config, "CompoWayF", "NodeNumber", 0, node);
    CGatewayServer::GetSettingList(config, "NET", "TMO", 0, timeout);
    CGatewayServer::GetSettingList(config, "CompoWayF", "NumberOfRetries", 0, retries);
    EXPECT_EQ(QStringList({node, timeout, retries}), QStringList({"12", "2500", "3"}));
    // The layer also keeps these values as separate fields beside the configuration text. After OK
    // both must agree; after Make Default the fields stay at 1, 1000 and 0.
    const QStringList fields{layer.m_DirectPLC.NodeNumber, layer.m_DirectPLC.TMO,
                             layer.m_DirectPLC.NumberOfRetries};
    EXPECT_EQ(fields, makeDefault ? QStringList({"1", "1000", "0"}) : QStringList({"12", "2500", "3"}));
}

INSTANTIATE_TEST_SUITE_P(Buttons, DirectSheetNetwork,
                         ::testing::Values(NetworkCase{"OK", false}, NetworkCase{"MakeDefault", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
