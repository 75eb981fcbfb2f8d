#pragma once

#include "cam/CamProfile.h"

#include <QString>
#include <QStringList>

namespace platform {
class IniFile;
}

namespace cam {

// The segment keys of a profile's section, shared by the project's [Profile_<n>] sections and
// the single-profile cam file's [Profile] section:
//   Segment<k>=masterStart,masterEnd,slaveStart,slaveEnd,masterStep,curveShape
//   Points<k>=slaveStart,point 1,...,point nPoints-2,slaveEnd
// for k = 1, 2, ... in profile order.

// "Segment<k>=..." and "Points<k>=..." for every segment of the profile.
QStringList SegmentLines(const CCamProfile& profile);

// What ReadSegments found besides the segments it appended.
struct SegmentsRead
{
    QString refused; // "[section] key: reason" of the segment that ended the reading; empty when none
    QString unread;  // "[section] Segment17: ..." when Segment keys after the 16th are left unread
};

// Reads Segment1, Segment2, ... of the section until a Segment key is missing or empty, and
// appends each segment with its points to the profile. A segment is taken only when its numbers
// are whole 32-bit numbers, its master step lies in 1..65535, its master end is above its master
// start, it has at most 257 points, a curve shape is named, and its Points key gives every point
// (the first equal to the slave start, the last to the slave end, extra values ignored) with
// every step within a signed 16 bits. The first segment that is not ends the reading, so that no
// later segment follows a gap; the caller decides what the profile read so far is worth. At most
// 16 segments are read.
SegmentsRead ReadSegments(const platform::IniFile& ini, const QString& section, CCamProfile& profile);

// "[section] key: reason", the reason translated.
QString ProblemText(const QString& section, const QString& key, const QString& reason);

// The trimmed text as a whole decimal number that fits in 32 bits.
std::optional<int> WholeNumber(const QString& text);

} // namespace cam
