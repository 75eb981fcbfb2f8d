#pragma once

#include <QString>
#include <QtGlobal>

namespace comm {

// Work modes sent in "N" requests (DriveState::m_nWorkMode).
inline constexpr int kImmediateMode = 2;
inline constexpr int kRequestOutstanding = 6;

// The connection's state as the main frame keeps it: on-line, the identification, the decoded status
// word, the work mode and the request tag. The frame owns the one value and passes it to the engine,
// the dispatcher and the sequences that read or change it.
struct DriveState
{
    // Connection (going on-line and off-line).
    bool m_bOnLine = false;
    bool m_bConnecting = false;
    bool m_bResetInProgress = false;
    quint16 m_nAxis = 0;
    int m_bUseLibrary = 0; // the CompoWay/F or gateway-PLC path
    int m_bRemote = 0;
    // Going on-line arms a deadline (calendar seconds) by which the library connection ends the wait.
    qint64 m_tConnectDeadline = 0;
    bool m_bConnectPending = false;

    // What runs, as the Terminal engine shows it (each request carries its own): the first request tag
    // other than idle polling's among the request being answered and the waiting ones (0 when only polling
    // runs), and the work mode of the last "N" request sent (1 idle polling, 2 Immediate, 3 Sequential, 4
    // Program and off-line, 5 program read, 6 request outstanding). The user's mode (2, 3 or 4) is the one
    // the user's commands go in.
    int m_nRequestTag = 0;
    int m_nWorkMode = 4;
    short m_nUserMode = 4;

    // Protocol settings read on going on-line (register 02C6h; 1: replies carry checksums).
    int m_nProtocol = 0;
    bool m_bReplyChecksums = false;

    // Identification and capabilities.
    QString m_strDriveModel = QStringLiteral("Not available");
    QString m_strDriveVersion;
    QString m_strDriveBuild;
    bool m_bVersionAbove291 = false;
    bool m_bLongDriveInfo = false; // the version reply was longer than 14 characters
    int m_bLinearMotor = 0;
    int m_nProgramLineLimit = 100;
    int m_nCamPointLimit = 0;

    // The status word and what it decodes to.
    QString m_strStatusWord; // its four hexadecimal digits
    bool m_bReady = false;
    bool m_bServoOn = false;
    bool m_bAlarm = false;
    bool m_bRunning = false;
    bool m_bNeedReset = false;
    bool m_bModeLocked = false; // the control mode is known (read from Pn000)
    int m_nControlMode = 13;
    int m_nPendingControlMode = 13; // takes effect once the drive needs no reset
    bool m_bPollPermit = true;
    bool m_bTuningActive = false;

    // Writing of password parameters (register 2004h unlocked).
    int m_nUnlocked = 0;
    int m_nWizardParametersPending = 0; // the next parameter download unlocks first

    // Transfers and storing.
    bool m_bStoring = false;            // a program or cam download is storing
    bool m_bTransferInProgress = false; // a parameter or program transfer runs
    bool m_bNotProgramming = false;     // the drive refuses programming
    bool m_bAbort = false;              // the running transfer queues no further request
    bool m_bUploadProject = false;      // a project upload runs (the progress window reads "Uploading..")

    // Alarm registers 8500h..850Ah as read (four hexadecimal digits each).
    QString m_arrAlarmText[11];
};

} // namespace comm
