/*
 * Gives the tests a library session, a way to send one command message, and a log that records how
 * commands end. sendCommand hands the address of a CompletionLog to the library as the callback's
 * user value, and CompletionLog::callback casts it back and appends a Completion. The log must
 * therefore outlive every command sent with it, up to the end of the session. Ending a session
 * also handles the events still posted, so completions of cancelled commands reach their log
 * before TestSession::end() returns.
 */
#include "GwlinkTestSupport.h"

#include "support/EventLoopWait.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

TestSession::TestSession()
{
    EXPECT_EQ(gwlStartSession(&m_session), GWL_OK);
}

TestSession::~TestSession()
{
    end();
}

void TestSession::end()
{
    // The destructor calls this again after an explicit end; the null pointer stops a second
    // gwlEndSession.
    if (!m_session)
        return;
    EXPECT_EQ(gwlEndSession(m_session), GWL_OK);
    m_session = nullptr;
    postedEventsHandled(); // the completions of what the end cancelled
}

int CompletionLog::callback(std::uint16_t connection, std::uint16_t commandCode, const GwlMessage* reply,
                            GwlResult result, void* user)
{
    Completion completion;
    completion.connection = connection;
    completion.commandCode = commandCode;
    completion.result = result;
    completion.hasReply = reply != nullptr;
    completion.thread = QThread::currentThread();
    if (reply) {
        // The layout the program reads: 4-byte header, block type and size, then the reply record.
        const auto* bytes = reinterpret_cast<const char*>(reply);
        // Type at offset 4, size at 6, record at 8. The fields are copied out with memcpy, so the
        // reply needs no particular alignment here.
        std::memcpy(&completion.blockType, bytes + 4, sizeof completion.blockType);
        GwlReplyRecord record;
        std::memcpy(&record, bytes + 8, sizeof record);
        completion.isComplete = record.isComplete;
        // The raw result starts right behind the record and its length comes from the record.
        // QByteArray copies the bytes, so the log may be read after the reply is gone.
        completion.raw = QByteArray(bytes + 8 + sizeof record, qsizetype(record.rawResultLength));
    }
    static_cast<CompletionLog*>(user)->completions.push_back(completion);
    return 1;
}

GwlResult sendCommand(GwlSession* session, std::uint16_t connection, const CommandToSend& toSend,
                      CompletionLog* log)
{
    GwlMessage* message = nullptr;
    void* block = nullptr;
    EXPECT_EQ(gwlNewMessage(GWL_BLOCK_PARAMETERS, sizeof(GwlParametersBlock), &message, &block), GWL_OK);
    auto* parameters = static_cast<GwlParametersBlock*>(block);
    parameters->timeoutMs = toSend.timeoutMs;
    parameters->retries = toSend.retries;
    std::memcpy(parameters->information, toSend.information.constData(),
                std::size_t(toSend.information.size()));

    // The program asks for three bytes more than the layout needs.
    const auto size = std::uint32_t(sizeof(GwlCommandBlock) + toSend.data.size() + 3);
    // The call takes the address of message and may replace it, so the parameters pointer is not
    // used after this. With 10 data bytes the block asks for 13 behind the command structure,
    // while dataLength below still says 10.
    EXPECT_EQ(gwlAppendBlock(GWL_BLOCK_COMMAND, size, &message, &block), GWL_OK);
    auto* command = static_cast<GwlCommandBlock*>(block);
    std::strncpy(command->name, toSend.name, sizeof command->name - 1);
    command->dataLength = std::uint32_t(toSend.data.size());
    std::memcpy(static_cast<char*>(block) + sizeof(GwlCommandBlock), toSend.data.constData(),
                std::size_t(toSend.data.size()));

    const GwlResult result = gwlPlcCommand(session, connection, GWL_COMMAND_RAW, message, message->blockCount,
                                           &CompletionLog::callback, log);
    // The message is freed here whether or not the send was accepted; only the log has to stay
    // until the completion.
    gwlFreeMessage(message);
    return result;
}

std::string resultText(GwlResult result)
{
    char text[16];
    // At least four digits, so a zero result prints as 0x0000.
    std::snprintf(text, sizeof text, "0x%04X", unsigned(result));
    return text;
}
