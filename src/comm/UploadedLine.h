#pragma once

#include "comm/CommandDefinition.h"
#include "comm/ProgramLine.h"

#include <QList>
#include <QString>

#include <optional>

namespace comm {

class VariableDirectory;

// One program line as the drive gives it back in a line read.
struct UploadedLine
{
    int lineNumber = 0;
    int commandCode = 0;
    CProgramLine line;
    QString display;   // name and argument texts, two blanks apart
    QString parseText; // "name,argument,argument,"
};

// Decodes a line-read reply: "N", node, mode digit (above 7: a data byte follows the code), line number,
// command code, the data byte, then the argument fields by the catalogue's physical types, and the
// two-digit checksum and CR (the checksum is never read as a field). Unknown commands, list values and
// variables become "(%d) Unknown Command", "(%d) Unknown Argument" and "(%d) Unknown Variable". Nothing
// when the reply is too short for its fields before the checksum or not hexadecimal there.
std::optional<UploadedLine> DecodeUploadedLine(const QString& reply,
                                               const QList<CommandDefinition>& catalogue,
                                               const VariableDirectory* variables);

} // namespace comm
