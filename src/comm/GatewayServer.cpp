// The gateway-PLC layer's session: the library, the two projects and the connection.
#include "comm/GatewayServer.h"

#include "comm/GatewayHost.h"
#include "comm/TerminalEngine.h"
#include "fw/Interaction.h"
#include "platform/AppFolder.h"
#include "platform/FileHelpers.h"

#include <QDateTime>
#include <QFile>

namespace {

const QString kRemoteMaster = QStringLiteral("QTREMOTE");
constexpr std::uint32_t kLeastVersion = 0x20003;

} // namespace

const QString CGatewayServer::kDirectDefaultConfig =
    QStringLiteral("[DEV]GATE:FALSE;REMOTE:TRUE;CPU:CPU1;DEV:COMPOWAYFDEVICE;[NET]NET:CompowayF;TMO:2000;"
                   "FRAME:512;[DRVR]PORT:COM1,9600,Even,7,1;");

// The library reaches a gateway PLC over FINS/UDP: the default one answers on this machine.
const QString CGatewayServer::kGatewayDefaultConfig = QStringLiteral(
    "[ADDRESS]DA1:1;IP:127.0.0.1;PORT:9600;[DEV]CLOCK:TRUE;CPU:CPU42;DEV:CS1G-H;"
    "EM:E,0,32768,WORD,RW,1,RAM;GATE:TRUE;REMOTE:TRUE;UM:UM,0,22528,WORD,RW,1,RAM;[DRVR]DETECT:1;"
    "PORT:COM1,9600,None,8,1;[NET]FRAME:1004;NET:ETHERNET;TMO:2000;");

CGatewayServer::CGatewayServer(comm::DriveState& state, comm::TerminalEngine& engine, comm::GatewayHost& host,
                               QObject* parent)
    : QObject(parent)
    , m_fnClock([] { return QDateTime::currentSecsSinceEpoch(); })
    , m_strDirectory(platform::AppFolder())
    , m_strRemoteProject(kRemoteMaster + QStringLiteral(".gwp"))
    , m_state(state)
    , m_engine(engine)
    , m_host(host)
{
    m_DirectPLC.Name = QStringLiteral("DIRECT");
}

CGatewayServer::~CGatewayServer()
{
    Close();
}

QString CGatewayServer::ResultText(GwlResult result)
{
    return QStringLiteral("0x%1,0x%2")
        .arg(QString::number(gwlErrorClass(result), 16).toUpper(),
             QString::number(gwlErrorCode(result), 16).toUpper());
}

quint8 CGatewayServer::Open(const QString& directory, const QString& directFile, const QString& remoteFile)
{
    if (!m_pSession && gwlFailed(gwlStartSession(&m_pSession))) {
        m_pSession = nullptr;
        return OPEN_NO_LIBRARY;
    }
    std::uint32_t version = 0;
    if (gwlGetVersion(&version) != GWL_OK)
        return OPEN_NO_LIBRARY;
    if (version < kLeastVersion)
        return OPEN_OLD_LIBRARY;
    if (m_hDirectProject != 0)
        return OPEN_DIRECT_PROJECT;
    if (m_hRemoteProject != 0)
        return OPEN_REMOTE_PROJECT_OPEN;
    if (!directory.isEmpty())
        m_strDirectory = directory.endsWith(u'/') ? directory : directory + u'/';
    if (!directFile.isEmpty())
        m_strDirectProject = directFile;
    if (!remoteFile.isEmpty())
        m_strRemoteProject = remoteFile;
    return openProjects();
}

quint8 CGatewayServer::openProjects()
{
    if (!OpenProject(m_strDirectProject, &m_hDirectProject))
        return OPEN_DIRECT_PROJECT;
    if (!FindDirectPLC(QStringLiteral("DIRECT"))) {
        if (!AddDirectPLC())
            return OPEN_DIRECT_TEMPLATE;
    } else {
        ReadDirectPLC();
    }
    if (!AddDirectPLC())
        return OPEN_DIRECT_ENTRY;

    const QString master = m_strRemoteProject;
    if (!OpenProject(master, &m_hRemoteProject))
        return OPEN_REMOTE_PROJECT;
    if (!FindRemotePLC(QStringLiteral("Default")) && !AddDefaultRemotePLC())
        return OPEN_DEFAULT_GATEWAY;
    chooseRemoteProjectCopy();
    LoadRemoteNetworkSettings(false);
    LoadRemoteDefaultConfig(false);
    if (!LoadRemoteProjectCopy())
        return OPEN_REMOTE_PROJECT;
    if (!FindRemotePLC(m_RemotePLC.Name))
        m_RemotePLC.Name = QStringLiteral("Default");
    RefreshPLCList();
    gwlSetPlcSeries(m_pSession, "CS1");
    gwlSetNetworks(m_pSession, "SYSWAY,SPMA,ETHERNET,ETNTCPFINS");
    return OPEN_READY;
}

void CGatewayServer::chooseRemoteProjectCopy()
{
    // The first copy that no running instance holds open.
    for (int n = 0;; ++n) {
        const QString name = QStringLiteral("%1%2.gwp").arg(kRemoteMaster).arg(n);
        const QString path = m_strDirectory + name;
        if (!QFile::exists(path) || !IsFileInUse(path, false)) {
            m_strRemoteProject = name;
            return;
        }
    }
}

bool CGatewayServer::OpenProject(const QString& fileName, quint16* handle)
{
    const QByteArray path = QFile::encodeName(m_strDirectory + fileName);
    std::uint16_t opened = 0;
    GwlResult result = gwlOpenProject(m_pSession, this, path.constData(), GWL_OPEN_EXISTING, &opened);
    if (gwlFailed(result))
        result = gwlOpenProject(m_pSession, this, path.constData(), GWL_OPEN_ALWAYS, &opened);
    if (result != GWL_OK)
        return false;
    *handle = opened;
    return true;
}

void CGatewayServer::Close()
{
    m_PLCList.clear();
    m_pCurrentRemotePLC = nullptr;
    if (!m_pSession)
        return;
    Disconnect();
    if (m_bOwnDirectEntry)
        gwlDeletePlc(m_pSession, m_hDirectProject, m_DirectPLC.Name.toLatin1().constData());
    m_bOwnDirectEntry = false;
    closeProjects();
    gwlEndSession(m_pSession);
    m_pSession = nullptr;
    // Only a working copy goes; the master keeps the gateway entries.
    if (m_strRemoteProject.compare(kRemoteMaster + QStringLiteral(".gwp"), Qt::CaseInsensitive) != 0)
        QFile::remove(m_strDirectory + m_strRemoteProject);
}

void CGatewayServer::closeProjects()
{
    for (quint16* project : {&m_hDirectProject, &m_hRemoteProject}) {
        if (*project != 0)
            gwlCloseProject(m_pSession, *project);
        *project = 0;
    }
}

bool CGatewayServer::Connect()
{
    quint16& handle = m_bDirect ? m_hDirectPLC : m_hRemotePLC;
    if (handle != 0)
        return false;
    const quint16 project = m_bDirect ? m_hDirectProject : m_hRemoteProject;
    const QByteArray name = (m_bDirect ? m_DirectPLC.Name : m_RemotePLC.Name).toLatin1();
    std::uint16_t opened = 0;
    m_nConnectResult = gwlOpenPlc(m_pSession, project, name.constData(), GWL_CONNECT_COMMANDS, &opened);
    if (m_nConnectResult != GWL_OK)
        return false;
    handle = opened;
    m_bAwaitingReply = false;
    return true;
}

void CGatewayServer::Disconnect()
{
    // The projects stay open: closing one would let go of this instance's claim on its entry.
    for (quint16* handle : {&m_hDirectPLC, &m_hRemotePLC}) {
        if (*handle == 0)
            continue;
        if (gwlClosePlc(m_pSession, *handle) == GWL_OK)
            *handle = 0;
        else
            fw::interaction().messageBox(QStringLiteral("IDS_GWSERVER_CLOSEPLC_FAILED"));
    }
    m_bAwaitingReply = false;
}

bool CGatewayServer::GetLibraryDirectory(QString& folder) const
{
    char buffer[GWL_FOLDER_SIZE] = {};
    if (gwlGetLibraryFolder(buffer, sizeof buffer) != GWL_OK)
        return false;
    folder = QFile::decodeName(buffer);
    return true;
}
