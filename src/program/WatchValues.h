#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The drive's variables request (command 62h) and its reply: what the variables window sends for its
// watched variables and how it reads and shows their values.
namespace program {

inline constexpr int kVariablesCommand = 0x62;

enum class DisplayBase { Dec = 0, Hex = 1, Bin = 2 };

// The request's text: the number of indexes in two hexadecimal digits, then each index (decimal text) in
// four ("02" "0100" "0001").
QString WatchRequestText(const QStringList& indexTexts);

// The count and indexes that a drive request asks for when it is a variables request ("N", node, mode,
// ID, "62", then the text of WatchRequestText); empty for any other request.
QString RequestedWatch(const QString& request);

// The values of a reply's text from its count on (two hexadecimal digits, then eight per value, two's
// complement); nothing when the count is not the expected one or a value is missing or not hexadecimal.
// What follows the values (the checksum) is not read.
std::optional<QList<qint32>> DecodeWatchReply(const QString& text, int expectedCount);

// A value as shown: "%d"; eight upper-case hexadecimal digits; or 32 binary digits in groups of four,
// each group followed by a blank.
QString FormatWatchValue(qint32 value, DisplayBase base);

} // namespace program
