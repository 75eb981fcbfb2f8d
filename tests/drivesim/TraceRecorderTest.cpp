#include "DriveUnderTest.h"
#include "TraceRecorderService.h"
#include "TraceWaveform.h"

#include <gtest/gtest.h>

using namespace drivesim;
using namespace drivesim::testing;

namespace {

constexpr int kRing = TraceRecorderService::kRingSamples;

// A recorder set up through its registers and started; the clock runs in whole milliseconds.
struct Recorder
{
    explicit Recorder(const std::string& mode, const std::string& level = "0000",
                      const std::string& preTrigger = "0064", const std::string& multiple = "0002")
    {
        for (const auto& [address, value] :
             std::initializer_list<std::pair<const char*, std::string>>{{"5000", "A005"},
                                                                        {"5001", "A106"},
                                                                        {"5002", multiple},
                                                                        {"5003", preTrigger},
                                                                        {"5004", mode},
                                                                        {"5005", level}}) {
            write(address, value);
        }
        EXPECT_EQ(drive
                      .ask("N16005D"
                           "0104"
                           "0000" +
                           multiple)
                      .substr(0, 7),
                  "N16005D");
        write("2000", "2000");
        write("2001", "0001");
    }

    void write(const std::string& address, const std::string& value)
    {
        const std::string body = "W11" + address + value;
        ASSERT_EQ(drive.ask(body), reply(body)) << body;
    }
    uint16_t read(const std::string& address)
    {
        const std::string answer = drive.ask("W10" + address + "0000");
        return static_cast<uint16_t>(hexValue(answer.substr(7, 4)).value_or(0xDEAD));
    }
    // Runs the clock until the recording is complete (2000h back to 0); false when it does not end.
    bool runToEnd(int64_t limitMs = 5000)
    {
        for (; now <= limitMs; now += 10) {
            drive.at(now);
            if (read("2000") == 0)
                return true;
        }
        return false;
    }
    // The words of a block read of the buffer.
    std::vector<uint16_t> block(const std::string& address)
    {
        const std::string answer = drive.ask("W12" + address + "03E8");
        std::vector<uint16_t> words;
        for (size_t at = 13; at + 4 <= answer.size(); at += 4)
            words.push_back(static_cast<uint16_t>(hexValue(answer.substr(at, 4)).value_or(0)));
        return words;
    }

    DriveUnderTest drive;
    int64_t now = 0;
};

TEST(TraceRecorder, SetUpCommandAnswersWithTheUnitFactorsOfBothVariables)
{
    DriveUnderTest drive;
    // Smoothed Target Speed (3/13) and Acceleration (12/1), user ratio 10/4 for both.
    EXPECT_EQ(drive.ask("N16005D"
                        "0102"
                        "0000"
                        "0002"),
              reply("N16005D"
                    "00000004"
                    "0000000A"
                    "0000000D"
                    "00000003"
                    "00000004"
                    "0000000A"
                    "00000001"
                    "0000000C"));
    drive.expectExchanges({
        {"N12005D010400000002", "N1100040002"}, // only in work mode 6
        {"N16005D0104000002", "N1100020002"},   // a tail too short
        {"N16005D0704000000002", "N1100020002"},
        {"N16005D070400000002", "N1100030002"}, // no variable 7
        {"N16005D010400000000", "N1100030002"}, // multiple 0
    });
}

TEST(TraceRecorder, RecordsARingOfThousandWordsAroundTheTrigger)
{
    Recorder recorder("000D"); // any change of channel 1
    EXPECT_EQ(recorder.read("2000"), 0x2000) << "recording";
    ASSERT_TRUE(recorder.runToEnd());
    EXPECT_EQ(recorder.drive.dumped("trace.state"), "complete");
    // The sine stands at its peak at 25 ms (sample 100) and changes again at sample 103.
    EXPECT_EQ(recorder.drive.dumped("trace.trigger"), "103");
    EXPECT_EQ(recorder.read("5006"), 103);
    const std::vector<uint16_t> channel1 = recorder.block("3000");
    const std::vector<uint16_t> channel2 = recorder.block("3800");
    ASSERT_EQ(channel1.size(), size_t(kRing));
    ASSERT_EQ(channel2.size(), size_t(kRing));
    // The last sample, 1002, went to index 2: each index holds the newest sample recorded there.
    const int last = 103 + (kRing - 100) - 1;
    for (int index : {0, 1, 2, 3, 100, 399, 400, 999}) {
        const int n = index + kRing <= last ? index + kRing : index;
        const double t = n * 0.25;
        SCOPED_TRACE(index);
        EXPECT_EQ(channel1[size_t(index)],
                  waveform::recorderWord(waveform::variableValue(1, t), waveform::ioSignal(0xA0, t)));
        EXPECT_EQ(channel2[size_t(index)],
                  waveform::recorderWord(waveform::variableValue(4, t), waveform::ioSignal(0xA1, t)));
    }
}

TEST(TraceRecorder, TriggerSlopesAndSources)
{
    struct Case
    {
        const char* name;
        const char* mode;
        const char* level;
        const char* preTrigger;
        int64_t trigger; // sample number since the start
    };
    const Case cases[] = {
        // Channel 1 is 1000 sin(2 pi t / 100 ms) at 0.25 ms a sample: 400 samples a period.
        {"no slope: at the pre-trigger", "0001", "0000", "0064", 100},
        {"rising through 0", "0005", "0000", "0064", 400},
        {"rising through 500", "0005", "01F4", "0000", 34},
        {"falling through 0", "0009", "0000", "0064", 200},
        {"channel 2 falling through -250", "000A", "FF06", "0000", 54}, // 500 sin(2 pi (t + 10) / 40)
        // I/O-1 (A0h) is on from 20 to 40 ms, 60 to 80 ms ...
        {"I/O-1 switching on", "0007", "0000", "0064", 240},
        {"I/O-1 switching off", "000B", "0000", "0000", 160},
        {"I/O-2 changing", "000F", "0001", "0000", 84}, // A1h: stretches of 21 ms
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder recorder(c.mode, c.level, c.preTrigger);
        ASSERT_TRUE(recorder.runToEnd());
        EXPECT_EQ(recorder.drive.dumped("trace.trigger"), std::to_string(c.trigger));
        EXPECT_EQ(recorder.read("5006"), c.trigger % kRing);
    }
}

TEST(TraceRecorder, ANewFunctionOrARestartEndsTheRecordingAndTheRegistersKeepTheirLimits)
{
    Recorder recorder("0005", "3000"); // a level the sine never reaches
    recorder.drive.at(500);
    EXPECT_EQ(recorder.drive.dumped("trace.state"), "recording");
    recorder.write("2000", "1006");
    EXPECT_EQ(recorder.drive.dumped("trace.state"), "idle");

    DriveUnderTest drive;
    drive.expectExchanges({
        {"W11500303E8", "W1550030000"}, // pre-trigger below 1000
        {"W1150040010", "W1550040000"}, // trigger mode 4 bits
        {"W115006000A", "W1450060000"}, // the trigger address is the drive's
        {"W1130000001", "W1430000000"}, // so are the buffers
    });
}

} // namespace
