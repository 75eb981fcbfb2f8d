#pragma once

#include "CompowayFaults.h"
#include "CompowayInput.h"
#include "CompowayResponder.h"
#include "DriveProtocol.h"
#include "DriveState.h"
#include "FaultPlan.h"
#include "LineTimingService.h"
#include "NanosecondTimer.h"
#include "PtyLink.h"
#include "Transcript.h"
#include "WireTiming.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <deque>
#include <memory>

namespace drivesim {

// Ties the line to the protocol: assembles requests at CR, answers them, and sends the replies with the
// faults of the plan (delay, split, join) and, when a baud rate is set, at the pace of the wire. A timer
// gives the drive's services their time every few milliseconds.
class DriveSimulator : public QObject
{
    Q_OBJECT

public:
    DriveSimulator(std::unique_ptr<PtyLink> link, DriveState& state, DriveIdentity identity, char node,
                   WireTiming timing, Transcript& transcript, QObject* parent = nullptr);

    FaultPlan& faults() { return m_faults; }
    DriveServices& services() { return m_protocol.services(); }
    const PtyLink& link() const { return *m_link; }
    // CompoWay/F frames on the same line, and their faults (also the FINS gateway's).
    CompowayResponder& compoway() { return m_compoway; }
    CompowayFaults& compowayFaults() { return m_compowayFaults; }

private:
    struct Outgoing
    {
        QByteArray bytes;
        qint64 dueNs = 0;
        QList<QByteArray> replies; // transcribed once the last byte is out
        qsizetype written = 0;
        qint64 startNs = -1; // when its first byte went on the line
    };

    void onReceived(const QByteArray& bytes);
    // receivedNs: when the bytes that completed it were read from the line.
    void handleRequest(const QByteArray& line, qint64 receivedNs);
    void handleFrame(const QByteArray& frame, qint64 receivedNs);
    // logged: the reply as the transcript shows it (the reply itself when empty).
    // The extra time of a late reply (the slow fault), 0 for one on time.
    int lateness();
    QByteArray takeNoise();
    void queueReply(const QByteArray& reply, qint64 dueNs, const QByteArray& logged = {});
    void pump();
    // When the pump next has a byte to send for the head of the output (on the clock of m_clock).
    qint64 nextPumpNs(const Outgoing& head, qint64 now) const;
    void tick();

    std::unique_ptr<PtyLink> m_link;
    FaultPlan m_faults;
    DriveProtocol m_protocol;
    CompowayFaults m_compowayFaults;
    CompowayResponder m_compoway;
    WireTiming m_timing;
    Transcript& m_transcript;
    CompowayInput m_input;
    std::deque<Outgoing> m_output;
    std::optional<QByteArray> m_heldReply; // the first of two replies to be joined
    qint64 m_lineFreeNs = 0;               // when the line has sent its last queued byte
    LineCounts m_line;
    QElapsedTimer m_clock;
    NanosecondTimer m_pumpTimer;
    QTimer m_tickTimer;
};

} // namespace drivesim
