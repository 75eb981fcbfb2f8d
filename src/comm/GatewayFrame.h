#pragma once

#include "comm/TerminalRequest.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The drive's requests as CompoWay/F commands, the frames and FINS pass-through commands that carry
// them, and the drive replies taken back out of the answers.
namespace comm::gateway {

inline constexpr char kStx = 0x02;
inline constexpr char kEtx = 0x03;

// CompoWay/F command codes (MRC and SRC) that carry drive requests.
inline const QString kCommandPassThrough = QStringLiteral("3005"); // an "N" request
inline const QString kCommandRead = QStringLiteral("3403");        // a "W" read
inline const QString kCommandWrite = QStringLiteral("3404");       // a "W" write

// The CompoWay/F command text of a drive request line (checksum and CR included):
// "3005000" + the "N" request from its mode digit up to its checksum, or
// "340300000001" + register + "0002" for a read and "340400000001" + register + "0002" + value for a write.
QString BuildDriveCommand(const QString& request);

// Two characters of a node number text: the last two of "00" + node.
QString NodeField(const QString& node);

// A whole CompoWay/F command frame: STX, node, sub-address "00", SID "0", text, ETX, BCC (the XOR of
// every byte after STX up to and including ETX).
QByteArray DirectFrame(const QString& node, const QString& text);

// The FINS pass-through command 28 03 with node, "000" and text as its data.
QByteArray RemoteCommand(const QString& node, const QString& text);

// What an answer of the communication library comes to.
struct GatewayReply
{
    enum Kind {
        DriveReply,         // driveReply holds the reply line for the dispatcher
        DataError,          // end code 0F: the drive refused the command; detail holds what it said
        CommunicationError, // anything that is not an answer to the command sent
        OtherRequestsReply, // a drive reply that answers another request (a late answer to an earlier one)
    };
    Kind kind = CommunicationError;
    QString frame;      // the answer as characters (remote answers framed by STX and ETX)
    QString driveReply; // with the placeholder checksum "00" and CR
    QString detail;     // end code, command and response code of a data error
};

// Turns the raw result of a command (a whole response frame; in remote mode the FINS response
// without its header) into a drive reply for the request in flight, which answer says what answers.
// commandText is the CompoWay/F command text that was sent. Every frame that is too short or carries
// another command is a communication error; a reply of the command that answer does not take (another
// register, another command code echoed) is another request's; no field is read beyond the frame.
GatewayReply DecodeReply(QByteArrayView raw, bool remote, const QString& requestInFlight,
                         const ReplyKey& answer, const QString& commandText);

} // namespace comm::gateway
