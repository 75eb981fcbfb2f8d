#pragma once

#include <QString>

namespace comm {

// The single-parameter edit window, while it is open: a read under the edit tag (5) answered.
class ParameterEditReplyHandler
{
public:
    virtual ~ParameterEditReplyHandler() = default;

    // False when the reply is not a register reply it can show.
    virtual bool InitFromDriveValue(const QString& reply) = 0;
};

} // namespace comm
