// The drive session: what it owns, and its part as the host of the engine, the dispatcher and the
// identification.
#include "app/DriveSession.h"

#include "app/KPXApp.h"
#include "app/MainFrame.h"

#include "comm/AbsoluteEncoderSetup.h"
#include "comm/CamDownload.h"
#include "comm/DriveErrorText.h"
#include "comm/DriveIdentification.h"
#include "comm/GatewayServer.h"
#include "comm/HistoryDlg.h"
#include "comm/ParameterDownload.h"
#include "comm/ParameterUpload.h"
#include "comm/ProgramDownload.h"
#include "comm/ProgramUpload.h"
#include "comm/ReplyDispatcher.h"
#include "comm/TerminalDlg.h"
#include "comm/TerminalEngine.h"
#include "comm/TuningSequence.h"
#include "fw/CommandRouter.h"
#include "fw/Interaction.h"
#include "fw/Messages.h"
#include "fw/Translation.h"
#include "program/VariablesDlg.h"

#include <algorithm>

#include <QApplication>

DriveSession::DriveSession(CMainFrame& frame)
    : QObject(&frame)
    , m_frame(frame)
{
    createDriveLink();
    m_pollTimer.setParent(this);
    connect(&m_pollTimer, &QTimer::timeout, this, &DriveSession::OnTimer);
    m_resetReconnectTimer.setParent(this);
    // Each start of this timer leads to a single GoOnLine() call, not a repeating one.
    m_resetReconnectTimer.setSingleShot(true);
    connect(&m_resetReconnectTimer, &QTimer::timeout, this, &DriveSession::GoOnLine);
}

// Resetting the pointers by hand fixes the teardown order of these objects, whatever the order in
// which the members are declared.
DriveSession::~DriveSession()
{
    // The gateway layer and the sequences call into the engine: they go first.
    m_pGatewayServer.reset();
    m_pTuning.reset();
    m_pCamDownload.reset();
    m_pProgramDownload.reset();
    m_pDispatcher.reset();
    m_pParameterDownload.reset();
    m_pParameterUpload.reset();
    m_pProgramUpload.reset();
    m_pEngine.reset();
}

// Builds the objects that talk over the drive line and wires them together. The engine comes first
// because the others are constructed with it. The session passes itself as the host interface of
// each one that needs a host, which is how their calls come back to the methods further down.
void DriveSession::createDriveLink()
{
    m_pEngine =
        std::make_unique<comm::TerminalEngine>(m_state, static_cast<comm::TerminalEngineHost&>(*this));
    m_pDispatcher = std::make_unique<comm::ReplyDispatcher>(m_state, *m_pEngine,
                                                            static_cast<comm::ReplyDispatcherHost&>(*this));
    m_pIdentification = std::make_unique<comm::DriveIdentification>(
        m_state, *m_pEngine, static_cast<comm::IdentificationHost&>(*this));
    auto& transferHost = static_cast<comm::ParameterTransferHost&>(*this);
    m_pParameterDownload = std::make_unique<comm::ParameterDownload>(m_state, *m_pEngine, transferHost);
    m_pParameterUpload = std::make_unique<comm::ParameterUpload>(m_state, *m_pEngine, transferHost);
    m_pEncoderSetup = std::make_unique<comm::AbsoluteEncoderSetup>(*m_pEngine);
    m_pProgramUpload = std::make_unique<comm::ProgramUpload>(m_state, *m_pEngine,
                                                             static_cast<comm::ProgramTransferHost&>(*this));
    connect(m_pProgramUpload.get(), &comm::ProgramUpload::stepped, this, &DriveSession::stepProgress);
    connect(m_pProgramUpload.get(), &comm::ProgramUpload::ended, this,
            [this](bool whole) { m_bProjectUploadWhole = whole; });
    m_pCommandSender = std::make_unique<comm::CommandSender>(m_state, *m_pEngine,
                                                             static_cast<comm::CommandSenderHost&>(*this));
    // The dispatcher gets raw pointers to objects the session owns, so these must exist before the
    // table is filled and must outlive the dispatcher's use of them. The destructor therefore
    // resets the dispatcher before the parameter download.
    comm::ReplyHandlers& handlers = m_pDispatcher->Handlers();
    handlers.identification = m_pIdentification.get();
    handlers.parameterDownload = m_pParameterDownload.get();
    handlers.encoderSetup = m_pEncoderSetup.get();
    connect(m_pParameterDownload.get(), &comm::ParameterDownload::stepped, this, &DriveSession::stepProgress);
    connect(m_pParameterUpload.get(), &comm::ParameterUpload::stepped, this, &DriveSession::stepProgress);
    // Every received character raises a receive event.
    m_pEngine->CommCtrl().SetRThreshold(1);
    // The drive carries out a function: the wait cursor stands until the next request may leave.
    connect(m_pEngine.get(), &comm::TerminalEngine::holdChanged, this, [](bool holding) {
        // Qt stacks override cursors: true pushes one and false pops the top one, so the signals
        // have to come in pairs for the cursor to return to normal.
        if (holding)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else if (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    });
}

CCommCtrl& DriveSession::CommCtrl()
{
    return m_pEngine->CommCtrl();
}

// Created at the first call and returned again by later ones, so the progress signal is connected
// once per object. CamDownload() works the same way.
comm::ProgramDownload& DriveSession::ProgramDownload()
{
    if (!m_pProgramDownload) {
        m_pProgramDownload = std::make_unique<comm::ProgramDownload>(
            m_state, *m_pEngine, *m_pCommandSender, static_cast<comm::ProgramDownloadHost&>(*this));
        connect(m_pProgramDownload.get(), &comm::ProgramDownload::stepped, this, &DriveSession::stepProgress);
    }
    return *m_pProgramDownload;
}

comm::CamDownload& DriveSession::CamDownload()
{
    if (!m_pCamDownload) {
        m_pCamDownload = std::make_unique<comm::CamDownload>(m_state, *m_pEngine,
                                                             static_cast<comm::CamDownloadHost&>(*this));
        connect(m_pCamDownload.get(), &comm::CamDownload::stepped, this, &DriveSession::stepProgress);
    }
    return *m_pCamDownload;
}

comm::TuningSequence& DriveSession::Tuning()
{
    // Also created on demand, but with no progress signal to connect.
    if (!m_pTuning)
        m_pTuning = std::make_unique<comm::TuningSequence>(m_state, *m_pEngine,
                                                           static_cast<comm::ParameterTransferHost&>(*this));
    return *m_pTuning;
}

// ---- comm::TerminalEngineHost

int DriveSession::LastRequestId() const
{
    return m_historyIds.Last();
}

void DriveSession::WriteLog(const QString& text)
{
    m_logFile.Write(text);
}

void DriveSession::AppendTerminalText(const QString& text)
{
    // Without a terminal window the traffic text is dropped, not kept for later.
    if (m_frame.m_pTerminalDlg)
        m_frame.m_pTerminalDlg->AppendTraffic(text);
}

// Turns an answered exchange into one outcome for the owner of its request. Parsing comes first
// because its result supplies the completion code and says whether the owner is told at once or
// through the event loop. An abandoned exchange is parsed as well, but nobody is told of it.
void DriveSession::DispatchReply(comm::DriveExchange& exchange)
{
    const comm::DispatchResult result = m_pDispatcher->ParseReply(exchange);
    if (exchange.abandoned)
        return; // its owner gave it up: the reply only kept the line in step
    comm::RequestOutcome outcome;
    outcome.kind = exchange.replyError ? comm::RequestOutcome::ErrorReply : comm::RequestOutcome::Reply;
    outcome.tag = exchange.request.tag;
    outcome.completion = result.completion;
    outcome.request = exchange.request.text;
    outcome.reply = exchange.reply;
    outcome.errorCode = exchange.errorCode;
    deliver(exchange.request.owner, outcome, result.immediate);
}

void DriveSession::StrayLine(const QString& line)
{
    m_pDispatcher->TakeStrayStoreState(line);
}

// Reports a request that ended without an answer to parse. Only the kind, tag and request text are
// filled in; the reply, error code and completion keep their defaults.
void DriveSession::RequestEnded(const TerminalRequest& request, comm::RequestOutcome::Kind kind)
{
    comm::RequestOutcome outcome;
    outcome.kind = kind;
    outcome.tag = request.tag;
    outcome.request = request.text;
    if (kind == comm::RequestOutcome::TimedOut) {
        // The owner hears it first; then the session ends, and every running sequence with it.
        deliver(request.owner, outcome, true);
        // The text is set only for the duration of GoOffLine(), so a later disconnect for another
        // cause does not find an old request here.
        m_strGivenUp = request.text;
        GoOffLine(comm::OffLineCause::NoAnswer);
        m_strGivenUp.clear();
        return;
    }
    deliver(request.owner, outcome, false);
}

// Hands an outcome to its owner, either directly or through the event loop. A request without an
// owner falls to the session itself and ends up in its OnRequestOutcome(). The owner is looked up
// at the moment of delivery, and if Get() gives null by then the outcome is dropped. The queued
// call holds copies of the target and the outcome, since the caller's objects may be gone when it
// runs, and Qt discards it if the session is destroyed first.
void DriveSession::deliver(const comm::OwnerRef& owner, const comm::RequestOutcome& outcome, bool immediate)
{
    const comm::OwnerRef target = owner.IsEmpty() ? comm::OwnerRef(this, this) : owner;
    if (immediate) {
        if (comm::RequestOwner* receiver = target.Get())
            receiver->OnRequestOutcome(outcome);
        return;
    }
    // After the dispatch, before the line takes the next request.
    QMetaObject::invokeMethod(
        this,
        [target, outcome] {
            if (comm::RequestOwner* receiver = target.Get())
                receiver->OnRequestOutcome(outcome);
        },
        Qt::QueuedConnection);
}

// Takes the outcomes of requests that name no owner, as deliver() arranges. The completion code
// picks the action; a code without a case of its own goes on to the reset check at the end.
void DriveSession::OnRequestOutcome(const comm::RequestOutcome& outcome)
{
    switch (outcome.completion) {
    case fw::WM_APP + 2: // the parameter edit window's read or write
        takeEditReply(outcome);
        return;
    case fw::WM_APP + 5: // Help > System Information: the model
        // The reply is read only when the drive did not refuse the request. A refusal and a reply
        // that cannot be identified both end in ShowModelNotRead(), whose argument tells them
        // apart: it is true only for a nonzero error code.
        if (outcome.kind == comm::RequestOutcome::Reply && m_pIdentification->IdentifyDrive(1, outcome.reply))
            m_frame.ShowDriveModel();
        else
            m_frame.ShowModelNotRead(outcome.errorCode != 0);
        return;
    case fw::WM_APP + 9: // the drive carries out the reset to defaults
        m_frame.OnResetDefaultsRequest();
        return;
    default:
        break;
    }
    // A refused step of a reset ends it: the rest of it is not sent.
    const bool reset = outcome.tag == comm::kDriveResetTag || outcome.tag == comm::kResetDefaultsTag;
    // The steps of a reset are tied together by their tag, so queued requests with other tags stay
    // in the queue.
    if (outcome.kind == comm::RequestOutcome::ErrorReply && reset)
        m_pEngine->DiscardQueued(
            [tag = outcome.tag](const TerminalRequest& request) { return request.tag == tag; });
}

// Lists a sequence as running. Removing it first keeps one entry per sequence: beginning it a
// second time moves it to the end instead of listing it twice.
void DriveSession::BeginSequence(const comm::OwnerRef& sequence)
{
    EndSequence(sequence.Key());
    m_sequences.push_back(sequence);
}

// Ending a sequence that is not listed changes nothing, so a repeated call does no harm.
void DriveSession::EndSequence(const comm::RequestOwner* sequence)
{
    std::erase_if(m_sequences, [sequence](const comm::OwnerRef& running) { return running.Is(sequence); });
}

// Collects the owners that still have work under way: running sequences first, then the owner of
// the request in flight, then those of the queued requests. Each is listed once, and requests
// without an owner are left out. With sequence A running and requests of A, B and B in the queue,
// the result is A, B. The list is a copy, so m_sequences can change while a caller goes through
// it.
std::vector<comm::OwnerRef> DriveSession::ownersToEnd() const
{
    std::vector<comm::OwnerRef> owners = m_sequences;
    const auto add = [&owners](const comm::OwnerRef& owner) {
        if (owner.IsEmpty() ||
            std::any_of(owners.begin(), owners.end(),
                        [&owner](const comm::OwnerRef& known) { return known.Is(owner.Key()); }))
            return;
        owners.push_back(owner);
    };
    // The request in flight is looked at only while the line is busy; on an idle line it would not
    // describe outstanding work.
    if (!m_pEngine->LineIdle())
        add(m_pEngine->InFlight().owner);
    for (const TerminalRequest& request : m_pEngine->Queue())
        add(request.owner);
    return owners;
}

// ---- comm::CommandSenderHost

CHistoryDlg& DriveSession::HistoryDlg()
{
    return m_frame.HistoryDlg();
}

// Enters a command in the history and returns the id its request will carry. A program line number
// above 0 makes a line entry, whose id is derived from that number. Other commands get the next
// id, which can be given only after the entry is added because it is tied to the entry's row; the
// id is then handed back to the history for that row.
int DriveSession::AddHistoryEntry(const QString& command, const QString& modeText, int opCode,
                                  const QString& parseText, int programLine)
{
    CHistoryDlg& history = HistoryDlg();
    if (programLine > 0)
        return m_historyIds.OfLine(programLine,
                                   history.AddLineEntry(programLine, command, modeText, opCode, parseText));
    const int row = history.AddEntry(command, modeText, opCode, parseText);
    const int id = m_historyIds.Next(row);
    history.ShowId(row, id);
    return id;
}

void DriveSession::ReportUnsendableValue(const QString& command, const QString& argument,
                                         const QString& value)
{
    // Only the first sentence is translated. The second line shows the value in quotes, so an
    // empty one stays visible: command A with argument B gives A, B = "".
    fw::interaction().messageBox(
        fw::TranslateText(QStringLiteral("This value cannot be sent to the drive:")) + QStringLiteral("\n") +
            command + QStringLiteral(", ") + argument + QStringLiteral(" = \"") + value +
            QStringLiteral("\""),
        {}, fw::MB_OK | fw::MB_ICONEXCLAMATION, &m_frame);
}

const comm::VariableDirectory* DriveSession::Variables() const
{
    return m_frame.m_pVariablesDlg;
}

// ---- comm::ReplyDispatcherHost

const comm::ErrorTable& DriveSession::DriveErrors() const
{
    return GetKPXApp()->m_errorTable;
}

void DriveSession::MarkRefusedRequest(int id)
{
    // Row 0 stands for no row, so an id without a history entry marks nothing.
    if (const int row = m_historyIds.RowOf(id))
        HistoryDlg().MarkRow(row);
}

void DriveSession::ShowDriveError(const QString& text)
{
    m_frame.ShowDriveError(text);
}

// Passes on a store state in a fixed order: the storing flag is cleared first, so the program
// download and the frame both find it up to date. A code for which StoreStateBar() gives nothing
// leaves the flag as it is but is still passed to both. The ProgramDownload() call creates the
// download object if there is none yet.
void DriveSession::ShowStoreState(int code)
{
    const std::optional<comm::StoreBarState> state = comm::StoreStateBar(code);
    if (state && state->clearStoringFlag)
        m_state.m_bStoring = false;
    ProgramDownload().OnStoreState(code);
    m_frame.ShowStoreState(code);
}

void DriveSession::SetTerminalValue(const QString& value)
{
    if (m_frame.m_pTerminalDlg)
        m_frame.m_pTerminalDlg->SetHexValue(value);
}

void DriveSession::OnParameterWritten(const QString& echo)
{
    m_pParameterUpload->TakeEditReply(echo, true);
}

// ---- comm::IdentificationHost

bool DriveSession::IsConnectionOpen() const
{
    // In library mode the gateway server answers for the connection, and a server not yet created
    // counts as closed. Otherwise the engine's own port decides.
    if (m_state.m_bUseLibrary)
        return m_pGatewayServer && m_pGatewayServer->IsPLCOpen();
    return m_pEngine->CommCtrl().GetPortOpen();
}

QString DriveSession::SoftwareBuild() const
{
    // An empty build text stands for the lack of an application object.
    const CKPXApp* application = GetKPXApp();
    return application ? application->m_strBuild : QString();
}

void DriveSession::SetHistorySize(int lines)
{
    HistoryDlg().m_nHistorySize = lines;
    // A program transfer numbers its lines with the entry index: the capabilities read while it runs
    // (a download started right after going on-line) must not renumber them.
    const bool programTransfer =
        m_nTransferTag == comm::kProgramTransferTag || (m_pProgramUpload && m_pProgramUpload->IsRunning());
    if (programTransfer)
        return;
    // The entry index and the ids restart from the same number, which keeps the two numberings in
    // step.
    HistoryDlg().m_nEntryIndex = lines;
    m_historyIds.Restart(lines);
}

void DriveSession::OnLineStateChanged()
{
    m_frame.commandRouter().RequestCommandUiRefresh();
}

void DriveSession::IdentifyDrive()
{
    // Called here with 0 and no reply; the call with 1 in OnRequestOutcome() is the one that
    // passes in a reply to read.
    m_pIdentification->IdentifyDrive(0);
}

// ---- comm::GatewayHost

bool DriveSession::IsDebugOn() const
{
    return m_frame.m_nDebug != 0;
}

// ---- comm::NetworkSelectionHost

void DriveSession::RefreshStatusBar()
{
    m_frame.RefreshStatusBar();
}

QStringList DriveSession::SerialPortNames() const
{
    return m_frame.SerialPortNames();
}

void DriveSession::SaveCommMode()
{
    m_frame.SerializeCommMode(true);
}

bool DriveSession::IsNetworkToolRunning() const
{
    return m_frame.IsNetworkToolRunning();
}

bool DriveSession::StartNetworkTool(const QString& projectFile, const std::function<bool()>& writeProject)
{
    // The writer function is handed on uncalled, so the frame decides when the project file is
    // written.
    return m_frame.StartNetworkTool(projectFile, writeProject);
}
