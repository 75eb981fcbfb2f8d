#pragma once

#include "comm/LibraryLink.h"
#include "comm/PlcRecord.h"

#include "gwlink/gwlink.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace comm {
struct DriveState;
class GatewayHost;
class TerminalEngine;
} // namespace comm

// The program's layer over the communication library: the drive reached over a serial CompoWay/F link
// (direct mode) or through a gateway PLC that passes CompoWay/F commands on inside FINS commands
// (remote mode). It holds the library session, the direct project "QTDIRECT.gwp" with this instance's
// own entry (DIRECT1, DIRECT2, ...), this instance's working copy of the remote project (QTREMOTE0.gwp,
// ...) of the master "QTREMOTE.gwp", and the [NETWORK] keys of the remote connection. While a
// connection is open the Terminal engine hands it the drive requests; the answers come back on the
// session's thread through PLCCommandHelper and go to the engine's dispatcher. The traffic log is
// shown by a window that listens to logAppended.
class CGatewayServer : public QObject, public comm::LibraryLink
{
    Q_OBJECT
public:
    // Status bytes of Open.
    enum OpenStatus : quint8 {
        OPEN_READY = 0,
        OPEN_OLD_LIBRARY = 1,
        OPEN_NO_LIBRARY = 2,
        OPEN_DIRECT_PROJECT = 3,
        OPEN_REMOTE_PROJECT_OPEN = 4,
        OPEN_REMOTE_PROJECT = 6,
        OPEN_DIRECT_TEMPLATE = 7,
        OPEN_DEFAULT_GATEWAY = 8,
        OPEN_DIRECT_ENTRY = 9,
    };

    // The configurations of a new direct entry and of a new gateway PLC entry.
    static const QString kDirectDefaultConfig;
    static const QString kGatewayDefaultConfig;
    static constexpr int kRemoteTimeoutMs = 1000;

    // state: the session's drive state; the layer ends the wait for the library connection in it.
    CGatewayServer(comm::DriveState& state, comm::TerminalEngine& engine, comm::GatewayHost& host,
                   QObject* parent = nullptr);
    ~CGatewayServer() override; // Close()

    // ---- session
    // Starts the library session and opens the projects; an empty argument keeps the member's
    // default. Returns an OpenStatus.
    quint8 Open(const QString& directory, const QString& directFile, const QString& remoteFile);
    // Ends the session: the connection closed, this instance's entry and working copy deleted.
    void Close();
    bool IsSessionOpen() const { return m_pSession != nullptr; }

    // ---- connection
    // Opens the connection of the current mode; false when one is open already or the library
    // refused (LastConnectResult says why).
    bool Connect();
    void Disconnect();
    bool IsPLCOpen() const override { return m_hDirectPLC != 0 || m_hRemotePLC != 0; }
    GwlResult LastConnectResult() const { return m_nConnectResult; }
    // Why the last Connect failed, as the user is told (the port of the direct link, the unit address).
    QString ConnectFailureText() const { return m_strConnectFailure; }
    // Why the last Open failed, as the user is told; empty after a successful one.
    QString OpenFailureText() const { return m_strOpenFailure; }

    // ---- projects and entries
    bool OpenProject(const QString& fileName, quint16* handle);
    quint32 GetPLCCount(quint16 project) const;
    bool FindDirectPLC(const QString& name) const;
    bool FindRemotePLC(const QString& name) const;
    bool AddDirectPLC();
    bool ReadDirectPLC();
    bool AddDefaultRemotePLC();

    // The configuration of the named entry (empty name: the current direct or remote entry) of the
    // direct or the remote project: the whole text with an empty group, otherwise the key's value, or
    // with index 1 or more its index-th comma-separated item (the last when there are fewer).
    QString GetPLCSetting(const QString& group, const QString& key, int index, bool bDirect,
                          const QString& name = {}) const;
    static bool GetSettingList(const QString& configuration, const QString& group, const QString& key,
                               int index, QString& value);
    // Sets one key; the text changes only on success.
    static bool SetConfigSetting(QString& configuration, const QString& group, const QString& key,
                                 const QString& value);
    // Sets one key in the stored configuration of the current direct or remote entry.
    bool SetPLCSettings(const QString& value, const QString& group, const QString& key, bool bDirect);
    // Writes a configuration to the named entry of the direct project.
    bool ApplyPLCConfig(const QString& name, const QString& configuration);

    // ---- gateway entries of the remote working copy
    bool RefreshPLCList();
    bool AddPLC(const QString& name);
    // Writes a new configuration to the named gateway entry (the entry editor's result).
    bool ChangePLC(const QString& name, const QString& configuration);
    // 1 when the entry is in use as a gateway, 0 otherwise or on a failure (with its message).
    int GetStatusPLC(const QString& name);
    // Whether the entry may be removed: not "Default" and not in use.
    bool CheckPLCStatus(const QString& name);
    bool DeletePLC(const QString& name);
    // Puts the remote project back into the state of m_PLCList (names: the entries shown last).
    void SyncRemotePLCList(const QStringList& names);
    bool LoadRemoteProjectCopy();
    bool SaveRemoteProjectCopy();
    void LoadRemoteNetworkSettings(bool bSaveOnly);
    void LoadRemoteDefaultConfig(bool bSaveOnly);
    // REMOTE_DEVICE: the gateway entry the next start uses.
    void SaveRemoteDevice();
    bool GetLibraryDirectory(QString& folder) const;
    // Class and code of a library result word as the messages show them: "0x%X,0x%X".
    static QString ResultText(GwlResult result);
    QString RemoteProjectPath() const { return m_strDirectory + m_strRemoteProject; }

    // ---- commands
    static QString BuildDriveCommand(const QString& request);
    void SendRawCommand(const QString& text);
    void PLCCommand(const QString& commandName, const QString& secondText, const QByteArray& data,
                    int timeOut, int retries, int reserved, const QString& information);
    // The library's completion callback; user is the CGatewayServer.
    static int PLCCommandHelper(std::uint16_t handle, std::uint16_t code, const GwlMessage* reply,
                                GwlResult result, void* user);
    int OnPLCCommandReply(quint16 handle, quint16 code, const GwlMessage* message, GwlResult result);
    void AppendLog(const QString& text);

    // LibraryLink
    void SendRequest(const QString& request) override;
    void OnEngineTick() override;

    // The calendar clock of the connect deadline, in whole seconds (tests replace it).
    std::function<qint64()> m_fnClock;

    int m_bDirect = 1;
    std::vector<std::unique_ptr<CPLCRecord>> m_PLCList;
    CPLCRecord m_DirectPLC;
    CPLCRecord m_RemotePLC;
    CPLCRecord* m_pCurrentRemotePLC = nullptr;
    QString m_strDirectory;
    QString m_strDirectProject = QStringLiteral("QTDIRECT.gwp");
    QString m_strRemoteProject;
    QString m_strDefaultRemoteConfig;
    int m_nRetry = 0;
    quint16 m_hDirectPLC = 0;
    quint16 m_hRemotePLC = 0;
    quint16 m_hDirectProject = 0;
    quint16 m_hRemoteProject = 0;

signals:
    // Text for the traffic log window.
    void logAppended(const QString& text);

private:
    quint8 openProjects();
    quint8 refuseOpen(quint8 status, const QString& reason);
    static QString libraryNotStartedText();
    QString projectNotOpenedText(const QString& fileName) const;
    QString entryNotAddedText(const QString& entry, const QString& fileName) const;
    bool unitAddressFitsFins() const;
    QString connectFailureText(GwlResult result) const;
    bool addNumberedDirectPLC();
    bool addDirectEntry();
    void chooseRemoteProjectCopy();
    bool reopenRemoteProject(const QString& from, const QString& to);
    QString findId(quint16 project, const QString& name) const;
    std::optional<QString> readConfig(quint16 project, const QString& id) const;
    bool changeConfig(quint16 project, const QString& id, const QString& configuration);
    void applyDirectLinkValues();
    quint16 currentConnection() const { return m_bDirect ? m_hDirectPLC : m_hRemotePLC; }
    void logTraffic(const QString& text, const QString& lineEnd);
    void onLinkFailure(GwlResult result);
    void onNoUnitAtAddress(quint16 finsEndCode);
    void onCommunicationError();
    void onDataError(const QString& detail);
    bool refusesIdentification(const QString& request) const;
    void closeProjects();

    comm::DriveState& m_state;
    comm::TerminalEngine& m_engine;
    comm::GatewayHost& m_host;
    GwlSession* m_pSession = nullptr;
    bool m_bOwnDirectEntry = false; // m_DirectPLC is this instance's entry and is deleted at the end
    bool m_bAwaitingReply = false;  // a command was handed to the library and has not completed
    QString m_strCommandSent;       // CompoWay/F command text of the command in flight
    GwlResult m_nConnectResult = GWL_OK;
    QString m_strConnectFailure;
    GwlResult m_nLibraryResult = GWL_OK; // of the library call that failed last while the session started
    QString m_strOpenFailure;
};
