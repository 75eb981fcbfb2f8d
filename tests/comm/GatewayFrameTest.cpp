// Drive requests as CompoWay/F commands, the frames that carry them and the replies taken back out.
#include "comm/GatewayFrame.h"
#include "comm/DriveMessage.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

using comm::gateway::GatewayReply;

// The request builder refuses an address or value that is not four characters long and then
// returns no value, so the dereference relies on the cases passing four of each.
QString WriteRequest(const QString& address, const QString& value)
{
    return *comm::BuildDriveRequest(0, address, value, comm::DRIVE_WRITE);
}

QString ReadRequest(const QString& address)
{
    // A read ignores its data, so the empty text is not refused here.
    return *comm::BuildDriveRequest(0, address, {}, comm::DRIVE_READ);
}

// Shares its name with the comm struct, which is why the struct is written with its namespace
// inside. The ID is fixed at 12h: it appears as 12 in the mode 2 rows, while mode 6 sends 00 in
// its place.
QString CommandRequest(int workMode, int command, const QString& tail)
{
    comm::CommandRequest request;
    request.workMode = workMode;
    request.id = 0x12;
    request.command = command;
    request.tail = tail;
    return comm::BuildCommandRequest(0, request);
}

struct CommandCase
{
    const char* name;
    QString request;
    QString commandText;
};

class CommandText : public ::testing::TestWithParam<CommandCase>
{};

TEST_P(CommandText, IsTheCompowayCommandOfTheRequest)
{
    EXPECT_EQ(comm::gateway::BuildDriveCommand(GetParam().request), GetParam().commandText);
}

// Register rows carry over only the address and, for a write, the value; the access mode shows as
// 3404 or 3403, and the axis and checksum are dropped. For command rows the text behind 3005000
// starts at the mode digit, and the 23 characters of a padded block are counted from there: 6, 00,
// 62 and 010003 make 11, so 12 zeros follow, and the 15 of the cam row take 8. Code 62h is padded
// in mode 6 but not in mode 2.
INSTANTIATE_TEST_SUITE_P(
    Requests, CommandText,
    ::testing::Values(
        CommandCase{"RegisterWrite", WriteRequest("0304", "ABCD"),
                    "340400000001"
                    "0304"
                    "0002"
                    "ABCD"},
        CommandCase{"RegisterRead", ReadRequest("0304"),
                    "340300000001"
                    "0304"
                    "0002"},
        // "N" + node, then mode, ID and code: the text carries everything from the mode digit on.
        CommandCase{"Command", CommandRequest(6, 0x3F, {}),
                    "3005000"
                    "6"
                    "00"
                    "3F"},
        CommandCase{"CommandWithTail", CommandRequest(2, 0x45, "01"),
                    "3005000"
                    "2"
                    "12"
                    "45"
                    "01"},
        // The variables request and the cam points go as fixed blocks of 23 characters.
        CommandCase{"VariablesRequestPadded", CommandRequest(6, 0x62, "010003"),
                    "3005000"
                    "6"
                    "00"
                    "62"
                    "010003"
                    "000000000000"},
        CommandCase{"CamPointsPadded", CommandRequest(2, 0x7E, "0100050006"),
                    "3005000"
                    "2"
                    "12"
                    "7E"
                    "0100050006"
                    "00000000"},
        CommandCase{"VariablesRequestOtherModeNotPadded", CommandRequest(2, 0x62, "0100"),
                    "3005000"
                    "2"
                    "12"
                    "62"
                    "0100"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GatewayFrame, DirectFrameOfNodeOneCarriesStationAndAZeroBlockCheck)
{
    const QByteArray frame = comm::gateway::DirectFrame(QStringLiteral("1"), QStringLiteral("340300000001"));
    // The literal is split after the STX byte because a hexadecimal escape takes in every hex
    // digit that follows it, so 01 would become part of that byte.
    EXPECT_EQ(frame.left(6), QByteArray("\x02"
                                        "01"
                                        "00"
                                        "0"));
    EXPECT_EQ(frame.mid(6, 12), QByteArray("340300000001"));
    EXPECT_EQ(frame.at(frame.size() - 2), '\x03');
    char check = 0;
    // Starts at 1 to leave out STX. A check byte equal to the XOR of the bytes before it cancels
    // them out, so including it must give 0.
    for (qsizetype i = 1; i < frame.size(); ++i)
        check = char(check ^ frame[i]);
    EXPECT_EQ(check, 0) << "XOR from the node up to ETX, BCC included";
}

TEST(GatewayFrame, RemoteCommandIsThePassThroughWithNodeAndText)
{
    // The two command bytes 28h 03h come first, then the text 01, 00, 0 and AB, with no STX, ETX
    // or check byte around them. A one-digit node is filled up to two digits, 1 to 01.
    EXPECT_EQ(comm::gateway::RemoteCommand(QStringLiteral("1"), QStringLiteral("AB")),
              QByteArray("\x28\x03\x30\x31\x30\x30\x30\x41\x42", 9));
    EXPECT_EQ(comm::gateway::RemoteCommand(QStringLiteral("123"), QStringLiteral("AB")).mid(2, 2), "23")
        << "the last two characters of the node";
}

// A response frame as the drive sends it: STX, node, sub-address, end code, text, ETX, BCC.
QByteArray Response(const QByteArray& endCode, const QByteArray& text)
{
    QByteArray frame = "\x02"
                       "01"
                       "00" +
                       endCode + text + "\x03";
    // Taken from the node to ETX, the same range as the frame test above checks, with STX at index
    // 0 left out.
    char check = 0;
    for (qsizetype i = 1; i < frame.size(); ++i)
        check = char(check ^ frame[i]);
    return frame + check;
}

// The same answer as the gateway returns it: FINS command code and end code, then no STX, ETX or BCC.
QByteArray Remote(const QByteArray& endCode, const QByteArray& text)
{
    // The length is given because the literal holds zero bytes; without it the array would end
    // after 28h 03h and lose the end code.
    return QByteArray("\x28\x03\x00\x00", 4) +
           "01"
           "00" +
           endCode + text;
}

// The raw bytes go in as received, and remote tells DecodeReply which of the two shapes to expect,
// the framed one of Response() or the bare one of Remote().
struct ReplyCase
{
    const char* name;
    QByteArray raw;
    bool remote;
    QString request;
    // OtherRequestsReply is for a readable answer that belongs to a different request,
    // CommunicationError for input that yields no usable answer.
    GatewayReply::Kind kind;
    QString driveReply; // or the detail of a data error
};

class DecodedReply : public ::testing::TestWithParam<ReplyCase>
{};

const QString kRead = ReadRequest("0304");
const QString kWrite = WriteRequest("0304", "ABCD");
// Built with command 0 in mode 1, so its text has no code digits behind the ID 00; KeyOf() depends
// on that.
const QString kStatus = CommandRequest(1, 0, {});
const QString kModelQuery = CommandRequest(6, 0x6A, {});

// What answers the request, as the engine keys it: the status poll's reply echoes 00.
ReplyKey KeyOf(const QString& request)
{
    // For a register request the request text alone is enough to make the key.
    if (!request.startsWith(u'N'))
        return ReplyKey::Of(request);
    // Counted from 0, characters 5 and 6 are the code, 6A for the model query N06006A. In the
    // status poll that place holds the checksum, so 00 is given by hand.
    return ReplyKey::Of(request, request == kStatus ? QStringLiteral("00") : request.mid(5, 2));
}

TEST_P(DecodedReply, IsTheDriveReplyOrAnError)
{
    const ReplyCase& c = GetParam();
    // The command text is built from the same request by the encoder tested above, so encoder and
    // decoder are checked as a pair.
    const GatewayReply reply = comm::gateway::DecodeReply(c.raw, c.remote, c.request, KeyOf(c.request),
                                                          comm::gateway::BuildDriveCommand(c.request));
    EXPECT_EQ(reply.kind, c.kind);
    // The text is compared only for the two kinds that carry one; in other rows driveReply is left
    // empty and has no effect.
    if (c.kind == GatewayReply::DriveReply) {
        EXPECT_EQ(reply.driveReply, c.driveReply);
    }
    if (c.kind == GatewayReply::DataError) {
        EXPECT_EQ(reply.detail, c.driveReply);
    }
}

// Command 3403 and response code 0000 come first, then the echoed 00000001, address 0304 and 0002,
// and last the value 1234. A changed address, as in the 0305 row, makes it another request's
// answer; ending after the address makes it a communication error.
const QByteArray kReadAnswer = "3403"
                               "0000"
                               "00000001"
                               "0304"
                               "0002"
                               "1234";

// A decoded read is W00, address, value and 00: the 00 stands where the checksum goes but is not
// computed, as 00+03+04+12+34 adds up to 4Dh, whose checksum would be B3. A good write answer has
// no value, so the request itself is the reply. A command reply drops the first two characters
// behind the response code and puts N before the rest. End code 0F gives a data error with end
// code, command and response code as detail, unless the command belongs to another kind of
// request; end code 13 is a communication error.
INSTANTIATE_TEST_SUITE_P(
    Answers, DecodedReply,
    ::testing::Values(
        ReplyCase{"Read", Response("00", kReadAnswer), false, kRead, GatewayReply::DriveReply,
                  "W00"
                  "0304"
                  "1234"
                  "00\r"},
        ReplyCase{"ReadThroughGateway", Remote("00", kReadAnswer), true, kRead, GatewayReply::DriveReply,
                  "W00"
                  "0304"
                  "1234"
                  "00\r"},
        ReplyCase{"WriteGivesTheRequest",
                  Response("00", "3404"
                                 "0000"),
                  false, kWrite, GatewayReply::DriveReply, kWrite},
        ReplyCase{"Command",
                  Response("00", "3005"
                                 "0000"
                                 "00"
                                 "00"
                                 "010000001"),
                  false, kStatus, GatewayReply::DriveReply,
                  "N"
                  "00"
                  "010000001"
                  "00\r"},
        ReplyCase{"ZeroByteIsABlank",
                  Response("00", QByteArray("3005"
                                            "0000"
                                            "00"
                                            "000100\0"
                                            "00",
                                            19)),
                  false, kStatus, GatewayReply::DriveReply,
                  "N"
                  "000100 00"
                  "00\r"},
        ReplyCase{"CommandRefused",
                  Response("00", "3005"
                                 "0000"
                                 "00"
                                 "01006A"),
                  false, kModelQuery, GatewayReply::DriveReply,
                  "N"
                  "01006A"
                  "00\r"},
        // Late answers of earlier requests: a poll's for the model, a read of another register.
        ReplyCase{"AnotherCommandsReply",
                  Response("00", "3005"
                                 "0000"
                                 "00"
                                 "00000000001"),
                  false,
                  kModelQuery,
                  GatewayReply::OtherRequestsReply,
                  {}},
        ReplyCase{"DataError",
                  Response("0F", "3404"
                                 "2203"),
                  false, kWrite, GatewayReply::DataError,
                  "0F"
                  "3404"
                  "2203"},
        ReplyCase{"DataErrorThroughGateway",
                  Remote("0F", "3403"
                               "1101"),
                  true, kRead, GatewayReply::DataError,
                  "0F"
                  "3403"
                  "1101"},
        ReplyCase{"AWritesRefusalToARead",
                  Response("0F", "3404"
                                 "2203"),
                  false,
                  kRead,
                  GatewayReply::OtherRequestsReply,
                  {}},
        ReplyCase{"ShortDataErrorHasNoDetail", Response("0F", "34"), false, kWrite, GatewayReply::DataError,
                  ""},
        ReplyCase{"OtherEndCode", Response("13", ""), false, kRead, GatewayReply::CommunicationError, {}},
        ReplyCase{"ReadWithoutValue",
                  Response("00", "3403"
                                 "0000"
                                 "00000001"
                                 "0304"),
                  false,
                  kRead,
                  GatewayReply::CommunicationError,
                  {}},
        ReplyCase{"ReadOfAnotherRegister",
                  Response("00", "3403"
                                 "0000"
                                 "00000001"
                                 "0305"
                                 "0002"
                                 "1234"),
                  false,
                  kRead,
                  GatewayReply::OtherRequestsReply,
                  {}},
        ReplyCase{"AWritesAnswerToARead",
                  Response("00", "3404"
                                 "0000"),
                  false,
                  kRead,
                  GatewayReply::OtherRequestsReply,
                  {}},
        ReplyCase{"UnknownCommand",
                  Response("00", "0101"
                                 "0000"),
                  false,
                  kRead,
                  GatewayReply::CommunicationError,
                  {}},
        ReplyCase{"CommandWithoutReply",
                  Response("00", "3005"
                                 "0000"
                                 "00"),
                  false,
                  kStatus,
                  GatewayReply::CommunicationError,
                  {}},
        ReplyCase{
            "NoResponseCode", Response("00", "3404"), false, kWrite, GatewayReply::CommunicationError, {}},
        ReplyCase{"NoEtx",
                  QByteArray("\x02"
                             "0100003404"
                             "0000"),
                  false,
                  kWrite,
                  GatewayReply::CommunicationError,
                  {}},
        ReplyCase{"NotAFrame",
                  QByteArray("hello world, this is no frame"),
                  false,
                  kWrite,
                  GatewayReply::CommunicationError,
                  {}},
        ReplyCase{"EndCodeNotHexadecimal",
                  Response("0G", "3404"
                                 "0000"),
                  false,
                  kWrite,
                  GatewayReply::CommunicationError,
                  {}},
        ReplyCase{"GatewayAnswerWithoutData",
                  QByteArray("\x28\x03\x00\x00", 4),
                  true,
                  kRead,
                  GatewayReply::CommunicationError,
                  {}},
        ReplyCase{"GatewayAnswerTooShortForItsHead",
                  QByteArray("\x28\x03", 2),
                  true,
                  kRead,
                  GatewayReply::CommunicationError,
                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
