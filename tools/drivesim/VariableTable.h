#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace drivesim {

struct Variable
{
    std::string name;
    uint16_t index = 0;
    bool readOnly = false;
    int64_t minimum = INT32_MIN;
    int64_t maximum = INT32_MAX;
    int32_t value = 0;
};

// The program variables of the drive by index, each a signed 32-bit value.
class VariableTable
{
public:
    void define(const Variable& variable); // replaces one of the same index
    Variable* find(uint16_t index);
    const Variable* find(uint16_t index) const;
    Variable* findByName(const std::string& name); // ignoring case
    // Sets the variable of that name when it exists; the drive's own changes (positions, flags).
    void setIfPresent(const std::string& name, int32_t value);
    const std::map<uint16_t, Variable>& all() const { return m_variables; }

private:
    std::map<uint16_t, Variable> m_variables;
};

} // namespace drivesim
