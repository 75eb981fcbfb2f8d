#pragma once

#include <QString>

#include <optional>

namespace trace {

// Trigger source codes.
inline constexpr char kSourceChannel1[] = "01";
inline constexpr char kSourceChannel2[] = "10";
inline constexpr char kSourceIo[] = "11";
// Trigger slope codes.
inline constexpr char kSlopeNone[] = "00";
inline constexpr char kSlopeRising[] = "01";
inline constexpr char kSlopeFalling[] = "10";
inline constexpr char kSlopeDataChange[] = "11";

// The recorder samples in steps of 125 us; the multiple is written to the drive.
inline constexpr int kSamplingStepMicroseconds = 125;
inline constexpr int kMinSamplingMicroseconds = 250;
inline constexpr int kMaxSamplingMicroseconds = 8191875; // 65535 steps
inline constexpr int kMinSamplingMultiple = kMinSamplingMicroseconds / kSamplingStepMicroseconds;
inline constexpr int kMaxSamplingMultiple = kMaxSamplingMicroseconds / kSamplingStepMicroseconds;

inline constexpr int SamplingMicroseconds(int samplingMultiple)
{
    return samplingMultiple * kSamplingStepMicroseconds;
}

// The range of a channel's recorded value in drive counts (signed 15-bit): a trigger level
// outside it cannot be met and would not survive the 16-bit register unchanged.
inline constexpr int kMinChannelCounts = -16384;
inline constexpr int kMaxChannelCounts = 16383;

inline constexpr char kLevelOutOfRangeMessage[] = "The Level is not in the setting range";

// Milliseconds between two samples of a sampling multiple.
inline double SamplingPeriodMs(double samplingMultiple)
{
    return samplingMultiple * kSamplingStepMicroseconds / 1000.0;
}

// What the trace set-up grids hold in their drive-value columns: the recording that Start Trace
// arms on the drive.
struct TraceSetup
{
    QString variable1Code = QStringLiteral("0001"); // channel variables, four hexadecimal digits
    QString variable2Code = QStringLiteral("0004");
    QString io1Code = QStringLiteral("00A0"); // I/O signals from the I/O selection table
    QString io2Code = QStringLiteral("00A1");
    QString sourceCode = QString::fromLatin1(kSourceChannel1);
    QString slopeCode = QString::fromLatin1(kSlopeDataChange);
    // In the source's display unit; "0" or "1" (I/O 1 or I/O 2) for an I/O source.
    QString levelText = QStringLiteral("100");
    int preTriggerSamples = 100; // per cent x 10
    int samplingMultiple = 2;    // sampling time / 125 us
};

// The data words of the set-up registers, four upper-case hexadecimal digits each.
namespace registers {

inline constexpr char kIo1Selector[] = "5000";
inline constexpr char kIo2Selector[] = "5001";
inline constexpr char kSamplingMultiple[] = "5002";
inline constexpr char kPreTrigger[] = "5003";
inline constexpr char kTriggerMode[] = "5004";
inline constexpr char kTriggerLevel[] = "5005";
inline constexpr char kTriggerAddress[] = "5006";
inline constexpr char kRecorderState[] = "2000";
inline constexpr char kRecorderStart[] = "2001";
inline constexpr char kChannel1Buffer[] = "3000";
inline constexpr char kChannel2Buffer[] = "3800";

inline constexpr char kArmData[] = "2000";         // 2000 := 2000 arms the recorder
inline constexpr char kStartData[] = "0001";       // 2001 := 0001 starts it
inline constexpr char kBufferWordCount[] = "03E8"; // 1000 words a block read
inline constexpr char kRecordingComplete[] = "0000";

} // namespace registers

// The last four of "0000" + data.
QString LastFourDigits(const QString& data);

QString Io1SelectorData(const TraceSetup& setup);      // last two digits of the I/O-1 code + "05"
QString Io2SelectorData(const TraceSetup& setup);      // last two digits of the I/O-2 code + "06"
QString SamplingMultipleData(const TraceSetup& setup); // the multiple in hexadecimal
QString PreTriggerData(const TraceSetup& setup);       // the pre-trigger samples in hexadecimal
// Slope bits above source bits: slope "01" with source "10" gives "0006".
QString TriggerModeData(const TraceSetup& setup);

// Tail of the "N" command 93 that announces the recording: the last two digits of both variable
// codes, the first two of both I/O codes and the sampling multiple in four hexadecimal digits.
QString Command93Tail(const TraceSetup& setup);

// The trigger level in drive counts: the level divided by the factor of the source channel
// (channel 1 or 2) and rounded to the nearest whole number; an I/O source takes it as it is.
// Nothing when the level is not a number or lies outside the channel's range.
std::optional<int> TriggerLevelCounts(const TraceSetup& setup, double factor1, double factor2);
// The level's register data: its 16-bit two's complement, or nothing as above.
std::optional<QString> TriggerLevelData(const TraceSetup& setup, double factor1, double factor2);

} // namespace trace
