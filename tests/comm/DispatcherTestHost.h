/*
 * Counts the calls that carry no data, and stores the arguments of the others in public fields
 * that a test reads afterwards. Lists keep the order of the calls and terminal text accumulates,
 * but the terminal value holds only the last one.
 */
#pragma once

#include "comm/CodeTables.h"
#include "comm/ReplyDispatcherHost.h"

#include <QStringList>

// A main frame stand-in that records what the reply dispatcher hands it.
class DispatcherTestHost : public comm::ReplyDispatcherHost
{
public:
    void EndConnecting() override { ++connectingEnded; }
    const comm::ErrorTable& DriveErrors() const override { return errors; }
    void MarkRefusedRequest(int id) override { markedRows << id; }
    void ShowDriveError(const QString& text) override { driveErrors << text; }
    void ShowStoreState(int code) override { storeStates << code; }
    void OnProjectUploadRequested() override { ++projectUploads; }
    void OnDriveStatus() override { ++statusWords; }
    void AppendTerminalText(const QString& text) override { terminalText += text; }
    void SetTerminalValue(const QString& value) override { terminalValue = value; }
    // Keeps at most the first 11 characters of the echo, so whatever follows them plays no part in
    // a comparison.
    void OnParameterWritten(const QString& echo) override { writtenParameters << echo.left(11); }
    void ReconnectAfterReset() override { ++reconnects; }

    comm::ErrorTable errors{};
    int connectingEnded = 0;
    QList<int> markedRows;
    QStringList driveErrors;
    QList<int> storeStates;
    int projectUploads = 0;
    int statusWords = 0;
    QString terminalText;
    // A start value that tells "never called" from a call with an empty value.
    QString terminalValue = QStringLiteral("<unset>");
    QStringList writtenParameters;
    int reconnects = 0;
};
