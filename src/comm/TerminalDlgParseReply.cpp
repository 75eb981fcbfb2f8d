// The reply dispatcher: what each reply does, by the request tag of the request in flight.
#include "comm/DriveErrorText.h"
#include "comm/TerminalDlg.h"
#include "comm/TerminalHost.h"
#include "fw/Messages.h"

namespace {

using fw::WM_APP;

QChar ModeOf(const QString& text)
{
    // The mode is the character at index 2. A shorter text gives a null QChar, which equals none
    // of the modes compared here, so short or emptied lines match no mode test.
    return text.size() > 2 ? text[2] : QChar();
}

bool IsWrite(const QString& request)
{
    return request.startsWith(u'W') && ModeOf(request) == u'1';
}

bool IsRead(const QString& request)
{
    return request.startsWith(u'W') && ModeOf(request) == u'0';
}

bool IsBlockRead(const QString& request)
{
    return request.startsWith(u'W') && ModeOf(request) == u'2';
}

// Characters from..to (both included) of a message.
QString Span(const QString& text, int from, int to)
{
    // mid stops at the end of the text, so a short or emptied message gives a shorter or empty
    // string and the comparisons on it simply fail.
    return text.mid(from, to - from + 1);
}

} // namespace

void CTerminalDlg::ParseReply(TerminalReplyTarget& target)
{
    // Comes before the line is judged, so even an empty or unusable line ends the wait.
    target.EndConnecting();
    if (m_strReply.isEmpty() || !(m_strReply.startsWith(u'W') || m_strReply.startsWith(u'N'))) {
        m_strReply.clear();
        return;
    }
    // A failed check raises the flag but does not stop the dispatch: the tag branch still runs,
    // and ParseUnlock reads the flag to refuse the echo.
    if (!FormatDriveError(target))
        m_bReplyError = true;
    const QChar mode = ModeOf(m_strReply);
    if (mode == u'2')
        SetHexValue(m_strReply.mid(11, 8));
    // The status word is used up here, yet the tag branch still follows, because the request may
    // belong to a sequence that needs its next step. That branch then sees an empty reply. Only
    // mode 3 carries text from index 11 on; the other modes pass an empty string.
    if (m_strReply.startsWith(u'N') && (mode == u'0' || mode == u'1' || mode == u'3')) {
        target.OnStatusReply(mode, Span(m_strReply, 7, 10), mode == u'3' ? m_strReply.mid(11) : QString());
        m_strReply.clear();
    }
    ParseTagReply(target);
}

void CTerminalDlg::ParseTagReply(TerminalReplyTarget& target)
{
    // Taken from the request, not the reply, since the reply may already have been emptied by the
    // status branch.
    const QChar requestMode = ModeOf(m_strRequest);
    switch (m_nRequestTag) {
    case 0:
        target.OnStartupReply(m_strReply);
        break;
    case 1:
        // The completion of a read is sent, so it is handled before this call returns; that of a
        // write is posted and handled later. Other modes bring no completion.
        if (requestMode == u'0')
            target.SendCompletion(WM_APP + 2);
        else if (requestMode == u'1')
            target.PostCompletion(WM_APP + 1);
        break;
    case 2:
        if (requestMode == u'5' || requestMode == u'1' || requestMode == u'D' || requestMode == u'9')
            target.PostCompletion(WM_APP + 4);
        else if (requestMode == u'4' || requestMode == u'C')
            target.PostCompletion(WM_APP + 3);
        break;
    case 3:
        m_host.SetRequestTag(0);
        m_strReply.clear();
        break;
    case 4:
        SetHexValue(Span(m_strReply, 7, 10));
        m_host.SetRequestTag(0);
        m_strReply.clear();
        break;
    case 5:
        // Only a read brings a value for the edit window; the completion is posted for reads and
        // writes alike.
        if (IsRead(m_strRequest))
            target.InitParamEditFromDrive(m_strReply);
        target.PostCompletion(WM_APP + 2);
        break;
    case 6:
        ParseTrace(target);
        break;
    case 7:
        target.PostCompletion(WM_APP + 5);
        break;
    case 8:
        ParseTuning(target);
        break;
    case 9:
        ParseUnlock(target);
        break;
    case 10:
        // Characters 3 to 10 are the register and its data: 20001005 is 1005 for register 2000,
        // and 20010001 is 0001 for register 2001.
        if (Span(m_strRequest, 3, 10) == u"20001005") {
            m_strReply.clear();
            SendDriveRequest(QStringLiteral("2001"), QStringLiteral("0001"), 1);
        } else if (m_strRequest.startsWith(u'W') && Span(m_strRequest, 3, 10) == u"20010001") {
            m_strReply.clear();
            target.PostCompletion(WM_APP + 9);
        }
        break;
    case 11: {
        // This span starts one character earlier and so includes the mode: 003040000 is mode 0,
        // register 0304, data 0000. Replies to other jog requests only end the tag.
        const QString read = Span(m_strRequest, 2, 10);
        if (m_strRequest.startsWith(u'W') && (read == u"003040000" || read == u"003830000"))
            target.ShowJogSpeed(Span(m_strReply, 7, 10));
        m_host.SetRequestTag(0);
        m_strReply.clear();
        break;
    }
    case 12: {
        // Mode, register and data together: 120010001 is the write of 0001 to register 2001. A
        // write of 0737 to register 2000 gives 120000737, which clears the reply and does not
        // reconnect.
        const bool resetWritten = m_strRequest.startsWith(u'W') && Span(m_strRequest, 2, 10) == u"120010001";
        m_strReply.clear();
        if (resetWritten)
            target.ReconnectAfterReset();
        break;
    }
    case 13:
        target.PostCompletion(WM_APP + 10);
        break;
    case 14:
        ParseAlarm(target);
        break;
    case 15:
        ParseEncoderSetup(target);
        break;
    default:
        break;
    }
}

void CTerminalDlg::ParseTrace(TerminalReplyTarget& target)
{
    // The span leaves out the mode, so both exact matches below have to stay ahead of the IsWrite
    // test; after it, such writes would only post WM_APP + 2 to the chart view.
    const QString request = Span(m_strRequest, 3, 10);
    if (m_strRequest.startsWith(u'W') && request == u"20002000") {
        target.StartTraceOnDrive();
        return;
    }
    if (m_strRequest.startsWith(u'W') && request == u"20010001") {
        m_strReply.clear();
        target.SetTraceRunning();
        m_host.SetRequestTag(0);
        return;
    }
    if (m_strRequest.startsWith(u'N'))
        target.PostToChartView(WM_APP + 2);
    if (IsBlockRead(m_strRequest)) {
        // With the transfer open the reply is left in place and the tag stays; once it is closed,
        // a late block is dropped and the tag goes back to 0.
        if (target.TraceTransferOpen()) {
            target.PostToChartView(WM_APP + 1);
        } else {
            m_host.SetRequestTag(0);
            m_strReply.clear();
        }
    } else if (IsWrite(m_strRequest)) {
        m_strReply.clear();
        target.PostToChartView(WM_APP + 2);
    } else if (IsRead(m_strRequest) && m_strReply.startsWith(u'W')) {
        // The reply must start with W, so a read whose reply was emptied as a status reply posts
        // nothing.
        target.PostToChartView(WM_APP + 3);
    }
}

void CTerminalDlg::ParseTuning(TerminalReplyTarget& target)
{
    // The tuning window is asked first, and true from it ends the handling. The tests below go
    // from the request to the reply, and what matches none of them is treated as a start-up reply.
    if (target.OnTuningWindowReply(m_strReply))
        return;
    if (IsRead(m_strRequest)) {
        target.PostCompletion(WM_APP + 6);
        return;
    }
    if (m_strRequest.startsWith(u'W')) {
        target.PostCompletion(WM_APP + 7);
        return;
    }
    if (ModeOf(m_strReply) == u'6' && Span(m_strReply, 5, 6) == u"5C") {
        target.PostCompletion(WM_APP + 8);
        return;
    }
    // Anything else is a start-up or polling reply while tuning runs.
    target.OnStartupReply(m_strReply);
}

void CTerminalDlg::ParseUnlock(TerminalReplyTarget& target)
{
    // Only a good echo of the unlock write unlocks: an error reply carries no echo.
    const bool unlockEcho = !m_bReplyError && m_strReply.startsWith(u'W') && ModeOf(m_strReply) == u'1' &&
                            Span(m_strReply, 3, 10) == Span(m_strRequest, 3, 10) &&
                            Span(m_strRequest, 3, 10) == u"20049153";
    if (unlockEcho) {
        target.SetUnlocked(true);
        // A waiting download goes on from here. The tag becomes 1 before step 0 runs, and the
        // early return keeps the reset to 0 at the end of the method from undoing it.
        if (target.ParameterDownloadPending()) {
            m_strReply.clear();
            m_host.SetRequestTag(1);
            target.DownloadParametersStep(0);
            return;
        }
    } else {
        // A refused unlock also drops the waiting download, so that a later successful unlock does
        // not start it unasked.
        target.SetUnlocked(false);
        target.ClearParameterDownloadPending();
    }
    m_host.SetRequestTag(0);
    m_strReply.clear();
}

void CTerminalDlg::ParseAlarm(TerminalReplyTarget& target)
{
    bool ok = false;
    // An emptied reply gives an empty span, toInt leaves ok false, and nothing is stored.
    const int reg = Span(m_strReply, 3, 6).toInt(&ok, 16);
    constexpr int kFirstAlarm = 0x8500;
    constexpr int kLastAlarm = 0x850A;
    if (ok && m_strReply.startsWith(u'W') && reg >= kFirstAlarm && reg <= kLastAlarm) {
        // The register's distance from 8500 is the slot: 8503 fills slot 3, and 850A fills slot
        // 10, the last of eleven. The list is shown on 850A whatever else has arrived, so that
        // register has to be read last.
        target.SetAlarmSlot(reg - kFirstAlarm, Span(m_strReply, 7, 10));
        if (reg == kLastAlarm)
            target.ShowAlarms();
    }
    m_strReply.clear();
}

void CTerminalDlg::ParseEncoderSetup(TerminalReplyTarget& /*target*/)
{
    if (m_strReply.startsWith(u'W') && Span(m_strReply, 2, 6) == u"00002") {
        QString value = Span(m_strReply, 7, 10);
        // Clears the second digit before the value is written back: 1234 becomes 1034. The size
        // test keeps the index in range when the reply was short.
        if (value.size() == 4)
            value[1] = u'0';
        struct Write
        {
            const char* address;
            QString data;
        };
        // The order of the entries is the order of the writes: each value for register 2000 is
        // followed by a write to register 2001.
        const Write writes[] = {{"0002", value},
                                {"2000", QStringLiteral("0737")},
                                {"2001", QStringLiteral("0001")},
                                {"2000", QStringLiteral("9670")},
                                {"2001", QStringLiteral("0002")},
                                {"2001", QStringLiteral("0001")}};
        for (const Write& write : writes)
            SendDriveRequest(QLatin1String(write.address), write.data, 1);
        // The last two reset the drive: their echo reconnects.
        m_host.SetRequestTag(12);
        SendDriveRequest(QStringLiteral("2000"), QStringLiteral("0737"), 1);
        SendDriveRequest(QStringLiteral("2001"), QStringLiteral("0001"), 1);
        m_host.SetRequestTag(0);
    }
    m_strReply.clear();
}

bool CTerminalDlg::FormatDriveError(TerminalReplyTarget& target)
{
    const comm::DriveErrorReport report =
        comm::FormatDriveError(m_strReply, m_strRequest, target.DriveErrors(), m_host.ReplyChecksumsOn());
    switch (report.check) {
    case comm::ReplyCheck::Good:
        return true;
    // A store state is a report, not a failure: it is shown and the reply still counts as good.
    case comm::ReplyCheck::StoreState:
        target.ShowStoreState(report.code);
        return true;
    // A checksum failure goes to the traffic text alone; no error window opens, and m_nLastError
    // and m_strErrorText keep their earlier values.
    case comm::ReplyCheck::ChecksumError:
        m_host.AppendTerminalText(report.text);
        return false;
    // Both cases leave the switch for the common report below, which keeps the code and text,
    // marks the History row if the report asks for it, and shows the error.
    case comm::ReplyCheck::DriveError:
    case comm::ReplyCheck::Malformed:
        break;
    }
    m_nLastError = report.code;
    m_strErrorText = report.text;
    if (report.markHistoryRow)
        target.MarkHistoryRow(report.id);
    target.ShowDriveError(m_strErrorText);
    return false;
}
