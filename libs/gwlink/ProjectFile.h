#pragma once

#include "gwlink/PlcEntry.h"

#include <QByteArray>
#include <QString>

namespace gwlink {

// The text of a project file:
//
//   GWLINK PROJECT 1
//
//   [PLC]
//   Id=1
//   Name=DIRECT
//   Path=.
//   Config=[DEV]GATE:FALSE;...
//
// One [PLC] block per entry, in enumeration order. Id and Name are required, Path and Config
// default to empty. Lines end in LF (CR LF is read too); blank lines are ignored.
namespace project_file {

inline constexpr qsizetype MaxFileSize = 16 * 1024 * 1024;

QByteArray serialize(const PlcEntries& entries);

struct ParseResult
{
    GwlResult result = GWL_OK; // GWL_PROJECT_CORRUPT when the text is not a valid project
    PlcEntries entries;
    int errorLine = 0; // 1-based line of the fault
    QString error;
};

ParseResult parse(QByteArrayView text);

} // namespace project_file
} // namespace gwlink
