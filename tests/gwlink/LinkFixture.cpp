/*
 * Opens a project in a temporary application folder, adds entries to it, and runs commands over
 * connections to them. A test writes the port map if it needs one, calls connectEntry for a
 * connection number, and passes that number to complete, which sends and waits in the event loop.
 * Each call keeps its log in m_completed, and TearDown counts the completions again once the
 * session has ended.
 */
#include "LinkFixture.h"

#include "support/EventLoopWait.h"

LinkFixture::LinkFixture()
    : m_app({QStringLiteral("VUZ.INI")})
{
    const QByteArray project = m_app.filePath("QTDIRECT.gwp").toLocal8Bit();
    EXPECT_EQ(gwlOpenProject(m_session.get(), nullptr, project.constData(), GWL_OPEN_ALWAYS, &m_project),
              GWL_OK);
}

void LinkFixture::writePortMap(const QString& lines)
{
    m_app.writeFile(QStringLiteral("VUZ.INI"), ("[PortMap]\r\n" + lines + "\r\n").toLocal8Bit());
}

GwlResult LinkFixture::connectEntry(const char* name, const std::string& config, std::uint16_t* connection)
{
    char id[GWL_ID_SIZE];
    EXPECT_EQ(gwlAddPlc(m_session.get(), m_project, name, config.c_str(), ".", id, sizeof id), GWL_OK);
    // The connection is opened by the entry's name, so the id that gwlAddPlc wrote is not needed
    // further.
    return gwlOpenPlc(m_session.get(), m_project, name, GWL_CONNECT_COMMANDS, connection);
}

std::vector<Completion> LinkFixture::complete(std::uint16_t connection, const CommandToSend& toSend,
                                              GwlResult sendResult)
{
    // The library holds this log's address until the command completes. A deque keeps references
    // to its elements valid when later calls append more logs, which a vector would not.
    CompletionLog& log = m_completed.emplace_back();
    EXPECT_EQ(resultText(sendCommand(m_session.get(), connection, toSend, &log)), resultText(sendResult));
    EXPECT_TRUE(log.completions.empty()) << "the completion comes later, from the event loop";
    // Every attempt may run out its time before the completion comes (the entries here retry once).
    const int attempts = toSend.retries == GWL_RETRIES_OF_ENTRY ? 2 : toSend.retries + 1;
    // With retries 2 and a timeout of 1000 ms there are 3 attempts, so the wait lasts at most 8000
    // ms. A timeout of 0 leaves the plain 5000 ms. The wait also takes place when the send is
    // expected to fail.
    const std::chrono::milliseconds deadline(5000 + attempts * toSend.timeoutMs);
    EXPECT_TRUE(waitFor([&] { return !log.completions.empty(); }, deadline));
    EXPECT_TRUE(postedEventsHandled()); // what was posted with it
    return log.completions;
}

void LinkFixture::TearDown()
{
    // After the end nothing can complete any more.
    m_session.end();
    for (std::size_t command = 0; command < m_completed.size(); ++command)
        EXPECT_EQ(m_completed[command].completions.size(), 1u)
            << "command " << command << " of the test ends in exactly one completion";
}
