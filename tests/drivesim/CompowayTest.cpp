// The drive's CompoWay/F frames and its FINS gateway, answered from the same drive as its line requests.
#include "CompowayFaultService.h"
#include "CompowayInput.h"
#include "CompowayResponder.h"
#include "ControlWords.h"
#include "DriveUnderTest.h"
#include "FinsGateway.h"
#include "Transcript.h"

#include <gtest/gtest.h>

namespace {

using namespace drivesim;
using namespace drivesim::testing;

// A command frame of node 01 as the program sends it.
std::string Frame(const std::string& text, const std::string& node = "01")
{
    std::string frame = "\x02" + node + "000" + text + "\x03";
    // The view leaves out the STX, while the ETX is part of what the check covers.
    return frame + compoway::blockCheck(std::string_view(frame).substr(1));
}

// What a response frame of node 01 carries after its sub-address: end code and text.
std::string Carried(const std::string& response)
{
    EXPECT_EQ(response.front(), compoway::kStx);
    EXPECT_EQ(response[response.size() - 2], compoway::kEtx);
    EXPECT_EQ(compoway::blockCheck(std::string_view(response).substr(1, response.size() - 2)),
              response.back())
        << "the BCC";
    // Five characters go in front (STX, two of the node, two of the sub-address) and two at the
    // end (ETX and block check). A response of 9 bytes therefore carries 2, such as a bare "14".
    return response.substr(5, response.size() - 7);
}

// The fault service and the responder share one CompowayFaults: a control verb arms a fault there
// and a later response uses it up. The responder works on the protocol of the same drive that
// answers line requests, so both ways can be compared with each other.
class CompowayDrive : public ::testing::Test
{
protected:
    CompowayDrive() { drive.protocol.services().add(std::make_unique<CompowayFaultService>(faults)); }

    std::string answer(const std::string& text)
    {
        return Carried(responder.respondToFrame(Frame(text))
                           .value_or("\x02"
                                     "0100<none>\x03?"));
    }
    // The drive's own line reply to a request body, without "N", checksum and CR.
    std::string lineReply(const std::string& body)
    {
        // The 4 is one character in front and three behind, the two checksum digits and the CR: a
        // reply of 10 characters leaves 6.
        const std::string reply = drive.ask(body);
        return reply.substr(1, reply.size() - 4);
    }

    DriveUnderTest drive;
    CompowayFaults faults;
    // The node '1' is the "01" that Frame() uses by default.
    CompowayResponder responder{drive.protocol, faults, '1'};
};

// One command and its expected answer: the text goes in without node and framing, and carried
// starts with the two-digit end code.
struct FrameCase
{
    const char* name;
    std::string text;
    std::string carried;
};

class CompowayCommand : public CompowayDrive, public ::testing::WithParamInterface<FrameCase>
{};

TEST_P(CompowayCommand, IsAnsweredFromTheDrive)
{
    EXPECT_EQ(answer(GetParam().text), GetParam().carried);
}

// A command that can be read gets its end code, its own code back and a four-digit response code,
// even when it is refused. A text of the wrong length gets the bare end code "14". A new fixture
// for each case keeps the 0064 of "Write" out of "Read", which expects the seeded 0258.
INSTANTIATE_TEST_SUITE_P(Commands, CompowayCommand,
                         ::testing::Values(FrameCase{"Read",
                                                     "3403"
                                                     "00000001"
                                                     "0304"
                                                     "0002",
                                                     "00"
                                                     "3403"
                                                     "0000"
                                                     "00000001"
                                                     "0304"
                                                     "0002"
                                                     "0258"},
                                           FrameCase{"Write",
                                                     "3404"
                                                     "00000001"
                                                     "0304"
                                                     "0002"
                                                     "0064",
                                                     "00"
                                                     "3404"
                                                     "0000"},
                                           FrameCase{"WriteOutOfRange",
                                                     "3404"
                                                     "00000001"
                                                     "0304"
                                                     "0002"
                                                     "FFFF",
                                                     "0F"
                                                     "3404"
                                                     "1100"},
                                           FrameCase{"ReadOfNoRegister",
                                                     "3403"
                                                     "00000001"
                                                     "7FF0"
                                                     "0002",
                                                     "0F"
                                                     "3403"
                                                     "1101"},
                                           FrameCase{"ReadWithoutWordCount",
                                                     "3403"
                                                     "00000001"
                                                     "0304",
                                                     "14"},
                                           FrameCase{"UnknownCommand",
                                                     "0101"
                                                     "0000",
                                                     "0F"
                                                     "0101"
                                                     "0401"},
                                           FrameCase{"TooShort", "34", "14"},
                                           FrameCase{"PassThroughWithoutItsHead",
                                                     "3005"
                                                     "1",
                                                     "14"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CompowayDrive, PassesACommandOnAndAnswersWithTheDrivesReply)
{
    // Three characters of head follow the 3005, and the rest goes to the drive as a line request
    // to node 1: "100" is compared with the reply to "N1100". The reply comes back after a "00" of
    // its own.
    EXPECT_EQ(answer("3005"
                     "000"
                     "100"),
              "00"
              "3005"
              "0000"
              "00" +
                  lineReply("N1100"));
    EXPECT_EQ(answer("3005"
                     "000"
                     "6123F"),
              "00"
              "3005"
              "0000"
              "00" +
                  lineReply("N16123F"));
}

TEST_F(CompowayDrive, TakesAsManyVariablesOfAPaddedRequestAsItsCountSays)
{
    // The count "01" stands before the variables, so "0001" is the one that is taken. The twelve
    // zeros would fill three more places of four digits and must not reach the drive as variables.
    const std::string carried = answer("3005"
                                       "000"
                                       "6"
                                       "12"
                                       "62"
                                       "01"
                                       "0001" +
                                       std::string(12, '0'));
    EXPECT_EQ(carried, "00"
                       "3005"
                       "0000"
                       "00" +
                           lineReply("N1612620100"
                                     "01"));
    // Twelve characters stand before the line reply (2 + 4 + 4 + 2), so index 12 is its first and
    // index 13 its second. Without this check two equal error replies would satisfy the comparison
    // above.
    EXPECT_EQ(carried.substr(13, 1), "3") << "a values reply, no format error";
}

TEST_F(CompowayDrive, AWriteIsCarriedOut)
{
    answer("3404"
           "00000001"
           "0304"
           "0002"
           "0064");
    // Read from the drive's dump and not by another frame, so the write is confirmed without
    // relying on the responder. The register starts at 0258.
    EXPECT_EQ(drive.dumped("0304"), "0064");
}

TEST_F(CompowayDrive, AnotherNodeOrAFrameThatIsNoneGetsNoAnswer)
{
    // Three ways to get no answer: a whole frame for node 02, one that breaks off before its ETX,
    // and a text without STX. The frame count must stay at 0 for all three.
    EXPECT_FALSE(responder.respondToFrame(Frame("3403"
                                                "00000001"
                                                "0304"
                                                "0002",
                                                "02")));
    EXPECT_FALSE(responder.respondToFrame("\x02"
                                          "01"));
    EXPECT_FALSE(responder.respondToFrame("3403"));
    EXPECT_EQ(drive.dumped("cwf.frames"), "0");
}

TEST_F(CompowayDrive, ABadBlockCheckIsAnsweredWithItsEndCode)
{
    std::string frame = Frame("3403"
                              "00000001"
                              "0304"
                              "0002");
    // Flipping one bit makes the check wrong whatever its value was. The answer itself must still
    // carry a correct one, which Carried() checks.
    frame.back() = static_cast<char>(frame.back() ^ 1);
    EXPECT_EQ(Carried(*responder.respondToFrame(frame)), "13");
}

TEST_F(CompowayDrive, ASilentDriveLeavesTheFrameUnanswered)
{
    // This is the fault of the line protocol, not a "cwf" one. It reaches frames because the
    // responder asks the drive through the same protocol, and it is used up by the first frame, so
    // the second gets its answer.
    drive.control("drop 1");
    EXPECT_FALSE(responder.respondToFrame(Frame("3403"
                                                "00000001"
                                                "0304"
                                                "0002")));
    EXPECT_TRUE(responder.respondToFrame(Frame("3403"
                                               "00000001"
                                               "0304"
                                               "0002")));
}

// A control verb and what the next response must carry because of it, end code first.
struct FaultCase
{
    const char* name;
    std::string verb;
    std::string carried;
};

class CompowayFault : public CompowayDrive, public ::testing::WithParamInterface<FaultCase>
{};

TEST_P(CompowayFault, HitsTheNextAnswerOnly)
{
    ASSERT_EQ(drive.control(GetParam().verb), controlOk());
    // Undisturbed, this write is answered "00", "3404", "0000". The second answer below must be
    // just that, which shows that the fault was used up.
    const std::string write = "3404"
                              "00000001"
                              "0304"
                              "0002"
                              "0064";
    const std::string response = *responder.respondToFrame(Frame(write));
    EXPECT_EQ(response.substr(5, response.size() - 7), GetParam().carried);
    EXPECT_EQ(answer(write), "00"
                             "3404"
                             "0000")
        << "the one after is answered again";
}

// Without a response code the verb falls back to "0000" and the command code is still sent back.
// "cwf text" leaves the end code at "00" and replaces all the text after it, command code
// included.
INSTANTIATE_TEST_SUITE_P(Faults, CompowayFault,
                         ::testing::Values(FaultCase{"EndCode", "cwf endcode 0F 2203",
                                                     "0F"
                                                     "3404"
                                                     "2203"},
                                           FaultCase{"EndCodeWithoutResponseCode", "cwf endcode 16",
                                                     "16"
                                                     "3404"
                                                     "0000"},
                                           FaultCase{"Text", "cwf text 99990000",
                                                     "00"
                                                     "99990000"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CompowayDrive, ARefusedCommandIsNotCarriedOut)
{
    drive.control("cwf endcode 0F");
    answer("3404"
           "00000001"
           "0304"
           "0002"
           "0064");
    // The seeded value is still there: an armed end code keeps the write from reaching the
    // register and does more than change the answer.
    EXPECT_EQ(drive.dumped("0304"), "0258");
}

TEST_F(CompowayDrive, ACorruptedBlockCheckGoesOnce)
{
    drive.control("cwf bcc");
    const std::string frame = Frame("3403"
                                    "00000001"
                                    "0304"
                                    "0002");
    const std::string bad = *responder.respondToFrame(frame);
    // size() - 2 leaves out the STX and the block check, so the range ends with the ETX, as it
    // does for a correct frame.
    EXPECT_NE(compoway::blockCheck(std::string_view(bad).substr(1, bad.size() - 2)), bad.back());
    // Called for the checks inside it; the carried text does not matter here.
    Carried(*responder.respondToFrame(frame));
}

TEST_F(CompowayDrive, AnEndCodeForACommandPassesOverOtherFramesAndHitsItsCommandOnce)
{
    ASSERT_EQ(drive.control("cwf endcode 0F 0401 for 3F"), controlOk());
    // The two passed-on commands differ in the digits after the "6": 006A here and 003F in the one
    // below. Only the second matches the "for 3F" of the fault.
    const std::string model = "3005"
                              "000"
                              "6006A00000000";
    const std::string version = "3005"
                                "000"
                                "6003F00000000";
    // Neither the plain read nor the model request may use up the fault, so both are answered "00"
    // while it stays armed for the version request.
    EXPECT_EQ(answer("3403"
                     "00000001"
                     "0304"
                     "0002")
                  .substr(0, 2),
              "00");
    EXPECT_EQ(answer(model).substr(0, 2), "00");
    EXPECT_EQ(answer(version), "0F"
                               "3005"
                               "0401");
    EXPECT_EQ(answer(version).substr(0, 2), "00") << "the one after is answered again";
}

TEST_F(CompowayDrive, BadFaultVerbsAreRefused)
{
    // Covers an end code of one digit, a response code of two, a "for" without its command, a
    // wrong word in place of "for", and verbs with a missing or unreadable argument.
    for (const char* verb : {"cwf endcode 0", "cwf endcode 0F 22", "cwf endcode 0F 0401 for",
                             "cwf endcode 0F 0401 at 3F", "cwf", "fins error 12", "fins drop x", "fins"})
        EXPECT_EQ(drive.control(verb).front().rfind("ERROR", 0), 0u) << verb;
}

// ---- the FINS gateway

class FinsDrive : public CompowayDrive
{
protected:
    // Ten header bytes come first, with the unit at index 5, 0x22 at index 7 and the sid at index
    // 9. The command code follows at 10 and the data at 12. The bytes are appended one at a time,
    // so the zeros among them cannot end the datagram early.
    QByteArray command(quint8 unit, const QByteArray& commandCode, const QByteArray& data, quint8 sid = 5)
    {
        QByteArray datagram;
        for (quint8 byte : {quint8(0x80), quint8(0), quint8(2), quint8(0), quint8(1), unit, quint8(0),
                            quint8(0x22), quint8(0), sid})
            datagram += char(byte);
        return datagram + commandCode + data;
    }
    // The inside of a CompoWay/F read frame: node, "000" and text, without STX, ETX and block
    // check.
    QByteArray passThrough(const QByteArray& node = "01")
    {
        return node + "000"
                      "340300000001"
                      "0304"
                      "0002";
    }

    Transcript transcript;
    // It answers through the fixture's responder and shares its faults, so "fins" verbs given to
    // the drive's control take effect here.
    FinsGateway gateway{responder, faults, WireTiming{}, transcript};
};

// The unit is the one in the FINS header, while node is the one inside the passed-on text; either
// can be wrong on its own. The data is what follows the end code and is empty when the gateway
// refuses.
struct FinsCase
{
    const char* name;
    quint8 unit;
    QByteArray commandCode;
    QByteArray node;
    QByteArray endCode;
    QByteArray data;
};

class FinsCommand : public FinsDrive, public ::testing::WithParamInterface<FinsCase>
{};

TEST_P(FinsCommand, IsAnsweredWithSwappedAddressesAndItsEndCode)
{
    gateway.setUnits({128, 129});
    const FinsCase& c = GetParam();
    const auto response = gateway.respond(command(c.unit, c.commandCode, passThrough(c.node)));
    ASSERT_TRUE(response);
    // The groups of three address bytes change places: 00 01 unit, 00 22 00 in the request becomes
    // 00 22 00, 00 01 unit in the response. The first byte turns from 80 to C0 and the sid 05
    // stays at index 9.
    EXPECT_EQ(response->left(10), QByteArray("\xC0\x00\x02\x00\x22\x00\x00\x01", 8) + char(c.unit) + '\x05');
    EXPECT_EQ(response->mid(10, 2), c.commandCode);
    EXPECT_EQ(response->mid(12, 2), c.endCode);
    EXPECT_EQ(response->mid(14), c.data);
}

// A success needs QByteArray(2, '\0') because a literal of zero bytes would convert to an empty
// array. The refusals fail at different points: the unit is not among 128 and 129, the command
// code is not 28 03, or no drive answers as node 07.
INSTANTIATE_TEST_SUITE_P(Commands, FinsCommand,
                         ::testing::Values(FinsCase{"PassedOn", 129, "\x28\x03", "01", QByteArray(2, '\0'),
                                                    "01"
                                                    "00"
                                                    "00"
                                                    "3403"
                                                    "0000"
                                                    "00000001"
                                                    "0304"
                                                    "0002"
                                                    "0258"},
                                           FinsCase{"AnotherUnit", 130, "\x28\x03", "01", "\x02\x01", {}},
                                           FinsCase{"AnotherCommand", 128, "\x01\x01", "01", "\x04\x01", {}},
                                           FinsCase{
                                               "NoDriveOfThatNode", 128, "\x28\x03", "07", "\x02\x05", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FinsDrive, FaultsHitTheNextResponse)
{
    gateway.setUnits({128});
    const QByteArray request = command(128, "\x28\x03", passThrough());
    drive.control("fins error 0105");
    // mid(12) runs to the end of the datagram, so this also checks that no data follows the forced
    // end code.
    EXPECT_EQ(gateway.respond(request)->mid(12), QByteArray("\x01\x05"));
    drive.control("fins sid");
    // The request carries the sid 5, and the fault sends back 6.
    EXPECT_EQ(gateway.respond(request)->at(9), '\x06');
    drive.control("fins drop 2");
    EXPECT_FALSE(gateway.respond(request));
    EXPECT_FALSE(gateway.respond(request));
    EXPECT_EQ(gateway.respond(request)->mid(12, 2), QByteArray(2, '\0'));
    // One command with the forced error, one with the wrong sid, two dropped and one answered
    // normally make 5: a dropped command is counted as well.
    EXPECT_EQ(drive.dumped("fins.commands"), "5");
}

TEST_F(FinsDrive, AResponseOrAShortDatagramIsIgnored)
{
    gateway.setUnits({128});
    QByteArray response = command(128, "\x28\x03", passThrough());
    // C0 in the first byte marks a response. The datagram is otherwise a valid command for unit
    // 128, so this byte alone decides that it is ignored.
    response[0] = char(0xC0);
    EXPECT_FALSE(gateway.respond(response));
    EXPECT_FALSE(gateway.respond(QByteArray("\x80\x00", 2)));
    // With a complete header but nothing after the node, the command is refused with the end code
    // 10 02 and not ignored.
    EXPECT_EQ(gateway.respond(command(128, "\x28\x03", "01"))->mid(12, 2), QByteArray("\x10\x02"));
}

// ---- the line carries request lines and frames

TEST(CompowayInput, SplitsLinesAndFramesWhateverTheirBlockCheck)
{
    CompowayInput input;
    QByteArray frameEndingInCr;
    // Tries last characters until the block check comes out as a CR. The check is the exclusive or
    // of the bytes: without the last character they give 0x35, and 0x35 ^ 0x38 is 0x0D, so '8'
    // ends the search.
    for (char c = '0'; c <= 'Z' && !frameEndingInCr.endsWith('\r'); ++c)
        frameEndingInCr = QByteArray::fromStdString(Frame(std::string("3005"
                                                                      "000"
                                                                      "100") +
                                                          c));
    ASSERT_TRUE(frameEndingInCr.endsWith('\r')) << "a frame whose BCC is a CR";
    // The LF in front is dropped and the CR ends the line without becoming part of it. The first
    // four bytes of the frame must wait inside the input for the rest.
    std::vector<CompowayInput::Piece> pieces = input.take("\nW1002C6000028\r" + frameEndingInCr.left(4));
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_FALSE(pieces[0].frame);
    EXPECT_EQ(pieces[0].bytes, "W1002C6000028");
    // The CR that ends the frame is its block check and must neither cut the frame short nor yield
    // an empty line. The LF inside the following line is dropped, which joins "N1100" and "EF".
    pieces = input.take(frameEndingInCr.mid(4) + "N1100\nEF\r");
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_TRUE(pieces[0].frame);
    EXPECT_EQ(pieces[0].bytes, frameEndingInCr);
    EXPECT_EQ(pieces[1].bytes, "N1100EF");
    EXPECT_EQ(input.pending(), 0);
}

} // namespace
