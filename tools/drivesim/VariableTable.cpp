/*
 * Keeps the variables in a map ordered by index; the lookups return pointers into it, through
 * which callers change a variable in place, or null when there is none.
 */
#include "VariableTable.h"

#include <algorithm>
#include <cctype>

namespace drivesim {

namespace {

bool sameName(const std::string& a, const std::string& b)
{
    // tolower is undefined for negative values other than EOF, hence the casts to unsigned char.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

void VariableTable::define(const Variable& variable)
{
    m_variables[variable.index] = variable;
}

Variable* VariableTable::find(uint16_t index)
{
    const auto it = m_variables.find(index);
    return it == m_variables.end() ? nullptr : &it->second;
}

const Variable* VariableTable::find(uint16_t index) const
{
    const auto it = m_variables.find(index);
    return it == m_variables.end() ? nullptr : &it->second;
}

Variable* VariableTable::findByName(const std::string& name)
{
    // Names are not keys, so this walks the map; of two equal names the one with the lower index
    // is found.
    for (auto& [index, variable] : m_variables) {
        if (sameName(variable.name, name))
            return &variable;
    }
    return nullptr;
}

void VariableTable::setIfPresent(const std::string& name, int32_t value)
{
    if (Variable* variable = findByName(name))
        variable->value = value;
}

} // namespace drivesim
