/*
 * Turns the drive's four-digit status text into flags, pane texts and a beep count. The text is
 * checked first and converted only when well formed; each flag is then cut from one or two bits,
 * and the panes are built from the finished flags.
 */
#include "comm/StatusWord.h"

namespace comm {

namespace {

bool bit(quint16 word, int index)
{
    return (word >> index) & 1u;
}

bool isHexWord(const QString& text)
{
    // QString::toUInt gives 0 on failure and also takes a 0x prefix, so the text is checked here;
    // otherwise a garbled line would decode as a valid word.
    if (text.size() != 4)
        return false;
    for (const QChar c : text) {
        const QChar upper = c.toUpper();
        if (!(upper >= u'0' && upper <= u'9') && !(upper >= u'A' && upper <= u'F'))
            return false;
    }
    return true;
}

} // namespace

int DriveStatus::BeepsFor(bool alarmBarVisible, bool emergencyBarVisible) const
{
    return int(alarm && !alarmBarVisible) + int(emergency && !emergencyBarVisible);
}

std::optional<DriveStatus> DecodeStatusWord(const QString& hexWord)
{
    if (!isHexWord(hexWord))
        return std::nullopt;
    DriveStatus status;
    const quint16 word = quint16(hexWord.toUInt(nullptr, 16));
    status.word = word;
    // Decoded first because ready and servoOn depend on it: 000E has b1, b2 and b3 set and gives
    // alarm alone.
    status.alarm = bit(word, 3);
    status.ready = bit(word, 1) && !status.alarm;
    status.servoOn = bit(word, 2) && !status.alarm;
    status.emergency = bit(word, 0) && !bit(word, 1);
    status.running = bit(word, 14);
    status.needReset = bit(word, 15);
    status.servoPane = status.servoOn ? PaneText{kServoOnIcon, QStringLiteral("Servo on")}
                                      : PaneText{kServoOffIcon, QStringLiteral("Servo off")};
    status.runPane = status.running ? PaneText{kRunIcon, QStringLiteral("Run")}
                                    : PaneText{kStopIcon, QStringLiteral("Stop")};
    status.resetPane = status.needReset ? PaneText{kNeedResetIcon, QStringLiteral("Need Reset")}
                                        : PaneText{kNoResetIcon, QString()};
    status.tuningState = QString(QChar(bit(word, 13) ? u'1' : u'0')) + QChar(bit(word, 12) ? u'1' : u'0');
    return status;
}

} // namespace comm
