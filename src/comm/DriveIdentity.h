#pragma once

#include <QString>

#include <optional>

// The drive's identification replies: model text, version with its "supported" mark, build and
// capability word, and the checks that accept or refuse a drive.
namespace comm {

// Program and cam capacity, and the motor kind, from the capability word.
struct DriveCapabilities
{
    bool linearMotor = false;
    int programLineLimit = 100;
    int camPointLimit = 0; // 0: the drive has no cam
};

// Decodes the eight hexadecimal digits of the capability word over the previous values: bit 0 the
// linear motor; bits 23-21 the program lines (0 100, 1 180, 2 1024); bits 26-24 the cam points
// (0 none, 1 256, 2 4096). Another capacity code keeps the previous limit. nullopt, and nothing
// changes, when the text is not eight hexadecimal digits.
std::optional<DriveCapabilities> DecodeDriveCapabilities(const QString& hexWord,
                                                         const DriveCapabilities& previous);

// The model text of the identification reply (the reply from character 7 on: hexadecimal pairs of
// character codes, the last three characters not part of it, a zero byte ending the text), each byte
// one character of the drive's code page (Windows-1252). nullopt for an empty reply, which leaves the
// model text as it was.
std::optional<QString> DecodeDriveModel(const QString& reply);

enum class DriveCheck {
    Accepted,
    NotSupported, // no "F" mark after the version
    TooOld,       // version below 291, or an error reply to the version request
    TooNew,       // build above 320
    Mismatch,     // build other than the one the software is set for
};

struct DriveVersionCheck
{
    QString version; // the first three characters of the data
    bool versionAbove291 = false;
    DriveCheck outcome = DriveCheck::Accepted;
    QString message; // translated; empty when accepted
};

// Reply to the version request (data from character 7 on): the three version characters and the mark
// 'F' that says the drive is supported.
DriveVersionCheck CheckDriveSupported(const QString& data, bool replyError, const QString& driveModel);
// The drive refused the version request: it counts as too old, and no version is known.
DriveVersionCheck RefusedVersionCheck(const QString& driveModel);

struct DriveBuildCheck
{
    QString build; // the first three characters of the data
    DriveCheck outcome = DriveCheck::Accepted;
    QString message; // translated; empty when accepted
};

// Reply to the build request: accepted when it equals (ignoring case) the build the software is set
// for; above 320 too new; otherwise a mismatch whose message gives both build numbers.
DriveBuildCheck CheckDriveVersion(const QString& data, bool replyError, const QString& driveModel,
                                  const QString& softwareBuild);

// The last build the software supports.
inline constexpr int kNewestSupportedBuild = 320;
// Versions below this one are too old.
inline constexpr int kOldestSupportedVersion = 291;

} // namespace comm
