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
    std::unique_ptr<CCamProfile> profile; // set when the whole file is valid
    QString error;                        // the message for the user otherwise
};

// Reads the file into a new profile, which the caller swaps in (CCamProfile::SwapSegments).
// The file is refused whole when it cannot be read, has no [Profile] section, or holds a segment
// that the project's cam sections would refuse (ReadSegments), more than 16 included.
ProfileFileContent ReadProfileFile(const QString& path);

} // namespace cam
