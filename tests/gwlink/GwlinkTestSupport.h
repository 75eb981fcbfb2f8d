#pragma once

#include "gwlink/gwlink.h"

#include <QByteArray>
#include <QThread>

#include <vector>

// A library session for one test; ending it lets the pending completions run.
class TestSession
{
public:
    TestSession();
    ~TestSession();
    TestSession(const TestSession&) = delete;
    TestSession& operator=(const TestSession&) = delete;

    GwlSession* get() const { return m_session; }
    // Ends the session now (the destructor then does nothing).
    void end();

private:
    GwlSession* m_session = nullptr;
};

// One completion as the callback saw it.
struct Completion
{
    std::uint16_t connection = 0;
    std::uint16_t commandCode = 0;
    GwlResult result = 0;
    bool hasReply = false;
    std::uint16_t blockType = 0;
    std::int16_t isComplete = 0;
    QByteArray raw;
    QThread* thread = nullptr;
};

// Collects completions; usable as the callback's user value.
class CompletionLog
{
public:
    static int callback(std::uint16_t connection, std::uint16_t commandCode, const GwlMessage* reply,
                        GwlResult result, void* user);

    std::vector<Completion> completions;
};

// What the program puts into a command message.
struct CommandToSend
{
    const char* name = GWL_RAW_COMMAND;
    QByteArray data;
    std::uint16_t timeoutMs = 0;
    std::uint16_t retries = GWL_RETRIES_OF_ENTRY;
    QByteArray information = "[INFO]UNITADDR:";
};

// Builds the message (parameters block, command block), sends it and frees it.
GwlResult sendCommand(GwlSession* session, std::uint16_t connection, const CommandToSend& toSend,
                      CompletionLog* log);

// Result words in test output: "0x8701".
std::string resultText(GwlResult result);
