// CompoWay/F over a serial line, against a drive written here on a pseudo-terminal.
#include "LinkFixture.h"
#include "PtyPeer.h"

#include "gwlink/CompowayFrame.h"

#include "support/EventLoopWait.h"

#include <QObject>
#include <gtest/gtest.h>

#include <string>

namespace {

// Serves both as the data of the raw read command and as the frame the peer must see, so the tests
// also show that the link sends a raw frame unchanged, on the first attempt and on repeats.
const QByteArray ReadRequest = gwlink::compowayf::encodeCommand(1, "34030000000103040002");

// Long enough for the peer on the pseudo-terminal to answer on a loaded machine.
constexpr std::uint16_t AnswerTimeMs = 1000;

// What the scripted drive does with one attempt. lineReplyTo turns each value into the bytes that
// go on the line.
enum class LineReply {
    Good,
    NoiseThenGood,
    EndCode0F,
    BadBcc,
    Short,
    WrongNode,
    WrongCommand,
    LateAnswerThenGood,
    NoStx,
    Partial,
    Silence
};

QByteArray lineReplyTo(LineReply reply)
{
    switch (reply) {
    case LineReply::Good:
        return driveFrame("0100003403000003040002ABCD");
    case LineReply::NoiseThenGood: // characters of a line without STX, then the frame
        return "WNWNWNW" + driveFrame("0100003403000003040002ABCD");
    case LineReply::EndCode0F:
        return driveFrame("01000F34031001");
    case LineReply::BadBcc: {
        QByteArray frame = driveFrame("0100003403000003040002ABCD");
        // XOR with a nonzero mask is sure to give a check byte other than the right one, while the
        // text of the frame stays valid.
        frame.back() = char(frame.back() ^ 0x11);
        return frame;
    }
    // STX, ETX and check byte are all correct here, so only the length of the four characters
    // inside can be the reason for the error.
    case LineReply::Short:
        return driveFrame("0100");
    // Differs from the good answer in its first two characters only: 02 where the request went to
    // node 1.
    case LineReply::WrongNode:
        return driveFrame("0200003403000003040002ABCD");
    case LineReply::WrongCommand:
        return driveFrame("0100003005000000");
    case LineReply::LateAnswerThenGood: // an earlier command's answer, and its refusal, ahead of this one's
        // The first two frames carry command 3005 while the request is 3403, so neither may
        // complete it, not even the one with end code 0F. All three go out in one write, so the
        // link has to split them itself.
        return driveFrame("0100003005000000") + driveFrame("01000F30050401") + lineReplyTo(LineReply::Good);
    // ETX and a byte after it end this like a frame, but it never began with STX. The expected
    // result is an unknown frame, not a time-out.
    case LineReply::NoStx:
        return QByteArray("0100003403") + '\x03' + 'x';
    case LineReply::Partial:
        // The literal is in two pieces because a hex escape takes in every hex digit that follows;
        // joined, the 0100003403 would become part of the escape. No ETX is sent, and the expected
        // result is a short frame instead of the time-out that silence gives.
        return QByteArray("\x02"
                          "0100003403");
    // An empty answer is not written at all by the peer, so the link sees nothing for this
    // attempt.
    case LineReply::Silence:
        break;
    }
    return {};
}

struct SerialCase
{
    const char* name;
    // Repeats after the first attempt: 2 allows up to three attempts. GWL_RETRIES_OF_ENTRY takes
    // the number from the entry's configuration instead.
    std::uint16_t retries;
    std::vector<LineReply> replies; // one per attempt
    GwlResult result;
    // Frames the peer must have received once the command is complete. This also catches needless
    // repeats: the answer with end code 0F has 2 retries to spare and still expects 1 attempt.
    std::size_t attempts;
};

// A connection to the drive on the pseudo-terminal, reached as COM9.
class SerialPeerTest : public LinkFixture
{
protected:
    // Opens the connection that the tests share. The port table comes first, because COM9 means
    // nothing until it is mapped to the slave path. NumberOfRetries:1 is what the
    // RetriesOfTheEntry case relies on for its two attempts. A failed assertion here keeps the
    // test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(m_peer.isOpen());
        writePortMap("COM9=" + m_peer.slavePath());
        ASSERT_EQ(
            connectEntry("DIRECT1",
                         "[DEV]DEV:COMPOWAYFDEVICE;[NET]NET:CompowayF;TMO:" + std::to_string(AnswerTimeMs) +
                             ";[DRVR]PORT:COM9,9600,Even,7,1;"
                             "[CompoWayF]NodeNumber:1;NumberOfRetries:1;",
                         &m_connection),
            GWL_OK);
    }

    CommandToSend read(std::uint16_t retries) const
    {
        return {GWL_RAW_COMMAND, ReadRequest, AnswerTimeMs, retries};
    }

    // Members of the derived fixture are destroyed before those of LinkFixture, so the
    // pseudo-terminal closes while the base fixture's members still exist.
    PtyPeer m_peer;
    std::uint16_t m_connection = 0;
};

class SerialLink : public SerialPeerTest, public ::testing::WithParamInterface<SerialCase>
{};

// Plays one scripted reply per attempt, then checks the single completion and, on the peer's side,
// how many frames it took. Both sides are needed: the result alone would not show a repeat too
// many or too few.
TEST_P(SerialLink, EachCommandEndsInExactlyOneCompletion)
{
    const SerialCase& c = GetParam();
    std::vector<PtyPeer::Answer> script;
    for (LineReply reply : c.replies)
        script.push_back([reply](const QByteArray&) { return lineReplyTo(reply); });
    m_peer.setScript(script);

    const std::vector<Completion> completions = complete(m_connection, read(c.retries));
    ASSERT_EQ(completions.size(), 1u);
    const Completion& done = completions[0];
    EXPECT_EQ(resultText(done.result), resultText(c.result));
    EXPECT_EQ(done.connection, m_connection);
    EXPECT_EQ(done.commandCode, GWL_COMMAND_RAW);
    // The completion has to arrive on the thread that sent the command, which is the one running
    // the test.
    EXPECT_EQ(done.thread, QThread::currentThread());
    EXPECT_EQ(done.hasReply, c.result == GWL_OK);
    if (c.result == GWL_OK) {
        EXPECT_EQ(done.blockType, GWL_BLOCK_COMMAND_REPLY);
        // The reply to the last attempt is the one that counts: silence and then an answer has
        // attempts = 2, so index 1, the good reply. Successful cases have at least one attempt,
        // which keeps the index in range.
        const LineReply last = c.replies[c.attempts - 1];
        // These two replies put other bytes ahead of the answer. The raw reply must hold the
        // answering frame alone, so it is compared with the plain good one.
        const bool ahead = last == LineReply::NoiseThenGood || last == LineReply::LateAnswerThenGood;
        EXPECT_EQ(done.raw, lineReplyTo(ahead ? LineReply::Good : last));
    }
    ASSERT_EQ(m_peer.received().size(), c.attempts);
    for (const QByteArray& frame : m_peer.received())
        EXPECT_EQ(frame, ReadRequest);
}

const GwlResult LinkTimeout = gwlError(GWL_CLASS_LINK, GWL_LINK_TIMEOUT);

// A silent attempt lasts its full answer time, so three of them take about three seconds. The
// names become part of the test names, so they have to be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SerialLink,
    ::testing::Values(
        SerialCase{"Answer", 0, {LineReply::Good}, GWL_OK, 1},
        SerialCase{"NoiseBeforeTheFrameIsSkipped", 0, {LineReply::NoiseThenGood}, GWL_OK, 1},
        SerialCase{"EndCode0FIsAnAnswer", 2, {LineReply::EndCode0F}, GWL_OK, 1},
        SerialCase{"BadBcc", 0, {LineReply::BadBcc}, gwlError(GWL_CLASS_LINK, GWL_LINK_BAD_CHECKSUM), 1},
        SerialCase{"BadBccThenAnswer", 1, {LineReply::BadBcc, LineReply::Good}, GWL_OK, 2},
        SerialCase{"SilenceEndsInTimeOut",
                   2,
                   {LineReply::Silence, LineReply::Silence, LineReply::Silence},
                   LinkTimeout,
                   3},
        SerialCase{"SilenceThenAnswer", 1, {LineReply::Silence, LineReply::Good}, GWL_OK, 2},
        SerialCase{"RetriesOfTheEntry",
                   GWL_RETRIES_OF_ENTRY,
                   {LineReply::Silence, LineReply::Silence},
                   LinkTimeout,
                   2},
        SerialCase{"ShortFrame", 0, {LineReply::Short}, gwlError(GWL_CLASS_LINK, GWL_LINK_SHORT_FRAME), 1},
        SerialCase{"FrameCutOff", 0, {LineReply::Partial}, gwlError(GWL_CLASS_LINK, GWL_LINK_SHORT_FRAME), 1},
        // A frame that answers another node or command is no answer: the attempt waits for its own.
        SerialCase{"OtherNode", 0, {LineReply::WrongNode}, LinkTimeout, 1},
        SerialCase{"OtherCommand", 0, {LineReply::WrongCommand}, LinkTimeout, 1},
        SerialCase{"OtherCommandThenAnswer", 1, {LineReply::WrongCommand, LineReply::Good}, GWL_OK, 2},
        SerialCase{"LateAnswersBeforeTheAnswer", 0, {LineReply::LateAnswerThenGood}, GWL_OK, 1},
        SerialCase{"NoStx", 0, {LineReply::NoStx}, gwlError(GWL_CLASS_LINK, GWL_LINK_UNKNOWN_FRAME), 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The peer answers by order of arrival, not by content. If the second command overtook the read,
// each would be met with an answer to the other's command and neither would get the reply expected
// here.
TEST_F(SerialPeerTest, QueuedCommandsGoOneAtATimeInOrder)
{
    m_peer.setScript({[](const QByteArray&) { return lineReplyTo(LineReply::Good); },
                      [](const QByteArray&) { return driveFrame("0100003005000000"); }});
    CompletionLog log;
    const QByteArray command = gwlink::compowayf::encodeCommand(1, "3005000");
    ASSERT_EQ(sendCommand(m_session.get(), m_connection, read(0), &log), GWL_OK);
    ASSERT_EQ(sendCommand(m_session.get(), m_connection, {GWL_RAW_COMMAND, command, AnswerTimeMs, 0}, &log),
              GWL_OK);
    ASSERT_TRUE(waitFor([&] { return log.completions.size() == 2; }));
    EXPECT_EQ(log.completions[0].raw, lineReplyTo(LineReply::Good));
    EXPECT_EQ(log.completions[1].raw, driveFrame("0100003005000000"));
    // Exactly two frames in the order of sending: nothing was repeated or left out.
    EXPECT_EQ(m_peer.received(), (std::vector<QByteArray>{ReadRequest, command}));
}

// The peer has no script and stays silent, so one command is waiting for its answer and the other
// for its turn when the connection closes. Both must be completed as cancelled.
TEST_F(SerialPeerTest, ClosingCancelsWhatIsPending)
{
    CompletionLog log;
    ASSERT_EQ(sendCommand(m_session.get(), m_connection, read(0), &log), GWL_OK);
    ASSERT_EQ(sendCommand(m_session.get(), m_connection, read(0), &log), GWL_OK);
    EXPECT_EQ(gwlClosePlc(m_session.get(), m_connection), GWL_OK);
    // The cancelled completions come through the event loop, not from inside the closing call, so
    // none may be here yet.
    EXPECT_TRUE(log.completions.empty());
    // Waiting for at least two and then asserting exactly two makes an extra completion show up as
    // a wrong count instead of a wait that runs out.
    ASSERT_TRUE(waitFor([&] { return log.completions.size() >= 2; }));
    ASSERT_EQ(log.completions.size(), 2u);
    for (const Completion& done : log.completions)
        EXPECT_EQ(done.result, gwlError(GWL_CLASS_LINK, GWL_LINK_CANCELLED));
    // The number is no longer valid once closed, so a second close is an error of the call.
    EXPECT_EQ(gwlClosePlc(m_session.get(), m_connection), gwlError(GWL_CLASS_CALL, GWL_CALL_BAD_CONNECTION));
}

// Unlike closing a connection, ending the session must deliver the cancelled completion before it
// returns: there is no wait between the two lines.
TEST_F(SerialPeerTest, EndingTheSessionCancelsWhatIsPending)
{
    CompletionLog log;
    ASSERT_EQ(sendCommand(m_session.get(), m_connection, read(0), &log), GWL_OK);
    m_session.end();
    ASSERT_EQ(log.completions.size(), 1u);
    EXPECT_EQ(log.completions[0].result, gwlError(GWL_CLASS_LINK, GWL_LINK_CANCELLED));
}

TEST_F(SerialPeerTest, LineThatGoesAwayEndsPendingAndLaterCommands)
{
    CompletionLog log;
    ASSERT_EQ(sendCommand(m_session.get(), m_connection, {GWL_RAW_COMMAND, ReadRequest, 2000, 0}, &log),
              GWL_OK);
    // The frame has to reach the peer before the hang-up, so that the command is lost while it
    // waits for an answer and not before it was sent.
    ASSERT_TRUE(waitFor([&] { return m_peer.received().size() == 1; }));
    m_peer.hangUp();
    ASSERT_TRUE(waitFor([&] { return log.completions.size() == 1; }));
    EXPECT_EQ(resultText(log.completions[0].result),
              resultText(gwlError(GWL_CLASS_LINK, GWL_LINK_DEVICE_LOST)));

    // Sending on the lost line is still accepted with GWL_OK; the error comes with the completion.
    // Callers therefore need to handle a lost device in one place only.
    ASSERT_EQ(sendCommand(m_session.get(), m_connection, read(0), &log), GWL_OK);
    ASSERT_TRUE(waitFor([&] { return log.completions.size() == 2; }));
    EXPECT_EQ(resultText(log.completions[1].result),
              resultText(gwlError(GWL_CLASS_LINK, GWL_LINK_DEVICE_LOST)));
}

// An entry cannot be deleted while a connection to it is open. Closing that connection is enough
// to release it, as the last two calls show.
TEST_F(SerialPeerTest, ConnectedEntryIsInUse)
{
    std::uint16_t status = 0;
    EXPECT_EQ(gwlGetPlcStatus(m_session.get(), m_project, "DIRECT1", &status), GWL_OK);
    EXPECT_EQ(status, GWL_STATUS_OWN | GWL_STATUS_GATEWAY);
    EXPECT_EQ(gwlDeletePlc(m_session.get(), m_project, "DIRECT1"),
              gwlError(GWL_CLASS_ENTRY, GWL_ENTRY_IN_USE));
    EXPECT_EQ(gwlClosePlc(m_session.get(), m_connection), GWL_OK);
    EXPECT_EQ(gwlDeletePlc(m_session.get(), m_project, "DIRECT1"), GWL_OK);
}

struct RejectCase
{
    const char* name;
    const char* commandName;
    QByteArray data;
    // Expected twice: as the immediate result of sending and as the result in the completion.
    GwlResult result;
};

// Refused at once, and still completed once so that a caller waiting for it goes on.
TEST_F(SerialPeerTest, RefusedCommandsCompleteOnceWithTheirError)
{
    const RejectCase cases[] = {
        {"FinsOnSerial", GWL_RAW_FINS_COMMAND, QByteArray::fromHex("2803"),
         gwlError(GWL_CLASS_MESSAGE, GWL_MESSAGE_UNKNOWN_COMMAND)},
        {"NotAFrame", GWL_RAW_COMMAND, "3403", gwlError(GWL_CLASS_MESSAGE, GWL_MESSAGE_BAD_FRAME)},
        {"FrameWithBadBcc", GWL_RAW_COMMAND, ReadRequest.chopped(1) + 'x',
         gwlError(GWL_CLASS_MESSAGE, GWL_MESSAGE_BAD_FRAME)},
    };
    for (const RejectCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Completion> completions =
            complete(m_connection, {c.commandName, c.data, AnswerTimeMs, 0}, c.result);
        ASSERT_EQ(completions.size(), 1u);
        EXPECT_EQ(completions[0].result, c.result);
        EXPECT_FALSE(completions[0].hasReply);
    }
    // Adding 7 gives a number that this test has not opened. The completion still carries the
    // number the caller passed in, so the caller can match it to its command.
    const std::vector<Completion> unknown =
        complete(std::uint16_t(m_connection + 7), read(0), gwlError(GWL_CLASS_CALL, GWL_CALL_BAD_CONNECTION));
    ASSERT_EQ(unknown.size(), 1u);
    EXPECT_EQ(unknown[0].connection, m_connection + 7);
    // None of the refused commands may have put anything on the line.
    EXPECT_TRUE(m_peer.received().empty());
}

// The project is opened with an owner object, and a completion must not be delivered once that
// object is destroyed. The command is left pending on a silent peer so that there is something to
// drop.
TEST_F(SerialPeerTest, CompletionsForAnOwnerThatIsGoneAreDropped)
{
    auto owner = std::make_unique<QObject>();
    std::uint16_t project = 0;
    std::uint16_t connection = 0;
    const QByteArray path = m_app.filePath("QTOWNED.gwp").toLocal8Bit();
    ASSERT_EQ(gwlOpenProject(m_session.get(), owner.get(), path.constData(), GWL_OPEN_ALWAYS, &project),
              GWL_OK);
    char id[GWL_ID_SIZE];
    ASSERT_EQ(gwlAddPlc(m_session.get(), project, "DIRECT",
                        "[NET]NET:CompowayF;TMO:100;[DRVR]PORT:COM9,9600,Even,7,1;", ".", id, sizeof id),
              GWL_OK);
    // The fixture's own connection holds COM9, so it has to close before the new entry opens the
    // same port.
    EXPECT_EQ(gwlClosePlc(m_session.get(), m_connection), GWL_OK); // frees the line
    ASSERT_EQ(gwlOpenPlc(m_session.get(), project, "DIRECT", GWL_CONNECT_COMMANDS, &connection), GWL_OK);
    CompletionLog log;
    ASSERT_EQ(sendCommand(m_session.get(), connection, {GWL_RAW_COMMAND, ReadRequest, 100, 0}, &log), GWL_OK);
    owner.reset();
    // Emptiness proves something only after the posted events have run; checked straight after the
    // reset, a completion still in the queue would go unnoticed.
    ASSERT_TRUE(postedEventsHandled()) << "a completion of the cancel would have come";
    EXPECT_TRUE(log.completions.empty());
}

struct ConnectCase
{
    const char* name;
    std::string config;
    GwlResult result;
};

class SerialConnect : public LinkFixture, public ::testing::WithParamInterface<ConnectCase>
{};

// COM8 is mapped to a path that does not exist. Cases with bad settings on COM8 must still report
// the settings and not a failed port, so the settings have to be checked before the device is
// opened.
TEST_P(SerialConnect, FailureIsAnErrorResult)
{
    const ConnectCase& c = GetParam();
    writePortMap("COM8=" + m_app.filePath("no-such-tty"));
    // A nonzero start value shows that a failed connect really writes 0 to the caller's variable.
    std::uint16_t connection = 99;
    EXPECT_EQ(resultText(connectEntry("DIRECT1", c.config, &connection)), resultText(c.result));
    EXPECT_EQ(connection, 0);
}

const GwlResult BadSettings = gwlError(GWL_CLASS_CONNECT, GWL_CONNECT_BAD_SETTINGS);

// One thing is wrong per configuration. COM200 is missing from the port table, the cut port list
// stops after the speed, and port 70000 lies above 65535; reduced to 16 bits it would pass as
// 4464, so the range must be checked before narrowing.
INSTANTIATE_TEST_SUITE_P(
    Cases, SerialConnect,
    ::testing::Values(
        ConnectCase{"PortNotInTheTable", "[NET]NET:CompowayF;[DRVR]PORT:COM200,9600,Even,7,1;",
                    gwlError(GWL_CLASS_CONNECT, GWL_CONNECT_UNKNOWN_PORT)},
        ConnectCase{"DeviceMissing", "[NET]NET:CompowayF;[DRVR]PORT:COM8,9600,Even,7,1;",
                    gwlError(GWL_CLASS_CONNECT, GWL_CONNECT_PORT_FAILED)},
        ConnectCase{"BaudNotANumber", "[NET]NET:CompowayF;[DRVR]PORT:COM8,fast,Even,7,1;", BadSettings},
        ConnectCase{"UnknownParity", "[NET]NET:CompowayF;[DRVR]PORT:COM8,9600,Most,7,1;", BadSettings},
        ConnectCase{"PortListCut", "[NET]NET:CompowayF;[DRVR]PORT:COM8,9600;", BadSettings},
        ConnectCase{"NoPort", "[NET]NET:CompowayF;", BadSettings},
        ConnectCase{"ZeroTimeOut", "[NET]NET:CompowayF;TMO:0;[DRVR]PORT:COM8,9600,Even,7,1;", BadSettings},
        ConnectCase{"SerialHostLink", "[NET]NET:SPMA;[DRVR]PORT:COM8,9600,Even,7,1;",
                    gwlError(GWL_CLASS_CONNECT, GWL_CONNECT_UNSUPPORTED_NETWORK)},
        ConnectCase{"NoNetwork", "[DRVR]PORT:COM8,9600,Even,7,1;",
                    gwlError(GWL_CLASS_CONNECT, GWL_CONNECT_UNSUPPORTED_NETWORK)},
        ConnectCase{"FinsWithoutAddress", "[NET]NET:ETHERNET;", BadSettings},
        ConnectCase{"FinsToAHostName", "[NET]NET:ETHERNET;[ADDRESS]IP:localhost;", BadSettings},
        ConnectCase{"FinsPortOutOfRange", "[NET]NET:ETHERNET;[ADDRESS]IP:127.0.0.1;PORT:70000;",
                    BadSettings}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LinkFixture, ConnectNeedsAKnownEntryAndMode)
{
    std::uint16_t connection = 0;
    EXPECT_EQ(gwlOpenPlc(m_session.get(), m_project, "Nobody", GWL_CONNECT_COMMANDS, &connection),
              gwlError(GWL_CLASS_ENTRY, GWL_ENTRY_NOT_FOUND));
    // The entry is unknown here too, yet the error names the mode, so the mode is checked before
    // the entry is looked up.
    EXPECT_EQ(gwlOpenPlc(m_session.get(), m_project, "Nobody", 1, &connection),
              gwlError(GWL_CLASS_CONNECT, GWL_CONNECT_BAD_MODE));
}

} // namespace
