// FINS over UDP through a gateway PLC, against a PLC written here on the loopback.
#include "LinkFixture.h"
#include "UdpPeer.h"

#include "gwlink/FinsFrame.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What the program sends in remote mode: the pass-through command with node 1 and a read.
const QByteArray PassThrough = gwlink::fins::compowayPassThrough(1, "34030000000103040002");
// CompoWay/F reply text: node 01, sub-address 00, end code 00, command code 3403, then 0000 and
// the data.
const QByteArray AnswerData = "0100003403000003040002ABCD";

enum class Reply { Good, WrongSidOnly, WrongSidThenGood, FinsError, Short, NotResponse, Silence };

// Returns a list because one request may draw no datagram, one or two.
std::vector<QByteArray> replyTo(Reply reply, const QByteArray& request)
{
    switch (reply) {
    case Reply::Good:
        return {finsResponse(request, 0x0000, AnswerData)};
    case Reply::WrongSidOnly:
        return {finsResponse(request, 0x0000, AnswerData, 1)};
    case Reply::WrongSidThenGood:
        return {finsResponse(request, 0x0000, "stale", -1), finsResponse(request, 0x0000, AnswerData)};
    case Reply::FinsError:
        return {finsResponse(request, 0x0401, {})};
    case Reply::Short:
        // Nine bytes stop just before the SID at index 9, so this answer cannot be matched by SID
        // and has to be reported as too short.
        return {finsResponse(request, 0x0000, {}).first(9)};
    case Reply::NotResponse:
        // The echoed request carries the right SID, so what has to be noticed is that it is a
        // command and not a response.
        return {request};
    case Reply::Silence:
        break;
    }
    return {};
}

struct FinsCase
{
    const char* name;
    std::uint16_t retries;
    std::vector<Reply> replies; // one per attempt
    GwlResult result;
    // Requests the peer must have received, the first one included.
    std::size_t attempts;
};

class FinsPeerTest : public LinkFixture
{
protected:
    void SetUp() override
    {
        // The port is read from the peer, which as a member exists before SetUp() runs.
        ASSERT_EQ(connectEntry("Default",
                               "[ADDRESS]DA1:5;IP:127.0.0.1;PORT:" + std::to_string(m_peer.port()) +
                                   ";SA1:9;[DEV]DEV:CS1G-H;GATE:TRUE;[NET]NET:ETHERNET;TMO:150;",
                               &m_connection),
                  GWL_OK);
    }

    static CommandToSend read(std::uint16_t retries)
    {
        return {GWL_RAW_FINS_COMMAND, PassThrough, 150, retries, "[INFO]UNITADDR:128;"};
    }

    UdpPeer m_peer;
    std::uint16_t m_connection = 0;
};

class FinsLink : public FinsPeerTest, public ::testing::WithParamInterface<FinsCase>
{};

TEST_P(FinsLink, EachCommandEndsInExactlyOneCompletion)
{
    const FinsCase& c = GetParam();
    std::vector<UdpPeer::Answer> script;
    // The lambdas run later, when requests arrive, so each keeps its own copy of reply.
    for (Reply reply : c.replies)
        script.push_back([reply](const QByteArray& request) { return replyTo(reply, request); });
    m_peer.setScript(script);

    const std::vector<Completion> completions = complete(m_connection, read(c.retries));
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(resultText(completions[0].result), resultText(c.result));
    EXPECT_EQ(completions[0].thread, QThread::currentThread());
    if (c.result == GWL_OK) {
        // The raw reply leaves out the FINS header but keeps the command code 2803 and the end
        // code 0000 before the text.
        EXPECT_EQ(completions[0].raw, QByteArray::fromHex("28030000") + AnswerData);
    }
    // End code 0401 yields an error that carries 04 alone, so the sub code has to be read from the
    // raw reply.
    if (gwlFailed(c.result) && gwlErrorClass(c.result) == GWL_CLASS_FINS) {
        EXPECT_TRUE(completions[0].hasReply);
        EXPECT_EQ(completions[0].raw, QByteArray::fromHex("28030401"))
            << "the response with its whole end code";
    }
    ASSERT_EQ(m_peer.received().size(), c.attempts);
    // Byte 9 of the header is the SID. A fresh one per attempt lets a late answer to an earlier
    // attempt be told from the current one.
    for (std::size_t i = 1; i < m_peer.received().size(); ++i)
        EXPECT_NE(m_peer.received()[i][9], m_peer.received()[i - 1][9]) << "a new SID for every attempt";
}

const GwlResult Timeout = gwlError(GWL_CLASS_LINK, GWL_LINK_TIMEOUT);

// Silence is retried, so one retry makes two requests; an error answered by the PLC is final even
// with two retries left. A wrong SID does not end the wait: the right answer after it is still
// taken, and alone it leads to the timeout. With GWL_RETRIES_OF_ENTRY the entry decides; its
// string above names no count, and one request is sent.
INSTANTIATE_TEST_SUITE_P(
    Cases, FinsLink,
    ::testing::Values(
        FinsCase{"Answer", 0, {Reply::Good}, GWL_OK, 1},
        FinsCase{"WrongSidIgnored", 0, {Reply::WrongSidThenGood}, GWL_OK, 1},
        FinsCase{"OnlyWrongSidTimesOut", 0, {Reply::WrongSidOnly}, Timeout, 1},
        FinsCase{"FinsErrorIsNotRetried", 2, {Reply::FinsError}, gwlError(GWL_CLASS_FINS, 0x04), 1},
        FinsCase{"SilenceEndsInTimeOut", 1, {Reply::Silence, Reply::Silence}, Timeout, 2},
        FinsCase{"SilenceThenAnswer", 1, {Reply::Silence, Reply::Good}, GWL_OK, 2},
        FinsCase{"RetriesOfTheEntry", GWL_RETRIES_OF_ENTRY, {Reply::Silence}, Timeout, 1},
        FinsCase{"ShortDatagram", 0, {Reply::Short}, gwlError(GWL_CLASS_LINK, GWL_LINK_SHORT_FRAME), 1},
        FinsCase{"CommandInsteadOfResponse",
                 0,
                 {Reply::NotResponse},
                 gwlError(GWL_CLASS_LINK, GWL_LINK_UNKNOWN_FRAME),
                 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FinsPeerTest, HeaderCarriesTheEntrysAddressesAndTheUnitAddress)
{
    m_peer.setScript({[](const QByteArray& request) { return replyTo(Reply::Good, request); }});
    complete(m_connection, read(0));
    ASSERT_EQ(m_peer.received().size(), 1u);
    const QByteArray& request = m_peer.received()[0];
    gwlink::fins::Header expected;
    expected.da1 = 5;
    expected.da2 = 128;
    expected.sa1 = 9;
    // The link chooses the SID, so it is copied from the datagram; the other bytes are compared
    // with known values.
    expected.sid = quint8(request[9]);
    EXPECT_EQ(request.toHex(' '), gwlink::fins::encode(expected, PassThrough).toHex(' '));
}

TEST_F(FinsPeerTest, RefusedCommandsCompleteOnceWithTheirError)
{
    CommandToSend badUnit = read(0);
    // 300 does not fit the single byte that the unit address has in the header.
    badUnit.information = "[INFO]UNITADDR:300;";
    CommandToSend serialFrame = read(0);
    serialFrame.name = GWL_RAW_COMMAND;
    CommandToSend noCommandCode = read(0);
    // One byte, while a command code such as 2803 takes two.
    noCommandCode.data = "\x28";
    const std::pair<CommandToSend, GwlResult> cases[] = {
        {badUnit, gwlError(GWL_CLASS_MESSAGE, GWL_MESSAGE_MALFORMED)},
        {serialFrame, gwlError(GWL_CLASS_MESSAGE, GWL_MESSAGE_UNKNOWN_COMMAND)},
        {noCommandCode, gwlError(GWL_CLASS_MESSAGE, GWL_MESSAGE_BAD_FRAME)},
    };
    for (const auto& [toSend, result] : cases) {
        const std::vector<Completion> completions = complete(m_connection, toSend, result);
        ASSERT_EQ(completions.size(), 1u);
        EXPECT_EQ(completions[0].result, result);
    }
    // The refusals come before anything is sent to the peer.
    EXPECT_TRUE(m_peer.received().empty());
}

} // namespace
