#pragma once

#include <QString>

#include <cmath>
#include <numbers>
#include <vector>

// Sample buffers as the drive's block reads return them.
namespace tracetest {

struct RecordedWord
{
    int counts = 0; // signed 15-bit
    bool ioOn = false;
};

inline quint16 EncodeWord(const RecordedWord& word)
{
    return quint16((word.counts & 0x7FFF) | (word.ioOn ? 0x8000 : 0));
}

// "W", node, mode 2, address, word count, checksum, then the words.
inline QString BlockReply(const char* address, const std::vector<quint16>& words)
{
    QString reply = QStringLiteral("W12") + QString::fromLatin1(address) +
                    QStringLiteral("%1").arg(words.size(), 4, 16, QLatin1Char('0')).toUpper() +
                    QStringLiteral("5A");
    for (quint16 word : words)
        reply += QStringLiteral("%1").arg(word, 4, 16, QLatin1Char('0')).toUpper();
    return reply;
}

// A known recording of 1000 samples in time order, in user units: channel 1 a sine of 3000 units,
// channel 2 a ramp from -4000 to 4000, I/O-1 switching on at the trigger (sample 101), I/O-2 on
// every tenth sample.
struct KnownRecording
{
    static constexpr int kSamples = 1000;
    static constexpr int kTriggerIndex = 100; // the 101st sample
    static constexpr double kFactor1 = 0.2288748512313467;
    static constexpr double kFactor2 = 0.5;

    static double channel1(int k) { return 3000.0 * std::sin(2 * std::numbers::pi * k / 250.0); }
    static double channel2(int k) { return -4000.0 + 8.0 * k; }
    static bool io1(int k) { return k >= kTriggerIndex; }
    static bool io2(int k) { return k % 10 == 0; }

    // The buffers of both channels as the recorder holds them: time-ordered sample k stands at
    // buffer index (oldest + k) mod 1000.
    static std::pair<QString, QString> Blocks(int oldest)
    {
        std::vector<quint16> words1(kSamples);
        std::vector<quint16> words2(kSamples);
        for (int k = 0; k < kSamples; ++k) {
            const size_t at = size_t((oldest + k) % kSamples);
            words1[at] = EncodeWord({int(std::lround(channel1(k) / kFactor1)), io1(k)});
            words2[at] = EncodeWord({int(std::lround(channel2(k) / kFactor2)), io2(k)});
        }
        return {BlockReply("3000", words1), BlockReply("3800", words2)};
    }
};

} // namespace tracetest
