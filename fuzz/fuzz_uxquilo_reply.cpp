// Drive replies as the tuning library reads them: register, block and command replies checked against
// the request in flight, with and without checksums, the status word and the model text. A drive link
// fed the same lines walks its re-sends.
#include "drive/DriveLink.h"
#include "drive/LineCodec.h"
#include "library/RecordWords.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace {

using namespace uxquilo::drive;

// Hands out the fuzzer's lines, one after another, whatever is sent.
class ReplayLine : public LineTransport
{
public:
    explicit ReplayLine(std::deque<std::string> lines)
        : m_lines(std::move(lines))
    {}
    bool sendLine(const std::string&) override { return true; }
    std::optional<std::string> readLine(std::chrono::milliseconds) override
    {
        if (m_lines.empty())
            return std::nullopt;
        std::string line = std::move(m_lines.front());
        m_lines.pop_front();
        return line;
    }
    std::chrono::microseconds wireTime(size_t) const override { return {}; }

private:
    std::deque<std::string> m_lines;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The first line names the request in flight; the lines after it arrive on the line.
    const size_t cut = text.find('\n');
    const std::string request =
        cut == std::string::npos ? registerRequest('1', '2', 0x7000, 3) : text.substr(0, cut);
    const std::string received = cut == std::string::npos ? text : text.substr(cut + 1);

    std::deque<std::string> lines;
    for (size_t start = 0; start <= received.size();) {
        const size_t end = received.find('\r', start);
        lines.push_back(received.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    for (const std::string& line : lines) {
        for (const bool checksums : {false, true}) {
            (void)parseRegisterReply(line, request, checksums);
            const auto block = parseBlockReply(line, request, checksums);
            (void)uxquilo::decodeRecord(block.words);
            const auto command = parseCommandReply(line, request, checksums);
            (void)command.statusWord();
            (void)textFromHexPairs(command.data);
        }
    }

    ReplayLine line(lines);
    DriveLink link(line, request.size() > 1 ? request[1] : '1');
    link.setReplyTimeout(std::chrono::milliseconds(1));
    switch (request.empty() ? 'W' : request[0]) {
    case 'N':
        (void)link.command(0x45, "01");
        break;
    default:
        (void)link.readBlock(0x7000, 3);
        break;
    }
    return 0;
}
