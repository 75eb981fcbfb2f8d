#pragma once

#include "comm/CommandDefinition.h"

#include <QString>

#include <array>
#include <cstdint>

// One catalogue command with its argument values: a line of the motion program or a
// command sent at once. Copied whole, the catalogue entry included.
class CProgramLine
{
public:
    static constexpr int kValueCount = 8;
    static constexpr int kValueLength = 31; // characters of one argument value

    CProgramLine() { Reset(); }

    // A line that keeps its place in the program without a command: shown and saved as its text,
    // refused by a download.
    static CProgramLine OfNoCommand(const QString& text)
    {
        CProgramLine line;
        line.m_strName = text;
        line.m_definition.name = text;
        return line;
    }

    void Reset()
    {
        m_nKind = 1;
        m_nOpCode = 0;
        m_strName.clear();
        m_nArgumentCount = 0;
        for (QString& value : m_values)
            value.clear();
    }

    std::int16_t m_nKind = 1;
    std::int16_t m_nReserved1 = 0;
    std::int16_t m_nReserved2 = 0;
    std::int16_t m_nOpCode = 0;
    QString m_strName;
    std::uint8_t m_nArgumentCount = 0;
    std::array<QString, kValueCount> m_values{};
    comm::CommandDefinition m_definition;
};
