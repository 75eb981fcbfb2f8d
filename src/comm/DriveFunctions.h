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

// The command that stores a downloaded program or cam profiles in the drive.
inline constexpr int kStoreCommand = 0x60;

// Whether a request (without its checksum) is the store command.
inline bool IsStoreRequest(const QString& request)
{
    return request.startsWith(u'N') && request.mid(5, 2) == QStringLiteral("%1").arg(kStoreCommand, 2, 16);
}

} // namespace comm
