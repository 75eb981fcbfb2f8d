#pragma once

#include <array>

namespace comm {

// The IDs of the "N" requests and the History rows of the entries that carry them. A command takes the
// next ID of the count (1 to 255, then 1 again), a program line its number on the drive (the low byte).
// The drive names the ID in an error reply; the row of the refused entry is found here.
class HistoryIds
{
public:
    static constexpr int kLastId = 255;
    static constexpr int kFirstCount = 100; // until the drive's program capacity is known

    // Going on-line: the count goes on after the drive's program lines (their number's low byte).
    void Restart(int programLines);
    // The next ID of the count, for the entry in the row.
    int Next(int row);
    // A program line's ID, for its entry in the row.
    int OfLine(int line, int row);
    // The ID of the last entry: a request without an entry of its own carries it.
    int Last() const { return m_nLast; }
    // The row of the entry that carries the ID; 0 for none.
    int RowOf(int id) const;

private:
    int Assign(int id, int row);

    int m_nCount = kFirstCount;
    int m_nLast = kFirstCount;
    std::array<int, kLastId + 1> m_rows{};
};

} // namespace comm
