// Drive requests through the gateway-PLC layer and the library, answered by a gateway on the loopback,
// and what each kind of answer does to the session.
#include "GatewayTestFixture.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

#include <functional>

namespace {

using namespace std::chrono_literals;

// A gateway PLC on the loopback that answers each FINS command as the test says (nothing: silence).
class FinsPeer
{
public:
    // Shares the thread of the test: the handler runs only while the test lets events through, as
    // waitFor does, so received and answerWith need no lock.
    FinsPeer()
    {
        // Port 0 lets the system pick a free port; port() reads back which one, and connectToPeer
        // writes it into the gateway's configuration.
        m_socket.bind(QHostAddress::LocalHost, 0);
        QObject::connect(&m_socket, &QUdpSocket::readyRead, [this] {
            // Qt does not signal again for datagrams left unread, so the loop empties the socket;
            // a command that arrived together with another would otherwise be lost to the test.
            while (m_socket.hasPendingDatagrams()) {
                const QNetworkDatagram datagram = m_socket.receiveDatagram();
                // Recorded before the answer is chosen, so commands met with silence count as
                // well; the tests tell retries by this.
                received.push_back(datagram.data());
                // An unset answerWith and one that returns nothing come to the same: the command
                // is noted and no datagram goes back.
                const QByteArray answer = answerWith ? answerWith(datagram.data()) : QByteArray();
                if (!answer.isEmpty())
                    m_socket.writeDatagram(answer, datagram.senderAddress(), datagram.senderPort());
            }
        });
    }
    quint16 port() const { return m_socket.localPort(); }

    // Gets the whole command frame, header included, and returns the whole datagram to send. It is
    // looked up anew for each datagram, so a test that wants silence simply leaves it unset.
    std::function<QByteArray(const QByteArray&)> answerWith;
    std::vector<QByteArray> received;

private:
    QUdpSocket m_socket;
};

// The response to a FINS command: addresses swapped, same SID and command code, the end code and data.
QByteArray FinsResponse(const QByteArray& command, quint16 endCode, const QByteArray& data)
{
    // Reads up to index 11, so the command must hold at least 12 bytes: the ten of the FINS header
    // and the two of the command code.
    QByteArray response;
    // Bytes 6 to 8 are the sender of the command and become the destination at 3 to 5; the old
    // destination moves to 6 to 8. Byte 9 is the SID, by which an answer is matched to its
    // command, and 10 and 11 are the command code.
    for (int index : {6, 7, 8, 3, 4, 5, 9, 10, 11})
        response += command[index];
    // The length 3 is given because the literal holds a zero byte, at which a plain C string would
    // end. The end code goes out high byte first: 0x0205 becomes 02 05.
    return QByteArray("\xC0\x00\x02", 3) + response + char(endCode >> 8) + char(endCode & 0xFF) + data;
}

// A request enters at the engine, passes the layer and the library, and reaches the peer as a
// datagram; what becomes of it is read from the host's records and the shown texts. All of that
// needs the event loop, so tests wait after readRegister instead of checking at once.
class GatewayReplies : public GatewayFixture
{
protected:
    // The layer connected in remote mode to the peer; the engine on the library path.
    void connectToPeer()
    {
        // The layer comes first: it creates the Default entry edited below and is what server()
        // returns. The entry gets the peer's port before Connect, since the connection is opened
        // from the entry, and the engine starts last, when there is a connection to send on.
        CGatewayServer& layer = openServer();
        QString config = layer.GetPLCSetting({}, {}, 0, false, "Default");
        ASSERT_TRUE(
            CGatewayServer::SetConfigSetting(config, "ADDRESS", "PORT", QString::number(peer.port())));
        // SetConfigSetting has changed only the local text; the entry itself takes the new port
        // here.
        ASSERT_TRUE(layer.ChangePLC("Default", config));
        layer.m_bDirect = 0;
        ASSERT_TRUE(layer.Connect());
        startEngine();
    }
    // Needs an opened layer, because server() takes the first of the list unchecked. Tests that
    // want a connection of their own making call this without connectToPeer.
    void startEngine()
    {
        engine->SetLibraryLink(&server());
        host.state.m_bUseLibrary = 1;
        engine->StartEngine();
    }
    void readRegister() { engine->SendDriveRequest(0, QStringLiteral("0304"), QStringLiteral("0000"), 0); }
    // True as soon as the request has left a trace of one kind: a dispatched reply, an off-line
    // call or a shown text. False means five seconds passed with none of them. It ends at the
    // first trace, so a test expecting several replies has to wait for their number itself.
    bool settled()
    {
        return waitFor(
            [this] {
                return !host.dispatches.empty() || host.offLineCalls > 0 ||
                       !fw::interaction().shownTexts().isEmpty();
            },
            5000ms);
    }

    FinsPeer peer;
};

// One answer of the gateway and all it may cause. An empty dispatched or message means that none
// may come, not that it goes unchecked. A zero end code with empty data stands for silence, so a
// successful but empty FINS response cannot be written as a case.
struct AnswerCase
{
    // Becomes part of the test's name, so it has to be unique and made of letters and digits. The
    // error check at the end of the test also looks for "DataError" by this text.
    const char* name;
    quint16 finsEndCode;
    QByteArray data; // node, sub-address, end code and text; empty for silence
    QString dispatched;
    QString message;
    int offLine;
    comm::OffLineCause cause = comm::OffLineCause::LibraryFailure; // when it goes off-line
};

// Adds the parameter to the connected fixture; each case gets a fresh layer, engine and peer.
class GatewayAnswer : public GatewayReplies, public ::testing::WithParamInterface<AnswerCase>
{};

// Follows one read of register 0304 from the engine to the peer and back. Whatever the answer, the
// three outcomes are compared in full, so a case also fails when something extra is dispatched,
// shown or counted.
TEST_P(GatewayAnswer, IsDispatchedReportedOrTakesTheProgramOffLine)
{
    const AnswerCase& c = GetParam();
    peer.answerWith = [&c](const QByteArray& command) {
        return c.data.isEmpty() && c.finsEndCode == 0 ? QByteArray()
                                                      : FinsResponse(command, c.finsEndCode, c.data);
    };
    connectToPeer();
    readRegister();
    ASSERT_TRUE(settled());
    const bool silence = c.data.isEmpty() && c.finsEndCode == 0;
    // Only true silence is retried: one sending and two repeats make three datagrams. An answer of
    // any kind, even end code 0x0205 or the value of another register, leaves it at one. The
    // assertion is fatal because received[0] is read next.
    ASSERT_EQ(peer.received.size(), silence ? 3u : 1u) << "silence: the default entry's two retries too";
    EXPECT_EQ(peer.received[0].mid(5, 1), QByteArray(1, char(128))) << "the unit address of REMOTE_DA2";
    // The frame from the command code on; the bytes before it hold addresses and the SID. The
    // literal is split after \x03 because a hex escape would otherwise swallow the digits that
    // follow. Register 0304 stands near the end of the text.
    EXPECT_EQ(peer.received[0].mid(10), QByteArray("\x28\x03"
                                                   "01000"
                                                   "340300000001"
                                                   "0304"
                                                   "0002"));
    EXPECT_EQ(host.dispatchedReplies(), c.dispatched.isEmpty() ? QStringList() : QStringList{c.dispatched});
    EXPECT_EQ(fw::interaction().shownTexts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    EXPECT_EQ(host.offLineCalls, c.offLine);
    // The cause is meaningful only once the program has gone off-line, so the cases that stay
    // on-line leave their default unread.
    if (c.offLine > 0) {
        EXPECT_EQ(host.offLineCause, c.cause);
    }
    // Comparing with a std::string compares the text; two char pointers would compare addresses.
    EXPECT_EQ(!host.dispatches.empty() && host.dispatches.back().error, c.name == std::string("DataError"));
}

// The data texts share a layout: in "Value", 01 is the node, 00 the sub-address, 00 the end code
// and 3403 the command, and the last four digits, 1234, reappear in the dispatched reply. In
// "DataError" the end code 0F, 3403 and 1101 together form the number in the message.
INSTANTIATE_TEST_SUITE_P(
    Answers, GatewayAnswer,
    ::testing::Values(AnswerCase{"Value",
                                 0,
                                 "0100"
                                 "00"
                                 "3403"
                                 "0000"
                                 "00000001"
                                 "0304"
                                 "0002"
                                 "1234",
                                 "W0003041234"
                                 "00\r",
                                 {},
                                 0},
                      // A refused register request ends as a failed one: its own text, flagged as an error.
                      AnswerCase{"DataError", 0,
                                 "0100"
                                 "0F"
                                 "3403"
                                 "1101",
                                 "W1003040000E9\r", "(0F34031101) Data error. ", 0},
                      // Another read's late answer is never taken for this one's.
                      AnswerCase{"AnotherRegistersValue",
                                 0,
                                 "0100"
                                 "00"
                                 "3403"
                                 "0000"
                                 "00000001"
                                 "0305"
                                 "0002"
                                 "1234",
                                 {},
                                 {},
                                 1,
                                 comm::OffLineCause::NoAnswer},
                      AnswerCase{"UnknownCommand",
                                 0,
                                 "0100"
                                 "00"
                                 "9999"
                                 "0000",
                                 {},
                                 "A communication error occurred.",
                                 1},
                      AnswerCase{"ShortFrame", 0, "01", {}, "A communication error occurred.", 1},
                      AnswerCase{"FinsError", 0x0401, {}, {}, "A communication error occurred. (0x8,0x4)", 1},
                      // The gateway, or the drive behind it, does not answer: the session says so itself.
                      AnswerCase{
                          "DriveSilentBehindTheGateway", 0x0205, {}, {}, {}, 1, comm::OffLineCause::NoAnswer},
                      AnswerCase{"Silence", 0, {}, {}, {}, 1, comm::OffLineCause::NoAnswer}),
    [](const auto& info) { return std::string(info.param.name); });

// The first read is refused and the second succeeds. Both are queued before any answer is in, so
// this also shows that a refusal does not hold up or drop the request waiting behind it.
TEST_F(GatewayReplies, AfterADataErrorTheSessionGoesOn)
{
    int answered = 0;
    peer.answerWith = [&answered](const QByteArray& command) {
        // The counter is raised on each call: command 0 gets the refusal, later ones the value
        // 0042.
        const QByteArray data = answered++ == 0 ? QByteArray("0100"
                                                             "0F"
                                                             "3403"
                                                             "1101")
                                                : QByteArray("0100"
                                                             "00"
                                                             "3403"
                                                             "0000"
                                                             "00000001"
                                                             "0304"
                                                             "0002"
                                                             "0042");
        return FinsResponse(command, 0, data);
    };
    connectToPeer();
    readRegister();
    readRegister();
    // Counts dispatches instead of using settled(), which would already be content with the first
    // reply or its message.
    ASSERT_TRUE(waitFor([this] { return host.dispatches.size() == 2; }, 5000ms));
    EXPECT_EQ(host.dispatchedReplies(), QStringList({"W1003040000E9\r", "W0003040042"
                                                                        "00\r"}));
    EXPECT_EQ(fw::interaction().shownTexts(), QStringList{"(0F34031101) Data error. "});
    EXPECT_EQ(host.offLineCalls, 0);
    // An entry left over here would mean that the refused request was never taken off.
    EXPECT_TRUE(engine->Queue().empty());
}

// A cancelled command must not pass for a failed one: no message and no off-line call may follow.
TEST_F(GatewayReplies, AnAnswerToAClosedConnectionChangesNothing)
{
    connectToPeer();
    readRegister();
    // Makes sure the command is really in flight; a Disconnect before it was sent would test
    // something else.
    ASSERT_TRUE(waitFor([this] { return !peer.received.empty(); }, 5000ms));
    server().Disconnect(); // the command in flight ends as cancelled
    ASSERT_TRUE(postedEventsHandled()) << "the cancel has come";
    EXPECT_EQ(host.offLineCalls, 0);
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty());
}

// Hands the layer a message directly, with the result GWL_OK, so that only its content can give
// the failure away.
TEST_F(GatewayReplies, AReplyMessageWithoutACompleteReplyIsACommunicationError)
{
    connectToPeer(); // the peer stays silent
    readRegister();
    ASSERT_TRUE(waitFor([this] { return !peer.received.empty(); }, 5000ms));
    // A message whose only block is no command reply.
    GwlMessage* message = nullptr;
    void* block = nullptr;
    // The block is of the parameters type, while the layer looks for a command reply. The test
    // made the message, so the test frees it after the call.
    ASSERT_EQ(gwlNewMessage(GWL_BLOCK_PARAMETERS, sizeof(GwlParametersBlock), &message, &block), GWL_OK);
    // The current handle and the raw command are passed, so the message appears to belong to the
    // read in flight.
    EXPECT_EQ(server().OnPLCCommandReply(server().m_hRemotePLC, GWL_COMMAND_RAW, message, GWL_OK), 0);
    gwlFreeMessage(message);
    EXPECT_EQ(host.offLineCalls, 1);
    EXPECT_EQ(fw::interaction().shownTexts(), QStringList{"A communication error occurred."});
    EXPECT_TRUE(host.dispatches.empty());
}

// One exchange gives two window texts: the request, ending in "->", and the answer between \x02
// and \x03.
TEST_F(GatewayReplies, TheTrafficGoesToTheLogWindowAndTheLogFile)
{
    peer.answerWith = [](const QByteArray& command) {
        return FinsResponse(command, 0,
                            "0100"
                            "00"
                            "3403"
                            "0000"
                            "00000001"
                            "0304"
                            "0002"
                            "1234");
    };
    host.debug = true;
    host.logOpen = true;
    connectToPeer();
    QStringList logged;
    // Connected after connectToPeer, because server() has no layer to return before it.
    QObject::connect(&server(), &CGatewayServer::logAppended,
                     [&logged](const QString& text) { logged << text; });
    readRegister();
    ASSERT_TRUE(settled());
    ASSERT_EQ(logged.size(), 2);
    EXPECT_TRUE(logged[0].endsWith(QStringLiteral("01000340300000001"
                                                  "0304"
                                                  "0002->")));
    // The text between \x02 and \x03 is the peer's data unchanged, without the FINS header and end
    // code.
    EXPECT_EQ(logged[1], QStringLiteral("\x02"
                                        "0100003403000000000001"
                                        "0304"
                                        "0002"
                                        "1234"
                                        "\x03\r"));
    EXPECT_TRUE(host.log.contains(QStringLiteral("01000340300000001")));
    // The same answer ends in \r\n in the file, but in \r alone in the window.
    EXPECT_TRUE(host.log.endsWith(QStringLiteral("1234\x03\r\n")));
}

// Here the library itself refuses each command, so no peer takes part and the sendings are counted
// by the texts the layer logs.
TEST_F(GatewayReplies, LibraryErrorsInDirectModeAreSentAgainAsOftenAsTheRetriesSayThenOffLine)
{
    CGatewayServer& layer = openServer();
    layer.m_DirectPLC.NumberOfRetries = QStringLiteral("2");
    // Set by hand in place of a Connect, so the layer believes it has a connection while the
    // library has none under this number.
    layer.m_hDirectPLC = 0x7777; // a connection the library does not know: every command fails
    host.debug = true;
    QStringList sent;
    QObject::connect(&layer, &CGatewayServer::logAppended, [&sent](const QString& text) { sent << text; });
    startEngine();
    readRegister();
    ASSERT_TRUE(waitFor([this] { return host.offLineCalls > 0; }, 5000ms));
    ASSERT_EQ(sent.size(), 3) << "the first sending and two re-sends";
    // Re-sends are told from the first sending by their prefix, a carriage return and the number
    // of the retry.
    EXPECT_FALSE(sent[0].startsWith(u'\r'));
    EXPECT_TRUE(sent[1].startsWith(QStringLiteral("\r1) ")));
    EXPECT_TRUE(sent[2].startsWith(QStringLiteral("\r2) ")));
    EXPECT_EQ(host.offLineCalls, 1);
    // Takes the invented handle back, so that the layer is not torn down holding a connection that
    // never existed.
    layer.m_hDirectPLC = 0;
}

} // namespace
