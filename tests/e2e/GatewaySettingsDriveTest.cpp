// The settings sheets of the library path as a user leaves them: what OK confirms is there at the next
// start, and a stored unit address the sheet cannot show is said so before anything changes it.
#include "GatewayDriveFixture.h"

#include "comm/DirectConnectionSheet.h"
#include "comm/RemoteConnectionSheet.h"

#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>

#include <functional>
#include <vector>

namespace {

struct SpinValue
{
    int id;
    int value;
};

struct KeptCase
{
    const char* name;
    Path path;
    std::vector<SpinValue> values; // on the "Network" page
    const char* driveNode;         // the drive answers there only
};

class GatewayKept : public GatewayDrive, public ::testing::WithParamInterface<KeptCase>
{
protected:
    int connectionType() const
    {
        return GetParam().path == Path::Direct ? CNetworkSelectionDlg::Direct : CNetworkSelectionDlg::Remote;
    }
    // The "Network" page of the sheet, as Communication > Setting > Settings ... opens it.
    void onNetworkPage(const std::function<void(fw::PropertySheet&, fw::PropertyPage&)>& script)
    {
        editNetworkSettings(connectionType(), [&](fw::PropertySheet& sheet) {
            ASSERT_TRUE(userinput::clickTab(sheet.findChild<QTabBar*>(), QStringLiteral("Network")));
            script(sheet, *sheet.GetActivePage());
        });
    }
};

TEST_P(GatewayKept, WhatOkConfirmedIsThereAtTheNextStart)
{
    const KeptCase& c = GetParam();
    startOnLibrary(c.path, {"--cwf-node", c.driveNode});
    onNetworkPage([&](fw::PropertySheet& sheet, fw::PropertyPage& page) {
        for (const SpinValue& value : c.values)
            userinput::retype(page.GetDlgItem(value.id), QString::number(value.value));
        userinput::click(sheet.GetDlgItem(fw::IDOK));
    });
    ASSERT_NO_FATAL_FAILURE(restart());

    std::vector<SpinValue> shown;
    onNetworkPage([&](fw::PropertySheet& sheet, fw::PropertyPage& page) {
        for (const SpinValue& value : c.values)
            shown.push_back({value.id, page.GetDlgItemAs<QSpinBox>(value.id)->value()});
        userinput::click(sheet.GetDlgItem(fw::IDCANCEL));
    });
    for (std::size_t i = 0; i < c.values.size(); ++i)
        EXPECT_EQ(shown.at(i).value, c.values[i].value) << "control " << c.values[i].id;
    EXPECT_TRUE(onLine()) << "the drive is reached at its node";
    EXPECT_GT(answered(c.path), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, GatewayKept,
    ::testing::Values(
        KeptCase{"Direct",
                 Path::Direct,
                 {{res::IDC_DIRECT_NODE, 5}, {res::IDC_DIRECT_TIMEOUT, 1500}, {res::IDC_DIRECT_RETRIES, 3}},
                 "5"},
        KeptCase{"Remote", Path::Remote, {{res::IDC_REMOTE_NODE, 3}}, "3"}),
    [](const auto& info) { return std::string(info.param.name); });

class GatewayStoredUnit : public GatewayDrive, public ::testing::WithParamInterface<const char*>
{};

// A unit address no unit and port of the page make (one of no serial port, or none FINS carries): the
// user is told before OK stores what the page shows.
TEST_P(GatewayStoredUnit, TheSheetSaysSoBeforeOkStoresWhatItShows)
{
    const QString stored = QLatin1String(GetParam());
    WritePrivateProfileString("NETWORK", "REMOTE_DA2", stored, folder->filePath("VUZ.INI"));
    startOnLibrary(Path::Remote);
    ASSERT_EQ(gateway->m_RemotePLC.UnitAddress, stored) << "the start keeps the stored value";
    QStringList shownAtOpen;
    int unit = -1;
    bool port1 = false;
    editNetworkSettings(CNetworkSelectionDlg::Remote, [&](fw::PropertySheet& sheet) {
        shownAtOpen = fw::interaction().shownTexts();
        auto* page = sheet.findChild<CRemoteNetworkPage*>();
        unit = page->GetDlgItemAs<QSpinBox>(res::IDC_REMOTE_UNIT)->value();
        port1 = page->GetDlgItemAs<QRadioButton>(res::IDC_REMOTE_PORT1)->isChecked();
        userinput::click(sheet.GetDlgItem(fw::IDOK));
    });
    EXPECT_EQ(shownAtOpen,
              QStringList{QStringLiteral("The stored unit address %1 does not belong to a serial port "
                                         "of this gateway PLC (128 to 191; 228 to 239 on a CS-series "
                                         "inner board).\nUnit 0, Port1 is shown instead; OK stores it.")
                              .arg(stored)});
    EXPECT_EQ(unit, 0);
    EXPECT_TRUE(port1);
    EXPECT_EQ(gateway->m_RemotePLC.UnitAddress, "128");
    EXPECT_EQ(GetPrivateProfileString("NETWORK", "REMOTE_DA2", {}, 16, folder->filePath("VUZ.INI")), "128");
    EXPECT_TRUE(onLine());
}

// Below the first unit, above the last, on an inner board the default gateway lacks unit 0 of, above a byte.
INSTANTIATE_TEST_SUITE_P(Values, GatewayStoredUnit, ::testing::Values("5", "200", "227", "300"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
