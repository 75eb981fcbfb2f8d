#include "comm/TuningSequence.h"

#include "comm/DriveFunctions.h"
#include "comm/DriveMessage.h"
#include "comm/DriveState.h"
#include "comm/ParameterDownload.h"
#include "comm/ParameterRows.h"
#include "comm/ParameterTransferHost.h"
#include "comm/TerminalEngine.h"
#include "fw/Interaction.h"
#include "fw/Messages.h"
#include "fw/Translation.h"
#include "platform/TextHelpers.h"

#include <QStringList>

#include <utility>

namespace comm {

namespace {

const QString kPendingTail = QStringLiteral("17");
const char kReadFailedMessage[] = "The tuning values could not be read from the drive.";
const char kWriteFailedMessage[] = "The tuned values could not be written to the drive.";
const char kStartRefusedMessage[] = "The drive did not start the auto-tuning.";
const char kCancelUnconfirmedMessage[] = "The drive did not confirm the end of the auto-tuning.";
const char kPartlyWrittenMessage[] =
    "The writing of the tuned values was cancelled: the drive holds only part of the tuned values.";

// The engine's give-up time for one request: every re-send waits its time-out once more.
constexpr int kPermitTimeoutMs =
    (TerminalEngine::kMaxResends + 1) * TerminalEngine::kTimeoutTicks * TerminalEngine::kTickMs + 1000;

// The tuning inputs in the order they are read: register, kept as its hexadecimal digits (else as
// decimal text), the register read next.
struct TuningInput
{
    const char* address;
    bool hex;
    const char* next;
};

constexpr TuningInput kTuningInputs[] = {
    {"0190", true, "8516"},  {"8516", true, "0F07"},   {"0F07", false, "0F0C"},
    {"0F0C", false, "0F15"}, {"0F15", false, nullptr},
};

const TuningInput* FindTuningInput(const QString& address)
{
    for (const TuningInput& input : kTuningInputs) {
        if (address.compare(QLatin1String(input.address), Qt::CaseInsensitive) == 0)
            return &input;
    }
    return nullptr;
}

QString Hex4(int value)
{
    return DecimalTextToHex4(QString::number(value)).right(4);
}

bool SameNumber(const QString& key, const QString& digits)
{
    return key.right(3).compare(digits, Qt::CaseInsensitive) == 0;
}

} // namespace

TuningSequence::TuningSequence(DriveState& state, TerminalEngine& engine, ParameterTransferHost& parameters,
                               QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_engine(engine)
    , m_parameters(parameters)
{
    m_permitTimer.setSingleShot(true);
    m_permitTimer.setInterval(kPermitTimeoutMs);
    connect(&m_permitTimer, &QTimer::timeout, this, [this] { m_state.m_bPollPermit = true; });
}

void TuningSequence::SetOptionsWindow(TuningOptionsWindow* window, QObject* lifetime)
{
    m_options.Set(window, lifetime);
}

void TuningSequence::OptionsWindowClosed()
{
    m_options.Clear();
}

void TuningSequence::SetRunWindow(TuningRunWindow* window, QObject* lifetime)
{
    m_run.Set(window, lifetime);
}

void TuningSequence::StartRun()
{
    m_bRunCancelled = false;
    m_bPartlyWritten = false;
    m_bStartSent = false;
    ReadTuningValuesStep(0);
}

void TuningSequence::RunWindowClosed()
{
    if (!m_run)
        return;
    m_run.Clear();
    m_writes.clear();
    m_nWritten = 0;
    m_bRunCancelled = false;
    restorePollPermit();
    if (std::exchange(m_bPartlyWritten, false))
        fw::interaction().messageBox(fw::TranslateText(QLatin1String(kPartlyWrittenMessage)), {},
                                     fw::MB_OK | fw::MB_ICONEXCLAMATION);
}

void TuningSequence::CancelRun()
{
    // The answer in flight takes no next step; it gives the poll permit back.
    m_bRunCancelled = true;
    m_bTuningStart = false;
}

void TuningSequence::clearPollPermit()
{
    m_state.m_bPollPermit = false;
    m_permitTimer.start();
}

void TuningSequence::restorePollPermit()
{
    m_permitTimer.stop();
    m_state.m_bPollPermit = true;
}

void TuningSequence::RequestInertiaRatio()
{
    m_engine.SendDriveRequest(kTuningTag, kInertiaRatioRegister, {}, DRIVE_READ, OwnerRef(this));
}

void TuningSequence::WriteCommandFilter(int value)
{
    m_engine.SendDriveRequest(kTuningTag, kCommandFilterRegister, Hex4(value), DRIVE_WRITE, OwnerRef(this));
}

std::optional<int> TuningSequence::TakeInertiaRatioReply(const QString& reply)
{
    std::optional<int> ratio;
    if (reply.startsWith(u'W') && reply.mid(3, 4).compare(kInertiaRatioRegister, Qt::CaseInsensitive) == 0)
        ratio = HexTextToInt(reply.mid(7, 4));
    return ratio;
}

void TuningSequence::WriteInertiaRatio()
{
    m_engine.SendDriveRequest(kIdleTag, kInertiaRatioRegister, Hex4(m_choices.m_nInertiaRatio), DRIVE_WRITE,
                              OwnerRef(this));
}

void TuningSequence::SendTuningCommand(const QString& tail)
{
    m_bStartSent = m_bStartSent || tail == kStartTail;
    sendCommand(kTuningCommand, tail);
}

void TuningSequence::RequestPendingState()
{
    sendCommand(kPendingCommand, kPendingTail);
}

void TuningSequence::sendCommand(int command, const QString& tail)
{
    m_engine.SendCommandRequest(kTuningTag, CommandRequest::Of(kRequestOutstanding, command, tail),
                                OwnerRef(this));
}

bool TuningSequence::readsUserParameters() const
{
    // The fast tuning always evaluates the tuning inputs.
    return m_choices.m_bUserParameters && !m_choices.m_bFastTuning;
}

void TuningSequence::readRegister(const QString& address)
{
    // Each read renews the permit's deadline, as each write does.
    clearPollPermit();
    m_engine.SendDriveRequest(kTuningTag, address, {}, DRIVE_READ, OwnerRef(this));
}

void TuningSequence::ReadTuningValuesStep(int step)
{
    TuningRunWindow* run = m_run.Get();
    if (!run || m_bRunCancelled) {
        restorePollPermit();
        return;
    }
    if (step == 0) {
        clearPollPermit();
        m_nRow = 1;
        m_nUnexpectedReplies = 0;
        if (readsUserParameters())
            readRegister(QStringLiteral("0") + run->RowKey(m_nRow).right(3));
        else
            readRegister(QLatin1String(kTuningInputs[0].address));
        return;
    }
    if (readsUserParameters())
        takeUserParameter(*run);
    else
        takeTuningInput(*run);
}

bool TuningSequence::countUnexpectedReply()
{
    if (++m_nUnexpectedReplies <= kMaxUnexpectedReplies)
        return true;
    m_strReply.clear();
    restorePollPermit();
    fw::interaction().messageBox(
        fw::TranslateText(QStringLiteral("The drive did not answer the tuning reads.")), {},
        fw::MB_OK | fw::MB_ICONSTOP);
    return false;
}

void TuningSequence::takeUserParameter(TuningRunWindow& run)
{
    QString& reply = m_strReply;
    const int rows = run.ParameterRowCount();
    if (!reply.isEmpty() && m_nRow <= rows && SameNumber(run.RowKey(m_nRow), reply.mid(4, 3))) {
        run.SetRowValue(m_nRow, HexTextToInt(reply.mid(7, 4)));
        ++m_nRow;
        m_nUnexpectedReplies = 0;
    } else if (!countUnexpectedReply()) {
        return;
    }
    reply.clear();
    if (m_nRow <= rows) {
        readRegister(QStringLiteral("0") + run.RowKey(m_nRow).right(3));
        return;
    }
    if (m_bTuningStart) {
        SendTuningCommand(kStartTail);
        m_bTuningStart = false;
    }
    restorePollPermit();
}

void TuningSequence::takeTuningInput(TuningRunWindow& run)
{
    QString& reply = m_strReply;
    const QString address = reply.mid(3, 4);
    const TuningInput* input = reply.startsWith(u'W') ? FindTuningInput(address) : nullptr;
    if (!input) {
        // Read the register in flight again, a few times at most.
        const QString expected = m_strRequest.mid(3, 4);
        if (!countUnexpectedReply())
            return;
        reply.clear();
        readRegister(expected);
        return;
    }
    m_nUnexpectedReplies = 0;
    const QString data = reply.mid(7, 4);
    run.SetTuningInput(QLatin1String(input->address),
                       input->hex ? data : QString::number(HexTextToInt(data)));
    reply.clear();
    if (input->next) {
        readRegister(QLatin1String(input->next));
        return;
    }
    endInputReads(run);
}

void TuningSequence::endInputReads(TuningRunWindow& run)
{
    if (m_choices.m_bFastTuning)
        restorePollPermit();
    if (!run.EvaluateResults()) {
        // Nothing is written; the user can only cancel.
        restorePollPermit();
        return;
    }
    if (!m_choices.m_bFastTuning && !m_choices.m_bUserParameters)
        WriteTunedParametersStep(0);
}

void TuningSequence::ReadGridValuesStep(int step)
{
    TuningRunWindow* run = m_run.Get();
    if (!run) {
        restorePollPermit();
        return;
    }
    clearPollPermit();
    if (step == 0) {
        sendCommand(kProgressCommand);
        return;
    }
    // Character 7 the row's state, 8-10 the parameter number, 11-14 the value.
    QString& reply = m_strReply;
    const QString number = reply.mid(8, 3);
    for (int row = 1; number.size() == 3 && row <= run->ParameterRowCount(); ++row) {
        if (!SameNumber(run->RowKey(row), number))
            continue;
        const QChar state = reply.at(7);
        if (state == u'1')
            run->SetRowStatus(1, row);
        else if (state == u'2')
            run->SetRowStatus(2, row);
        run->SetRowValue(row, HexTextToInt(reply.mid(11, 4)));
        break;
    }
    restorePollPermit();
    reply.clear();
}

void TuningSequence::WriteTunedParametersStep(int step)
{
    TuningRunWindow* run = m_run.Get();
    if (!run || (step == 0 && m_bRunCancelled)) {
        restorePollPermit();
        return;
    }
    if (step == 0) {
        m_writes = run->TunedValues();
        m_nWritten = 0;
        if (m_writes.empty()) {
            restorePollPermit();
            return;
        }
        clearPollPermit();
        writeNextTunedValue();
        return;
    }
    // The write in flight when Cancel was pressed is on the drive: the grid shows it too (as every echo).
    m_strReply.clear();
    const bool more = ++m_nWritten < m_writes.size();
    if (m_bRunCancelled && (more || !m_choices.m_bFastTuning)) {
        stopCancelledWrites(*run, more);
        return;
    }
    if (more) {
        writeNextTunedValue();
        return;
    }
    endTunedWrites(*run);
}

void TuningSequence::stopCancelledWrites(TuningRunWindow& run, bool partly)
{
    m_writes.clear();
    m_nWritten = 0;
    // Told once the window has ended, however it ends.
    m_bPartlyWritten = partly;
    if (!m_choices.m_bFastTuning) {
        // The drive's answer to the cancel ends the window; the drive is not started.
        restorePollPermit();
        return;
    }
    run.EndTuningRun(fw::IDCANCEL);
    RunWindowClosed();
}

void TuningSequence::writeNextTunedValue()
{
    // The permit stays cleared until the last echo; each write renews its deadline.
    clearPollPermit();
    const TunedRegister& value = m_writes.at(m_nWritten);
    m_engine.SendDriveRequest(kTuningTag, value.address, value.data, DRIVE_WRITE, OwnerRef(this));
}

void TuningSequence::endTunedWrites(TuningRunWindow& run)
{
    m_writes.clear();
    m_nWritten = 0;
    if (m_choices.m_bFastTuning) {
        run.EndTuningRun(0);
        RunWindowClosed();
        return;
    }
    if (!m_choices.m_bUserParameters) {
        SendTuningCommand(kStartTail);
        m_bTuningStart = false;
        restorePollPermit();
    }
}

void TuningSequence::showWrittenValue(const QString& echo, bool confirmed)
{
    ParameterRows* rows = m_parameters.TransferRows();
    const int row = rows ? RowOfRegister(*rows, echo.mid(3, 4)) : 0;
    if (!row)
        return;
    if (confirmed)
        TakeDriveValue(*rows, row, echo.mid(7, 4));
    else
        rows->SetConfirmed(row, false);
}

void TuningSequence::OnTunedValuesStored()
{
    TuningRunWindow* run = m_run.Get();
    if (!run)
        return;
    ParameterRows* rows = m_parameters.TransferRows();
    if (!rows)
        return;
    QStringList registers{kInertiaRatioRegister};
    for (int row = 1; row <= run->ParameterRowCount(); ++row)
        registers << ParameterDownload::RegisterOf(run->RowKey(row));
    for (const QString& address : registers) {
        if (const int row = RowOfRegister(*rows, address))
            rows->DropChange(row);
    }
}

void TuningSequence::OnRequestOutcome(const RequestOutcome& outcome)
{
    switch (outcome.kind) {
    case RequestOutcome::Reply:
        break;
    case RequestOutcome::OffLine:
        endOffLine();
        return;
    case RequestOutcome::TimedOut:
        return; // the session goes off-line next
    case RequestOutcome::ErrorReply:
    case RequestOutcome::DataError:
    case RequestOutcome::Dropped:
        onFailure(outcome);
        return;
    }
    m_strRequest = outcome.request;
    m_strReply = outcome.reply;
    // Every value the run writes on purpose (the tuned values, the user's ratio, the command filter) is
    // the drive's once echoed: the grid shows it, and a read-back no longer keeps the project's over it.
    if (IsWriteEcho(outcome.request, outcome.reply))
        showWrittenValue(outcome.reply, true);
    switch (outcome.completion) {
    case fw::WM_APP + 6:
        OnTuningValuesDone();
        break;
    case fw::WM_APP + 7:
        OnTuningWriteDone();
        break;
    case fw::WM_APP + 8:
        OnGridValuesDone();
        break;
    default:
        break;
    }
}

void TuningSequence::onFailure(const RequestOutcome& outcome)
{
    const QString& request = outcome.request;
    const QString address = request.mid(3, 4);
    if (request.startsWith(u'W') && request.mid(2, 1) == u"0") {
        if (address.compare(kInertiaRatioRegister, Qt::CaseInsensitive) == 0 && m_options) {
            // The options window has no ratio to start with.
            m_options->EndOptionsWindow();
            fw::interaction().messageBox(fw::TranslateText(QLatin1String(kReadFailedMessage)), {},
                                         fw::MB_OK | fw::MB_ICONSTOP);
            return;
        }
        endRun(QLatin1String(kReadFailedMessage));
        return;
    }
    if (request.startsWith(u'W')) {
        if (address.compare(kCommandFilterRegister, Qt::CaseInsensitive) == 0) {
            // The drive's error says why; the tuning does not depend on it.
            if (m_options)
                m_options->ShowCommandFilterRefused();
            return;
        }
        if (outcome.reply.size() >= 11)
            showWrittenValue(outcome.reply, false);
        endRun(QLatin1String(kWriteFailedMessage));
        return;
    }
    const QString command = request.mid(5, 2);
    const QString tail = request.mid(7, 2);
    if (command == ChecksumText(kTuningCommand) && tail == kCancelTail && m_bRunCancelled && !m_bStartSent) {
        // The run stopped before it started the drive, so the cancel stands: the drive's answer to the
        // pending question ends the window (its error is shown).
        restorePollPermit();
        return;
    }
    if (command == ChecksumText(kTuningCommand) && tail == kStartTail) {
        endRun(QLatin1String(kStartRefusedMessage));
        return;
    }
    if (command == ChecksumText(kPendingCommand) && tail == kPendingTail) {
        endRun(QLatin1String(kCancelUnconfirmedMessage));
        return;
    }
    // A command while the drive tunes: its error is shown, the run window stays for STOP and Cancel.
    if (command == ChecksumText(kTuningCommand) && m_run)
        m_run->ShowCommandRefused(tail);
    restorePollPermit();
}

void TuningSequence::endRun(const QString& message)
{
    m_engine.DropRequests(this);
    if (!m_run) {
        restorePollPermit(); // a late answer: the run has ended already
        return;
    }
    m_writes.clear();
    m_nWritten = 0;
    m_bTuningStart = false;
    m_run->EndTuningRun(fw::IDCANCEL);
    RunWindowClosed();
    fw::interaction().messageBox(fw::TranslateText(message), {}, fw::MB_OK | fw::MB_ICONSTOP);
}

void TuningSequence::endOffLine()
{
    // The engine has stopped and its queue is gone; the session tells the user why.
    m_writes.clear();
    m_nWritten = 0;
    m_bTuningStart = false;
    if (TuningOptionsWindow* options = m_options.Get())
        options->EndOptionsWindow();
    if (TuningRunWindow* run = m_run.Get()) {
        run->EndTuningRun(fw::IDCANCEL);
        RunWindowClosed();
    }
    restorePollPermit();
}

void TuningSequence::OnTuningValuesDone()
{
    ReadTuningValuesStep(1);
}

void TuningSequence::OnTuningWriteDone()
{
    if (TuningOptionsWindow* options = m_options.Get()) {
        const QString& request = m_strRequest;
        const bool notchWrite = request.startsWith(u'W') && request.mid(2, 1) == u"1" &&
                                request.mid(3, 4).compare(QStringLiteral("0408"), Qt::CaseInsensitive) == 0;
        if (notchWrite)
            options->ApplyChoices();
        m_strReply.clear();
    }
    // Only the echo of the tuned value in flight takes the next step: the options window's command
    // filter write may answer once the run window is open.
    if (m_run && answersTunedWrite())
        WriteTunedParametersStep(1);
}

bool TuningSequence::answersTunedWrite() const
{
    return m_nWritten < m_writes.size() &&
           m_strRequest.mid(3, 4).compare(m_writes.at(m_nWritten).address, Qt::CaseInsensitive) == 0;
}

void TuningSequence::OnGridValuesDone()
{
    ReadGridValuesStep(1);
}

void TuningSequence::OnTuningState(const QString& state)
{
    const bool wasActive = m_state.m_bTuningActive;
    m_state.m_bTuningActive = state == u"01" || state == u"11";
    if (TuningRunWindow* run = m_run.Get())
        run->ShowTuningState(state, wasActive);
    if (state == u"11")
        ReadGridValuesStep(0);
}

} // namespace comm
