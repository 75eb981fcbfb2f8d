#pragma once

#include <QString>

namespace comm {

// The jog window, while it is open: the jog speed read and the entry into jog mode (tag 11).
class JogReplyHandler
{
public:
    virtual ~JogReplyHandler() = default;

    // Four hexadecimal digits of the speed register.
    virtual void ShowJogSpeed(const QString& value) = 0;
    // The drive refused to enter jog mode: nothing the window sends would move the motor.
    virtual void EndJogRefused() = 0;
};

} // namespace comm
