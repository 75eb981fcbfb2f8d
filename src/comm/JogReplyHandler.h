#pragma once

#include <QString>

namespace comm {

// The jog window, while it is open: the jog speed read (tag 11).
class JogReplyHandler
{
public:
    virtual ~JogReplyHandler() = default;

    // Four hexadecimal digits of the speed register.
    virtual void ShowJogSpeed(const QString& value) = 0;
};

} // namespace comm
