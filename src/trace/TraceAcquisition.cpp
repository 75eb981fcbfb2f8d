/*
 * Runs one trace as a chain of requests over the drive link, in which a reply hand-over checks the
 * reply and queues what comes next. Control passes from arming to the start write, then to a wait
 * that the status poll ends, then to the read-back and, through uploadRequested and StartUpload,
 * to two block reads. Three step counters and m_recording hold the position; zero or false means
 * that phase is idle. reportRunning derives the running state from them, so it must follow any
 * change that starts or ends a phase.
 */
#include "trace/TraceAcquisition.h"

#include "trace/HexDigits.h"

namespace trace {

namespace {

// While arming, m_armingStep names the request to send next, except that it stays at ArmStep once
// the arm write is out.
enum ArmingStep : int {
    Io1SelectorStep = 1,
    Io2SelectorStep,
    SamplingMultipleStep,
    PreTriggerStep,
    TriggerModeStep,
    SetupCommandStep,
    TriggerLevelStep,
    ArmStep,
};

// Unlike the arming steps, these name the register whose reply is awaited.
enum ReadBackStep : int {
    TriggerAddressStep = 1,
    SamplingMultipleReadStep,
    PreTriggerReadStep,
    ReadBackDone
};

// UploadRequestedStep: the read-back is complete and the wait window is about to open.
enum UploadStep : int { Channel1Step = 1, Channel2Step, UploadRequestedStep };

QString latin1(const char* text)
{
    return QString::fromLatin1(text);
}

} // namespace

TraceAcquisition::TraceAcquisition(TraceDriveLink& link, QObject* parent)
    : QObject(parent)
    , m_link(link)
{}

bool TraceAcquisition::IsAvailableInControlMode(int controlMode)
{
    return controlMode == 12 || controlMode == 13;
}

TraceAcquisition::StartResult TraceAcquisition::StartTrace(int controlMode, const TraceSetup& setup)
{
    if (!IsAvailableInControlMode(controlMode))
        return StartResult::NotAvailable;
    // A second start during the wait acts as a stop.
    if (IsRecording()) {
        setRecording(false);
        return StartResult::StoppedWaiting;
    }
    ArmRecorder(setup);
    return StartResult::Arming;
}

void TraceAcquisition::ArmRecorder(const TraceSetup& setup)
{
    m_setup = setup;
    m_armingStep = Io1SelectorStep;
    runArmingStep();
    reportRunning();
}

void TraceAcquisition::StopWaiting()
{
    setRecording(false);
}

void TraceAcquisition::Abandon()
{
    // Only arming and the wait are given up; a read-back or an upload under way keeps its step.
    if (IsArming()) {
        m_armingStep = 0;
        m_lastRequestWasCommand = false;
    }
    setRecording(false);
    // Needed even after setRecording, which returns without reporting when no recording was
    // awaited, although clearing the arming step may have ended the running state.
    reportRunning();
}

void TraceAcquisition::EndOffLine()
{
    // The steps are cleared before setRecording, so the report it makes already finds every phase
    // idle.
    m_armingStep = 0;
    m_readStep = 0;
    m_uploadStep = 0;
    m_block1.clear();
    m_lastRequestWasCommand = false;
    setRecording(false);
    reportRunning();
}

void TraceAcquisition::runArmingStep()
{
    switch (m_armingStep) {
    case Io1SelectorStep:
        writeSetupRegister(registers::kIo1Selector, Io1SelectorData(m_setup));
        break;
    case Io2SelectorStep:
        writeSetupRegister(registers::kIo2Selector, Io2SelectorData(m_setup));
        break;
    case SamplingMultipleStep:
        writeSetupRegister(registers::kSamplingMultiple, SamplingMultipleData(m_setup));
        break;
    case PreTriggerStep:
        writeSetupRegister(registers::kPreTrigger, PreTriggerData(m_setup));
        break;
    case TriggerModeStep:
        writeSetupRegister(registers::kTriggerMode, TriggerModeData(m_setup));
        break;
    case SetupCommandStep:
        m_lastRequestWasCommand = true;
        m_link.QueueCommandRequest(kSetupCommand, Command93Tail(m_setup), kTraceWorkMode, kTraceTag);
        ++m_armingStep;
        break;
    case TriggerLevelStep: {
        // Worked out only at this step, because the reply to the set-up command may just have
        // replaced m_factors. No value means the level cannot be sent, and the arming ends before
        // the recorder is armed.
        const std::optional<QString> level =
            TriggerLevelData(m_setup, m_factors.active1(m_driveUnitMode), m_factors.active2(m_driveUnitMode));
        if (!level) {
            endEarly(latin1(kLevelOutOfRangeMessage));
            return;
        }
        writeSetupRegister(registers::kTriggerLevel, *level);
        break;
    }
    default:
        // The step is not advanced here: IsArming stays true until OnArmEcho clears it.
        m_lastRequestWasCommand = false;
        m_link.QueueRegisterRequest(latin1(registers::kRecorderState), latin1(registers::kArmData),
                                    TraceDriveLink::Write, kTraceTag);
        break;
    }
}

void TraceAcquisition::writeSetupRegister(const char* address, const QString& data)
{
    m_lastRequestWasCommand = false;
    m_link.QueueRegisterRequest(latin1(address), LastFourDigits(data), TraceDriveLink::Write, kTraceTag);
    // Moves on as soon as the write is queued. For example, writing the first selector at step 1
    // leaves 2, and its echo then runs step 2 through continueArming.
    ++m_armingStep;
}

void TraceAcquisition::continueArming()
{
    if (IsArming())
        runArmingStep();
}

void TraceAcquisition::OnWriteReply()
{
    // Taken before any test, so that even a refused or late reply does not stay in the link for a
    // later step.
    const QString reply = m_link.TakeReply();
    if (m_link.ReplyRefused()) {
        // A refused set-up, arm or start request: the drive records nothing, the trace ends here.
        if (IsArming() || IsRecording()) {
            // endEarly does not touch m_recording, so a refused start write has to end the wait
            // here.
            setRecording(false);
            endEarly();
        }
        return;
    }
    if (!IsArming())
        return;
    // The order of the tests matters: a command 93 reply carries the unit factors and is picked
    // out first, and any other reply beginning with "N" ends the arming. An empty reply is
    // ambiguous, so m_lastRequestWasCommand decides: after a register write it counts as the echo
    // and the chain goes on.
    if (IsCommand93Reply(reply))
        acceptUnitFactors(reply);
    else if (reply.startsWith(QLatin1Char('N')))
        endEarly();
    else if (!reply.isEmpty())
        continueArming();
    else if (m_lastRequestWasCommand)
        endEarly(); // the command was refused: its reply carried the status word only
    else
        continueArming();
}

void TraceAcquisition::acceptUnitFactors(const QString& reply)
{
    const std::optional<UnitFactors> factors = UnitFactorsFromCommand93Reply(reply);
    // Damaged factors stop the chain before m_factors changes, so the earlier factors stay in
    // force.
    if (!factors) {
        endEarly(latin1(kUnitFactorsDamagedMessage));
        return;
    }
    m_factors = *factors;
    emit unitFactorsChanged();
    continueArming();
}

void TraceAcquisition::OnArmEcho()
{
    m_link.TakeReply();
    if (!IsArming())
        return; // abandoned: the armed recorder is not started
    // No report is made between leaving the arming and entering the recording. The one inside
    // setRecording therefore still sees a running trace, and the link keeps the sequence and the
    // register hold without a break.
    m_armingStep = 0;
    m_lastRequestWasCommand = false;
    m_link.QueueRegisterRequest(latin1(registers::kRecorderStart), latin1(registers::kStartData),
                                TraceDriveLink::Write, kTraceTag);
    setRecording(true);
}

void TraceAcquisition::OnStartEcho()
{
    m_link.TakeReply();
}

bool TraceAcquisition::OnPollReply(const QString& reply)
{
    // Address and value are compared as one text of eight characters, after skipping "W", the node
    // and the mode. With register 2000 reading 0000, the characters from index 3 must be
    // "20000000".
    const QString completed = latin1(registers::kRecorderState) + latin1(registers::kRecordingComplete);
    if (!IsRecording() || !reply.startsWith(QLatin1Char('W')) || reply.mid(3, 8) != completed)
        return false;
    onRecordingEnded();
    return true;
}

void TraceAcquisition::onRecordingEnded()
{
    // Ends the hold on the function registers as well; the read-back runs without it.
    setRecording(false);
    m_link.TakeReply();
    m_readStep = TriggerAddressStep;
    readRegister(registers::kTriggerAddress);
    reportRunning();
}

void TraceAcquisition::OnFunctionRegistersTaken()
{
    if (!IsArming() && !IsRecording())
        return;
    // The state is cleared first, so a slot of waitTaken already finds the trace no longer
    // waiting.
    Abandon();
    emit waitTaken(latin1(kWaitEndedByFunctionMessage));
}

void TraceAcquisition::readRegister(const char* address)
{
    m_lastRequestWasCommand = false;
    m_link.QueueRegisterRequest(latin1(address), QStringLiteral("0000"), TraceDriveLink::Read, kTraceTag);
}

void TraceAcquisition::OnReadReply()
{
    const QString reply = m_link.TakeReply();
    if (!IsReadingBack())
        return;
    if (!storeReadBack(reply)) {
        endEarly(latin1(kReadBackFailedMessage));
        return;
    }
    // Advances to the next register and asks for it: after the trigger address (1) comes the
    // sampling multiple (2), then the pre-trigger (3), and 4 falls to the default, which ends the
    // read-back.
    switch (++m_readStep) {
    case SamplingMultipleReadStep:
        readRegister(registers::kSamplingMultiple);
        break;
    case PreTriggerReadStep:
        readRegister(registers::kPreTrigger);
        break;
    default:
        m_readStep = 0;
        // Keeps IsRunning true between the last read and StartUpload, so the sequence is not given
        // up while the wait window opens. CancelUpload also ends this state.
        m_uploadStep = UploadRequestedStep;
        emit uploadRequested();
        break;
    }
    reportRunning();
}

// A read reply of the register asked for: "W", node, mode "0", the address and four hexadecimal
// digits of value.
bool TraceAcquisition::storeReadBack(const QString& reply)
{
    static const char* const kAddresses[] = {registers::kTriggerAddress, registers::kSamplingMultiple,
                                             registers::kPreTrigger};
    // Steps count from 1 and the table from 0, so the table must keep the order of ReadBackStep.
    const QString address = latin1(kAddresses[m_readStep - TriggerAddressStep]);
    // Eleven characters are the least that hold all fields: three of header, four of address, four
    // of value. In "W1050020005" the address is "5002" and the value "0005", giving 5. The address
    // check keeps a reply for another register from being stored under this step.
    if (!reply.startsWith(QLatin1Char('W')) || reply.size() < 11 || reply.at(2) != QLatin1Char('0') ||
        reply.mid(3, 4).compare(address, Qt::CaseInsensitive) != 0)
        return false;
    const std::optional<quint32> value = HexDigitsValue(QStringView(reply).mid(7, 4));
    if (!value)
        return false;
    switch (m_readStep) {
    case TriggerAddressStep:
        m_readBack.triggerAddress = int(*value);
        return true;
    case SamplingMultipleReadStep:
        if (*value == 0)
            return false; // no recording samples at an interval of 0
        m_readBack.samplingMultiple = int(*value);
        emit samplingMultipleRead(m_readBack.samplingMultiple);
        return true;
    default:
        m_readBack.preTriggerSamples = int(*value);
        return true;
    }
}

void TraceAcquisition::StartUpload(int io1Scale, int io2Scale)
{
    m_io1Scale = io1Scale;
    m_io2Scale = io2Scale;
    m_block1.clear();
    // Discards a reply still held by the link, so the first block reply is not confused with it.
    m_link.TakeReply();
    m_uploadStep = Channel1Step;
    blockRead(registers::kChannel1Buffer);
    reportRunning();
}

void TraceAcquisition::CancelUpload()
{
    m_uploadStep = 0;
    reportRunning();
}

void TraceAcquisition::blockRead(const char* address)
{
    m_lastRequestWasCommand = false;
    m_link.QueueRegisterRequest(latin1(address), latin1(registers::kBufferWordCount),
                                TraceDriveLink::BlockRead, kTraceTag);
}

void TraceAcquisition::OnBlockReply()
{
    const QString reply = m_link.TakeReply();
    if (m_uploadStep != Channel1Step && m_uploadStep != Channel2Step)
        return; // the upload was cancelled: the reply is dropped
    // A refused or damaged block ends the upload at once: nothing more is asked for this recording,
    // and the block already read is not shown as a whole trace.
    if (m_link.ReplyRefused()) {
        endUploadEarly(latin1(kUploadRefusedMessage));
        return;
    }
    // Each block is checked as it arrives, so a damaged first block stops the upload before the
    // second is requested.
    if (!BlockReplyWords(reply)) {
        endUploadEarly(latin1(kDamagedTraceMessage));
        return;
    }
    if (m_uploadStep == Channel1Step) {
        // Kept as raw text, since decoding needs both blocks together.
        m_block1 = reply;
        m_uploadStep = Channel2Step;
        blockRead(registers::kChannel2Buffer);
        return;
    }
    // The step is cleared before uploadFinished, so a slot that answers by calling CancelUpload
    // changes nothing. Decoding comes last and works from the two replies, whatever the step is by
    // then.
    m_uploadStep = 0;
    reportRunning();
    emit uploadFinished();
    decodeUpload(reply);
}

// Unlike endEarly, this queues no request. m_trace is left alone, so the previous trace remains.
void TraceAcquisition::endUploadEarly(const QString& message)
{
    m_uploadStep = 0;
    m_block1.clear();
    reportRunning();
    emit uploadFinished();
    emit failed(message);
}

void TraceAcquisition::decodeUpload(const QString& block2)
{
    DecodeParameters parameters;
    // The multiple read from the drive wins; 0 means none was read, and the set-up's value stands
    // in. With 0 read and 5 in the set-up, decoding uses 5.
    parameters.samplingMultiple =
        m_readBack.samplingMultiple > 0 ? m_readBack.samplingMultiple : m_setup.samplingMultiple;
    parameters.io1Scale = m_io1Scale;
    parameters.io2Scale = m_io2Scale;
    parameters.triggerAddress = m_readBack.triggerAddress;
    parameters.preTriggerSamples = m_readBack.preTriggerSamples;
    std::optional<DecodedTrace> decoded = DecodeTraceBlocks(m_block1, block2, parameters);
    m_block1.clear();
    if (!decoded) {
        emit failed(latin1(kDamagedTraceMessage));
        return;
    }
    // Replaced only after a successful decode, so a failure leaves the last good trace in place.
    m_trace = std::move(*decoded);
    emit traceDecoded();
}

void TraceAcquisition::endEarly(const QString& message)
{
    // The steps are cleared before the idle command is queued, so its reply cannot continue the
    // chain. An empty message ends the trace without emitting failed. Upload and recording state
    // are not reset here.
    m_armingStep = 0;
    m_readStep = 0;
    m_lastRequestWasCommand = true;
    m_link.QueueCommandRequest(0, QString(), kPollingWorkMode, kIdleTag);
    reportRunning();
    if (!message.isEmpty())
        emit failed(message);
}

void TraceAcquisition::setRecording(bool recording)
{
    if (m_recording == recording)
        return;
    m_recording = recording;
    // The link and runningChanged are brought up to date before recordingChanged is emitted.
    reportRunning();
    emit recordingChanged(recording);
}

void TraceAcquisition::reportRunning()
{
    // Called before the test for a change, because the hold covers only arming and the wait, and
    // can end while the trace as a whole is still running.
    m_link.HoldFunctionRegisters(IsArming() || IsRecording());
    if (m_reportedRunning == IsRunning())
        return;
    // Stored before the link and the slots are called, so a nested call compares against the new
    // state and does not report it twice.
    m_reportedRunning = IsRunning();
    m_link.SetSequenceRunning(m_reportedRunning);
    emit runningChanged(m_reportedRunning);
}

} // namespace trace
