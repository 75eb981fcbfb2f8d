#pragma once

#include "cam/CamProfile.h"

#include <QString>

#include <memory>

namespace cam {

// The single-profile cam file (*.QCP): the section [Profile] with the segment keys of one
// profile (see CamSegmentKeys.h); number, type and download flag are not stored.
// Callers check IsFileInUse before either call, as for every file the user picks.

// Writes the profile's segments to path through a temporary file, so that an existing file is
// replaced whole or not at all. False with the message for the user in error when the file
// cannot be created or written.
bool WriteProfileFile(const QString& path, const CCamProfile& profile, QString& error);

struct ProfileFileContent
{
    std::unique_ptr<CCamProfile> profile; // set when the file is valid
    QString error;                        // the message for the user otherwise
    QString notice;                       // what the user is told of a file read in part
};

// Reads the file into a new profile, which the caller swaps in (CCamProfile::SwapSegments).
// The file is refused whole when it cannot be read, has no [Profile] section, or holds a segment
// that the project's cam sections would refuse (ReadSegments). Of more than 16 segments the first
// 16 are read, and the notice says so.
ProfileFileContent ReadProfileFile(const QString& path);

} // namespace cam
