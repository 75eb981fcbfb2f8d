/*
 * Maps each request ID to the row that last took it, with row 0 meaning none.
 */
#include "comm/HistoryIds.h"

namespace comm {

void HistoryIds::Restart(int programLines)
{
    m_rows.fill(0);
    m_nCount = programLines & kLastId;
    m_nLast = m_nCount;
}

int HistoryIds::Next(int row)
{
    // 254 gives 255, and 255 gives 1, so the count skips 0.
    m_nCount = m_nCount % kLastId + 1;
    return Assign(m_nCount, row);
}

int HistoryIds::OfLine(int line, int row)
{
    return Assign(line & kLastId, row);
}

int HistoryIds::Assign(int id, int row)
{
    m_rows[size_t(id)] = row;
    m_nLast = id;
    return id;
}

int HistoryIds::RowOf(int id) const
{
    return id > 0 && id <= kLastId ? m_rows[size_t(id)] : 0;
}

} // namespace comm
