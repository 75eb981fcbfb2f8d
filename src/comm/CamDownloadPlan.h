#pragma once

#include "comm/DriveFunctions.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace comm {

// A cam segment as the download reads it: the master range and step, and its slave points.
struct CamDownloadSegment
{
    int masterStart = 0;
    int masterEnd = 0;
    int masterStep = 0;
    std::vector<int> points; // points 0 .. nPoints - 1
};

// A cam profile as the download reads it.
struct CamDownloadProfile
{
    int number = 0;
    int pointTotal = 0;
    bool download = true;
    std::vector<CamDownloadSegment> segments;

    // The point steps it sends: the point total less one point per segment.
    qint64 Size() const { return qint64(pointTotal) - qint64(segments.size()); }
};

// One "N" request of the download: command code and tail.
struct CamRequest
{
    int command = 0;
    QString tail;

    bool operator==(const CamRequest&) const = default;
};

enum class CamDownloadCheck {
    Ready,
    Nothing,          // no point step marked for download
    TooManyProfiles,  // more than kMaxCamProfiles marked
    TooManyPoints,    // more than kMaxCamPointSteps marked
    BadProfileNumber, // a profile number the two-digit field cannot carry
};

inline constexpr int kMaxCamProfiles = 4;
inline constexpr int kMaxCamPointSteps = 256;
inline constexpr int kCamStepsPerRequest = 4;
inline constexpr int kLastCamProfileNumber = 0xFF;

inline constexpr int kCamStartCommand = 123;
inline constexpr int kCamProfileCommand = 124;
inline constexpr int kCamSegmentCommand = 125;
inline constexpr int kCamPointsCommand = 126;
inline constexpr int kCamEndCommand = 127;
inline constexpr int kCamStoreCommand = kStoreCommand;

// Whether the profiles marked for download can go: at most four profiles (those without points count
// too) and 256 point steps; profile numbers 1 to 255.
CamDownloadCheck CheckCamDownload(const std::vector<CamDownloadProfile>& profiles);
// The first profile number the download cannot carry.
std::optional<int> FirstBadCamProfileNumber(const std::vector<CamDownloadProfile>& profiles);

// A segment sent that does not start at the slave position its profile has reached there: the end of
// the segment before it, or 0 for the first segment. The drive is given only the steps between points,
// so from that segment on it runs the profile offset by start - reached from what the editor shows.
struct CamSlaveGap
{
    int profile = 0;
    int segment = 0; // from 1
    int start = 0;
    int reached = 0;
};
std::optional<CamSlaveGap> FirstCamSlaveGap(const std::vector<CamDownloadProfile>& profiles);

// The drive's range of profile numbers, in the user's language.
QString CamProfileNumbersText();

// The whole download in order: 7Bh; per marked profile with points 7Ch, then per segment 7Dh (master range,
// step) and 7Eh per four point steps; then 7Fh and 60h.
std::vector<CamRequest> CamDownloadRequests(const std::vector<CamDownloadProfile>& profiles);

} // namespace comm
