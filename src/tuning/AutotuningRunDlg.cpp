// The run window: its buttons, its timer and what the drive's tuning state shows in it.
#include "tuning/AutotuningRunDlg.h"

#include "comm/DriveState.h"
#include "comm/TuningSequence.h"
#include "controls/PictureEx.h"
#include "controls/TextLabel.h"
#include "controls/VSFlexGrid.h"
#include "fw/FormBuilder.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"
#include "res/ResourceIds.h"
#include "tuning/TuningHost.h"

#include <QAbstractButton>
#include <QPushButton>

#include <algorithm>

namespace tuning {

namespace {

using namespace res;

constexpr long kStatusColor = 0x00FF00;
// Refusals and errors: the red of a row not tuned.
constexpr long kErrorColor = 0x0000FF;
constexpr int kStatusPoints = 10;
const QString kGifType = QStringLiteral("GIF");
const char kStoreFailedText[] = "The drive did not store the tuned values.";

// Every status the window shows (in English).
const char* const kStatusTexts[] = {
    "Autotuning already in progress",
    "Communication error",
    "PARAMETERS_STORE_ERROR",
    "Autotuning process has been stopped",
    "Autotuning process ended successfully. Click OK to save values",
    "Autotuning process ended. Click OK to download parameters",
    "Autotuning in progress",
    "Vibrations detected. autotuning stopped. Click Continue to start again.",
    "The drive refused the command.",
};

} // namespace

CAutotuningRunDlg::CAutotuningRunDlg(comm::TuningSequence& tuning, const comm::DriveState& drive,
                                     TuningHost& host, QWidget* parent)
    : fw::Dialog(parent)
    , m_tuning(tuning)
    , m_drive(drive)
    , m_host(host)
{
    buildForm();
    m_timer.setInterval(kTimerMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(kTimerId); });
}

CAutotuningRunDlg::~CAutotuningRunDlg() = default;

void CAutotuningRunDlg::buildForm()
{
    fw::FormBuilder form(*this);
    auto* grid = new CVSFlexGrid(this);
    grid->setControlId(IDC_TUNING_RUN_GRID);
    form.AddControl(IDC_TUNING_RUN_GRID, grid);
    form.AddControl(IDC_TUNING_ANIMATION, new CPictureEx(this));
    form.AddControl(IDC_TUNING_STATUS, new CTextLabel(this));
    const std::vector<QPushButton*> buttons =
        form.AddButtonRow({{IDC_TUNING_PAUSE, QStringLiteral("PAUSE")},
                           {IDC_TUNING_CONTINUE, QStringLiteral("CONTINUE")},
                           {IDC_TUNING_ONE_MOVEMENT, QStringLiteral("One Movement")},
                           {IDC_TUNING_STOP, QStringLiteral("STOP")},
                           {fw::IDOK, QStringLiteral("OK")},
                           {fw::IDCANCEL, QStringLiteral("Cancel")}});
    connect(buttons[0], &QAbstractButton::clicked, this, &CAutotuningRunDlg::OnPause);
    connect(buttons[1], &QAbstractButton::clicked, this, &CAutotuningRunDlg::OnContinue);
    connect(buttons[2], &QAbstractButton::clicked, this, &CAutotuningRunDlg::OnOneMovement);
    connect(buttons[3], &QAbstractButton::clicked, this, &CAutotuningRunDlg::OnStop);
    connect(grid, &CVSFlexGrid::MouseMove, this, &CAutotuningRunDlg::OnMouseMoveGrid);
}

CVSFlexGrid* CAutotuningRunDlg::Grid() const
{
    return GetDlgItemAs<CVSFlexGrid>(IDC_TUNING_RUN_GRID);
}

CTextLabel* CAutotuningRunDlg::StatusLabel() const
{
    return GetDlgItemAs<CTextLabel>(IDC_TUNING_STATUS);
}

CPictureEx* CAutotuningRunDlg::Animation() const
{
    return GetDlgItemAs<CPictureEx>(IDC_TUNING_ANIMATION);
}

bool CAutotuningRunDlg::IsFastTuning() const
{
    return m_tuning.Choices().m_bFastTuning;
}

void CAutotuningRunDlg::enable(int id, bool on)
{
    if (QWidget* control = GetDlgItem(id))
        control->setEnabled(on);
}

void CAutotuningRunDlg::setStatus(const QString& text)
{
    m_bRefusalShown = false;
    StatusLabel()->SetTextColor(kStatusColor).SetText(fw::TranslateText(text));
}

void CAutotuningRunDlg::showError(const QString& shown)
{
    StatusLabel()->SetTextColor(kErrorColor).SetText(shown);
}

void CAutotuningRunDlg::repeatStatus(const QString& text)
{
    if (!m_bRefusalShown)
        setStatus(text);
}

void CAutotuningRunDlg::sendCommand(const QString& tail)
{
    m_bRefusalShown = false;
    m_tuning.SendTuningCommand(tail);
}

bool CAutotuningRunDlg::OnInitDialog()
{
    fw::Dialog::OnInitDialog();
    for (const int id : {int(fw::IDOK), IDC_TUNING_CONTINUE, IDC_TUNING_ONE_MOVEMENT})
        enable(id, false);
    if (IsFastTuning()) {
        setWindowTitle(fw::TranslateText(QStringLiteral("Fast-Tuning")));
        for (const int id : {IDC_TUNING_PAUSE, IDC_TUNING_CONTINUE, IDC_TUNING_ONE_MOVEMENT, IDC_TUNING_STOP})
            GetDlgItem(id)->hide();
    } else {
        setWindowTitle(fw::TranslateText(QStringLiteral("Fine-Tuning")));
    }
    buildGrid();
    LoadDescriptions();
    for (int row = 1; row <= ParameterRowCount(); ++row)
        SetRowStatus(4, row);
    fillNames();
    if (!IsFastTuning()) {
        SetRowStatus(1, 1);
        SetRowStatus(1, 6);
    }
    m_tuning.StartRun();
    showDescription(1);
    fitGrid();
    startAnimation();
    StatusLabel()->SetTextColor(kStatusColor).SetFontSize(kStatusPoints);
    reserveStatusLines();
    setStatus(QStringLiteral("Autotuning already in progress"));
    m_timer.start();
    fw::TranslateWindow(this);
    return true;
}

// The status line keeps the height of its tallest status at the narrowest the window lays it out (the
// grid's width, above it): a status of more lines neither runs into the grid nor moves the buttons.
void CAutotuningRunDlg::reserveStatusLines()
{
    CTextLabel& status = *StatusLabel();
    const int width = Grid()->minimumWidth();
    int tallest = 0;
    for (const char* text : kStatusTexts) {
        status.SetText(fw::TranslateText(QString::fromLatin1(text)));
        tallest = std::max(tallest, status.heightForWidth(width));
    }
    status.setMinimumHeight(tallest);
}

void CAutotuningRunDlg::startAnimation()
{
    CPictureEx* animation = Animation();
    animation->UnLoad();
    if (animation->Load(IDR_GIF_TUNING_RUNNING, kGifType))
        animation->Draw();
}

void CAutotuningRunDlg::stopAnimation()
{
    if (Animation()->IsPlaying())
        Animation()->Stop();
}

void CAutotuningRunDlg::endWindow(int result)
{
    m_timer.stop();
    // Closed first: what the sequence then tells stands on its own.
    EndDialog(result);
    m_tuning.RunWindowClosed();
}

void CAutotuningRunDlg::OnOK()
{
    if (!GetDlgItem(fw::IDOK)->isEnabled())
        return;
    if (IsFastTuning()) {
        // The writes run one per echo; the last one ends the window. A second OK would write them again.
        enable(fw::IDOK, false);
        m_host.StopMotion();
        m_tuning.WriteTunedParametersStep(0);
        return;
    }
    // The drive's store state ends the window (B4) or says the values were not stored (B3).
    enable(fw::IDOK, false);
    m_bStorePending = true;
    m_bStoreAsked = true;
    m_bStoreFailureUntold = false;
    m_nStoreTicks = 0;
    sendCommand(comm::TuningSequence::kStoreTail);
}

void CAutotuningRunDlg::OnCancel()
{
    if (IsFastTuning() && m_tuning.WritingTunedValues()) {
        // No further value is written: the echo of the one in flight ends the window and says whether
        // the drive holds only part of them.
        m_tuning.CancelRun();
        return;
    }
    if (!IsFastTuning() && m_drive.m_bOnLine) {
        // The drive's answer to the pending question ends the window (see OnTimer). A drive not started
        // yet is not started now.
        m_tuning.CancelRun();
        if (!m_bCancelPending)
            sendCommand(comm::TuningSequence::kCancelTail);
        m_bCancelPending = true;
        m_nCancelTicks = 0;
        return;
    }
    endWindow(fw::IDCANCEL);
}

void CAutotuningRunDlg::OnPause()
{
    sendCommand(comm::TuningSequence::kPauseTail);
    m_bStopped = true;
    m_bPaused = true;
}

void CAutotuningRunDlg::OnContinue()
{
    enable(IDC_TUNING_CONTINUE, false);
    enable(IDC_TUNING_ONE_MOVEMENT, false);
    sendCommand(comm::TuningSequence::kContinueTail);
}

void CAutotuningRunDlg::OnOneMovement()
{
    sendCommand(comm::TuningSequence::kMovementTail);
}

void CAutotuningRunDlg::OnStop()
{
    sendCommand(comm::TuningSequence::kStopTail);
    m_bStopped = true;
}

bool CAutotuningRunDlg::Stop()
{
    if (IsFastTuning())
        return false;
    OnStop();
    return true;
}

void CAutotuningRunDlg::OnTimer(int timerId)
{
    if (timerId != kTimerId)
        return;
    if (!m_drive.m_bOnLine) {
        stopAnimation();
        m_bRefusalShown = false;
        showError(fw::TranslateText(QStringLiteral("Communication error")));
    }
    if (m_bStorePending && ++m_nStoreTicks > kStoreConfirmTicks)
        storeUnconfirmed();
    // A cancel waits for the outcome of the store asked for before it, so that the outcome is seen.
    if (!m_bCancelPending || m_bStorePending)
        return;
    if (++m_nCancelTicks > kCancelConfirmTicks) {
        // The drive keeps the cancel pending: the window does not wait for ever.
        const bool storeFailed = m_bStoreFailureUntold;
        endWindow(fw::IDCANCEL);
        fw::interaction().messageBox(
            fw::TranslateText(QStringLiteral("The drive did not confirm the end of the auto-tuning.")), {},
            fw::MB_OK | fw::MB_ICONEXCLAMATION);
        if (storeFailed)
            tellStoreFailed();
        return;
    }
    if (m_drive.m_bOnLine)
        m_tuning.RequestPendingState();
}

void CAutotuningRunDlg::storeUnconfirmed()
{
    m_bStorePending = false;
    enable(fw::IDOK, true);
    fw::interaction().messageBox(fw::TranslateText(comm::TuningSequence::kStoreUnconfirmedText), {},
                                 fw::MB_OK | fw::MB_ICONEXCLAMATION);
}

void CAutotuningRunDlg::ShowCommandRefused(const QString& tail)
{
    using comm::TuningSequence;
    if (tail == TuningSequence::kCancelTail) {
        m_bCancelPending = false;
        m_nCancelTicks = 0;
    } else if (tail == TuningSequence::kStopTail || tail == TuningSequence::kPauseTail) {
        m_bStopped = false;
        m_bPaused = false;
    } else if (tail == TuningSequence::kContinueTail) {
        enable(IDC_TUNING_CONTINUE, true);
        enable(IDC_TUNING_ONE_MOVEMENT, true);
    } else if (tail == TuningSequence::kStoreTail) {
        m_bStorePending = false;
        m_bStoreFailureUntold = m_bCancelPending;
        enable(fw::IDOK, true);
    }
    showError(fw::TranslateText(QStringLiteral("The drive refused the command.")));
    m_bRefusalShown = true;
}

void CAutotuningRunDlg::EndRunWindow()
{
    // The drive's store state (B4), or its answer to a cancel: the cancel ends the window also when the
    // store asked for before it failed, which is then told.
    const bool storeFailed = m_bStoreFailureUntold;
    endWindow(1);
    if (storeFailed)
        tellStoreFailed();
}

void CAutotuningRunDlg::OnParametersStored()
{
    // Also a store the window had given up waiting for.
    if (m_bStoreAsked)
        m_tuning.OnTunedValuesStored();
}

void CAutotuningRunDlg::tellStoreFailed()
{
    fw::interaction().messageBox(fw::TranslateText(QLatin1String(kStoreFailedText)), {},
                                 fw::MB_OK | fw::MB_ICONEXCLAMATION);
}

void CAutotuningRunDlg::EndTuningRun(int result)
{
    m_timer.stop();
    EndDialog(result);
}

void CAutotuningRunDlg::ShowParametersStoreError()
{
    m_bStorePending = false;
    // A Cancel pressed meanwhile ends the window before the user could read this.
    m_bStoreFailureUntold = m_bCancelPending;
    showError(QStringLiteral("PARAMETERS_STORE_ERROR"));
    enable(fw::IDOK, true);
}

void CAutotuningRunDlg::showNotComputed()
{
    // Nothing runs any more: only Cancel is left.
    stopAnimation();
    for (const int id :
         {IDC_TUNING_PAUSE, IDC_TUNING_STOP, IDC_TUNING_CONTINUE, IDC_TUNING_ONE_MOVEMENT, int(fw::IDOK)})
        enable(id, false);
    showError(fw::TranslateText(QStringLiteral("Autotuning process has been stopped")));
}

// The drive has stopped tuning: at the end of the tuning, or for STOP, PAUSE, an alarm or a cancel.
void CAutotuningRunDlg::showTuningHalted()
{
    m_bPaused = false;
    const QString stopped = QStringLiteral("Autotuning process has been stopped");
    if (m_bCancelPending) {
        // The cancel undoes the tuning: there is nothing to continue or save.
        m_bStopped = false;
        for (const int id :
             {IDC_TUNING_PAUSE, IDC_TUNING_STOP, IDC_TUNING_CONTINUE, IDC_TUNING_ONE_MOVEMENT, int(fw::IDOK)})
            enable(id, false);
        setStatus(stopped);
        return;
    }
    if (m_bStopped || m_drive.m_bAlarm) {
        // An alarm stops the tuning as STOP does, and is no success.
        if (m_drive.m_bAlarm)
            showError(fw::TranslateText(stopped));
        else
            setStatus(stopped);
        enable(IDC_TUNING_CONTINUE, true);
        enable(IDC_TUNING_ONE_MOVEMENT, true);
        m_bStopped = false;
    } else {
        for (const int id : {IDC_TUNING_PAUSE, IDC_TUNING_STOP, IDC_TUNING_CONTINUE})
            enable(id, false);
        enable(IDC_TUNING_ONE_MOVEMENT, true);
        setStatus(QStringLiteral("Autotuning process ended successfully. Click OK to save values"));
    }
    enable(fw::IDOK, true);
}

void CAutotuningRunDlg::ShowTuningState(const QString& state, bool wasActive)
{
    const bool playing = Animation()->IsPlaying();
    if (state == u"00") {
        if (wasActive)
            showTuningHalted();
        stopAnimation();
    } else if (state == u"01") {
        if (playing)
            return;
        setStatus(QStringLiteral("Autotuning in progress"));
        enable(IDC_TUNING_CONTINUE, false);
        enable(IDC_TUNING_ONE_MOVEMENT, false);
        enable(IDC_TUNING_PAUSE, true);
        enable(IDC_TUNING_STOP, true);
        enable(fw::IDOK, false);
        startAnimation();
    } else if (state == u"10") {
        enable(IDC_TUNING_CONTINUE, true);
        enable(IDC_TUNING_ONE_MOVEMENT, true);
        enable(IDC_TUNING_PAUSE, false);
        repeatStatus(
            QStringLiteral("Vibrations detected. autotuning stopped. Click Continue to start again."));
        stopAnimation();
    } else if (state == u"11") {
        repeatStatus(QStringLiteral("Autotuning in progress"));
        enable(IDC_TUNING_PAUSE, true);
        enable(IDC_TUNING_STOP, true);
        if (!playing)
            startAnimation();
    }
}

} // namespace tuning
