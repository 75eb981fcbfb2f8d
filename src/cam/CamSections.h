#pragma once

#include "cam/CamProfile.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace platform {
class IniFile;
}

namespace cam {

// The cam sections of a project file: [ECAM] with "Profiles", the profile numbers each followed
// by a comma, and one [Profile_<n>] section per profile with "Download" (TRUE or FALSE) and the
// segment keys (see CamSegmentKeys.h).

struct CamSectionsContent
{
    std::vector<std::unique_ptr<CCamProfile>> profiles; // in the order "Profiles" lists them
    QStringList problems;                               // what was left out, one line each
};

// Reads the profiles that [ECAM] lists. An entry that is not a profile number from 1 to 256, or
// repeats one, is left out; so is a profile with a segment that ReadSegments refuses, whole. Of a
// profile with more than 16 segments the first 16 are read. "Download" is false only for "FALSE"
// in any letter case.
CamSectionsContent ReadCamSections(const platform::IniFile& ini);

// Sets "Profiles" and replaces the whole section of each profile, so that no key of an earlier
// save survives in it. False when a value cannot be written (a line break in a curve shape).
bool WriteCamSections(platform::IniFile& ini, const std::vector<std::unique_ptr<CCamProfile>>& profiles);

} // namespace cam
