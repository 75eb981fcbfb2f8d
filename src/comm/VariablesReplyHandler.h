#pragma once

#include <QString>

namespace comm {

// The variables window: the values of watched variables arrive with the status replies.
class VariablesReplyHandler
{
public:
    virtual ~VariablesReplyHandler() = default;

    // The text of an "N" reply with mode "3" from position 11 on.
    virtual void OnVariableValue(const QString& text) = 0;
    // The watch grid has rows beyond its header rows.
    virtual bool HasWatchedVariables() const = 0;
    // Queues the requests for the watched variables' values.
    virtual void RequestWatchValues() = 0;
};

} // namespace comm
