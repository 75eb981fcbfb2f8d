#pragma once

#include "GwlinkTestSupport.h"

#include "support/TestAppFolder.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

// A session with a project in a temporary application folder, whose VUZ.INI maps serial ports.
class LinkFixture : public ::testing::Test
{
protected:
    LinkFixture();

    void writePortMap(const QString& lines);
    // Adds an entry with the configuration and opens a connection to it.
    GwlResult connectEntry(const char* name, const std::string& config, std::uint16_t* connection);
    // Sends the command and waits for its completion. The command's log is kept: at the test's end the
    // session ends, which cancels and completes whatever it still holds, and each such command must
    // still have had exactly one completion.
    std::vector<Completion> complete(std::uint16_t connection, const CommandToSend& toSend,
                                     GwlResult sendResult = GWL_OK);
    void TearDown() override;

    TestAppFolder m_app;
    TestSession m_session;
    std::uint16_t m_project = 0;

private:
    std::deque<CompletionLog> m_completed; // the logs of complete(), by command
};
