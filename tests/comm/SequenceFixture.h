#pragma once

#include "TerminalTestHost.h"

#include "comm/DriveState.h"
#include "comm/ParameterRows.h"
#include "comm/ParameterTransferHost.h"
#include "comm/TerminalEngine.h"
#include "fw/Interaction.h"
#include "platform/PortTable.h"
#include "platform/SerialLineFake.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

// Parameter rows held in the test.
class FakeRows : public comm::ParameterRows
{
public:
    struct Row
    {
        QString key, value;
        bool hex = false, password = false, confirmed = false, edited = false, kept = false;
        int minimum = 0; // a negative minimum reads the register signed
    };

    int RowCount() const override { return int(rows.size()); }
    QString Key(int row) const override { return at(row).key; }
    QString Value(int row) const override { return at(row).value; }
    comm::ValueFormat Format(int row) const override
    {
        return comm::ValueFormatOf(at(row).hex, at(row).minimum);
    }
    bool NeedsPassword(int row) const override { return at(row).password; }
    void SetValue(int row, const QString& value) override { rows.at(size_t(row - 1)).value = value; }
    bool IsEdited(int row) const override { return at(row).edited; }
    void SetConfirmed(int row, bool confirmed) override
    {
        Row& r = rows.at(size_t(row - 1));
        r.confirmed = confirmed;
        r.edited = r.edited && !confirmed;
        r.kept = r.kept && !confirmed;
    }
    bool MarkKept(int row) override
    {
        SetConfirmed(row, false);
        return !std::exchange(rows.at(size_t(row - 1)).kept, true);
    }
    void DropChange(int row) override
    {
        Row& r = rows.at(size_t(row - 1));
        r.edited = r.kept = r.confirmed = false;
    }

    const Row& at(int row) const { return rows.at(size_t(row - 1)); }
    std::vector<Row> rows;
};

// The main frame's part in a parameter transfer: the rows, the progress window and the status request.
class FakeTransferHost : public comm::ParameterTransferHost
{
public:
    comm::ParameterRows* TransferRows() override { return rowsOpen ? &rows : nullptr; }
    bool EndProgressWindow() override
    {
        if (!progressOpen)
            return false;
        progressOpen = false;
        return true;
    }
    void EnableMainWindow(bool enable) override { mainWindowEnabled = enable; }
    void RequestStatus() override { ++statusRequests; }

    FakeRows rows;
    bool rowsOpen = true;
    bool progressOpen = true;
    bool mainWindowEnabled = false;
    int statusRequests = 0;
};

// A reply as the dispatcher hands it to the owner of the request, with the completion it chose.
inline comm::RequestOutcome Replied(const QString& reply, unsigned completion, bool error = false,
                                    const QString& request = {})
{
    comm::RequestOutcome outcome;
    outcome.kind = error ? comm::RequestOutcome::ErrorReply : comm::RequestOutcome::Reply;
    outcome.completion = completion;
    outcome.reply = reply;
    outcome.request = request;
    return outcome;
}

// The engine on a fake serial line, its host, and a transfer host; sequences queue into the engine.
class SequenceFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fw::interaction().reset();
        auto line = std::make_unique<platform::SerialLineFake>();
        fakeLine = line.get();
        engine = std::make_unique<comm::TerminalEngine>(host.state, host, std::move(line), [] {
            return platform::PortTable::build({QStringLiteral("COM1=/dev/fake")}, {});
        });
        host.terminal = engine.get();
    }

    comm::DriveState& state() { return host.state; }
    // The queued requests without their checksums and CR, with their tags: "W1120040000/9".
    QStringList queued() const
    {
        QStringList requests;
        for (const TerminalRequest& request : engine->Queue())
            requests << request.text.chopped(3) + QLatin1Char('/') + QString::number(request.tag);
        return requests;
    }

    TerminalTestHost host;
    platform::SerialLineFake* fakeLine = nullptr; // owned by the engine's serial control
    std::unique_ptr<comm::TerminalEngine> engine;
    FakeTransferHost transferHost;
};
