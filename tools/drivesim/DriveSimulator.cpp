/*
 * Bytes from the pseudo-terminal are cut into request lines and CompoWay/F frames, answered by the
 * matching protocol object, and queued with a due time in nanoseconds. The pump then lets the
 * queue out in order, at the pace set by the character time, and rearms its own timer for the next
 * chunk. Both paths meet in queueReply(), which applies the one-shot faults of the shared fault
 * plan. One monotonic clock serves arrival times, due times and the drive's millisecond clock.
 */
#include "DriveSimulator.h"

#include "CompowayFaultService.h"

namespace drivesim {

namespace {

constexpr qsizetype kMaxRequestLength = 1 << 16;
constexpr qint64 kNsPerMs = 1000000;
constexpr int kTickMs = 10;

} // namespace

DriveSimulator::DriveSimulator(std::unique_ptr<PtyLink> link, DriveState& state, DriveIdentity identity,
                               char node, WireTiming timing, Transcript& transcript, QObject* parent)
    : QObject(parent)
    , m_link(std::move(link))
    , m_protocol(state, m_faults, std::move(identity), node)
    , m_compoway(m_protocol, m_compowayFaults, node)
    , m_timing(timing)
    , m_transcript(transcript)
{
    // The clock must run before the first timer or link event, because tick(), onReceived() and
    // pump() read it.
    m_clock.start();
    m_protocol.services().add(std::make_unique<CompowayFaultService>(m_compowayFaults));
    m_protocol.services().add(std::make_unique<LineTimingService>(m_line));
    connect(&m_pumpTimer, &NanosecondTimer::timeout, this, &DriveSimulator::pump);
    connect(m_link.get(), &PtyLink::received, this, &DriveSimulator::onReceived);
    connect(&m_tickTimer, &QTimer::timeout, this, &DriveSimulator::tick);
    m_tickTimer.start(kTickMs);
}

void DriveSimulator::tick()
{
    m_protocol.tick(m_clock.elapsed());
}

void DriveSimulator::onReceived(const QByteArray& bytes)
{
    // The wire time of a request counts from its arrival, not from when the simulator is done with it.
    const qint64 receivedNs = m_clock.nsecsElapsed();
    // Pieces that complete in the same read share one arrival time; their replies still leave one
    // after another through the queue.
    for (const CompowayInput::Piece& piece : m_input.take(bytes)) {
        if (piece.frame)
            handleFrame(piece.bytes, receivedNs);
        else
            handleRequest(piece.bytes, receivedNs);
    }
    // Unfinished input may grow to 65536 bytes; beyond that it is dropped and its first 32 bytes
    // are noted.
    if (m_input.pending() > kMaxRequestLength)
        m_transcript.note("input without CR discarded: " + m_input.discard().left(32) + "...");
}

void DriveSimulator::handleRequest(const QByteArray& line, qint64 receivedNs)
{
    m_transcript.received(line);
    // Time moves on before the request is answered, so a restart that has fallen due takes effect
    // first.
    tick();
    const auto reply = m_protocol.respond(line.toStdString());
    if (!reply) {
        m_transcript.note("no reply");
        return;
    }
    // The request's own characters took their time on the wire before the drive could answer.
    const qint64 due = receivedNs + (line.size() + 1) * m_timing.characterNanoseconds() +
                       static_cast<qint64>(m_faults.replyDelayMs + lateness()) * kNsPerMs;
    // With 1 ms per character, a 9-character line is due 10 ms after its arrival, its CR being the
    // tenth character, plus the fault delays.
    queueReply(QByteArray::fromStdString(*reply), due);
}

void DriveSimulator::handleFrame(const QByteArray& frame, qint64 receivedNs)
{
    m_transcript.received(QByteArray::fromStdString(compoway::printable(frame.toStdString())));
    tick();
    const auto response = m_compoway.respondToFrame(frame.toStdString());
    if (!response) {
        m_transcript.note("no reply");
        return;
    }
    // The frame counts at its own size here; a request line counts one character more for its CR.
    const qint64 due = receivedNs + frame.size() * m_timing.characterNanoseconds() +
                       static_cast<qint64>(m_faults.replyDelayMs + lateness()) * kNsPerMs;
    queueReply(QByteArray::fromStdString(*response), due,
               QByteArray::fromStdString(compoway::printable(*response)));
}

int DriveSimulator::lateness()
{
    if (m_faults.slowPercent <= 0)
        return 0;
    // A fixed pseudo-random sequence: the same faults give the same late replies.
    const auto next = [this] {
        m_faults.slowSequence = m_faults.slowSequence * 1103515245u + 12345u;
        return (m_faults.slowSequence >> 16) & 0x7FFFu;
    };
    // With slowPercent at 30, remainders 0 to 29 make the reply late and 30 to 99 leave it on
    // time. An on-time reply uses up one number of the sequence, a late one with a spread uses
    // two.
    if (int(next() % 100) >= m_faults.slowPercent)
        return 0;
    // Both ends are included: 20 and 50 give a spread of 30, a remainder of 0 to 30 and so 20 to
    // 50 ms. A maximum at or below the minimum gives the minimum.
    const int spread = m_faults.slowMaxMs - m_faults.slowMinMs;
    const int extra = m_faults.slowMinMs + (spread > 0 ? int(next() % unsigned(spread + 1)) : 0);
    m_transcript.note("reply late by " + QByteArray::number(extra) + " ms");
    return extra;
}

QByteArray DriveSimulator::takeNoise()
{
    const int count = m_faults.noiseBeforeNext;
    // Cleared at once, so the noise is used for one reply only.
    m_faults.noiseBeforeNext = 0;
    // Reply letters only: every character could begin a reply.
    static constexpr char kPattern[] = "WN";
    QByteArray noise(count, '\0');
    // The terminating zero is left out of the pattern length, so a count of 5 gives "WNWNW".
    for (int i = 0; i < count; ++i)
        noise[i] = kPattern[i % (sizeof kPattern - 1)];
    m_transcript.note(QByteArray::number(count) + " characters of noise before the reply");
    return noise;
}

void DriveSimulator::queueReply(const QByteArray& reply, qint64 dueNs, const QByteArray& logged)
{
    // The first reply is kept back without its due time, and the pair later goes out by the second
    // one's. If joinNextTwo is set again while a reply is held, it waits for the pair after this
    // one.
    if (m_faults.joinNextTwo && !m_heldReply) {
        m_faults.joinNextTwo = false;
        m_heldReply = reply;
        m_transcript.note("reply held to go out with the next one");
        return;
    }
    Outgoing out;
    out.dueNs = dueNs;
    out.bytes = reply;
    if (m_faults.noiseBeforeNext > 0)
        out.bytes.prepend(takeNoise());
    out.replies = {logged.isEmpty() ? reply : logged};
    if (m_heldReply) {
        out.bytes = *m_heldReply + reply;
        out.replies.prepend(*m_heldReply);
        m_heldReply.reset();
    }
    // A position of 0 or less means the middle, and the cut is kept inside the reply so that both
    // parts have a byte: for 12 bytes, 0 cuts at 6 and 40 cuts at 11.
    if (m_faults.splitNextAt) {
        const qsizetype at =
            qBound<qsizetype>(1, *m_faults.splitNextAt > 0 ? *m_faults.splitNextAt : out.bytes.size() / 2,
                              out.bytes.size() - 1);
        const qint64 pauseNs = static_cast<qint64>(m_faults.splitPauseMs) * kNsPerMs;
        m_faults.splitNextAt.reset();
        if (out.bytes.size() > 1) {
            // The first part carries no entry in replies, so the transcript shows the reply once,
            // when the second part is complete.
            Outgoing first;
            first.bytes = out.bytes.left(at);
            first.dueNs = dueNs;
            out.bytes = out.bytes.mid(at);
            out.dueNs = dueNs + pauseNs;
            m_output.push_back(std::move(first));
        }
    }
    m_output.push_back(std::move(out));
    m_line.queued = qint64(m_output.size());
    // Pumping now sends what is already due and otherwise sets the timer for it.
    pump();
}

void DriveSimulator::pump()
{
    const qint64 characterNs = m_timing.characterNanoseconds();
    const qint64 now = m_clock.nsecsElapsed();
    while (!m_output.empty()) {
        Outgoing& head = m_output.front();
        // The queue is strictly first in, first out: a head that is not due holds back what is
        // behind it.
        if (now < head.dueNs)
            break;
        // The start is fixed once and not before the previous reply has cleared the line, so
        // replies do not overlap on the wire.
        if (head.startNs < 0)
            head.startNs = qMax(head.dueNs, m_lineFreeNs);
        // Whole characters only: 3.5 ms after the start, at 1 ms each, 3 bytes are due. Without a
        // character time the whole reply is due at once.
        const qsizetype due = characterNs > 0
                                  ? qMin<qsizetype>(head.bytes.size(), (now - head.startNs) / characterNs)
                                  : head.bytes.size();
        if (due > head.written) {
            // The reply is logged before its last byte leaves, so a reader that has the
            // reply always finds it in the transcript.
            if (due == head.bytes.size()) {
                for (const QByteArray& reply : head.replies)
                    m_transcript.sent(reply);
            }
            const qsizetype lost = m_link->send(head.bytes.mid(head.written, due - head.written));
            if (lost > 0)
                m_transcript.note(QByteArray::number(lost) + " bytes of unread output discarded");
            // Bytes that the link reported lost count as written and are not sent again.
            head.written = due;
        }
        if (head.written < head.bytes.size())
            break;
        // Reckoned from the planned start and not from now, so a late timer does not push back the
        // replies that follow.
        m_lineFreeNs = head.startNs + head.bytes.size() * characterNs;
        if (characterNs > 0) {
            ++m_line.replies;
            m_line.lateNs += qMax<qint64>(0, now - m_lineFreeNs);
        }
        m_output.pop_front();
        m_line.queued = qint64(m_output.size());
    }
    if (m_output.empty())
        return;
    m_pumpTimer.start(nextPumpNs(m_output.front(), now) - now);
}

qint64 DriveSimulator::nextPumpNs(const Outgoing& head, qint64 now) const
{
    // The received bytes reach the program in chunks of about a millisecond, as a receive FIFO hands
    // them on; the last one exactly when its last character has crossed the wire.
    const qint64 characterNs = m_timing.characterNanoseconds();
    const qint64 startNs = head.startNs >= 0 ? head.startNs : qMax(head.dueNs, m_lineFreeNs);
    const qint64 nextByteNs = startNs + (head.written + 1) * characterNs;
    const qint64 lastByteNs = startNs + head.bytes.size() * characterNs;
    // At 0.1 ms per character, a 20-byte reply starting now is pumped after 1 ms (10 bytes) and
    // again at 2 ms, its end. When a character takes longer than a millisecond, the time of the
    // next byte decides.
    return qMax(nextByteNs, qMin(qMax(now, startNs) + kNsPerMs, lastByteNs));
}

} // namespace drivesim
