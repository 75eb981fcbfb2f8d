#pragma once

#include "CommandCatalogue.h"
#include "LineProtocol.h"
#include "VariableTable.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace drivesim {

// One argument field of a command request.
struct CommandArgument
{
    uint32_t field = 0; // the hexadecimal digits as they came
    int64_t number = 0; // the field as a number: two's complement of its width when the minimum is negative
    bool variable =
        false; // the field is a variable index: by the argument's type, or marked in the data byte
};

// A command the drive carries out when it comes: not a program line (mode 4/C) nor a line read (5/D).
bool carriedOutAtOnce(const Request& request);

// The argument fields of a request whose tail has exactly the catalogue's digits; nothing otherwise.
std::optional<std::vector<CommandArgument>> decodeArguments(const Request& request,
                                                            const CommandShape& shape);

// The argument's value: the number, or the value of the variable it names (nothing for an unknown one).
std::optional<int64_t> argumentValue(const CommandArgument& argument, const VariableTable& variables);

} // namespace drivesim
