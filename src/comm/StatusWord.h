#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// The drive's 16-bit status word and what the main frame shows of it: flags, status-bar panes,
// banners and the Run menu.
namespace comm {

// Status-bar panes and their icons.
inline constexpr int kServoPane = 102;
inline constexpr int kRunStopPane = 147;
inline constexpr int kResetPane = 148;
inline constexpr int kServoOnIcon = 134;
inline constexpr int kServoOffIcon = 133;
inline constexpr int kRunIcon = 240;
inline constexpr int kStopIcon = 241;
inline constexpr int kNeedResetIcon = 242;
inline constexpr int kNoResetIcon = 243;

struct PaneText
{
    int icon = 0;
    QString text; // English; the caller translates
};

struct DriveStatus
{
    quint16 word = 0;
    bool ready = false;     // b1 and not b3
    bool servoOn = false;   // b2 and not b3
    bool alarm = false;     // b3
    bool emergency = false; // b0 and not b1
    bool running = false;   // b14
    bool needReset = false; // b15; without it the pending control mode takes effect
    PaneText servoPane;
    PaneText runPane;
    PaneText resetPane;
    QString tuningState; // "b13b12": "00" idle, "01" and "11" in progress, "10" vibration

    // The alarm banner shows while alarm, the emergency banner while emergency. A banner beeps only
    // when it appears: the beeps due, given the bars' visibility before this status.
    int BeepsFor(bool alarmBarVisible, bool emergencyBarVisible) const;
};

inline constexpr char kAlarmBannerText[] = "Alarm";
inline constexpr char kEmergencyBannerText[] = "Emergency";

// Decodes four hexadecimal digits; nullopt (the flags keep their values) for any other text.
std::optional<DriveStatus> DecodeStatusWord(const QString& hexWord);

} // namespace comm
