#pragma once

#include <QString>

namespace parameters {

// What the parameters window needs of the main frame's drive state. The main frame sets its
// m_pParametersHost; without one the window behaves as off-line with writing locked.
class ParametersHost
{
public:
    virtual ~ParametersHost() = default;

    virtual bool IsOnLine() const = 0;
    // The drive accepted the unlock value: rows that need the password may be edited.
    virtual bool IsWritingUnlocked() const = 0;
    // Sets the request tag to parameter edit (5) and queues a "W" read of the register address
    // (four hexadecimal digits) through the Terminal engine.
    virtual void RequestParameterRead(const QString& address) = 0;
    // Marks the project modified.
    virtual void SetModified(bool modified) = 0;
};

} // namespace parameters
