#pragma once

#include "comm/DriveFunctions.h"
#include "comm/RequestOwner.h"
#include "comm/RequestTags.h"

#include <QList>
#include <QObject>
#include <QString>

class CProgramLine;

namespace comm {

class CommandSender;
struct DriveState;
class ProgramDownloadHost;
class TerminalEngine;

// File > Download Program: the start command 94 "01", then one Program-mode line per reply through the
// command sender (the History's entry index, counted from 1, is each line's number on the drive), then the
// store command 96. A program the drive cannot take is refused before anything is sent: longer than its
// line capacity, longer than a one-byte line number reaches, with a line of no command (code 0) or with a
// value that cannot be sent. The download owns its requests: one that ends without a reply ends the
// download, and nothing is stored; so does a start command the drive refuses.
class ProgramDownload : public QObject, public RequestOwner
{
    Q_OBJECT
public:
    static constexpr int kProgramTag = kProgramTransferTag;
    static constexpr int kLastAddressableLine = 255;
    static constexpr int kStartCommand = kStartDownloadCommand;
    static constexpr int kStoreCommand = comm::kStoreCommand;
    static inline const QString kStartTail = QStringLiteral("01");

    ProgramDownload(DriveState& state, TerminalEngine& engine, CommandSender& sender,
                    ProgramDownloadHost& host, QObject* parent = nullptr);

    // Starts the download of the open program; false when there is none or it is refused (with a message).
    bool Start();
    // Step with afterReply false sends the first line; true takes the reply of the line in flight (failed:
    // the drive refused it).
    void DownloadProgramStep(bool afterReply, bool failed = false);
    // The reply of a line (completion message WM_APP+3): the progress steps, then the next line.
    void OnDownloadProgramDone(bool failed);
    // How a request of the download ended.
    void OnRequestOutcome(const RequestOutcome& outcome) override;
    // Cancel of a program transfer: the History rows go, the line counter returns to the line capacity and
    // the program grid is white again.
    void StopProgramTransfer();
    // A store state the drive reported (B0h to BFh): a failed store of the downloaded program leaves the
    // grid white, as a refused download does.
    void OnStoreState(int code);

    // The most lines the drive takes: its line capacity, and no line beyond a one-byte line number.
    int LineLimit() const;

signals:
    // One reply more of the transfer.
    void stepped();

private:
    bool refuseLength(qsizetype lines) const;
    bool refuseUnsendableLine(const QList<CProgramLine>& lines) const;
    void endRefused();
    static bool isStartRequest(const QString& request);
    void endRefusedStart();
    void storeNotDone();

    DriveState& m_state;
    TerminalEngine& m_engine;
    CommandSender& m_sender;
    ProgramDownloadHost& m_host;
    qsizetype m_nNextLine = 0;
    bool m_bStorePending = false; // the store command went; the drive has not reported its end
};

} // namespace comm
