#pragma once

#include <QByteArray>

#include <vector>

namespace drivesim {

// What comes in on the line: request lines ending in CR, and CompoWay/F frames from STX to the BCC
// after ETX (whose BCC may be any byte, a CR or LF too). Line feeds are dropped from lines and
// between requests.
class CompowayInput
{
public:
    struct Piece
    {
        bool frame = false; // a CompoWay/F frame; otherwise a line without its CR
        QByteArray bytes;
    };

    // Adds the bytes and takes every complete line and frame, in order.
    std::vector<Piece> take(const QByteArray& bytes);

    qsizetype pending() const { return m_input.size(); }
    // Drops what is waiting; returns it.
    QByteArray discard();

private:
    QByteArray m_input;
};

} // namespace drivesim
