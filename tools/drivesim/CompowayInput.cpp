/*
 * Cuts the incoming bytes into lines and CompoWay/F frames, keeping an unfinished piece in m_input
 * until a later take completes it.
 */
#include "CompowayInput.h"

#include "CompowayFrames.h"

#include <utility>

namespace drivesim {

std::vector<CompowayInput::Piece> CompowayInput::take(const QByteArray& bytes)
{
    m_input += bytes;
    std::vector<Piece> pieces;
    for (;;) {
        qsizetype start = 0;
        while (start < m_input.size() && m_input[start] == '\n')
            ++start;
        m_input.remove(0, start);
        if (m_input.isEmpty())
            break;
        if (m_input.front() == compoway::kStx) {
            // An ETX as the last byte is not enough: the BCC may come with the next bytes, so the
            // frame waits for it.
            const qsizetype etx = m_input.indexOf(compoway::kEtx);
            if (etx < 0 || etx + 1 >= m_input.size())
                break;
            pieces.push_back({true, m_input.left(etx + 2)});
            m_input.remove(0, etx + 2);
            continue;
        }
        const qsizetype end = m_input.indexOf('\r');
        if (end < 0)
            break;
        QByteArray line = m_input.left(end);
        line.replace('\n', QByteArray());
        pieces.push_back({false, line});
        m_input.remove(0, end + 1);
    }
    return pieces;
}

QByteArray CompowayInput::discard()
{
    // The exchange leaves the buffer empty, so the next take starts afresh.
    return std::exchange(m_input, {});
}

} // namespace drivesim
