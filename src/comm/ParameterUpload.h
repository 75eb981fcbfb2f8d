#pragma once

#include "comm/RequestOwner.h"
#include "comm/RequestTags.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace comm {

struct DriveState;
class ParameterTransferHost;
class TerminalEngine;

// The parameter part of File > Upload Project: every row of the parameters document read back from the
// drive. An error reply leaves the row's value and marks it (the upload is then not complete); a reply for
// another register is read again (at most kMaxForeignUploadReplies times) and then stops the upload with a
// message. The upload owns its reads: one that ends without a reply ends the upload. A read that keeps the
// user's changes leaves a changed row whose value differs from the drive's as it is, marked, and lists its
// key.
class ParameterUpload : public QObject, public RequestOwner
{
    Q_OBJECT
public:
    static constexpr int kParameterTag = kParameterTransferTag;
    static constexpr int kMaxForeignUploadReplies = 3;

    ParameterUpload(DriveState& state, TerminalEngine& engine, ParameterTransferHost& host,
                    QObject* parent = nullptr);

    // Starts with the first row (the caller has set the transfer's flags and opened the progress window);
    // keepEdits: rows the user changed keep their values where the drive holds others.
    void Start(bool keepEdits = false);
    // A read reply (completion message WM_APP+2): the progress steps, then the row takes the value.
    void OnUploadProjectDone(const QString& reply, bool failed);
    // Step with afterReply false queues the first read; true takes the reply to the read in flight.
    void UploadProjectStep(bool afterReply, const QString& reply = {}, bool failed = false);
    // The parameter edit window's read or write was answered: the value goes into the row of the register
    // answered, and only there; a read leaves a value the user changed in the row as it is.
    void TakeEditReply(const QString& reply, bool write);
    // How a read of the upload ended.
    void OnRequestOutcome(const RequestOutcome& outcome) override;

    // The rows from the one in flight on were not read: they are marked "*" (after an upload cut short).
    void MarkRowsNotRead();
    // Every row was read (since the last Start): none left, none refused.
    bool Complete() const { return m_bComplete && !m_bRowRefused; }
    // The keys of the rows that kept the user's value over the drive's (since the last Start); empty
    // when an earlier read-back had kept each of them already (the user has heard of them).
    QStringList KeptEdits() const { return m_bNewKeptEdit ? m_keptEdits : QStringList(); }

    bool ParametersUploaded() const { return m_bParametersUploaded; }
    void SetParametersUploaded(bool uploaded) { m_bParametersUploaded = uploaded; }
    long CurrentRow() const { return m_nUploadRow; }
    int RequestCount() const { return m_nUploadRequests; }

signals:
    void stepped();

private:
    void takeReply(const QString& reply, bool failed);
    // The row takes the value of four data digits the drive gave, confirmed; a row the user changed to
    // another value than the drive's keeps it (unconfirmed) when keepEdit is set. False when it kept it.
    bool takeDriveValue(int row, const QString& data, bool keepEdit);
    void endUploadStep();
    void endEarly();
    void stopForForeignReplies();
    void queueUploadRead(const QString& address);

    DriveState& m_state;
    TerminalEngine& m_engine;
    ParameterTransferHost& m_host;
    bool m_bParametersUploaded = false;
    bool m_bComplete = false;
    bool m_bKeepEdits = false;
    QStringList m_keptEdits;
    bool m_bNewKeptEdit = false;
    bool m_bRowRefused = false; // the drive refused the read of a row
    int m_nUploadRequests = 0;
    long m_nUploadRow = 1;
    bool m_bUploadLastRowQueued = false;
    int m_nForeignUploadReplies = 0; // replies for another register than the row's, in a row
};

} // namespace comm
