// CompoWay/F frames and FINS frames as they travel on the links.
#include "GwlinkTestSupport.h"

#include "gwlink/CompowayFrame.h"
#include "gwlink/FinsFrame.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace gwlink;

// Builds the expected frame without the encoder: STX, the text, ETX and the BCC, which is the XOR
// of the text and ETX but not STX. For AB this is 0x41 ^ 0x42 ^ 0x03 = 0.
QByteArray framed(QByteArrayView inner)
{
    char bcc = 0;
    for (char c : inner)
        bcc = char(bcc ^ c);
    bcc = char(bcc ^ 0x03);
    // The chain starts with a QByteArray, so ETX and BCC are appended as single bytes, even a BCC
    // of 0.
    return QByteArray("\x02") + inner.toByteArray() + '\x03' + bcc;
}

struct EncodeCase
{
    const char* name;
    int node;
    const char* text;
};

class CompowayEncode : public ::testing::TestWithParam<EncodeCase>
{};

// Node as two digits, sub-address 00, SID 0; the XOR from node to ETX and the BCC gives 0.
TEST_P(CompowayEncode, FramesTheCommandText)
{
    const EncodeCase& c = GetParam();
    const QByteArray frame = compowayf::encodeCommand(c.node, c.text);
    // Pads to two digits: 1 becomes 01, and 12 stays.
    const QByteArray node = QByteArray::number(c.node).rightJustified(2, '0');
    EXPECT_EQ(frame, framed(node + "000" + c.text));
    char sum = 0;
    // STX at index 0 is skipped, as the BCC does not cover it. The BCC equals the XOR of the bytes
    // it covers, so taking it in as well cancels them.
    for (char byte : QByteArrayView(frame).sliced(1))
        sum = char(sum ^ byte);
    EXPECT_EQ(sum, 0);

    compowayf::CommandFrame decoded;
    ASSERT_EQ(compowayf::decodeCommand(frame, &decoded), GWL_OK);
    EXPECT_EQ(decoded.node, node);
    EXPECT_EQ(decoded.subAddress, "00");
    EXPECT_EQ(decoded.sid, '0');
    EXPECT_EQ(decoded.text, c.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, CompowayEncode,
                         ::testing::Values(EncodeCase{"WriteRegister0304", 1, "34040000000103040002ABCD"},
                                           EncodeCase{"ReadRegister0304", 1, "34030000000103040002"},
                                           EncodeCase{"StatusCommand", 1, "3005000100000000000000000"},
                                           EncodeCase{"NodeTwelve", 12, "3005000"},
                                           EncodeCase{"NodeZero", 0, "3403"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CompowayEncode, NodeOneFrameStartsWithItsAddressAndServiceId)
{
    const QByteArray frame = compowayf::encodeCommand(1, "AB");
    // The literal is split after the STX escape because a hex escape also takes in the hex digits
    // that follow it.
    EXPECT_EQ(frame.first(6), QByteArray("\x02"
                                         "01000"));
    // The four '0' cancel and 'A' ^ 'B' ^ 0x03 is 0, which leaves '1' as the BCC.
    EXPECT_EQ(frame, QByteArray("\x02"
                                "01000AB\x03") +
                         char('0' ^ '1' ^ '0' ^ '0' ^ '0' ^ 'A' ^ 'B' ^ 0x03));
}

struct ResponseCase
{
    const char* name;
    QByteArray frame;
    GwlResult result;
    // This and the fields below are compared just for GWL_OK.
    int endCode;
    const char* commandCode;
    const char* data;
};

class CompowayResponse : public ::testing::TestWithParam<ResponseCase>
{};

TEST_P(CompowayResponse, DecodesOrNamesTheFault)
{
    const ResponseCase& c = GetParam();
    compowayf::ResponseFrame response;
    EXPECT_EQ(resultText(compowayf::decodeResponse(c.frame, &response)), resultText(c.result));
    if (c.result == GWL_OK) {
        EXPECT_EQ(response.node, "01");
        EXPECT_EQ(response.endCode, c.endCode);
        EXPECT_EQ(response.commandCode, c.commandCode);
        EXPECT_EQ(response.data, c.data);
    }
}

QByteArray withBadBcc(QByteArray frame)
{
    // XOR with a non-zero value gives a different byte whatever the BCC was.
    frame.back() = char(frame.back() ^ 0x5A);
    return frame;
}

const GwlResult ShortFrame = gwlError(GWL_CLASS_LINK, GWL_LINK_SHORT_FRAME);
const GwlResult UnknownFrame = gwlError(GWL_CLASS_LINK, GWL_LINK_UNKNOWN_FRAME);
const GwlResult BadChecksum = gwlError(GWL_CLASS_LINK, GWL_LINK_BAD_CHECKSUM);

// 01000030050000 splits into node 01, sub-address 00, end code 00, command code 3005 and 0000,
// with no data left. End code 13 may stand alone, but end code 00 has to be followed by the codes,
// so 010000 is too short. The frames with STX or a control character inside have a correct BCC and
// are refused for their content. ETX has to be the last byte but one, so two bytes after it are
// refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompowayResponse,
    ::testing::Values(ResponseCase{"ReadReply", framed("0100003403000003040002000012AB"), GWL_OK, 0, "3403",
                                   "03040002000012AB"},
                      ResponseCase{"CodesWithoutData", framed("01000030050000"), GWL_OK, 0, "3005", ""},
                      ResponseCase{"EndCode0FWithCodes", framed("01000F34040000"), GWL_OK, 0x0F, "3404", ""},
                      ResponseCase{"EndCodeAlone", framed("010013"), GWL_OK, 0x13, "", ""},
                      ResponseCase{"BadBcc", withBadBcc(framed("01000030050000")), BadChecksum, 0, "", ""},
                      ResponseCase{"EndCode00WithoutCodes", framed("010000"), ShortFrame, 0, "", ""},
                      ResponseCase{"TooShortForAnEndCode", framed("0100"), ShortFrame, 0, "", ""},
                      ResponseCase{"Empty", QByteArray(), ShortFrame, 0, "", ""},
                      ResponseCase{"NoStx", QByteArray("X010000300500") + '\x03' + 'x', UnknownFrame, 0, "",
                                   ""},
                      ResponseCase{"EtxNotBeforeBcc",
                                   QByteArray("\x02"
                                              "0100003005\x03"
                                              "00"),
                                   UnknownFrame, 0, "", ""},
                      ResponseCase{"EndCodeNotHex", framed("0100G030050000"), UnknownFrame, 0, "", ""},
                      ResponseCase{"ControlCharacterInside",
                                   framed("0100003005\x01"
                                          "000"),
                                   UnknownFrame, 0, "", ""},
                      ResponseCase{"StxInside",
                                   framed("01000030\x02"
                                          "50000"),
                                   UnknownFrame, 0, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CompowayScan, FrameEndsWithTheByteAfterEtx)
{
    EXPECT_EQ(compowayf::scanFrame("\x02"
                                   "0100")
                  .status,
              compowayf::Scan::Incomplete);
    // ETX has arrived, but the BCC has not.
    EXPECT_EQ(compowayf::scanFrame("\x02"
                                   "0100\x03")
                  .status,
              compowayf::Scan::Incomplete);
    // STX, four characters, ETX and one BCC byte make 7; the rest belongs to what follows. B is
    // not the right BCC for 0100, so the scan finds the end without checking the sum.
    const compowayf::Scan complete = compowayf::scanFrame("\x02"
                                                          "0100\x03"
                                                          "Bnext");
    EXPECT_EQ(complete.status, compowayf::Scan::Complete);
    EXPECT_EQ(complete.length, 7);
    // Without an ETX the scan does not stay Incomplete for good: past MaxFrameSize it reports
    // TooLong, so a reader can stop collecting.
    EXPECT_EQ(compowayf::scanFrame(QByteArray(compowayf::MaxFrameSize + 1, 'x')).status,
              compowayf::Scan::TooLong);
}

struct PassThroughCase
{
    const char* name;
    int node;
    const char* text;
    QByteArray bytes;
};

class FinsPassThrough : public ::testing::TestWithParam<PassThroughCase>
{};

TEST_P(FinsPassThrough, CarriesTheCompowayTextBehindCommand2803)
{
    const PassThroughCase& c = GetParam();
    EXPECT_EQ(fins::compowayPassThrough(c.node, c.text).toHex(' '), c.bytes.toHex(' '));
}

// After 2803 come the node, 000 and the text as ASCII bytes: 30 31, 30 30 30 and 41 42 for node 1
// and AB. STX, ETX and BCC are left out. Node and zeros are there even when the text is empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, FinsPassThrough,
    ::testing::Values(PassThroughCase{"NodeOneAB", 1, "AB", QByteArray::fromHex("280330313030304142")},
                      PassThroughCase{"NodeTwelveRead", 12, "3403",
                                      QByteArray::fromHex("28033132303030") + "3403"},
                      PassThroughCase{"EmptyText", 7, "", QByteArray::fromHex("28033037303030")}),
    [](const auto& info) { return std::string(info.param.name); });

// Each field gets its own value, so that swapped bytes show. On the wire 80 00 02 comes first,
// then the fields in the order they are set here, then the command.
TEST(FinsEncode, HeaderFieldsInWireOrder)
{
    fins::Header header;
    header.dna = 1;
    header.da1 = 2;
    header.da2 = 0x80;
    header.sna = 3;
    header.sa1 = 4;
    header.sa2 = 5;
    header.sid = 0x42;
    EXPECT_EQ(fins::encode(header, QByteArray::fromHex("2803")).toHex(' '),
              QByteArray::fromHex("800002010280030405422803").toHex(' '));
}

struct FinsResponseCase
{
    const char* name;
    QByteArray datagram;
    GwlResult result;
    quint16 commandCode;
    quint8 mainCode;
    QByteArray data;
};

class FinsResponse : public ::testing::TestWithParam<FinsResponseCase>
{};

TEST_P(FinsResponse, DecodesOrNamesTheFault)
{
    const FinsResponseCase& c = GetParam();
    fins::Response response;
    EXPECT_EQ(resultText(fins::decodeResponse(c.datagram, &response)), resultText(c.result));
    if (c.result == GWL_OK) {
        EXPECT_EQ(response.commandCode, c.commandCode);
        EXPECT_EQ(response.mainCode, c.mainCode);
        EXPECT_EQ(response.data, c.data);
        // afterHeader keeps the command code and the end code in front of the data, which makes it
        // four bytes longer than data.
        EXPECT_EQ(response.afterHeader, c.datagram.sliced(fins::HeaderSize));
    }
}

// fromHex() skips the spaces. The header takes 10 bytes and the command code and end code 2 each,
// so a response under 14 bytes is short. The first byte tells a response, c0, from a command, 80.
// ErrorEndCode still decodes with GWL_OK: decoding just splits the datagram, and endCodeResult()
// judges the end code.
INSTANTIATE_TEST_SUITE_P(
    Cases, FinsResponse,
    ::testing::Values(
        FinsResponseCase{"Answer", QByteArray::fromHex("c00002000400000100072803000030313030"), GWL_OK,
                         0x2803, 0, "0100"},
        FinsResponseCase{"ErrorEndCode", QByteArray::fromHex("c0000200040000010007280304 01"), GWL_OK, 0x2803,
                         0x04, ""},
        FinsResponseCase{"Command", QByteArray::fromHex("800002000400000100072803"), UnknownFrame, 0, 0, ""},
        FinsResponseCase{"HeaderOnly", QByteArray::fromHex("c00002000400000100 07"), ShortFrame, 0, 0, ""},
        FinsResponseCase{"NoEndCode", QByteArray::fromHex("c000020004000001000728 03"), ShortFrame, 0, 0, ""},
        FinsResponseCase{"PartOfHeader", QByteArray::fromHex("c00002"), ShortFrame, 0, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct EndCodeCase
{
    const char* name;
    quint8 mainCode;
    quint8 subCode;
    GwlResult result;
};

class FinsEndCode : public ::testing::TestWithParam<EndCodeCase>
{};

TEST_P(FinsEndCode, NormalCompletionAsideFromTheFlagsIsSuccess)
{
    const EndCodeCase& c = GetParam();
    EXPECT_EQ(resultText(fins::endCodeResult(c.mainCode, c.subCode)), resultText(c.result));
}

// Bit 0x80 of the main code and bits 0x40 and 0x80 of the sub code are flags and do not count:
// 0x82 is reported as 0x02. What remains must be 0 in both codes, so 00 with 01 is an error
// although its main code is 0. The error carries the main code alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, FinsEndCode,
    ::testing::Values(EndCodeCase{"Normal", 0x00, 0x00, GWL_OK},
                      EndCodeCase{"NonFatalPlcError", 0x00, 0x40, GWL_OK},
                      EndCodeCase{"FatalPlcError", 0x00, 0x80, GWL_OK},
                      EndCodeCase{"RelayFlagOnly", 0x80, 0x00, GWL_OK},
                      EndCodeCase{"ServiceCancelled", 0x00, 0x01, gwlError(GWL_CLASS_FINS, 0x00)},
                      EndCodeCase{"NotSupported", 0x04, 0x01, gwlError(GWL_CLASS_FINS, 0x04)},
                      EndCodeCase{"RelayedDestinationError", 0x82, 0x05, gwlError(GWL_CLASS_FINS, 0x02)}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
