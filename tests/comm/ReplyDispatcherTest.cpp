// The reply dispatcher's map from request tag to behaviour, with the frame and the windows faked.
#include "DispatcherTestHost.h"
#include "SequenceFixture.h"

#include "comm/DriveIdentification.h"
#include "comm/IdentificationHost.h"
#include "comm/ParameterDownload.h"
#include "comm/ReplyDispatcher.h"
#include "fw/Messages.h"
#include "support/QStringPrinter.h"

#include <QCoreApplication>

namespace {

using fw::WM_APP;

// One object plays all three windows and only records what it is told. The watched flag is the one
// input: a test sets it to make the dispatcher ask for the watch values.
class FakeWindows : public comm::VariablesReplyHandler,
                    public comm::AlarmReplyHandler,
                    public comm::JogReplyHandler
{
public:
    void OnVariableValue(const QString& text) override { variableTexts << text; }
    bool HasWatchedVariables() const override { return watched; }
    void RequestWatchValues() override { ++watchRequests; }
    void ShowAlarms(const QString (&registers)[11]) override
    {
        // Copies the eleven texts, because the array belongs to the caller. Passing it by
        // reference to an array keeps its length, so begin and end work on it.
        alarms = QStringList(std::begin(registers), std::end(registers));
    }
    void ShowJogSpeed(const QString& value) override { jogSpeed = value; }
    void EndJogRefused() override { ++jogRefusals; }

    QStringList variableTexts;
    bool watched = false;
    int watchRequests = 0;
    QStringList alarms;
    QString jogSpeed;
    int jogRefusals = 0;
};

// Runs the dispatcher behind the real engine on a fake line: dispatch() queues a request, sends it
// and delivers the reply, and the engine's callback hands the exchange to ParseReply. Tests then
// compare the state, the frame, the windows and the completions.
class ReplyDispatcherTest : public SequenceFixture
{
protected:
    void SetUp() override
    {
        // The base has to go first, since the dispatcher is built on the engine and the state of
        // the fixture.
        SequenceFixture::SetUp();
        m_dispatcher = std::make_unique<comm::ReplyDispatcher>(host.state, *engine, frame);
        comm::ReplyHandlers& handlers = m_dispatcher->Handlers();
        handlers.variables.Set(&windows);
        handlers.alarms.Set(&windows);
        handlers.jog.Set(&windows);
    }

    // The request ("W" as sent, "N" as node, command code and tail) goes out with the tag and the reply
    // (CR added) comes back on the line.
    void dispatch(const QString& request, const QString& reply, int tag, int workMode = 1)
    {
        // Only the first call of a test opens the port and installs the callback; later calls
        // reuse both, so completions add up over a test.
        if (!engine->CommCtrl().GetPortOpen()) {
            engine->CommCtrl().SetRThreshold(1);
            ASSERT_TRUE(engine->CommCtrl().SetPortOpen(true));
            host.onDispatch = [this](comm::DriveExchange& exchange) {
                const comm::DispatchResult result = m_dispatcher->ParseReply(exchange);
                if (result.completion != 0)
                    completions << result.completion;
                // Copied after ParseReply, so it shows what the dispatcher left behind: an emptied
                // reply means that the dispatcher used it up itself.
                last = exchange;
            };
        }
        QCoreApplication::sendPostedEvents(); // the line is free again
        // For "W11010300C8" the mode digit is 1, the address 0103 and the data 00C8. For "N164"
        // the command is 0x64 with an empty tail; its work mode is not in the text and comes from
        // the parameter.
        if (request.startsWith(u'W'))
            engine->SendDriveRequest(tag, request.mid(3, 4), request.mid(7, 4), request.mid(2, 1).toInt());
        else
            engine->SendCommandRequest(
                tag,
                comm::CommandRequest::Of(workMode, request.mid(2, 2).toInt(nullptr, 16), request.mid(4)));
        // The timer tick is given by hand and sends the queued request. The assertion after it
        // makes sure that this request, not an older one in the queue, is the one being answered.
        engine->OnTimer(comm::TerminalEngine::kTimerId);
        ASSERT_EQ(engine->RequestTagInFlight(), tag);
        fakeLine->deliver((reply + QStringLiteral("\r")).toLatin1());
    }
    comm::ReplyDispatcher& dispatcher() { return *m_dispatcher; }

    DispatcherTestHost frame;
    QList<unsigned> completions; // what each dispatch named for the request's owner
    comm::DriveExchange last;    // the exchange as the owner takes it
    FakeWindows windows;
    std::unique_ptr<comm::ReplyDispatcher> m_dispatcher;
};

TEST_F(ReplyDispatcherTest, AStatusReplyIsDecodedWhateverTheTagAndFeedsTheVariablesWindow)
{
    windows.watched = true;
    dispatch(QStringLiteral("N100"), QStringLiteral("N1000000005xx"), 4);
    EXPECT_EQ(state().m_strStatusWord, "0005");
    EXPECT_EQ(frame.statusWords, 1);
    EXPECT_EQ(windows.watchRequests, 1);
    EXPECT_EQ(frame.terminalValue, "") << "tag 4 runs with the emptied reply";
    EXPECT_TRUE(last.reply.isEmpty());

    dispatch(QStringLiteral("N162"), QStringLiteral("N130662000700000001000000FFxx"), 0);
    // The first eleven characters, "N1306620007", are cut off; the rest goes to the window as it
    // came, carriage return included.
    EXPECT_EQ(windows.variableTexts, QStringList{"00000001000000FFxx\r"});
    EXPECT_EQ(windows.watchRequests, 1) << "only a status reply with mode 0 asks again";
}

// The last two fields have defaults that suit most rows, so a row names them only where the work
// mode matters or the dispatcher empties the reply.
struct CompletionCase
{
    const char* request;
    const char* reply;
    int tag;
    unsigned message;
    int workMode = 1;      // the mode digit of an "N" request
    bool replyKept = true; // left for the handler
};

class ReplyDispatcherCompletion : public ReplyDispatcherTest,
                                  public ::testing::WithParamInterface<CompletionCase>
{};

TEST_P(ReplyDispatcherCompletion, NamesTheTagsCompletionAndHandsTheReplyOn)
{
    const CompletionCase& c = GetParam();
    dispatch(QString::fromLatin1(c.request), QString::fromLatin1(c.reply), c.tag, c.workMode);
    // Compares the whole list, so a second completion for the same reply would fail as well.
    EXPECT_EQ(completions, QList<unsigned>{c.message});
    EXPECT_EQ(last.reply, c.replyKept ? QString::fromLatin1(c.reply) + QStringLiteral("\r") : QString());
}

// The tag alone does not decide. With tag 8 a read gives WM_APP + 6 and a write WM_APP + 7, and
// with tag 2 the same "N164" gives + 3 in work mode 4 and + 4 in work mode 5.
INSTANTIATE_TEST_SUITE_P(Tags, ReplyDispatcherCompletion,
                         ::testing::Values(CompletionCase{"W11010300C8", "W11010300C8xx", 1, WM_APP + 1},
                                           CompletionCase{"W1001030000", "W10010300C8xx", 1, WM_APP + 2},
                                           CompletionCase{"N164", "N12xx64xx", 2, WM_APP + 3, 4},
                                           CompletionCase{"N164", "N12xx64xx", 2, WM_APP + 4, 5},
                                           CompletionCase{"W1001030000", "W10010300C8xx", 5, WM_APP + 2},
                                           CompletionCase{"N16A", "N12066A4142xx", 7, WM_APP + 5},
                                           CompletionCase{"W1001030000", "W10010300C8xx", 8, WM_APP + 6},
                                           CompletionCase{"W11010300C8", "W11010300C8xx", 8, WM_APP + 7},
                                           CompletionCase{"W1120010001", "W1120010001xx", 10, WM_APP + 9, 1,
                                                          false},
                                           CompletionCase{"N17B", "N12067Bxx", 13, WM_APP + 10}));

TEST_F(ReplyDispatcherTest, TheUnlockEchoStartsAWaitingDownloadAndAnyOtherReplyLocks)
{
    transferHost.rows.rows = {{"Pn103", "100"}};
    comm::ParameterDownload download(host.state, *engine, transferHost);
    dispatcher().Handlers().parameterDownload = &download;
    // Set before Start, so that the test can see it cleared once the lock echo has been taken.
    state().m_nWizardParametersPending = 1;
    download.Start();
    // Writes 9153 to address 2004. The echo sets the unlocked flag and releases the waiting
    // download, whose row is then queued with tag 1.
    dispatch(QStringLiteral("W1120049153"), QStringLiteral("W1120049153xx"), 9);
    EXPECT_EQ(state().m_nUnlocked, 1);
    EXPECT_FALSE(download.IsPending());
    EXPECT_EQ(engine->Queue().back().tag, 1) << "the download goes on";
    // The row's echo: the download's last row is written, the lock write follows.
    download.OnDownloadParametersDone(false);

    // The lock write in flight, nothing queued before it.
    engine->DiscardQueued([](const TerminalRequest&) { return true; });
    // Same address and tag as before, but the data is 9999, so the flag goes back to 0.
    dispatch(QStringLiteral("W1120049999"), QStringLiteral("W1120049999xx"), 9);
    EXPECT_EQ(state().m_nUnlocked, 0);
    QCoreApplication::sendPostedEvents(); // the reply's owner has taken it
    EXPECT_EQ(state().m_nRequestTag, 0);
    EXPECT_EQ(state().m_nWizardParametersPending, 0);
}

TEST_F(ReplyDispatcherTest, AlarmRegistersFillTheSlotsAndTheLastShowsThem)
{
    for (int reg = 0x8500; reg <= 0x850A; ++reg) {
        const QString address = QString::number(reg, 16).toUpper();
        // The values are decimal digits placed in the text: register 0x8500 answers "0010" and
        // 0x850A, ten further on, "0020". That makes eleven replies, one for each slot.
        dispatch(QStringLiteral("W10") + address + QStringLiteral("0000"),
                 QStringLiteral("W10") + address + QStringLiteral("00%1xx").arg(reg - 0x8500 + 10), 14);
    }
    ASSERT_EQ(windows.alarms.size(), 11);
    EXPECT_EQ(windows.alarms.front(), "0010");
    EXPECT_EQ(windows.alarms.back(), "0020");
    EXPECT_EQ(state().m_arrAlarmText[10], "0020");
}

TEST_F(ReplyDispatcherTest, JogSpeedReadsGoToTheJogWindow)
{
    dispatch(QStringLiteral("W1003040000"), QStringLiteral("W1003040064xx"), 11);
    // The window gets the four data digits after the address 0304, without the rest of the line.
    EXPECT_EQ(windows.jogSpeed, "0064");
    QCoreApplication::sendPostedEvents(); // the reply's owner has taken it
    EXPECT_EQ(state().m_nRequestTag, 0);
    EXPECT_TRUE(last.reply.isEmpty());
}

// The jog speed the drive echoes is handed on as a parameter written on purpose; a refused write, the
// speed read and the other jog writes are not.
TEST_F(ReplyDispatcherTest, OnlyTheEchoedJogSpeedWritesGoToTheParameters)
{
    struct Jog
    {
        const char* request;
        const char* reply;
    };
    // The first two rows are echoed writes to 0304 and 0383 and are handed on. The third is
    // answered with W16 instead of W11, the fourth is a read, and the fifth writes to another
    // address. What is handed on has lost the trailing "xx" and the carriage return.
    for (const Jog& jog : {Jog{"W1103040096", "W1103040096xx"}, Jog{"W1103830020", "W1103830020xx"},
                           Jog{"W1103040097", "W1603040097xx"}, Jog{"W1003040000", "W1003040064xx"},
                           Jog{"W1120010002", "W1120010002xx"}})
        dispatch(QString::fromLatin1(jog.request), QString::fromLatin1(jog.reply), 11);
    EXPECT_EQ(frame.writtenParameters, (QStringList{"W1103040096", "W1103830020"}));
    QCoreApplication::sendPostedEvents(); // the reply's owner has taken it
    EXPECT_EQ(state().m_nRequestTag, 0);
}

TEST_F(ReplyDispatcherTest, DriveErrorsAreShownAndAKnownCodeMarksItsHistoryRow)
{
    frame.errors[0] = {QStringLiteral("Unknown command"), 1};
    frame.errors[1] = {QString(), -1};
    // The reply carries row 05 and error code 01. The row marked comes from the reply, not from
    // the command 99 that was sent, and the code picks the text "Unknown command" from the frame's
    // errors.
    dispatch(QStringLiteral("N199"), QStringLiteral("N1105010000xx"), 3);
    EXPECT_EQ(frame.markedRows, QList<int>{5});
    EXPECT_EQ(frame.driveErrors, QStringList{"ID [5]  Error 1 - Unknown command"});
    EXPECT_TRUE(last.replyError);
    EXPECT_EQ(last.errorCode, 1);
}

TEST_F(ReplyDispatcherTest, StoreStatesGoToTheBarAndB4AsksForTheProjectUpload)
{
    // These replies begin with N11 just as a drive error does; the B2 in the place of the error
    // code makes it a store state, so no error is reported. B4 goes to the project upload and is
    // not added to the states, as the lists below show.
    dispatch(QStringLiteral("N100"), QStringLiteral("N1100B20000xx"), 0);
    EXPECT_EQ(frame.storeStates, QList<int>{0xB2});
    EXPECT_FALSE(last.replyError);
    dispatch(QStringLiteral("N100"), QStringLiteral("N1100B40000xx"), 2);
    EXPECT_EQ(frame.projectUploads, 1) << "the session decides when the upload starts";

    // A late reply that answers nothing still reports the storing: the drive says each state once.
    dispatcher().TakeStrayStoreState(QStringLiteral("N1100B00000xx\r"));
    EXPECT_EQ(frame.storeStates, (QList<int>{0xB2, 0xB0}));
    dispatcher().TakeStrayStoreState(QStringLiteral("N1000000000xx\r"));
    dispatcher().TakeStrayStoreState(QStringLiteral("N1105010000xx\r"));
    EXPECT_EQ(frame.storeStates, (QList<int>{0xB2, 0xB0})) << "nothing else of a stray line counts";
    EXPECT_TRUE(frame.driveErrors.isEmpty());
}

// The text reaches the line while a request with tag 1 is waiting, yet neither a completion nor
// the end of connecting may follow from it.
TEST_F(ReplyDispatcherTest, RepliesThatAreNotRepliesAreDropped)
{
    dispatch(QStringLiteral("W1001030000"), QStringLiteral("garbage"), 1);
    EXPECT_TRUE(completions.isEmpty());
    EXPECT_EQ(frame.connectingEnded, 0) << "a line that answers nothing is not dispatched";
}

} // namespace
