#pragma once

#include <QString>

namespace comm {

// The alarms window, while it is open: every alarm register 8500h..850Ah has been read (tag 14).
class AlarmReplyHandler
{
public:
    virtual ~AlarmReplyHandler() = default;

    // registers: the eleven registers' four hexadecimal digits, 8500h first.
    virtual void ShowAlarms(const QString (&registers)[11]) = 0;
};

} // namespace comm
