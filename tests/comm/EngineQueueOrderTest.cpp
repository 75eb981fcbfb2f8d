// The engine's queue beyond first-in first-out: a request put first, waiting requests taken out, and the
// hold while the drive carries out a function.
#include "SequenceFixture.h"

#include "support/EventLoopWait.h"
#include "support/QStringPrinter.h"

#include <QCoreApplication>

namespace {

using namespace std::chrono_literals;

// Sending is stepped by hand: a test queues writes, calls tick() to let one go out and echo() to
// answer it, then compares the queue, the sent lines and the recorded hold signals.
class EngineQueueOrder : public SequenceFixture
{
protected:
    void SetUp() override
    {
        SequenceFixture::SetUp();
        engine->CommCtrl().SetRThreshold(1);
        // A port that does not open is a fatal failure here, and gtest then skips the test body.
        ASSERT_TRUE(engine->CommCtrl().SetPortOpen(true));
        connect();
    }
    void connect()
    {
        QObject::connect(engine.get(), &comm::TerminalEngine::holdChanged,
                         [this](bool holding) { holdSignals << holding; });
    }
    // The tag is what queued() shows behind the slash, as in W1120001002/11.
    void write(const char* address, const char* data, int tag = 11)
    {
        engine->SendDriveRequest(tag, QLatin1String(address), QLatin1String(data), 1);
    }
    void tick()
    {
        QCoreApplication::sendPostedEvents();
        engine->OnTimer(comm::TerminalEngine::kTimerId);
    }
    // The drive echoes the write on the line.
    void echo() { fakeLine->deliver(engine->RequestInFlight().toLatin1()); }
    // Lines as they left, without the carriage return and the two checksum characters.
    QStringList sent() const
    {
        QStringList lines;
        for (const QString& line : QString::fromLatin1(fakeLine->sent()).split(u'\r', Qt::SkipEmptyParts))
            lines << line.chopped(2);
        return lines;
    }
    // Counted from 0, characters 3 to 10 are the address and the data: W1120010002 gives 20010002.
    static bool isMove(const TerminalRequest& request) { return request.text.mid(3, 8) == u"20010002"; }

    QList<bool> holdSignals;
};

TEST_F(EngineQueueOrder, AnUrgentRequestGoesBehindTheOneOnTheLineAndAheadOfTheWaitingOnes)
{
    for (bool onTheLine : {true, false}) {
        SCOPED_TRACE(onTheLine ? "a request on the line" : "the line free");
        write("2000", "1002");
        write("2001", "0002");
        if (onTheLine)
            tick();
        engine->SendDriveRequestFirst(11, QStringLiteral("2001"), QStringLiteral("0000"), 1);
        const QStringList expected = {"W1120001002/11", "W1120010000/11", "W1120010002/11"};
        const QStringList waitingFirst = {"W1120010000/11", "W1120001002/11", "W1120010002/11"};
        EXPECT_EQ(queued(), onTheLine ? expected : waitingFirst);
        // The second round expects exactly its own three requests, so nothing of the first may
        // stay queued.
        engine->StopEngine();
    }
}

TEST_F(EngineQueueOrder, TakingWaitingRequestsOutLeavesTheOneOnTheLine)
{
    write("2001", "0002");
    tick(); // on the line
    write("2001", "0002");
    write("0304", "01F4");
    write("2001", "0002");
    EXPECT_TRUE(engine->IsWaiting(&EngineQueueOrder::isMove));
    // Three equal moves were written, but the first is already on the line, so two are taken out.
    EXPECT_EQ(engine->DiscardQueued(&EngineQueueOrder::isMove), 2);
    EXPECT_EQ(queued(), (QStringList{"W1120010002/11", "W11030401F4/11"}));
    EXPECT_FALSE(engine->IsWaiting(&EngineQueueOrder::isMove)) << "the one on the line is not waiting";

    // Until its reply arrives the first request holds the line; the echo frees it for the write to
    // 0304.
    echo();
    tick();
    EXPECT_EQ(sent(), (QStringList{"W1120010002", "W11030401F4"}));
}

TEST_F(EngineQueueOrder, AHoldKeepsTheNextRequestBackWhileRepliesAreStillTaken)
{
    write("2001", "0001", 14);
    write("8500", "0000", 14);
    tick();
    engine->HoldSending(40);
    EXPECT_TRUE(engine->IsHolding());
    echo(); // the reply to the request on the line is taken during the hold
    EXPECT_EQ(host.dispatchedReplies().size(), 1);
    // The line is free after the echo, so only the hold can keep the second write back.
    tick();
    EXPECT_EQ(sent().size(), 1) << "nothing leaves during the hold";
    ASSERT_TRUE(waitFor([this] { return !engine->IsHolding(); }));
    tick();
    EXPECT_EQ(sent(), (QStringList{"W1120010001", "W1185000000"}));
    EXPECT_EQ(holdSignals, (QList<bool>{true, false}));
}

TEST_F(EngineQueueOrder, AHoldAgainReplacesTheRunningOneAndGoingOffLineEndsIt)
{
    engine->HoldSending(5000);
    engine->HoldSending(5000);
    EXPECT_EQ(holdSignals, QList<bool>{true}) << "one wait cursor for both";
    // Ends the hold long before its time and signals false once; starting again adds no signal.
    engine->StopEngine();
    EXPECT_FALSE(engine->IsHolding());
    EXPECT_EQ(holdSignals, (QList<bool>{true, false}));
    engine->StartEngine();
    EXPECT_EQ(holdSignals.size(), 2);
}

} // namespace
