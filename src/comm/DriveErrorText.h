#pragma once

#include "comm/CodeTables.h"

#include <QColor>

#include <QString>
#include <optional>

// Error checking of a drive reply and the texts of drive errors, store states and alarms.
namespace comm {

// What the check of one reply found.
enum class ReplyCheck {
    Good,          // no error: the reply is used
    StoreState,    // an "N" reply with a code from B0 to BF: a storing report, the reply is good
    ChecksumError, // checksums are checked and this one is wrong
    DriveError,    // the drive refused the request
    Malformed,     // begins with "W" or "N" but its fields cannot be read
};

struct DriveErrorReport
{
    ReplyCheck check = ReplyCheck::Good;
    int code = 0;
    int id = 0;
    // ChecksumError: the Terminal text; DriveError and Malformed: the information window's text
    // (the error table's text as it stands).
    QString text;
    // A drive error found in the error table with an ID: the History row ID is marked red.
    bool markHistoryRow = false;

    // FormatDriveError's own result: true when the reply is good.
    bool good() const { return check == ReplyCheck::Good || check == ReplyCheck::StoreState; }
};

inline constexpr char kChecksumErrorText[] = "\rError in message checksum\r";
inline constexpr char kUnknownErrorText[] = "Unknown error message";

// Checks a reply to the request in flight. checkChecksum: the drive asked for reply checksums and
// the serial path is in use.
DriveErrorReport FormatDriveError(const QString& reply, const QString& request, const ErrorTable& errors,
                                  bool checkChecksum);

// "ID [id]  Error code - text" (or "Error code - text" for ID 0) for a code in the table, else
// "ID [id]  Error code - Unknown error message". found tells which.
QString DriveErrorText(const ErrorTable& errors, int id, int code, bool* found = nullptr);

// The alarm table's text for the code; empty when the code is not in it.
QString AlarmText(const ErrorTable& alarms, int code);

// What the storing bar shows for a store-state code.
struct StoreBarState
{
    bool visible = false;
    QColor textColor;
    QString text;                  // English; the caller translates
    bool clearStoringFlag = false; // and bring the tool bar up to date
};

// B2 in progress (blue), B1 failed (red), B0 ended (hidden); nullopt for the codes that leave the
// bar alone.
std::optional<StoreBarState> StoreStateBar(int code);

} // namespace comm
