// The gateway-PLC layer's session: the library, the two projects and the connection.
#include "comm/GatewayServer.h"

#include "comm/GatewayHost.h"
#include "comm/TerminalEngine.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"
#include "platform/AppFolder.h"
#include "platform/FileHelpers.h"
#include "platform/PortTable.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace {

const QString kRemoteMaster = QStringLiteral("QTREMOTE");
constexpr std::uint32_t kLeastVersion = 0x20003;

} // namespace

const QString CGatewayServer::kDirectDefaultConfig =
    QStringLiteral("[DEV]GATE:FALSE;REMOTE:TRUE;CPU:CPU1;DEV:COMPOWAYFDEVICE;[NET]NET:CompowayF;TMO:2000;"
                   "FRAME:512;[DRVR]PORT:COM1,9600,Even,7,1;");

// The library reaches a gateway PLC over FINS/UDP: the default one answers on this machine. A datagram
// may be lost on the way: a command is sent twice more, as the serial line sends a request again.
const QString CGatewayServer::kGatewayDefaultConfig = QStringLiteral(
    "[ADDRESS]DA1:1;IP:127.0.0.1;PORT:9600;[DEV]CLOCK:TRUE;CPU:CPU42;DEV:CS1G-H;"
    "EM:E,0,32768,WORD,RW,1,RAM;GATE:TRUE;REMOTE:TRUE;UM:UM,0,22528,WORD,RW,1,RAM;[DRVR]DETECT:1;"
    "PORT:COM1,9600,None,8,1;[NET]FRAME:1004;NET:ETHERNET;TMO:2000;[CompoWayF]NumberOfRetries:2;");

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

// Class and code in upper-case hexadecimal without leading zeros: class 10 with code 1 gives
// "0xA,0x1".
QString CGatewayServer::ResultText(GwlResult result)
{
    return QStringLiteral("0x%1,0x%2")
        .arg(QString::number(gwlErrorClass(result), 16).toUpper(),
             QString::number(gwlErrorCode(result), 16).toUpper());
}

// Checks the library, takes over the names given (an empty argument keeps the one already set) and
// leaves the rest to openProjects. A refusal undoes nothing: the session and a project already
// opened stay until Close, and while either project handle is non-zero a further Open is refused.
quint8 CGatewayServer::Open(const QString& directory, const QString& directFile, const QString& remoteFile)
{
    m_strOpenFailure.clear();
    // A session left from an earlier Open is used again. The result is stored inside the condition
    // so that refuseOpen can show its code.
    if (!m_pSession && gwlFailed(m_nLibraryResult = gwlStartSession(&m_pSession))) {
        m_pSession = nullptr;
        return refuseOpen(OPEN_NO_LIBRARY, libraryNotStartedText());
    }
    std::uint32_t version = 0;
    if ((m_nLibraryResult = gwlGetVersion(&version)) != GWL_OK)
        return refuseOpen(OPEN_NO_LIBRARY, libraryNotStartedText());
    m_nLibraryResult = GWL_OK;
    // m_nLibraryResult is GWL_OK at this point, so this refusal and the next two carry the plain
    // text without a result code.
    if (version < kLeastVersion)
        return refuseOpen(OPEN_OLD_LIBRARY,
                          fw::TranslateText(QStringLiteral("The communication library is too old.")));
    if (m_hDirectProject != 0)
        return refuseOpen(OPEN_DIRECT_PROJECT, libraryNotStartedText());
    if (m_hRemoteProject != 0)
        return refuseOpen(OPEN_REMOTE_PROJECT_OPEN, libraryNotStartedText());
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
        return refuseOpen(OPEN_DIRECT_PROJECT, projectNotOpenedText(m_strDirectProject));
    if (!FindDirectPLC(QStringLiteral("DIRECT"))) {
        if (!AddDirectPLC())
            return refuseOpen(OPEN_DIRECT_TEMPLATE, entryNotAddedText(m_DirectPLC.Name, m_strDirectProject));
    } else {
        ReadDirectPLC();
    }
    if (!AddDirectPLC())
        return refuseOpen(OPEN_DIRECT_ENTRY, entryNotAddedText(m_DirectPLC.Name, m_strDirectProject));

    const QString master = m_strRemoteProject;
    if (!OpenProject(master, &m_hRemoteProject))
        return refuseOpen(OPEN_REMOTE_PROJECT, projectNotOpenedText(master));
    if (!FindRemotePLC(QStringLiteral("Default")) && !AddDefaultRemotePLC())
        return refuseOpen(OPEN_DEFAULT_GATEWAY, entryNotAddedText(QStringLiteral("Default"), master));
    // From here on m_strRemoteProject names the copy instead of the master, so a refusal by
    // LoadRemoteProjectCopy names the copy's file and Close removes it.
    chooseRemoteProjectCopy();
    LoadRemoteNetworkSettings(false);
    LoadRemoteDefaultConfig(false);
    if (!LoadRemoteProjectCopy())
        return refuseOpen(OPEN_REMOTE_PROJECT, projectNotOpenedText(m_strRemoteProject));
    // The chosen gateway may be absent; Default takes its place, an entry that the master was
    // checked for or given above.
    if (!FindRemotePLC(m_RemotePLC.Name))
        m_RemotePLC.Name = QStringLiteral("Default");
    RefreshPLCList();
    gwlSetPlcSeries(m_pSession, "CS1");
    gwlSetNetworks(m_pSession, "SYSWAY,SPMA,ETHERNET,ETNTCPFINS");
    return OPEN_READY;
}

// Only picks a name and creates nothing. A leftover file that is not in use serves as well as a
// missing one: with QTREMOTE0.gwp in use and QTREMOTE1.gwp absent, the result is QTREMOTE1.gwp.
// The count has no upper limit.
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

// Asks for GWL_OPEN_ALWAYS only when opening the existing file fails. The handle is written on
// GWL_OK alone and keeps its value otherwise; m_nLibraryResult then holds the result of the last
// attempt for refuseOpen to show.
bool CGatewayServer::OpenProject(const QString& fileName, quint16* handle)
{
    const QByteArray path = QFile::encodeName(m_strDirectory + fileName);
    std::uint16_t opened = 0;
    GwlResult result = gwlOpenProject(m_pSession, this, path.constData(), GWL_OPEN_EXISTING, &opened);
    if (gwlFailed(result))
        result = gwlOpenProject(m_pSession, this, path.constData(), GWL_OPEN_ALWAYS, &opened);
    if (result != GWL_OK) {
        m_nLibraryResult = result;
        return false;
    }
    *handle = opened;
    return true;
}

// Returns status unchanged, so a caller can record the reason and leave in one statement. The
// result code is added only while m_nLibraryResult holds a failure.
quint8 CGatewayServer::refuseOpen(quint8 status, const QString& reason)
{
    m_strOpenFailure = reason;
    if (gwlFailed(m_nLibraryResult))
        m_strOpenFailure += QStringLiteral(" (%1)").arg(ResultText(m_nLibraryResult));
    return status;
}

QString CGatewayServer::libraryNotStartedText()
{
    return fw::TranslateText(QStringLiteral("The communication library did not start."));
}

QString CGatewayServer::projectNotOpenedText(const QString& fileName) const
{
    return fw::TranslateText(QStringLiteral("The project file %1 cannot be opened."))
        .arg(QDir::toNativeSeparators(m_strDirectory + fileName));
}

QString CGatewayServer::entryNotAddedText(const QString& entry, const QString& fileName) const
{
    return fw::TranslateText(QStringLiteral("The entry %1 cannot be added to the project file %2."))
        .arg(entry, QDir::toNativeSeparators(m_strDirectory + fileName));
}

// The order matters: PLC handles are closed first, this instance's own direct entry is deleted
// while its project is still open, then the projects and the session end, and the copy's file is
// removed last. Without a session only the list and the current entry are reset, so the destructor
// may follow an explicit Close.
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

// Works through pointers so that the members themselves become 0, which Open requires before it
// runs again.
void CGatewayServer::closeProjects()
{
    for (quint16* project : {&m_hDirectProject, &m_hRemoteProject}) {
        if (*project != 0)
            gwlCloseProject(m_pSession, *project);
        *project = 0;
    }
}

// Opens the PLC of the path chosen by m_bDirect. False has two meanings: with the handle already
// open nothing changes, while a refused unit address or a failed open sets m_nConnectResult and
// m_strConnectFailure.
bool CGatewayServer::Connect()
{
    quint16& handle = m_bDirect ? m_hDirectPLC : m_hRemotePLC;
    if (handle != 0)
        return false;
    if (!m_bDirect && !unitAddressFitsFins()) {
        // The library would refuse every command: the user is told which value to set instead.
        m_nConnectResult = gwlError(GWL_CLASS_CONNECT, GWL_CONNECT_BAD_SETTINGS);
        m_strConnectFailure =
            fw::TranslateText(
                QStringLiteral("The unit address %1 of the gateway PLC \"%2\" is outside 0 to 255.\n"
                               "Set the master unit address and the port in the network settings."))
                .arg(m_RemotePLC.UnitAddress, m_RemotePLC.Name);
        return false;
    }
    const quint16 project = m_bDirect ? m_hDirectProject : m_hRemoteProject;
    const QByteArray name = (m_bDirect ? m_DirectPLC.Name : m_RemotePLC.Name).toLatin1();
    std::uint16_t opened = 0;
    m_nConnectResult = gwlOpenPlc(m_pSession, project, name.constData(), GWL_CONNECT_COMMANDS, &opened);
    if (m_nConnectResult != GWL_OK) {
        m_strConnectFailure = connectFailureText(m_nConnectResult);
        return false;
    }
    handle = opened;
    m_bAwaitingReply = false;
    return true;
}

// An empty address passes, as do whole numbers from 0 to 255 with blanks around them; "256", "-1"
// and "abc" do not.
bool CGatewayServer::unitAddressFitsFins() const
{
    bool number = false;
    const int value = m_RemotePLC.UnitAddress.trimmed().toInt(&number);
    return m_RemotePLC.UnitAddress.trimmed().isEmpty() || (number && value >= 0 && value <= 0xFF);
}

// A port failure of the direct path gets a text naming the port; other failures, and those of the
// remote path, get the general text with the result code.
QString CGatewayServer::connectFailureText(GwlResult result) const
{
    // The serial port of the direct link is named as the serial path names its port.
    const bool unknownPort = result == gwlError(GWL_CLASS_CONNECT, GWL_CONNECT_UNKNOWN_PORT);
    const bool portFailed = result == gwlError(GWL_CLASS_CONNECT, GWL_CONNECT_PORT_FAILED);
    if (m_bDirect && (unknownPort || portFailed)) {
        const QString port = GetPLCSetting(QStringLiteral("DRVR"), QStringLiteral("PORT"), 1, true).trimmed();
        if (unknownPort)
            return port + u' ' + fw::TranslateText(QStringLiteral("is not present."));
        // The three letters before the port number are dropped, so "COM3" looks up port 3; text
        // that is no number gives 0.
        const QString device = platform::PortTable::load().deviceFor(port.mid(3).toInt());
        // When the device file exists, something else kept it from opening, so its path is shown
        // with the result code; otherwise the text says that the device is absent.
        const QString reason = QFile::exists(device)
                                   ? QStringLiteral("%1 (%2)").arg(device, ResultText(result))
                                   : device + u' ' + fw::TranslateText(QStringLiteral("is not present."));
        return port + u' ' + fw::TranslateText(QStringLiteral("cannot be opened:")) + u'\n' + reason;
    }
    return fw::TranslateText(QStringLiteral("The connection to the drive could not be opened.")) +
           QStringLiteral(" (%1)").arg(ResultText(result));
}

// A handle is cleared only when the library closed it. After a failure it stays non-zero, so
// Connect returns false for that path and the next Disconnect tries again.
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

// folder is written only on success and keeps its old value otherwise.
bool CGatewayServer::GetLibraryDirectory(QString& folder) const
{
    char buffer[GWL_FOLDER_SIZE] = {};
    if (gwlGetLibraryFolder(buffer, sizeof buffer) != GWL_OK)
        return false;
    folder = QFile::decodeName(buffer);
    return true;
}
