#pragma once

#include "comm/TerminalEngine.h"
#include "comm/TuningReplyHandler.h"
#include "comm/TuningWindows.h"
#include "fw/Dialog.h"

#include <QString>
#include <QTimer>

#include <vector>

class CPictureEx;
class CTextLabel;
class CVSFlexGrid;

namespace comm {
struct DriveState;
class TuningSequence;
} // namespace comm

namespace tuning {

class TuningHost;

// The window in which the drive's auto-tuning runs: the eight tuned parameters with their values and a
// state per row, the drive's tuning commands (STOP, PAUSE, CONTINUE, One Movement, OK, Cancel), a status
// label and an animation that follow the status word, and a 1-second timer that watches the connection
// and repeats the question for a pending cancel. It keeps the tuning inputs read from the drive and, with
// the drive's own parameter selection, the tuned values computed from them, clamped to the catalogue.
class CAutotuningRunDlg : public fw::Dialog, public comm::TuningReplyHandler, public comm::TuningRunWindow
{
    Q_OBJECT
public:
    static constexpr int kTimerId = 20;
    static constexpr int kTimerMs = 1000;
    static constexpr int kRows = 10;
    static constexpr int kCols = 5;
    static constexpr int kDetailRow = 9;
    static constexpr int kDetailRowTwips = 1550;
    enum Column { ColParameter = 0, ColName = 1, ColValue = 2, ColStatus = 3, ColDescription = 4 };
    // A cancel that the drive still reports pending after this many timer ticks ends the window.
    static constexpr int kCancelConfirmTicks = 15;
    // A store of the fine tuning's values that the drive has not reported after this many timer ticks
    // is taken as not done: the user is told and OK can store again. It waits longer than the engine
    // gives a silent drive, so that a lost line is told as such.
    static constexpr int kStoreConfirmTicks = (comm::TerminalEngine::kMaxResends + 1) *
                                                  comm::TerminalEngine::kTimeoutTicks *
                                                  comm::TerminalEngine::kTickMs / kTimerMs +
                                              2;

    CAutotuningRunDlg(comm::TuningSequence& tuning, const comm::DriveState& drive, TuningHost& host,
                      QWidget* parent = nullptr);
    ~CAutotuningRunDlg() override;

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnPause();
    void OnContinue();
    void OnOneMovement();
    void OnStop();
    // Run > Stop: in fine tuning the tuning stops (true); in fast tuning there is nothing to stop.
    bool Stop();
    void OnTimer(int timerId);
    void OnMouseMoveGrid();

    void LoadDescriptions();
    // The value within the catalogue's limits of the parameter; without them it stays.
    int ClampToParameterLimits(quint16 number, int value);

    // comm::TuningRunWindow
    int ParameterRowCount() const override { return kRows - 2; }
    QString RowKey(int row) const override;
    void SetRowValue(int row, int value) override;
    void SetRowStatus(int state, int row) override;
    void SetTuningInput(const QString& address, const QString& text) override;
    bool EvaluateResults() override;
    std::vector<comm::TunedRegister> TunedValues() const override { return m_tunedValues; }
    void EndTuningRun(int result) override;
    void ShowTuningState(const QString& state, bool wasActive) override;
    // A refused command has no effect: a Cancel, STOP, PAUSE or store is no longer waited for, the
    // buttons a CONTINUE or OK disabled come back; the status says the drive refused.
    void ShowCommandRefused(const QString& tail) override;
    // Also a store that failed after Cancel, until the window ends and tells it.
    bool StorePending() const override { return m_bStorePending || m_bStoreFailureUntold; }

    // comm::TuningReplyHandler
    bool ShowInertiaRatio(const QString&) override { return false; }
    bool RunWindowOpen() const override { return isVisible(); }
    // The drive's answer to a cancel ends the window once a store asked for before it has its outcome.
    bool RunWindowCancelled() const override { return m_bCancelPending && !m_bStorePending; }
    void EndRunWindow() override;
    // After OK: the tuned values are the drive's, over the project's.
    void OnParametersStored() override;
    void ShowParametersStoreError() override;

    CVSFlexGrid* Grid() const;
    CTextLabel* StatusLabel() const;
    CPictureEx* Animation() const;
    bool IsFastTuning() const;

    bool m_bStopped = false;       // STOP or PAUSE was sent
    bool m_bPaused = false;        // PAUSE was sent
    bool m_bCancelPending = false; // Cancel waits for the drive
    int m_nCancelTicks = 0;
    bool m_bRefusalShown = false; // the status says the drive refused, until the next command or end
    bool m_bStorePending = false; // OK of the fine tuning waits for the drive's store state
    bool m_bStoreAsked = false;   // OK of the fine tuning has asked the drive to store
    int m_nStoreTicks = 0;
    bool m_bStoreFailureUntold = false; // the store failed or was refused after Cancel was pressed
    // The tuning inputs as read: 0190h and 8516h as four digits, 0F07h, 0F0Ch and 0F15h in decimal.
    QString m_strServoSelection;
    QString m_strServoKind;
    QString m_strRatedTorque;
    QString m_strMotorInertia;
    QString m_strMagneticPitch;

private:
    void buildForm();
    void buildGrid();
    void fitGrid();
    void fillNames();
    void showDescription(int row);
    void setStatus(const QString& text);
    // A refusal or an error, as shown.
    void showError(const QString& shown);
    // The status a state repeats with every poll; a refusal shown stays.
    void repeatStatus(const QString& text);
    void sendCommand(const QString& tail);
    void reserveStatusLines();
    void enable(int id, bool on);
    void startAnimation();
    void stopAnimation();
    void endWindow(int result);
    void storeUnconfirmed();
    void showTuningHalted();
    // The tuned values cannot be computed: the run has ended.
    void showNotComputed();
    void tellStoreFailed();

    comm::TuningSequence& m_tuning;
    const comm::DriveState& m_drive;
    TuningHost& m_host;
    QTimer m_timer;
    std::vector<comm::TunedRegister> m_tunedValues;
};

} // namespace tuning
