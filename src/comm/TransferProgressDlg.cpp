/*
 * Shows how far a running transfer has come and ends it on Cancel or when told to. OnInitDialog
 * sizes the bar from the host's counts, StepIt advances it, and paintSteps lets the collected
 * steps be painted. OnCancel does what only a user's abort needs, then goes through EndTransfer,
 * which resets the host's state and destroys the window; m_bEnded keeps both from running twice.
 */
#include "comm/TransferProgressDlg.h"

#include "comm/DriveState.h"
#include "fw/FormBuilder.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"
#include "res/ResourceIds.h"

#include <QLabel>
#include <QProgressBar>

#include <algorithm>

namespace {

constexpr int kMaxUpperBound = 0xFFFF; // the bar's range is 16 bits
constexpr int kStopProgramCommand = 94;
const QString kStopProgramTail = QStringLiteral("01");
// A Program-mode line goes with mode digit 4, or C when it carries the argument flags byte.
constexpr QChar kProgramModeDigit = QLatin1Char('4');
constexpr QChar kProgramModeWithFlagsDigit = QLatin1Char('C');
// Counted from 0, so this is the third character of the request line.
constexpr int kModeDigitIndex = 2;

} // namespace

CTransferProgressDlg::CTransferProgressDlg(TransferProgressHost& host, QWidget* mainFrame,
                                           Placement placement)
    : fw::Dialog(mainFrame)
    , m_host(host)
    , m_pMainFrame(mainFrame)
{
    if (placement == Placement::TopMostInactive) {
        setWindowFlag(Qt::WindowStaysOnTopHint);
        setAttribute(Qt::WA_ShowWithoutActivating);
    }
    fw::FormBuilder form(*this);
    form.AddLabel(res::IDC_TRANSFER_DIRECTION, {})->setAlignment(Qt::AlignCenter);
    m_pProgress = new QProgressBar(this);
    m_pProgress->setTextVisible(false);
    form.AddControl(res::IDC_TRANSFER_PROGRESS, m_pProgress);
    form.AddButtonRow({{fw::IDCANCEL, QStringLiteral("Cancel")}});
    m_paintTimer.setSingleShot(true);
    m_paintTimer.setInterval(kPaintIntervalMs);
    connect(&m_paintTimer, &QTimer::timeout, this, &CTransferProgressDlg::paintSteps);
    SetAutoDelete(true);
}

void CTransferProgressDlg::Open()
{
    Create(m_pMainFrame);
}

bool CTransferProgressDlg::OnInitDialog()
{
    fw::Dialog::OnInitDialog();
    // The range starts at 1 and so does the value: with 200 rows the bar is full after 199 steps.
    // A bound of 0 gives the range 1 to 1.
    m_pProgress->setRange(1, std::max(1, rangeUpperBound()));
    m_pProgress->setValue(m_pProgress->minimum());
    const QString direction =
        m_host.IsUploading() ? QStringLiteral("Uploading..") : QStringLiteral("Downloading..");
    SetDlgItemText(res::IDC_TRANSFER_DIRECTION, fw::TranslateText(direction));
    SetDlgItemText(fw::IDCANCEL, fw::TranslateText(QStringLiteral("Cancel")));
    return true;
}

int CTransferProgressDlg::rangeUpperBound() const
{
    // Each size needs only its own window; a missing one counts nothing. Summed without overflow.
    qint64 bound = 0;
    // An upload counts both grids whatever the tag, so 300 and 200 rows give 500. A download
    // counts by its tag, and any other tag leaves 0.
    if (m_host.IsUploading())
        bound = qint64(m_host.ParameterRows().value_or(0)) + m_host.ProgramRows().value_or(0);
    else if (m_host.TransferTag() == kParameterTransferTag)
        bound = m_host.ParameterRows().value_or(0);
    else if (m_host.TransferTag() == kProgramTransferTag)
        bound = m_host.ProgramRows().value_or(0);
    else if (m_host.TransferTag() == kCamTransferTag)
        bound = m_host.CamDownloadRequests().value_or(0);
    return int(std::clamp<qint64>(bound, 0, kMaxUpperBound));
}

void CTransferProgressDlg::StepIt()
{
    // The step is taken between a reply and the next request, which should not wait for a paint; the
    // steps of the next few milliseconds are painted together.
    if (!m_paintTimer.isActive()) {
        // Later steps do not restart the running timer, so a steady stream cannot put the paint
        // off: steps at 0, 10 and 30 ms share the one at 40 ms.
        m_pProgress->setUpdatesEnabled(false);
        m_paintTimer.start();
    }
    m_pProgress->setValue(std::min(m_pProgress->value() + 1, m_pProgress->maximum()));
}

void CTransferProgressDlg::paintSteps()
{
    m_pProgress->setUpdatesEnabled(true); // paints the bar with the window's next paint
}

QString CTransferProgressDlg::DirectionText() const
{
    return GetDlgItemText(res::IDC_TRANSFER_DIRECTION);
}

void CTransferProgressDlg::OnCancel()
{
    if (m_bEnded)
        return;
    // Read before the host is told of the abort, so the choice below rests on the transfer that
    // was running.
    const int tag = m_host.TransferTag();
    m_host.SetAbort(true);
    m_host.OnTransferCancelled();
    if (tag == kProgramTransferTag) {
        m_host.StopProgramTransfer();
        const QString inFlight = m_host.RequestInFlight();
        // A shorter request gives a null character, which matches neither digit, so no stop
        // command is queued.
        const QChar mode = inFlight.size() > kModeDigitIndex ? inFlight.at(kModeDigitIndex) : QChar();
        if (mode == kProgramModeDigit || mode == kProgramModeWithFlagsDigit)
            m_host.SendCommandRequest(kStopProgramCommand, kStopProgramTail);
    }
    m_host.SetStoring(false);
    EndTransfer();
}

void CTransferProgressDlg::EndTransfer()
{
    if (m_bEnded)
        return;
    // Set before the host is called, so a call back into OnCancel or EndTransfer returns at once.
    m_bEnded = true;
    m_host.SetAbort(true);
    m_host.EnableMainWindow(true);
    m_host.SetUploading(false);
    m_host.OnProgressWindowEnded();
    // Comes last because the dialog deletes itself with its window.
    DestroyWindow();
}
