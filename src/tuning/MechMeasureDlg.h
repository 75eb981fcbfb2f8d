#pragma once

#include "fw/Dialog.h"
#include "fw/Messages.h"
#include "loader/MeasurementObserver.h"

#include <functional>

class CVSFlexGrid;
class QGroupBox;
class QProgressBar;

namespace tuning {

// "Mechanical Analysis Measurement": the progress of a run. Shown modally by Start; once shown it runs
// the measurement (WM_APP + 1), which ends it. The execution counter heads a narrow grid whose rows turn
// red from the bottom, one per half-execution; the phase heads the Stop button; the transfer bar shows
// each transfer. Stop, Escape and the close box only ask the run to stop.
class CMechMeasureDlg : public fw::Dialog, public fw::MessageTarget, public uxquilo::MeasurementObserver
{
    Q_OBJECT
public:
    static constexpr int kGridHeightTwips = 2400;

    explicit CMechMeasureDlg(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;
    void OnStartMeasurement();

    // max(rows, 2) rows sharing the grid's height; the last rows of column 0 red.
    void SetRowCount(int rows);
    void MarkLastRows(int rows);

    // The analysis dialog's run, stop request and stop flag.
    std::function<void()> m_fnRunMeasurement;
    std::function<void()> m_fnRequestStop;
    std::function<bool()> m_fnStopRequested;

    // uxquilo::MeasurementObserver
    void setExecutionRange(int halfExecutions) override;
    void setExecutionPosition(int position) override;
    void setExecutionCaption(const QString& text) override;
    void markHalfExecutions(int count) override;
    void setPhaseCaption(const QString& text) override;
    void setTransferProgress(int percent) override;
    void pumpMessages() override;
    bool stopRequested() const override;

    CVSFlexGrid* ProgressGrid() const { return m_pGrid; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void fitColumn();

    CVSFlexGrid* m_pGrid = nullptr;
    QGroupBox* m_pExecutionBox = nullptr;
    QGroupBox* m_pPhaseBox = nullptr;
    QProgressBar* m_pExecutionBar = nullptr;
    QProgressBar* m_pTransferBar = nullptr;
    bool m_bStartPosted = false; // this run's measurement is started
    bool m_bMeasuring = false;
};

} // namespace tuning
