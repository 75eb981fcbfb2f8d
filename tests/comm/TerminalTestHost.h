#pragma once

#include "comm/DriveState.h"
#include "comm/TerminalEngine.h"
#include "comm/TerminalEngineHost.h"

#include <QStringList>

#include <functional>

// A main frame stand-in that records what the Terminal engine hands it.
class TerminalTestHost : public comm::TerminalEngineHost
{
public:
    struct Dispatch
    {
        QString request;
        QString reply;
        int tag = 0;
    };

    TerminalTestHost()
    {
        state.m_nWorkMode = 1;
        state.m_nAxis = 1;
    }

    int HistoryEntryIndex() const override { return historyIndex; }
    void GoOffLine() override
    {
        ++offLineCalls;
        if (terminal)
            terminal->StopEngine();
    }
    bool IsLogOpen() const override { return logOpen; }
    void WriteLog(const QString& text) override { log += text; }
    void AppendTerminalText(const QString& text) override
    {
        terminalText += text;
        terminalAppends << text;
    }
    void DispatchReply() override
    {
        dispatches.push_back({terminal->m_strRequest, terminal->m_strReply, terminal->RequestTagInFlight()});
        if (onDispatch)
            onDispatch(*terminal);
    }

    QStringList dispatchedReplies() const
    {
        QStringList replies;
        for (const Dispatch& d : dispatches)
            replies << d.reply;
        return replies;
    }

    comm::DriveState state;
    int& requestTag = state.m_nRequestTag;
    bool& checksumsOn = state.m_bReplyChecksums;
    int historyIndex = 100;
    bool logOpen = false;
    comm::TerminalEngine* terminal = nullptr; // stopped on going off-line

    int offLineCalls = 0;
    QString log;
    QString terminalText;
    QStringList terminalAppends;
    std::vector<Dispatch> dispatches;
    std::function<void(comm::TerminalEngine&)> onDispatch;
};
