/*
 * Stands in for the main frame behind the Terminal engine and records the calls the engine makes,
 * for tests to compare afterwards. Replies, stray lines, traffic text, log text and ended requests
 * land in separate public members. Going off-line also stops the engine once a test has set the
 * terminal pointer, and a timed-out request leads there by itself.
 */
#pragma once

#include "comm/DriveState.h"
#include "comm/TerminalEngine.h"
#include "comm/TerminalEngineHost.h"

#include <QStringList>

#include <functional>

// The idle status poll (work mode 1, command 0), of the tag.
inline void QueuePoll(comm::TerminalEngine& engine, int tag = 0)
{
    // With the host's axis 1 this goes out as N1100 plus checksum: axis 1, work mode 1, command
    // 00.
    engine.SendCommandRequest(tag, comm::CommandRequest::Of(1));
}

// A main frame stand-in that records what the Terminal engine hands it.
class TerminalTestHost : public comm::TerminalEngineHost
{
public:
    struct Dispatch
    {
        QString request;
        QString reply;
        int tag = 0;
        bool error = false;
    };
    struct Ended
    {
        QString request;
        comm::RequestOutcome::Kind kind;
    };

    TerminalTestHost()
    {
        state.m_nWorkMode = 1;
        state.m_nAxis = 1;
    }

    int LastRequestId() const override { return historyIndex; }
    void GoOffLine(comm::OffLineCause cause, const QString& detail = {}) override
    {
        ++offLineCalls;
        offLineCause = cause;
        offLineDetail = detail;
        // Stopping empties the queue and ends the ticking. Without a terminal the call is just
        // recorded.
        if (terminal)
            terminal->StopEngine();
    }
    bool IsLogOpen() const override { return logOpen; }
    void WriteLog(const QString& text) override { log += text; }
    void AppendTerminalText(const QString& text) override
    {
        terminalText += text;
        terminalAppends << text;
        appendTicks.push_back(terminal ? terminal->Ticks() : 0);
    }
    void DispatchReply(comm::DriveExchange& exchange) override
    {
        dispatches.push_back(
            {exchange.request.text, exchange.reply, exchange.request.tag, exchange.replyError});
        // Runs after the recording, so a hook that changes the exchange does not alter what was
        // noted.
        if (onDispatch)
            onDispatch(exchange);
    }
    void StrayLine(const QString& line) override { strayLines << line; }
    void RequestEnded(const TerminalRequest& request, comm::RequestOutcome::Kind kind) override
    {
        // The text is copied before GoOffLine stops the engine and clears its queue.
        ended.push_back({request.text, kind});
        // The session goes off-line when a request is given up.
        if (kind == comm::RequestOutcome::TimedOut)
            GoOffLine(comm::OffLineCause::NoAnswer);
    }

    QStringList dispatchedReplies() const
    {
        QStringList replies;
        for (const Dispatch& d : dispatches)
            replies << d.reply;
        return replies;
    }

    comm::DriveState state;
    // An alias for the flag in state, which must be declared first. Setting it takes effect in the
    // engine at once; a copied host would still refer to the original's state.
    bool& checksumsOn = state.m_bReplyChecksums;
    int historyIndex = 100;
    bool logOpen = false;
    comm::TerminalEngine* terminal = nullptr; // stopped on going off-line

    int offLineCalls = 0;
    comm::OffLineCause offLineCause = comm::OffLineCause::User;
    QString offLineDetail;
    std::vector<Ended> ended;
    QStringList strayLines;
    QString log;
    QString terminalText;
    QStringList terminalAppends;
    std::vector<int> appendTicks; // the engine's tick count at each append
    std::vector<Dispatch> dispatches;
    std::function<void(comm::DriveExchange&)> onDispatch;
};
