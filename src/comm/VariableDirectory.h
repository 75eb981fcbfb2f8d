#pragma once

#include <QString>

#include <optional>

namespace comm {

// The program variables by name, as the variables window lists them.
class VariableDirectory
{
public:
    virtual ~VariableDirectory() = default;

    // The variable's index; nothing when no variable has the name (letter case ignored).
    virtual std::optional<int> VariableIndex(const QString& name) const = 0;
    // The name of the variable with the index; nothing when none has it.
    virtual std::optional<QString> VariableName(int index) const = 0;
};

} // namespace comm
