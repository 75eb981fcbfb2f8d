// The gateway-PLC layer's entries: this instance's direct entry, the gateway entries of the remote
// working copy, their configuration strings and the [NETWORK] keys of the remote connection.
#include "comm/GatewayServer.h"

#include "fw/Interaction.h"
#include "platform/AppFolder.h"
#include "platform/FileHelpers.h"
#include "platform/PrivateProfile.h"

#include <QFile>

#include <algorithm>
#include <vector>

namespace {

const QString kNetwork = QStringLiteral("NETWORK");
// Name of the template entry and stem of the numbered ones: addNumberedDirectPLC appends 1, 2, ...
// to it, giving DIRECT1, DIRECT2.
const QString kDirectTemplate = QStringLiteral("DIRECT");
const QString kDefaultGateway = QStringLiteral("Default");
const QString kPath = QStringLiteral(".");
// One less than the library's name size, which leaves room for the terminating null. AddPLC,
// GetStatusPLC and DeletePLC all cut to this length, so a long name leads to the same entry in
// each of them.
constexpr qsizetype kMaxName = qsizetype(GWL_NAME_SIZE) - 1;
constexpr int kMaxInstances = 9999;
constexpr int kIniTextSize = 1024;

// The box shows the operation followed by the class and code of the result, in the form "GWLAddPLC
// 0x1,0x2".
void showLibraryError(const QString& operation, GwlResult result)
{
    fw::interaction().messageBox(operation + u' ' + CGatewayServer::ResultText(result) + u'\n', {},
                                 fw::MB_OK | fw::MB_ICONEXCLAMATION);
}

// Ignores case, so "default" and "DEFAULT" are protected from deletion as well.
bool isDefaultGateway(const QString& name)
{
    return name.compare(kDefaultGateway, Qt::CaseInsensitive) == 0;
}

} // namespace

// A failed call counts as zero entries, so the result alone does not tell an empty project from
// one that could not be read.
quint32 CGatewayServer::GetPLCCount(quint16 project) const
{
    std::uint32_t count = 0;
    return gwlGetPlcCount(m_pSession, project, &count) == GWL_OK ? count : 0;
}

// The other methods look entries up by name here and then read or change them by the returned id.
// An empty string stands for every failed lookup, so callers must test for it before they use the
// id.
QString CGatewayServer::findId(quint16 project, const QString& name) const
{
    char id[GWL_ID_SIZE] = {};
    if (gwlFailed(gwlFindPlc(m_pSession, project, id, name.toLatin1().constData(), sizeof id)))
        return {};
    return QString::fromLatin1(id);
}

bool CGatewayServer::FindDirectPLC(const QString& name) const
{
    return !findId(m_hDirectProject, name).isEmpty();
}

bool CGatewayServer::FindRemotePLC(const QString& name) const
{
    return !findId(m_hRemoteProject, name).isEmpty();
}

// Fetches the configuration alone; no buffers are passed for name and path. nullopt marks a failed
// read, which keeps it apart from an entry whose configuration is empty.
std::optional<QString> CGatewayServer::readConfig(quint16 project, const QString& id) const
{
    std::vector<char> config(GWL_CONFIG_SIZE, '\0');
    if (gwlFailed(gwlReadPlc(m_pSession, project, id.toLatin1().constData(), nullptr, 0, config.data(),
                             config.size(), nullptr, 0)))
        return std::nullopt;
    return QString::fromLatin1(config.data());
}

bool CGatewayServer::changeConfig(quint16 project, const QString& id, const QString& configuration)
{
    return !gwlFailed(gwlChangePlc(m_pSession, project, id.toLatin1().constData(), nullptr,
                                   configuration.toLatin1().constData(), nullptr));
}

// Each call adds a single entry. On an empty project that is the template, which is not marked as
// this instance's own, so a second call is needed to get a numbered entry. That second call takes
// its configuration and link values from whatever m_DirectPLC holds by then.
bool CGatewayServer::AddDirectPLC()
{
    if (GetPLCCount(m_hDirectProject) == 0) {
        // The template: the saved direct settings that every instance's entry starts from.
        m_DirectPLC = {};
        m_DirectPLC.Name = kDirectTemplate;
        m_DirectPLC.Config = kDirectDefaultConfig;
        m_DirectPLC.Path = kPath;
        m_DirectPLC.NodeNumber = QStringLiteral("1");
        m_DirectPLC.NumberOfRetries = QStringLiteral("0");
        m_DirectPLC.TMO = QStringLiteral("1000");
        if (!addDirectEntry())
            return false;
        // The entry was stored with the plain default text. The node number, timeout and retries
        // go into the text in memory first, and only then is that text written to the stored
        // entry.
        applyDirectLinkValues();
        ApplyPLCConfig(m_DirectPLC.Name, m_DirectPLC.Config);
        return true;
    }
    return addNumberedDirectPLC();
}

// Adds what m_DirectPLC holds at the moment, so Name, Config and Path must be set before the call.
// On failure the result is kept in m_nLibraryResult and the Id stays as it was.
bool CGatewayServer::addDirectEntry()
{
    char id[GWL_ID_SIZE] = {};
    const GwlResult result = gwlAddPlc(m_pSession, m_hDirectProject, m_DirectPLC.Name.toLatin1().constData(),
                                       m_DirectPLC.Config.toLatin1().constData(),
                                       m_DirectPLC.Path.toLatin1().constData(), id, sizeof id);
    if (result != GWL_OK) {
        m_nLibraryResult = result;
        return false;
    }
    m_DirectPLC.Id = QString::fromLatin1(id);
    return true;
}

bool CGatewayServer::addNumberedDirectPLC()
{
    // The first number that no running instance has claimed; an unclaimed entry of that name was left
    // by an instance that ended without cleaning up.
    const QByteArray config = m_DirectPLC.Config.toLatin1();
    // With DIRECT1 claimed and DIRECT2 left over unclaimed, the first pass skips 1, and the second
    // deletes the old DIRECT2 and adds it anew from m_DirectPLC.
    for (int i = 1; i <= kMaxInstances; ++i) {
        const QString name = kDirectTemplate + QString::number(i);
        const QByteArray latin = name.toLatin1();
        std::uint16_t status = 0;
        const GwlResult found = gwlGetPlcStatus(m_pSession, m_hDirectProject, latin.constData(), &status);
        if (found == GWL_OK && (status & GWL_STATUS_CLAIMED) != 0)
            continue;
        // The leftover has to go before the add, because the new entry takes the same name.
        if (found == GWL_OK)
            gwlDeletePlc(m_pSession, m_hDirectProject, latin.constData());
        m_DirectPLC.Name = name;
        if (!addDirectEntry()) {
            // Another instance was quicker with this name.
            std::uint16_t now = 0;
            // The status is asked again to tell the two reasons for a failed add apart: a name
            // claimed in the meantime moves on to the next number, while any other failure would
            // only repeat and ends the search.
            if (gwlGetPlcStatus(m_pSession, m_hDirectProject, latin.constData(), &now) == GWL_OK &&
                (now & GWL_STATUS_CLAIMED) != 0)
                continue;
            return false;
        }
        // Set only once the entry exists, since this flag is what marks it for deletion at the end
        // of the session. A failed search leaves it untouched.
        m_bOwnDirectEntry = true;
        applyDirectLinkValues();
        ApplyPLCConfig(m_DirectPLC.Name, m_DirectPLC.Config);
        return true;
    }
    // Reached only when every number up to kMaxInstances was claimed.
    return false;
}

// Changes only the text in m_DirectPLC.Config. The stored entry keeps its old values until
// ApplyPLCConfig writes the text back.
void CGatewayServer::applyDirectLinkValues()
{
    SetConfigSetting(m_DirectPLC.Config, QStringLiteral("CompoWayF"), QStringLiteral("NodeNumber"),
                     m_DirectPLC.NodeNumber);
    SetConfigSetting(m_DirectPLC.Config, QStringLiteral("NET"), QStringLiteral("TMO"), m_DirectPLC.TMO);
    SetConfigSetting(m_DirectPLC.Config, QStringLiteral("CompoWayF"), QStringLiteral("NumberOfRetries"),
                     m_DirectPLC.NumberOfRetries);
}

// Loads the template, not this instance's numbered entry, and so overwrites the name, id and
// settings in m_DirectPLC. False also means that one of the three link values was missing.
bool CGatewayServer::ReadDirectPLC()
{
    m_DirectPLC.Name = kDirectTemplate;
    // Cleared before the lookup so that no id of an earlier entry remains when the template is not
    // found.
    m_DirectPLC.Id.clear();
    const QString id = findId(m_hDirectProject, kDirectTemplate);
    if (id.isEmpty())
        return false;
    m_DirectPLC.Id = id;
    char name[GWL_NAME_SIZE] = {};
    std::vector<char> config(GWL_CONFIG_SIZE, '\0');
    char path[GWL_PATH_SIZE] = {};
    if (gwlFailed(gwlReadPlc(m_pSession, m_hDirectProject, id.toLatin1().constData(), name, sizeof name,
                             config.data(), config.size(), path, sizeof path)))
        return false;
    m_DirectPLC.Name = QString::fromLatin1(name);
    m_DirectPLC.Config = QString::fromLatin1(config.data());
    m_DirectPLC.Path = QString::fromLatin1(path);
    // The chain stops at the first missing key. Name, Config and Path are already replaced by
    // then, while the fields after the missing key keep their earlier values.
    return GetSettingList(m_DirectPLC.Config, QStringLiteral("CompoWayF"), QStringLiteral("NodeNumber"), 0,
                          m_DirectPLC.NodeNumber) &&
           GetSettingList(m_DirectPLC.Config, QStringLiteral("NET"), QStringLiteral("TMO"), 0,
                          m_DirectPLC.TMO) &&
           GetSettingList(m_DirectPLC.Config, QStringLiteral("CompoWayF"), QStringLiteral("NumberOfRetries"),
                          0, m_DirectPLC.NumberOfRetries);
}

// The result is stored on success too, so m_nLibraryResult is overwritten either way. The entry
// gets the built-in default text, not m_strDefaultRemoteConfig.
bool CGatewayServer::AddDefaultRemotePLC()
{
    char id[GWL_ID_SIZE] = {};
    m_nLibraryResult =
        gwlAddPlc(m_pSession, m_hRemoteProject, kDefaultGateway.toLatin1().constData(),
                  kGatewayDefaultConfig.toLatin1().constData(), kPath.toLatin1().constData(), id, sizeof id);
    return m_nLibraryResult == GWL_OK;
}

// Reads the stored entry on each call, not the text held in m_DirectPLC or m_RemotePLC. An unknown
// entry, a failed read and a missing key all give an empty string, just as an empty value does.
QString CGatewayServer::GetPLCSetting(const QString& group, const QString& key, int index, bool bDirect,
                                      const QString& name) const
{
    const QString entry = !name.isEmpty() ? name : (bDirect ? m_DirectPLC.Name : m_RemotePLC.Name);
    const quint16 project = bDirect ? m_hDirectProject : m_hRemoteProject;
    const QString id = findId(project, entry);
    if (id.isEmpty())
        return {};
    const std::optional<QString> config = readConfig(project, id);
    if (!config)
        return {};
    if (group.isEmpty())
        return *config;
    QString value;
    return GetSettingList(*config, group, key, index, value) ? value : QString();
}

bool CGatewayServer::GetSettingList(const QString& configuration, const QString& group, const QString& key,
                                    int index, QString& value)
{
    std::vector<char> buffer(GWL_CONFIG_SIZE, '\0');
    if (gwlFailed(gwlGetConfigValue(configuration.toLatin1().constData(), group.toLatin1().constData(),
                                    key.toLatin1().constData(), buffer.data(), buffer.size())))
        return false;
    QString text = QString::fromLatin1(buffer.data());
    if (index >= 1) {
        // For the value "a,b,c", index 2 gives "b", and index 5 is limited to 3 and gives "c".
        // Splitting an empty value still yields one empty item, so the access stays in range.
        const QStringList items = text.split(u',');
        text = items.at(qMin<qsizetype>(index, items.size()) - 1);
    }
    // Assigned only here, so the caller's value is unchanged when the key was not found.
    value = text;
    return true;
}

bool CGatewayServer::SetConfigSetting(QString& configuration, const QString& group, const QString& key,
                                      const QString& value)
{
    const QByteArray text = configuration.toLatin1();
    // The text needs a terminating null in the buffer. One of GWL_CONFIG_SIZE characters or more
    // would leave no room for it, or run past the end in the copy below.
    if (std::size_t(text.size()) >= GWL_CONFIG_SIZE)
        return false;
    std::vector<char> buffer(GWL_CONFIG_SIZE, '\0');
    std::copy(text.begin(), text.end(), buffer.begin());
    // The library edits the buffer in place. Working on a copy keeps the caller's text intact if
    // the call is refused.
    if (gwlSetConfigValue(buffer.data(), buffer.size(), group.toLatin1().constData(),
                          key.toLatin1().constData(), value.toLatin1().constData()) != GWL_OK)
        return false;
    configuration = QString::fromLatin1(buffer.data());
    return true;
}

// Reads the whole stored text, changes one key and writes all of it back, so the other keys
// survive. If the read or the change fails, nothing is written. The Config fields of m_DirectPLC
// and m_RemotePLC are not updated.
bool CGatewayServer::SetPLCSettings(const QString& value, const QString& group, const QString& key,
                                    bool bDirect)
{
    const quint16 project = bDirect ? m_hDirectProject : m_hRemoteProject;
    const QString id = findId(project, bDirect ? m_DirectPLC.Name : m_RemotePLC.Name);
    if (id.isEmpty())
        return false;
    std::optional<QString> config = readConfig(project, id);
    return config && SetConfigSetting(*config, group, key, value) && changeConfig(project, id, *config);
}

bool CGatewayServer::ApplyPLCConfig(const QString& name, const QString& configuration)
{
    const QString id = findId(m_hDirectProject, name);
    return !id.isEmpty() && changeConfig(m_hDirectProject, id, configuration);
}

bool CGatewayServer::RefreshPLCList()
{
    m_PLCList.clear();
    // Points into a record of the list just cleared, so it must be reset together with it. It
    // stays null when no entry bears the current gateway's name.
    m_pCurrentRemotePLC = nullptr;
    // Captures nothing, so that it converts to the library's plain function pointer; the object
    // arrives through the user argument instead.
    const GwlEnumCallback collect = [](const char* id, const char* name, const char* configuration,
                                       const char* path, void* user) {
        auto* server = static_cast<CGatewayServer*>(user);
        auto record = std::make_unique<CPLCRecord>();
        record->Id = QString::fromLatin1(id);
        record->Name = QString::fromLatin1(name);
        record->Config = QString::fromLatin1(configuration);
        record->Path = QString::fromLatin1(path);
        if (record->Name.compare(server->m_RemotePLC.Name, Qt::CaseInsensitive) == 0) {
            // The enumeration does not deliver these two values. They belong to the remote
            // connection, are kept in the [NETWORK] keys, and are therefore taken over from
            // m_RemotePLC for the current gateway alone.
            record->UnitAddress = server->m_RemotePLC.UnitAddress;
            record->NodeNumber = server->m_RemotePLC.NodeNumber;
            // The pointer stays valid after the move below and when the vector grows, because only
            // the unique_ptr moves and not the record.
            server->m_pCurrentRemotePLC = record.get();
        }
        server->m_PLCList.push_back(std::move(record));
        return 1;
    };
    return !gwlFailed(gwlEnumPlcs(m_pSession, m_hRemoteProject, collect, this));
}

// New gateways start from m_strDefaultRemoteConfig, so LoadRemoteDefaultConfig must have filled it
// first. A failure of either library call is shown under the same operation name.
bool CGatewayServer::AddPLC(const QString& name)
{
    const QByteArray entry = name.left(kMaxName).toLatin1();
    const QByteArray config = m_strDefaultRemoteConfig.toLatin1();
    char id[GWL_ID_SIZE] = {};
    GwlResult result =
        gwlAddPlc(m_pSession, m_hRemoteProject, entry.constData(), config.constData(), ".", id, sizeof id);
    if (!gwlFailed(result))
        result = gwlChangePlc(m_pSession, m_hRemoteProject, id, nullptr, config.constData(), nullptr);
    if (gwlFailed(result)) {
        showLibraryError(QStringLiteral("GWLAddPLC"), result);
        return false;
    }
    return true;
}

bool CGatewayServer::ChangePLC(const QString& name, const QString& configuration)
{
    const QString id = findId(m_hRemoteProject, name);
    if (id.isEmpty())
        return false;
    const GwlResult result = gwlChangePlc(m_pSession, m_hRemoteProject, id.toLatin1().constData(), nullptr,
                                          configuration.toLatin1().constData(), nullptr);
    // Storing a text equal to the present one is no failure, so the user sees no message for it.
    if (result == GWL_OK || result == GWL_UNCHANGED)
        return true;
    showLibraryError(QStringLiteral("GWLChangePLC"), result);
    return false;
}

int CGatewayServer::GetStatusPLC(const QString& name)
{
    std::uint16_t status = 0;
    const GwlResult result = gwlGetPlcStatus(m_pSession, m_bDirect ? m_hDirectProject : m_hRemoteProject,
                                             name.left(kMaxName).toLatin1().constData(), &status);
    if (gwlFailed(result)) {
        showLibraryError(QStringLiteral("GWLGetStatusPLC"), result);
        return 0;
    }
    return (status & GWL_STATUS_GATEWAY) != 0 ? 1 : 0;
}

bool CGatewayServer::CheckPLCStatus(const QString& name)
{
    // The status is asked first, so a failed query shows its message even when the name is that of
    // the default gateway.
    return !(GetStatusPLC(name) == 1 || isDefaultGateway(name));
}

// Refuses the default gateway before the library is asked anything, then an entry in use, and
// deletes only after both checks. Each refusal shows its own message, so callers need not add one.
bool CGatewayServer::DeletePLC(const QString& name)
{
    const QString entry = name.left(kMaxName);
    if (isDefaultGateway(entry)) {
        fw::interaction().messageBox(QStringLiteral("IDS_LABEL_ERR_DEL_PLC"), {},
                                     fw::MB_OK | fw::MB_ICONEXCLAMATION);
        return false;
    }
    if (GetStatusPLC(entry) == 1) {
        fw::interaction().messageBox(QStringLiteral("IDS_LABEL_ERR_PLC_IN_USE_GW"), {},
                                     fw::MB_OK | fw::MB_ICONEXCLAMATION);
        return false;
    }
    const GwlResult result = gwlDeletePlc(m_pSession, m_hRemoteProject, entry.toLatin1().constData());
    if (gwlFailed(result)) {
        showLibraryError(QStringLiteral("GWLDeletePLC"), result);
        return false;
    }
    return true;
}

// Undoes changes to the working copy by using m_PLCList as the wanted state. With A and B in the
// list and B and C in names, a missing A is added again, B gets its recorded values back and C is
// deleted.
void CGatewayServer::SyncRemotePLCList(const QStringList& names)
{
    for (const std::unique_ptr<CPLCRecord>& record : m_PLCList) {
        // A re-added entry has a new id, which the record needs before the change below can reach
        // it.
        if (!FindRemotePLC(record->Name) && AddPLC(record->Name))
            record->Id = findId(m_hRemoteProject, record->Name);
        // Runs for entries that were still there as well, which reverts edits to them. For a
        // re-added one it replaces the default configuration from AddPLC with the recorded one.
        gwlChangePlc(m_pSession, m_hRemoteProject, record->Id.toLatin1().constData(),
                     record->Name.toLatin1().constData(), record->Config.toLatin1().constData(),
                     record->Path.toLatin1().constData());
    }
    for (const QString& name : names) {
        const bool kept = std::any_of(m_PLCList.begin(), m_PLCList.end(), [&](const auto& record) {
            return record->Name.compare(name, Qt::CaseInsensitive) == 0;
        });
        // DeletePLC applies its own checks here too, so an entry in use stays and the user is
        // told.
        if (!kept)
            DeletePLC(name);
    }
    // The record holds the name, node and unit address that were current when the list was read.
    // Without a current record m_RemotePLC is left alone.
    if (m_pCurrentRemotePLC) {
        m_RemotePLC.Name = m_pCurrentRemotePLC->Name;
        m_RemotePLC.NodeNumber = m_pCurrentRemotePLC->NodeNumber;
        m_RemotePLC.UnitAddress = m_pCurrentRemotePLC->UnitAddress;
    }
}

// Whichever way the file is copied, the project opened afterwards is the working copy. Its handle
// changes, so a value of m_hRemoteProject taken before the call must not be used again.
bool CGatewayServer::reopenRemoteProject(const QString& from, const QString& to)
{
    if (m_hRemoteProject != 0)
        gwlCloseProject(m_pSession, m_hRemoteProject);
    // Zeroed before the copy and the reopening, so that the closed handle cannot be closed or used
    // a second time.
    m_hRemoteProject = 0;
    platform::CopyReplace(from, to);
    return OpenProject(m_strRemoteProject, &m_hRemoteProject);
}

// Replaces the working copy with the master, so changes not yet saved by SaveRemoteProjectCopy are
// lost.
bool CGatewayServer::LoadRemoteProjectCopy()
{
    return reopenRemoteProject(m_strDirectory + QStringLiteral("QTREMOTE.gwp"), RemoteProjectPath());
}

bool CGatewayServer::SaveRemoteProjectCopy()
{
    return reopenRemoteProject(RemoteProjectPath(), m_strDirectory + QStringLiteral("QTREMOTE.gwp"));
}

// With bSaveOnly the members are written as they are. Otherwise they are read first and then
// written back, so keys missing from the INI file appear there with their defaults, node 1 and
// unit address 128.
void CGatewayServer::LoadRemoteNetworkSettings(bool bSaveOnly)
{
    const QString ini = platform::IniFilePath();
    if (!bSaveOnly) {
        m_RemotePLC.NodeNumber =
            QString::number(GetPrivateProfileInt(kNetwork, QStringLiteral("REMOTE_COMPOWAYF_NODE"), 1, ini));
        m_RemotePLC.UnitAddress =
            QString::number(GetPrivateProfileInt(kNetwork, QStringLiteral("REMOTE_DA2"), 128, ini));
    }
    WritePrivateProfileString(kNetwork, QStringLiteral("REMOTE_COMPOWAYF_NODE"), m_RemotePLC.NodeNumber, ini);
    WritePrivateProfileString(kNetwork, QStringLiteral("REMOTE_DA2"), m_RemotePLC.UnitAddress, ini);
}

// Works like LoadRemoteNetworkSettings: without bSaveOnly both members are overwritten from the
// INI file, and the values in effect, defaults included, are then stored. Call it with bSaveOnly
// to keep a name or configuration changed in memory.
void CGatewayServer::LoadRemoteDefaultConfig(bool bSaveOnly)
{
    const QString ini = platform::IniFilePath();
    if (!bSaveOnly) {
        m_RemotePLC.Name = GetPrivateProfileString(kNetwork, QStringLiteral("REMOTE_DEVICE"), kDefaultGateway,
                                                   kIniTextSize, ini);
        // A configuration may be as long as the library takes.
        m_strDefaultRemoteConfig = GetPrivateProfileString(kNetwork, QStringLiteral("REMOTE_DEFAULT_CONFIG"),
                                                           kGatewayDefaultConfig, int(GWL_CONFIG_SIZE), ini);
    }
    SaveRemoteDevice();
    WritePrivateProfileString(kNetwork, QStringLiteral("REMOTE_DEFAULT_CONFIG"), m_strDefaultRemoteConfig,
                              ini);
}

void CGatewayServer::SaveRemoteDevice()
{
    WritePrivateProfileString(kNetwork, QStringLiteral("REMOTE_DEVICE"), m_RemotePLC.Name,
                              platform::IniFilePath());
}
