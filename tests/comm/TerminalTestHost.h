#pragma once

#include "comm/TerminalDlg.h"
#include "comm/TerminalHost.h"

#include <QStringList>

#include <functional>

// A main frame stand-in that records what the Terminal engine hands it.
class TerminalTestHost : public TerminalHost
{
public:
    struct Dispatch
    {
        QString request;
        QString reply;
        int tag = 0;
    };

    int RequestTag() const override { return requestTag; }
    void SetRequestTag(int tag) override { requestTag = tag; }
    int WorkMode() const override { return workMode; }
    quint16 AxisAddress() const override { return axisAddress; }
    int HistoryEntryIndex() const override { return historyIndex; }
    bool ReplyChecksumsOn() const override { return checksumsOn; }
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
    void DispatchReply(CTerminalDlg& t) override
    {
        dispatches.push_back({t.m_strRequest, t.m_strReply, t.RequestTagInFlight()});
        if (onDispatch)
            onDispatch(t);
    }

    QStringList dispatchedReplies() const
    {
        QStringList replies;
        for (const Dispatch& d : dispatches)
            replies << d.reply;
        return replies;
    }

    int requestTag = 0;
    int workMode = 1;
    quint16 axisAddress = 1;
    int historyIndex = 100;
    bool checksumsOn = false;
    bool logOpen = false;
    CTerminalDlg* terminal = nullptr; // stopped on going off-line when set

    int offLineCalls = 0;
    QString log;
    QString terminalText;
    QStringList terminalAppends;
    std::vector<Dispatch> dispatches;
    std::function<void(CTerminalDlg&)> onDispatch;
};
