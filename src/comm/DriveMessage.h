#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// The drive's ASCII line protocol: "W" register requests, "N" command requests,
// their two-digit checksum and the fields of the drive's replies.
namespace comm {

inline constexpr QChar kCarriageReturn = u'\r';

// Access mode digit of a "W" request.
enum DriveAccess : int { DRIVE_READ = 0, DRIVE_WRITE = 1, DRIVE_BLOCK_READ = 2 };

// Store-state codes that the drive reports in the code field of an "N" error reply.
enum StoreState : int {
    STORE_FIRST = 0xB0,
    STORE_ENDED = 0xB0,
    STORE_FAILED = 0xB1,
    STORE_IN_PROGRESS = 0xB2,
    STORE_PARAMETERS_FAILED = 0xB3,
    STORE_FINISHED_IDLE = 0xB4,
    STORE_LAST = 0xBF,
};

// Checksum of a request or reply text given without its checksum and CR: the characters after the
// leading letter taken two at a time as hexadecimal numbers (a non-hexadecimal character counts as 0),
// summed, and the two's complement of the sum's low byte.
int ComputeChecksum(QStringView text);

// The checksum as exactly two upper-case hexadecimal digits.
QString ChecksumText(int checksum);

// First hexadecimal digit of the axis address, upper case.
QChar NodeDigit(quint16 axisAddress);

// A complete "W" request line (checksum and CR included), upper case. Empty when the text before the
// checksum is not 11 characters long (an address or data of other than 4 characters, or a mode other
// than read, write and block read); the caller then refuses with "Data must be 8 byte". A read sends
// "0000" whatever data is given.
std::optional<QString> BuildDriveRequest(quint16 axisAddress, const QString& address, const QString& data,
                                         int mode);

struct CommandRequest
{
    static constexpr int kLastEntryId = -1;

    int workMode = 1;
    int id = kLastEntryId; // its low byte is sent; the last History entry's by default
    int command = 0;       // 0 is the status poll and has no command field
    QString tail;
    bool dataFlag = false;     // adds the data byte and sends the work mode plus 8
    QString data;              // binary text ("00000101"), read only with the data flag
    bool historyEntry = false; // the ID is that of a History entry of its own

    // A command in the work mode without the data flag, of the current History entry.
    static CommandRequest Of(int workMode, int command = 0, const QString& tail = {});
};

// A complete "N" request line (checksum and CR included), upper case.
QString BuildCommandRequest(quint16 axisAddress, const CommandRequest& request);

// Read-only view of one reply line. Accessors never read outside the text: a field that the reply is
// too short for comes back empty, a numeric field that is short or not hexadecimal comes back empty.
class DriveReply
{
public:
    explicit DriveReply(QString text); // with or without its closing CR

    const QString& body() const { return m_body; } // the text without the closing CR
    bool isRegisterReply() const;                  // begins with "W"
    bool isCommandReply() const;                   // begins with "N"
    QChar mode() const;                            // position 2, or a null character

    QString field(int position, int length) const;                    // exactly length characters or empty
    std::optional<unsigned> hexField(int position, int length) const; // all of them hexadecimal digits

    // "W" replies
    QString registerAddress() const { return field(3, 4); }
    QString registerValue() const { return field(7, 4); }

    // "N" replies
    std::optional<unsigned> id() const { return hexField(3, 2); }
    std::optional<unsigned> code() const { return hexField(5, 2); }
    bool carriesStatusWord() const; // mode "0", "1" or "3"
    std::optional<quint16> statusWord() const;
    QString commandData() const;   // from position 7 up to the checksum
    QString variableValue() const; // from position 11 up to the checksum

    // Where the checksum stands: a block-read "W" reply carries the checksum of its
    // first 11 characters at positions 11-12, every other reply in its last two characters.
    QString checksumField() const;
    bool hasValidChecksum() const;

    // Long enough for the fields of its kind, and those fields hexadecimal.
    bool isWellFormed() const;

private:
    QString payloadFrom(int position) const;

    QString m_body;
};

// The checks of DriveReply on a reply's text (without its CR), without copying it: the fields of its kind
// are there and hexadecimal.
bool IsWellFormedReply(QStringView body);

// Where a reply's checksum stands: it covers the text before `covered`, and its two characters begin at
// `at`. Nothing for a text too short to carry one.
struct ChecksumSpan
{
    qsizetype covered = 0;
    qsizetype at = 0;
};
std::optional<ChecksumSpan> ReplyChecksumSpan(QStringView body);

enum class ReplyOutcome {
    Good,       // no error
    DriveError, // the drive refused the request; code and id are set
    StoreState, // an "N" error reply with a code from B0 to BF: a storing report, not an error
    Malformed,  // starts with "W" or "N" but is too short for its fields or not hexadecimal where it must be
    NotAReply,  // begins with neither "W" nor "N": dropped
};

struct ReplyClass
{
    ReplyOutcome outcome = ReplyOutcome::Good;
    int code = 0; // error or store-state code
    int id = 0;   // History entry of the refused "N" request; 0 for "W" errors
};

// Error and store-state classification of a reply to the request in flight. A "W" reply whose mode is a
// digit from 3 to 9 is an error with the code "1" + request access mode + reply mode read as hexadecimal
// (a write answered with mode 4 gives 0x114); an "N" reply with mode "1" carries its code and ID.
ReplyClass ClassifyReply(const DriveReply& reply, QStringView request);

bool IsStoreStateCode(int code);

// Whether a reply can be the answer to the request in flight: a "W" reply to a "W" request for the same
// register, an "N" reply to an "N" request.
bool IsReplyToRequest(const DriveReply& reply, QStringView request);

// The good echo of a register write ("W1..."): the register written, with the drive's data.
bool IsWriteEcho(const QString& request, const QString& reply);

} // namespace comm
