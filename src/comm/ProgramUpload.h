#pragma once

#include "comm/RequestOwner.h"
#include "comm/RequestTags.h"

#include <QList>
#include <QObject>
#include <QString>

class CProgramLine;

namespace comm {

struct DriveState;
class ProgramTransferHost;
class TerminalEngine;

// The program part of File > Upload Project: the drive's program read back line by line in work mode 5
// (the History's entry index is the line asked for) and rebuilt from the command catalogue. A reply too
// short or not readable is read again, kMaxRereads times at most; a line that still cannot be read keeps
// its place as a line of no command named kUnreadLineName, the reading goes on with the next line, and a
// message names the lines not read. kMaxUnreadInARow such lines in a row stop the upload. The one-byte line
// number reaches line 255, and a longer program is read up to there with a message. The upload owns its
// reads: one that ends without a reply ends the upload.
class ProgramUpload : public QObject, public RequestOwner
{
    Q_OBJECT
public:
    static constexpr int kProgramTag = kProgramTransferTag;
    static constexpr int kMaxRereads = 3;
    static constexpr int kMaxUnreadInARow = 3;
    static constexpr int kLastAddressableLine = 255;
    static constexpr qsizetype kNamedLines = 20; // a message names at most this many lines
    static inline const QString kUnreadLineName = QStringLiteral("Line not read from the drive");

    ProgramUpload(DriveState& state, TerminalEngine& engine, ProgramTransferHost& host,
                  QObject* parent = nullptr);

    // Step with afterReply false starts the upload; true takes the reply of the line read in flight.
    void UploadProgramStep(bool afterReply, const QString& reply = {});
    // The reply of a line read (completion message WM_APP+4): the progress steps, then the line is taken.
    void OnUploadProgramDone(const QString& reply);
    // How a read of the upload ended.
    void OnRequestOutcome(const RequestOutcome& outcome) override;
    bool IsRunning() const { return m_bRunning; }
    int LinesRead() const { return m_nLinesRead; }

signals:
    void stepped();
    // The upload ends; whole: it read the drive's program up to its end or up to what can be read.
    void ended(bool whole);

private:
    void queueLineRead();
    void appendLine(const CProgramLine& line, int number, const QString& display, const QString& parseText);
    void takeUnreadLine();
    void askNextLine();
    // The drive's program is read (stopped: up to the unreadable lines in a row); the message names the
    // lines not read.
    void finishRead(bool stopped, const QString& message = {});
    void finish(bool whole, const QString& message = {});

    DriveState& m_state;
    TerminalEngine& m_engine;
    ProgramTransferHost& m_host;
    bool m_bRunning = false;
    int m_nRereads = 0;
    int m_nLinesRead = 0;
    int m_nLineAsked = 1;
    QList<int> m_unreadLines;
    int m_nUnreadInARow = 0;
};

} // namespace comm
