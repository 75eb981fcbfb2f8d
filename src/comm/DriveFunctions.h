#pragma once

#include <QString>

// The drive's maintenance functions: a function code written to the function register, carried out by a
// write to the execute register. The sequences write these codes and the dispatcher recognises the echoes
// by the same names.
namespace comm {

inline const QString kFunctionRegister = QStringLiteral("2000");
inline const QString kExecuteRegister = QStringLiteral("2001");

inline const QString kNoFunction = QStringLiteral("0000");
inline const QString kResetDefaultsFunction = QStringLiteral("9439");
inline const QString kEncoderSetupFunction = QStringLiteral("9670");
inline const QString kDriveResetFunction = QStringLiteral("0737");
inline const QString kJogFunction = QStringLiteral("1002");
inline const QString kClearTracebackFunction = QStringLiteral("1006");
inline const QString kResetMultiTurnAlarmFunction = QStringLiteral("1013");
inline const QString kResetOptionBoardAlarmFunction = QStringLiteral("1014");

// Values of the execute register.
inline const QString kExecute = QStringLiteral("0001");
inline const QString kArm = QStringLiteral("0002");

// Mode digit, register and data of the echo of "execute" (reply characters 2 to 10).
inline const QString kExecuteEcho = QStringLiteral("1") + kExecuteRegister + kExecute;

// The lock register of the password parameters: the unlock value opens writing, the lock value ends it.
inline const QString kLockRegister = QStringLiteral("2004");
inline const QString kUnlockValue = QStringLiteral("9153");
inline const QString kLockValue = QStringLiteral("9999");

// Registers read on going on-line: the protocol settings and parameter Pn000 (the control mode).
inline const QString kProtocolRegister = QStringLiteral("02C6");
inline const QString kControlModeRegister = QStringLiteral("0000");

// The data text of "N" requests that carry no argument flags.
inline const QString kNoData = QStringLiteral("00000000");

// Commands sent from several places.
inline constexpr int kStatusPollCommand = 0;     // the idle poll (work mode 1)
inline constexpr int kStatusCommand = 0x56;      // the explicit status request
inline constexpr int kModelCommand = 0x6A;       // the drive's model text
inline constexpr int kStopCommand = 84;          // Run > Stop and Stop program
inline constexpr int kStartDownloadCommand = 94; // "01": a program download starts (or is abandoned)

// The command that stores a downloaded program or cam profiles in the drive.
inline constexpr int kStoreCommand = 0x60;

// Whether a request (without its checksum) is the store command.
inline bool IsStoreRequest(const QString& request)
{
    return request.startsWith(u'N') && request.mid(5, 2) == QStringLiteral("%1").arg(kStoreCommand, 2, 16);
}

} // namespace comm
