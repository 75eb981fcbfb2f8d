#include "comm/ParameterUpload.h"

#include "comm/DriveState.h"
#include "comm/ParameterDownload.h"
#include "comm/ParameterRows.h"
#include "comm/ParameterTransferHost.h"
#include "comm/TerminalEngine.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"

namespace comm {

namespace {

constexpr int kReadMode = 0;

// The value text of a row for the four data digits of a reply.
QString ValueText(const QString& data, bool hex)
{
    if (hex)
        return QStringLiteral("0x") + data;
    return QString::number(data.toUInt(nullptr, 16));
}

} // namespace

ParameterUpload::ParameterUpload(DriveState& state, TerminalEngine& engine, ParameterTransferHost& host,
                                 QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_engine(engine)
    , m_host(host)
{}

void ParameterUpload::Start()
{
    m_bParametersUploaded = false;
    m_nUploadRequests = 0;
    UploadProjectStep(false);
}

void ParameterUpload::OnUploadProjectDone()
{
    emit stepped();
    UploadProjectStep(true);
}

void ParameterUpload::queueUploadRead(const QString& address)
{
    ++m_nUploadRequests;
    if (m_state.m_bAbort)
        return;
    m_state.m_nRequestTag = kParameterTag;
    m_engine.SendDriveRequest(address, QStringLiteral("0000"), kReadMode);
}

void ParameterUpload::endUploadStep()
{
    if (m_state.m_bUploadProject || !m_host.EndProgressWindow())
        m_bParametersUploaded = true;
    m_engine.m_strReply.clear();
}

void ParameterUpload::UploadProjectStep(bool afterReply)
{
    if (!afterReply) {
        m_nUploadRow = 1;
        m_bUploadLastRowQueued = false;
        m_nForeignUploadReplies = 0;
    } else if (m_state.m_bAbort) {
        // The upload was cancelled or stopped: a late answer only frees the line.
        m_engine.m_strReply.clear();
        return;
    }
    ParameterRows* rows = m_host.TransferRows();
    if (!rows)
        return;
    if (m_nUploadRow > rows->RowCount() || rows->Key(int(m_nUploadRow)).isEmpty()) {
        endUploadStep();
        return;
    }
    if (!afterReply) {
        queueUploadRead(ParameterDownload::RegisterOf(rows->Key(int(m_nUploadRow))));
        return;
    }
    takeReply();
}

void ParameterUpload::TakeEditReply(int row)
{
    m_state.m_bAbort = true;
    m_state.m_nRequestTag = 0;
    m_nUploadRow = row;
    ParameterRows* rows = m_host.TransferRows();
    if (!rows || m_nUploadRow < 1 || m_nUploadRow > rows->RowCount() || rows->Key(row).isEmpty()) {
        m_engine.m_strReply.clear();
        return;
    }
    takeReply();
}

void ParameterUpload::takeReply()
{
    ParameterRows* rows = m_host.TransferRows();
    QString& reply = m_engine.m_strReply;
    const bool replyError = m_engine.m_bReplyError;
    const long count = rows->RowCount();
    const int row = int(m_nUploadRow);
    rows->SetConfirmed(row, !replyError);
    QString address = ParameterDownload::RegisterOf(rows->Key(row));
    if (reply.isEmpty())
        return;
    // An error reply carries no value: the row keeps its value and its mark, and the next row follows.
    if (!replyError) {
        if (reply.mid(3, 4) != address) {
            reply.clear();
            if (++m_nForeignUploadReplies <= kMaxForeignUploadReplies) {
                queueUploadRead(address);
                return;
            }
            stopForForeignReplies();
            return;
        }
        const QString data = reply.mid(7, 4);
        rows->SetValue(row, ValueText(data, rows->IsHex(row)));
        if (address == u"0000")
            m_state.m_nPendingControlMode = QString(data.at(2)).toInt(nullptr, 16);
    }
    m_nForeignUploadReplies = 0;
    if (m_bUploadLastRowQueued || m_nUploadRow >= count) {
        endUploadStep();
        return;
    }
    ++m_nUploadRow;
    const QString key = rows->Key(int(m_nUploadRow));
    if (key.isEmpty()) {
        endUploadStep();
        return;
    }
    address = ParameterDownload::RegisterOf(key);
    reply.clear();
    m_bUploadLastRowQueued = m_nUploadRow == count;
    queueUploadRead(address);
}

void ParameterUpload::stopForForeignReplies()
{
    // The upload ends here, without the program part.
    m_host.TransferRows()->SetConfirmed(int(m_nUploadRow), false);
    m_bParametersUploaded = false;
    if (!m_host.EndProgressWindow())
        m_host.EnableMainWindow(true);
    m_state.m_bUploadProject = false;
    m_state.m_bAbort = true;
    m_state.m_nRequestTag = 0;
    fw::interaction().messageBox(
        fw::TranslateText(QStringLiteral("The drive answered for another parameter. Upload stopped.")), {},
        fw::MB_OK | fw::MB_ICONSTOP);
}

} // namespace comm
