// The gateway-PLC layer's session: projects, entries per instance, configuration keys, INI keys and
// the connection.
#include "GatewayTestFixture.h"

#include "gwlink/gwlink.h"

namespace {

using GatewaySession = GatewayFixture;

// Starts from a folder without project files and checks what Open creates: the direct project, the
// remote master with its working copy, and the INI keys.
TEST_F(GatewaySession, FirstStartMakesTheTemplateThisInstancesEntryAndTheDefaultGateway)
{
    CGatewayServer& layer = openServer();
    // DIRECT is the template and DIRECT1 the entry made from it for this instance.
    EXPECT_EQ(entryNames("QTDIRECT.gwp"), QStringList({"DIRECT", "DIRECT1"}));
    EXPECT_EQ(layer.m_DirectPLC.Name, "DIRECT1");
    const struct
    {
        const char* group;
        const char* key;
        const char* value;
    } templateKeys[] = {{"CompoWayF", "NodeNumber", "1"},
                        {"CompoWayF", "NumberOfRetries", "0"},
                        {"NET", "TMO", "1000"},
                        {"DRVR", "PORT", "COM1,9600,Even,7,1"}};
    // Reads the template by name, not the instance's entry; index 0 asks for the whole value,
    // commas included. The key is printed on failure, as the loop hides which row it was.
    for (const auto& key : templateKeys)
        EXPECT_EQ(layer.GetPLCSetting(key.group, key.key, 0, true, "DIRECT"), key.value) << key.key;
    EXPECT_EQ(entryNames("QTREMOTE.gwp"), QStringList({"Default"}));
    EXPECT_EQ(entryNames("QTREMOTE0.gwp"), QStringList({"Default"})) << "this instance's working copy";
    EXPECT_EQ(layer.m_strRemoteProject, "QTREMOTE0.gwp");
    // The INI keys of the remote connection exist after the first start.
    EXPECT_EQ(network("REMOTE_COMPOWAYF_NODE"), "1");
    EXPECT_EQ(network("REMOTE_DA2"), "128");
    EXPECT_EQ(network("REMOTE_DEVICE"), "Default");
    EXPECT_EQ(network("REMOTE_DEFAULT_CONFIG"), CGatewayServer::kGatewayDefaultConfig);
}

// Both layers work on the same folder at once. The first still claims DIRECT1 and QTREMOTE0.gwp,
// so the second has to move on to the next number in each.
TEST_F(GatewaySession, ASecondInstanceTakesTheNextEntryAndCopyAndCleansUpOnlyItsOwn)
{
    // The reference survives the second openServer: the list holds pointers, so growing it does
    // not move the layers.
    CGatewayServer& first = openServer();
    CGatewayServer& second = openServer();
    EXPECT_EQ(second.m_DirectPLC.Name, "DIRECT2");
    EXPECT_EQ(second.m_strRemoteProject, "QTREMOTE1.gwp") << "QTREMOTE0.gwp is held open by the first";
    EXPECT_EQ(entryNames("QTDIRECT.gwp"), QStringList({"DIRECT", "DIRECT1", "DIRECT2"}));

    // Closed while the first is still open, to show that the entry and the copy of the other
    // instance are left in place.
    second.Close();
    EXPECT_EQ(entryNames("QTDIRECT.gwp"), QStringList({"DIRECT", "DIRECT1"}));
    EXPECT_FALSE(QFile::exists(folder.filePath("QTREMOTE1.gwp")));
    EXPECT_TRUE(QFile::exists(folder.filePath("QTREMOTE0.gwp")));
    EXPECT_EQ(first.m_DirectPLC.Name, "DIRECT1");
    first.Close();
    EXPECT_EQ(entryNames("QTDIRECT.gwp"), QStringList({"DIRECT"}));
    EXPECT_TRUE(QFile::exists(folder.filePath("QTREMOTE.gwp"))) << "the master stays";
}

// Builds the leftover with the bare library, since a layer's own Close would take its entry out
// again.
TEST_F(GatewaySession, AnEntryLeftByAnInstanceThatEndedIsTakenAgain)
{
    // An instance that died: its entry is still in the file, but nobody claims it.
    GwlSession* session = nullptr;
    ASSERT_EQ(gwlStartSession(&session), GWL_OK);
    std::uint16_t project = 0;
    // The path, like the configuration below, is kept in a variable because constData() points
    // into it and must stay valid during the calls.
    const QByteArray path = QFile::encodeName(folder.filePath("QTDIRECT.gwp"));
    ASSERT_EQ(gwlOpenProject(session, nullptr, path.constData(), GWL_OPEN_ALWAYS, &project), GWL_OK);
    char id[GWL_ID_SIZE] = {};
    const QByteArray config = CGatewayServer::kDirectDefaultConfig.toLatin1();
    for (const char* name : {"DIRECT", "DIRECT1"})
        ASSERT_EQ(gwlAddPlc(session, project, name, config.constData(), ".", id, sizeof id), GWL_OK);
    // Ending the session gives up its claim while the entries stay in the file, which is the state
    // the layer must find.
    gwlEndSession(session);

    CGatewayServer& layer = openServer();
    EXPECT_EQ(layer.m_DirectPLC.Name, "DIRECT1");
    // Still two names: DIRECT1 was reused, neither skipped in favour of DIRECT2 nor added twice.
    EXPECT_EQ(entryNames("QTDIRECT.gwp"), QStringList({"DIRECT", "DIRECT1"}));
}

// The INI key is written before openServer, because Open is what reads it and picks the gateway.
TEST_F(GatewaySession, AGatewayTheRemoteProjectLacksFallsBackToDefault)
{
    setNetwork("REMOTE_DEVICE", "Nowhere");
    CGatewayServer& layer = openServer();
    EXPECT_EQ(layer.m_RemotePLC.Name, "Default");
    // Fatal, since the pointer is followed on the next line.
    ASSERT_NE(layer.m_pCurrentRemotePLC, nullptr);
    EXPECT_EQ(layer.m_pCurrentRemotePLC->UnitAddress, "128");
}

TEST_F(GatewaySession, ADefaultConfigurationIsReadWholeUpToTheLibrarysLength)
{
    // Longer than the 1023 characters an INI text was once cut to.
    QString config = CGatewayServer::kGatewayDefaultConfig + QStringLiteral("[LONG]");
    // Each round adds 26 to 28 characters, for instance KEY0: with twenty x and a semicolon, so
    // the text ends between 3000 and 3027 long.
    for (int i = 0; config.size() < 3000; ++i)
        config += QStringLiteral("KEY%1:%2;").arg(i).arg(QString(20, u'x'));
    setNetwork("REMOTE_DEFAULT_CONFIG", config);
    CGatewayServer& layer = openServer();
    EXPECT_EQ(layer.m_strDefaultRemoteConfig, config);
    ASSERT_TRUE(layer.AddPLC("Long"));
    // With neither group nor key the whole configuration comes back; the new entry must have got
    // the long text uncut.
    EXPECT_EQ(layer.GetPLCSetting({}, {}, 0, false, "Long"), config);
}

// An index of 0 asks for the whole value; from 1 on it picks an item between the commas. Out of
// COM1,9600,Even,7,1 index 2 gives 9600, and 9, past the five items, gives the last one, 1.
struct SettingCase
{
    const char* name;
    QString group;
    QString key;
    int index;
    QString value;
};

class GatewaySetting : public GatewayFixture, public ::testing::WithParamInterface<SettingCase>
{};

TEST_P(GatewaySetting, ReadsTheKeyOrItsItem)
{
    CGatewayServer& layer = openServer();
    const SettingCase& c = GetParam();
    // The whole configuration is known only once the layer is open, so the case without a group
    // compares with the layer's own text and leaves its value unused.
    const QString expected = c.group.isEmpty() ? layer.m_DirectPLC.Config : c.value;
    EXPECT_EQ(layer.GetPLCSetting(c.group, c.key, c.index, true), expected);
}

INSTANTIATE_TEST_SUITE_P(Keys, GatewaySetting,
                         ::testing::Values(SettingCase{"WholeConfiguration", {}, {}, 0, {}},
                                           SettingCase{"WholeValue", "DRVR", "PORT", 0, "COM1,9600,Even,7,1"},
                                           SettingCase{"SecondItem", "DRVR", "PORT", 2, "9600"},
                                           SettingCase{"BeyondTheItemsTheLast", "DRVR", "PORT", 9, "1"},
                                           SettingCase{"GroupsIgnoreCase", "net", "tmo", 0, "1000"},
                                           SettingCase{"MissingKey", "NET", "NOKEY", 0, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// No gateway listens here, yet Connect succeeds, as UDP needs no partner to open.
TEST_F(GatewaySession, ASecondConnectKeepsTheFirstConnection)
{
    CGatewayServer& layer = openServer();
    layer.m_bDirect = 0; // the default gateway: FINS over UDP on this machine
    ASSERT_TRUE(layer.Connect());
    const quint16 handle = layer.m_hRemotePLC;
    // False here means that no new connection was made, not that there is none: the handle and
    // IsPLCOpen show the first one intact.
    EXPECT_FALSE(layer.Connect());
    EXPECT_EQ(layer.m_hRemotePLC, handle);
    EXPECT_TRUE(layer.IsPLCOpen());
    EXPECT_EQ(layer.GetStatusPLC("Default"), 1) << "in use as a gateway";
    layer.Disconnect();
    EXPECT_FALSE(layer.IsPLCOpen());
}

// The changed text has to go through ApplyPLCConfig, because config is only a copy of the entry's
// configuration and Connect would not see the edit.
TEST_F(GatewaySession, AConnectTheLibraryRefusesSaysWhy)
{
    CGatewayServer& layer = openServer();
    QString config = layer.m_DirectPLC.Config;
    ASSERT_TRUE(CGatewayServer::SetConfigSetting(config, "DRVR", "PORT", "COM200,9600,Even,7,1"));
    ASSERT_TRUE(layer.ApplyPLCConfig(layer.m_DirectPLC.Name, config));
    EXPECT_FALSE(layer.Connect());
    // The result joins a class and a code, so both must match: a connect error, and among those
    // the unknown port.
    EXPECT_EQ(layer.LastConnectResult(), gwlError(GWL_CLASS_CONNECT, GWL_CONNECT_UNKNOWN_PORT));
    EXPECT_FALSE(layer.IsPLCOpen());
}

// Close removes an instance's working copy, as the two-instance test shows. Here the master is
// unreadable and Open reports the remote project as the failing step, so there is no copy of its
// own to remove and the master must stay as it was, byte for byte.
TEST_F(GatewaySession, ASessionThatCouldNotOpenItsCopyNeverDeletesTheMaster)
{
    folder.writeFile("QTREMOTE.gwp", "not a project\n");
    CGatewayServer& layer = openServer(CGatewayServer::OPEN_REMOTE_PROJECT);
    layer.Close();
    EXPECT_EQ(folder.readFile("QTREMOTE.gwp"), "not a project\n");
}

// An entry that may not be removed and the one message that says why; connected opens a connection
// to that entry first.
struct RemovalCase
{
    const char* name;
    QString entry;
    bool connected;
    QString message;
};

class GatewayRemoval : public GatewayFixture, public ::testing::WithParamInterface<RemovalCase>
{};

// Other is added for both cases, so that one entry can be refused for being in use and not for
// being the default.
TEST_P(GatewayRemoval, IsRefusedForTheDefaultAndAGatewayInUse)
{
    CGatewayServer& layer = openServer();
    layer.m_bDirect = 0;
    ASSERT_TRUE(layer.AddPLC("Other"));
    const RemovalCase& c = GetParam();
    if (c.connected) {
        // Connect opens the entry named here, which makes it the gateway in use.
        layer.m_RemotePLC.Name = c.entry;
        ASSERT_TRUE(layer.Connect());
    }
    EXPECT_FALSE(layer.CheckPLCStatus(c.entry));
    // Check and deletion are both called, yet the list below holds a single message, so only one
    // of the two may show it.
    EXPECT_FALSE(layer.DeletePLC(c.entry));
    EXPECT_EQ(fw::interaction().shownTexts(), QStringList{c.message});
    EXPECT_TRUE(layer.FindRemotePLC(c.entry)) << "nothing changed";
}

INSTANTIATE_TEST_SUITE_P(Entries, GatewayRemoval,
                         ::testing::Values(RemovalCase{"Default", "Default", false, "IDS_LABEL_ERR_DEL_PLC"},
                                           RemovalCase{"InUse", "Other", true,
                                                       "IDS_LABEL_ERR_PLC_IN_USE_GW"}),
                         [](const auto& info) { return std::string(info.param.name); });

// secondsPast is counted from the deadline, so 0 means exactly at it.
struct DeadlineCase
{
    const char* name;
    int direct;
    qint64 secondsPast;
    bool ended;
};

class ConnectDeadline : public GatewayFixture, public ::testing::WithParamInterface<DeadlineCase>
{};

// The deadline is 1000. In remote mode the clock at 1001 ends the wait and at 1000 it does not
// yet; in direct mode even 1010 changes nothing.
TEST_P(ConnectDeadline, EndsTheWaitOnlyOnceItHasPassedInRemoteMode)
{
    CGatewayServer& layer = openServer();
    const DeadlineCase& c = GetParam();
    layer.m_bDirect = c.direct;
    host.state.m_bConnecting = true;
    host.state.m_bConnectPending = true;
    host.state.m_tConnectDeadline = 1000;
    // Replaces the clock, so the test neither sleeps nor depends on the time of day.
    layer.m_fnClock = [&c] { return 1000 + c.secondsPast; };
    layer.OnEngineTick();
    EXPECT_EQ(host.connectingEnded, c.ended ? 1 : 0);
    EXPECT_EQ(host.state.m_bConnectPending, !c.ended);
}

INSTANTIATE_TEST_SUITE_P(Deadline, ConnectDeadline,
                         ::testing::Values(DeadlineCase{"RemotePassed", 0, 1, true},
                                           DeadlineCase{"RemoteAtTheDeadline", 0, 0, false},
                                           DeadlineCase{"DirectPassed", 1, 10, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
