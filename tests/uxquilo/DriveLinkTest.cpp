/*
 * Checks how a DriveLink turns register calls into line traffic, with a scripted transport in
 * place of a serial port. A test gives the transport a function that maps each request and its
 * number to the lines that come back; the link sends, reads and possibly repeats, and the test
 * then compares the value, the number of sends and the error code. No time has to pass, because an
 * unanswered read returns at once.
 */
#include "drive/DriveLink.h"
#include "uxquilo.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

using namespace uxquilo::drive;
using namespace std::chrono_literals;

namespace {

// Completes a hand-written body with its checksum as two hex digits, using the library's own
// lineChecksum().
std::string withChecksum(const std::string& body)
{
    return body + hexWord(static_cast<unsigned>(lineChecksum(body)), 2);
}

// A line whose answers to each send are scripted: the lines that arrive after the n-th send.
class ScriptedLine : public LineTransport
{
public:
    using Script = std::function<std::vector<std::string>(const std::string& request, int send)>;
    explicit ScriptedLine(Script script)
        : m_script(std::move(script))
    {}

    bool sendLine(const std::string& text) override
    {
        // Recorded before the script runs, so the first send is number 1 and a repeated request is
        // counted again.
        sent.push_back(text);
        // Lines left unread from the previous send are dropped. An old answer therefore appears
        // only where a script returns it on purpose.
        m_arrived.clear();
        for (auto& line : m_script(text, static_cast<int>(sent.size())))
            m_arrived.push_back(std::move(line));
        return true;
    }
    // The timeout is ignored: an empty queue means silence straight away.
    std::optional<std::string> readLine(std::chrono::milliseconds) override
    {
        if (m_arrived.empty())
            return std::nullopt;
        std::string line = m_arrived.front();
        m_arrived.pop_front();
        return line;
    }
    // Zero wire time, so the size of a line adds nothing to a wait.
    std::chrono::microseconds wireTime(size_t) const override { return {}; }

    std::vector<std::string> sent;

private:
    Script m_script;
    std::deque<std::string> m_arrived;
};

// Carries register address 6000 and value 0002, the answer that fits readRegister(0x6000) below.
const std::string kGood = withChecksum("W1060000002");

struct ExchangeCase
{
    const char* name;
    ScriptedLine::Script script;
    bool succeeds;
    // Counts the request and its repeats.
    size_t sends;
    int error;
};

class DriveLinkTest : public testing::TestWithParam<ExchangeCase>
{};

TEST_P(DriveLinkTest, ReadsARegisterThroughWhatTheLineDoes)
{
    const auto& c = GetParam();
    ScriptedLine line(c.script);
    DriveLink link(line, '1');
    link.setReplyTimeout(10ms);
    const auto value = link.readRegister(0x6000);
    EXPECT_EQ(value.has_value(), c.succeeds);
    // A failed read falls back to 2 and passes here, its absence having been checked above; a
    // successful one must have delivered 2.
    EXPECT_EQ(value.value_or(2), 2);
    EXPECT_EQ(line.sent.size(), c.sends);
    EXPECT_EQ(link.error(), c.error);
}

// Silence and damaged lines are retried up to three sends, and the error tells them apart: no
// reply or bad reply. The garbled line is cut short, the bad one ends in a wrong checksum. A valid
// line for address 6001 costs no further send, since reading goes on to the right one. A refusal
// is a proper answer and ends the exchange after one send.
INSTANTIATE_TEST_SUITE_P(
    Lines, DriveLinkTest,
    testing::Values(ExchangeCase{"answers", [](auto&, int) { return std::vector<std::string>{kGood}; }, true,
                                 1, UX_ERROR_NONE},
                    ExchangeCase{"silentTwice",
                                 [](auto&, int send) {
                                     return send < 3 ? std::vector<std::string>{} : std::vector{kGood};
                                 },
                                 true, 3, UX_ERROR_NONE},
                    ExchangeCase{"silent", [](auto&, int) { return std::vector<std::string>{}; }, false, 3,
                                 UX_ERROR_NO_REPLY},
                    ExchangeCase{"garbledOnce",
                                 [](auto&, int send) {
                                     return std::vector<std::string>{send == 1 ? "W10600000" : kGood};
                                 },
                                 true, 2, UX_ERROR_NONE},
                    ExchangeCase{"alwaysBadChecksum",
                                 [](auto&, int) { return std::vector<std::string>{"W106000000200"}; }, false,
                                 3, UX_ERROR_BAD_REPLY},
                    // a late answer to an earlier request is passed over
                    ExchangeCase{"staleLineFirst",
                                 [](auto&, int) {
                                     return std::vector<std::string>{withChecksum("W1060010005"), kGood};
                                 },
                                 true, 1, UX_ERROR_NONE},
                    ExchangeCase{
                        "refused",
                        [](auto&, int) { return std::vector<std::string>{withChecksum("W1360000000")}; },
                        false, 1, UX_ERROR_DRIVE}),
    [](const auto& info) { return std::string(info.param.name); });

// The digit after the node is 5 in this refusal, and it comes back as the last digit of 0x115.
TEST(DriveLinkTest, RefusalKeepsTheDrivesCode)
{
    ScriptedLine line([](auto&, int) { return std::vector<std::string>{withChecksum("W1560100000")}; });
    DriveLink link(line, '1');
    EXPECT_FALSE(link.writeRegister(0x6010, 0x0400));
    EXPECT_EQ(link.driveErrorCode(), 0x115);
}

TEST(DriveLinkTest, BlockReadAndStatus)
{
    // Answers by the kind of request: a leading W gets the block, anything else the status word.
    ScriptedLine line([](const std::string& request, int) {
        if (request[0] == 'W')
            return std::vector<std::string>{withChecksum("W1270000002") + "12345678"};
        return std::vector<std::string>{withChecksum("N1000000006")};
    });
    DriveLink link(line, '1');
    // The data follow the header's checksum as four hex digits a word, so 12345678 splits into
    // 0x1234 and 0x5678.
    EXPECT_EQ(link.readBlock(0x7000, 2), (std::vector<uint16_t>{0x1234, 0x5678}));
    EXPECT_EQ(link.statusWord(), 0x0006);
}

} // namespace
