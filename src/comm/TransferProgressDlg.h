#pragma once

#include "fw/Dialog.h"

#include <QString>
#include <QTimer>

#include <optional>

class QProgressBar;

// What the transfer progress window needs of its owner (the main frame): the transfer state it
// reads and resets, and the hand-backs of Cancel.
class TransferProgressHost
{
public:
    virtual ~TransferProgressHost() = default;

    // The request tag of the transfer shown: 1 parameters, 2 program, 13 cam.
    virtual int TransferTag() const = 0;
    virtual bool IsUploading() const = 0;
    virtual void SetUploading(bool uploading) = 0;
    // Sizes of the transfer: rows of the parameters grid and of the program grid, and the requests
    // of the cam download; nothing when that window or document is not open.
    virtual std::optional<int> ParameterRows() const = 0;
    virtual std::optional<int> ProgramRows() const = 0;
    virtual std::optional<int> CamDownloadRequests() const = 0;

    // The transfer queues no further request while the abort flag is set.
    virtual void SetAbort(bool abort) = 0;
    // The user cancelled the running transfer (after the abort flag was set). A download that
    // unlocked the drive locks it again here.
    virtual void OnTransferCancelled() = 0;
    virtual void EnableMainWindow(bool enable) = 0;
    virtual void SetStoring(bool storing) = 0;
    // The window is going: the owner forgets its pointer to it.
    virtual void OnProgressWindowEnded() = 0;

    // Program transfers (request tag 2): the History rows are cleared, the program line counter
    // goes to the line capacity and the program grid is no longer shaded.
    virtual void StopProgramTransfer() = 0;
    // The request in flight ("N" or "W" message text).
    virtual QString RequestInFlight() const = 0;
    // Queues an "N" command in Immediate mode (request tag 0).
    virtual void SendCommandRequest(int code, const QString& tail) = 0;
};

// The modeless window shown during every transfer: the direction, a progress bar stepped once per
// reply and Cancel. It deletes itself when its window is destroyed.
class CTransferProgressDlg : public fw::Dialog
{
    Q_OBJECT
public:
    enum class Placement {
        Normal,
        TopMostInactive, // parameter download: above the frame, not activated
    };

    static constexpr int kParameterTransferTag = 1;
    static constexpr int kProgramTransferTag = 2;
    static constexpr int kCamTransferTag = 13;
    // The bar is painted at most this often; a fast line steps it several hundred times a second.
    static constexpr int kPaintIntervalMs = 40;

    CTransferProgressDlg(TransferProgressHost& host, QWidget* mainFrame,
                         Placement placement = Placement::Normal);

    // Creates and shows the window on the main frame.
    void Open();

    bool OnInitDialog() override;
    void OnCancel() override;
    // Ends whatever transfer runs: resets the owner's transfer state and destroys the window.
    void EndTransfer();
    // One reply more; the bar stays at its end once it is full. The value changes at once; the bar
    // shows it with its next paint, at most kPaintIntervalMs later.
    void StepIt();

    QProgressBar* ProgressBar() const { return m_pProgress; }
    QString DirectionText() const;

private:
    int rangeUpperBound() const;
    void paintSteps();

    TransferProgressHost& m_host;
    QWidget* m_pMainFrame = nullptr;
    QProgressBar* m_pProgress = nullptr;
    QTimer m_paintTimer; // single shot: steps taken since the last paint wait for it
    bool m_bEnded = false;
};
