// The Terminal engine on the communication library's path: requests go to the link, its answers come
// back to the dispatcher, and the engine's own time-outs do not run.
#include "TerminalTestHost.h"

#include "comm/LibraryLink.h"
#include "fw/Interaction.h"
#include "platform/PortTable.h"
#include "platform/SerialLineFake.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// Records what the engine hands over and never answers by itself; a test plays the library by
// calling AcceptLibraryReply or FailRequestInFlight on the engine.
class FakeLibraryLink : public comm::LibraryLink
{
public:
    bool IsPLCOpen() const override { return open; }
    void SendRequest(const QString& request) override { sent << request; }
    void OnEngineTick() override { ++ticks; }

    bool open = true;
    QStringList sent;
    int ticks = 0;
};

class LibraryPathEngine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The interaction object is shared by the whole test program, so what an earlier test left
        // in it has to go first.
        fw::interaction().reset();
        auto line = std::make_unique<platform::SerialLineFake>();
        // The engine takes ownership of the line below. This plain pointer is kept for checking
        // and is valid only as long as the engine lives.
        m_line = line.get();
        m_engine = std::make_unique<comm::TerminalEngine>(m_host.state, m_host, std::move(line), [] {
            return platform::PortTable::build({QStringLiteral("COM1=/dev/fake")}, {});
        });
        m_host.terminal = m_engine.get();
        // The flag selects the library's path and the link is where its requests go; both are set
        // before the engine starts.
        m_host.state.m_bUseLibrary = 1;
        m_engine->SetLibraryLink(&m_link);
        m_engine->StartEngine();
    }

    void tick(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            // Posted events go first on each round, so work that was put off by the previous tick
            // is done before the next one.
            QCoreApplication::sendPostedEvents();
            m_engine->OnTimer(comm::TerminalEngine::kTimerId);
        }
    }
    void readRegister(const QString& address, int tag = 0)
    {
        m_engine->SendDriveRequest(tag, address, QStringLiteral("0000"), 0);
    }

    // Declared first and so destroyed last, because the engine is built on this host and its
    // state.
    TerminalTestHost m_host;
    platform::SerialLineFake* m_line = nullptr;
    std::unique_ptr<comm::TerminalEngine> m_engine;
    FakeLibraryLink m_link;
};

TEST_F(LibraryPathEngine, HandsTheRequestToTheLinkAndNeverSendsItAgain)
{
    readRegister(QStringLiteral("0304"), 5);
    tick(1000); // far beyond the line's time-outs of 100 and 400 ticks
    ASSERT_EQ(m_link.sent.size(), 1);
    EXPECT_TRUE(m_link.sent.first().startsWith(QStringLiteral("W100304")));
    EXPECT_TRUE(m_line->sent().isEmpty()) << "nothing on the serial line";
    EXPECT_EQ(m_host.offLineCalls, 0);
    // The link gets its tick on every engine tick, also while a request is waiting for its answer.
    EXPECT_EQ(m_link.ticks, 1000);
}

TEST_F(LibraryPathEngine, AnAnswerIsDispatchedAndFreesTheLineForTheNext)
{
    readRegister(QStringLiteral("0304"));
    readRegister(QStringLiteral("0305"));
    tick();
    m_engine->AcceptLibraryReply(QStringLiteral("W0003041234"
                                                "00\r"));
    // The host receives the text exactly as the library gave it, with the closing CR.
    ASSERT_EQ(m_host.dispatches.size(), 1u);
    EXPECT_EQ(m_host.dispatches[0].reply, QStringLiteral("W0003041234"
                                                         "00\r"));
    // The request for 0304 is removed by its answer and the one for 0305 remains. It is not sent
    // from within the answer but by the next tick.
    EXPECT_EQ(m_engine->Queue().size(), 1u) << "the answered request left the queue";
    tick();
    ASSERT_EQ(m_link.sent.size(), 2);
    EXPECT_TRUE(m_link.sent[1].startsWith(QStringLiteral("W100305")));
}

TEST_F(LibraryPathEngine, AFailedRequestIsNotDispatchedEndsAtItsOwnerAndTheNextGoesOut)
{
    readRegister(QStringLiteral("0304"));
    readRegister(QStringLiteral("0305"));
    tick();
    // A failure takes the place of an answer: the host is told the kind and the request text
    // through its ended list, and the line becomes idle, so the second request is not blocked by
    // the first.
    m_engine->FailRequestInFlight(comm::RequestOutcome::DataError);
    EXPECT_TRUE(m_host.dispatches.empty());
    ASSERT_EQ(m_host.ended.size(), 1u);
    EXPECT_EQ(m_host.ended.front().kind, comm::RequestOutcome::DataError);
    EXPECT_TRUE(m_host.ended.front().request.startsWith(QStringLiteral("W100304")));
    EXPECT_TRUE(m_engine->LineIdle());
    tick();
    EXPECT_EQ(m_link.sent.size(), 2);
}

// With no request to match it, the reply is dropped instead of being passed to the dispatcher.
TEST_F(LibraryPathEngine, AnAnswerWithNothingInFlightChangesNothing)
{
    m_engine->AcceptLibraryReply(QStringLiteral("W0003041234"
                                                "00\r"));
    EXPECT_TRUE(m_host.dispatches.empty());
}

TEST_F(LibraryPathEngine, WithoutAnOpenConnectionTheRequestTimesOutAsOnTheLine)
{
    m_link.open = false;
    readRegister(QStringLiteral("0304"));
    // Every sending times out, then off-line.
    tick(1 + (comm::TerminalEngine::kMaxResends + 1) * (comm::TerminalEngine::kIdleTimeoutTicks + 1));
    // The ticks above allow one for taking up the request and kIdleTimeoutTicks + 1 for each of
    // the kMaxResends + 1 sendings. A closed connection thus brings back the engine's own
    // time-outs, which an open one leaves out.
    EXPECT_TRUE(m_link.sent.isEmpty());
    EXPECT_EQ(m_host.offLineCalls, 1) << "the line never stays busy";
}

} // namespace
