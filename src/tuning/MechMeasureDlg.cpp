/*
 * Runs a measurement from inside a modal window and shows its progress. The first show event posts
 * a message, whose handler calls m_fnRunMeasurement and does not return until the run is over.
 * Meanwhile the run reports back through the observer methods, and pumpMessages() lets the window
 * repaint and take a click on Stop. Stop only calls m_fnRequestStop; the run learns of it through
 * stopRequested(). The three callbacks therefore have to be set before the window is shown.
 */
#include "tuning/MechMeasureDlg.h"

#include "controls/VSFlexGrid.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"
#include "res/ResourceIds.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tuning {

namespace {

constexpr long kRedBackground = 255;
constexpr long kWindowColor = 0x80000005;
constexpr int kGridWidthPixels = 40;

} // namespace

CMechMeasureDlg::CMechMeasureDlg(QWidget* parent)
    : fw::Dialog(parent)
{
    setWindowTitle(QStringLiteral("Mechanical Analysis Measurement"));
    setProperty("dialogId", res::IDD_MECH_MEASURE);
    buildControls();
    RegisterMessage(fw::WM_APP + 1, [this](fw::WPARAM, fw::LPARAM) {
        OnStartMeasurement();
        return fw::LRESULT(0);
    });
}

void CMechMeasureDlg::buildControls()
{
    m_pGrid = new CVSFlexGrid(this);
    m_pGrid->setControlId(res::IDC_MECH_PROGRESS_GRID);
    m_pExecutionBox = new QGroupBox(this);
    auto* executionLayout = new QVBoxLayout(m_pExecutionBox);
    executionLayout->addWidget(m_pGrid, 0, Qt::AlignHCenter);

    m_pExecutionBar = new QProgressBar(this);
    m_pExecutionBar->setOrientation(Qt::Vertical);
    m_pExecutionBar->hide();

    m_pPhaseBox = new QGroupBox(this);
    // Wide enough for the longest phase.
    m_pPhaseBox->setMinimumWidth(
        m_pPhaseBox->fontMetrics().horizontalAdvance(QStringLiteral("Start vibration in second direction")) +
        24);
    auto* stop = new QPushButton(QStringLiteral("Stop"), m_pPhaseBox);
    connect(stop, &QPushButton::clicked, this, &CMechMeasureDlg::OnCancel);
    auto* phaseLayout = new QVBoxLayout(m_pPhaseBox);
    phaseLayout->addStretch(1);
    phaseLayout->addWidget(stop, 0, Qt::AlignCenter);
    phaseLayout->addStretch(1);

    m_pTransferBar = new QProgressBar(this);
    m_pTransferBar->setTextVisible(false);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_pExecutionBox, 0, 0);
    layout->addWidget(m_pExecutionBar, 0, 1);
    layout->addWidget(m_pPhaseBox, 0, 2);
    layout->addWidget(m_pTransferBar, 1, 0, 1, 3);
    layout->setColumnStretch(2, 1);

    RegisterControl(res::IDC_MECH_PROGRESS_GRID, m_pGrid);
    RegisterControl(res::IDC_MECH_EXECUTION_CAPTION, m_pExecutionBox);
    RegisterControl(res::IDC_MECH_EXECUTION_BAR, m_pExecutionBar);
    RegisterControl(res::IDC_MECH_PHASE_CAPTION, m_pPhaseBox);
    RegisterControl(res::IDC_MECH_TRANSFER_BAR, m_pTransferBar);
    RegisterControl(fw::IDCANCEL, stop);
    layout->setSizeConstraint(QLayout::SetMinimumSize);
}

bool CMechMeasureDlg::OnInitDialog()
{
    fw::Dialog::OnInitDialog();
    // Cleared at each initialisation, so that a dialog opened again starts a new measurement.
    m_bStartPosted = false;
    m_pTransferBar->setRange(0, 100);
    m_pTransferBar->setValue(0);
    m_pGrid->SetFontName(QStringLiteral("MS Sans Serif"));
    m_pGrid->SetHeaderRowCount(0);
    m_pGrid->SetHeaderColCount(0);
    m_pGrid->SetCols(1);
    m_pGrid->SetRows(0);
    m_pGrid->SetEditMode(0);
    m_pGrid->SetSelectionBackColor(kWindowColor); // no cell stands out but the red ones
    // A twip is 1/1440 inch: at 96 dpi the height is 96 * 2400 / 1440 = 160 pixels, plus 4.
    m_pGrid->setFixedSize(kGridWidthPixels, m_pGrid->logicalDpiY() * kGridHeightTwips / 1440 + 4);
    fitColumn(); // from the start: no scroll bar under the column before the rows come
    m_pExecutionBox->setTitle(QString());
    m_pPhaseBox->setTitle(QString());
    fw::TranslateWindow(this);
    return true;
}

void CMechMeasureDlg::showEvent(QShowEvent* event)
{
    fw::Dialog::showEvent(event);
    // Shown again while it runs (restored, uncovered), it starts nothing more: one measurement a run.
    if (m_bStartPosted)
        return;
    m_bStartPosted = true;
    // Posted rather than called, because the run blocks its caller and would hold up the show
    // event before the window is painted.
    fw::PostMessage(this, fw::WM_APP + 1);
}

void CMechMeasureDlg::OnStartMeasurement()
{
    // Messages handled during the run could lead back here; the flag keeps a second run from
    // starting inside the first.
    if (m_bMeasuring || !m_fnRunMeasurement)
        return;
    m_bMeasuring = true;
    m_fnRunMeasurement();
    // Written after the run returns, so the dialog object must outlive the call.
    m_bMeasuring = false;
}

void CMechMeasureDlg::OnCancel()
{
    if (m_fnRequestStop)
        m_fnRequestStop();
}

// The height is divided in whole twips: 4 rows get 600 each, 7 rows get 342 each and leave 6 over.
// fitColumn() comes last because the automatic fit changes the column's width.
void CMechMeasureDlg::SetRowCount(int rows)
{
    const int shown = std::max(rows, 2);
    m_pGrid->SetRows(shown);
    for (int row = 0; row < shown; ++row)
        m_pGrid->SetRowHeight(row, kGridHeightTwips / shown);
    m_pGrid->AutoFitColumns(0, 0);
    fitColumn();
}

// The one column as wide as the grid inside its frame.
void CMechMeasureDlg::fitColumn()
{
    m_pGrid->setColumnWidth(0, m_pGrid->width() - 2 * m_pGrid->frameWidth());
}

void CMechMeasureDlg::MarkLastRows(int rows)
{
    const long count = m_pGrid->GetRows();
    if (rows < 1 || count < 1)
        return;
    // With 6 rows, a count of 2 colours rows 4 and 5; a count above 6 colours the whole column.
    // Rows already red are not reset by a smaller count.
    const long first = std::max(0L, count - rows);
    m_pGrid->SetCellRangeProperty(6, first, 0, count - 1, 0, kRedBackground);
}

// Has to come before markHalfExecutions(): after OnInitDialog() the grid has no rows, and marking
// then does nothing.
void CMechMeasureDlg::setExecutionRange(int halfExecutions)
{
    m_pExecutionBar->setRange(0, halfExecutions);
    SetRowCount(halfExecutions);
}

void CMechMeasureDlg::setExecutionPosition(int position)
{
    m_pExecutionBar->setValue(position);
}

void CMechMeasureDlg::setExecutionCaption(const QString& text)
{
    m_pExecutionBox->setTitle(text);
}

void CMechMeasureDlg::markHalfExecutions(int count)
{
    MarkLastRows(count);
}

// The phase is translated here, whereas the execution caption is shown just as it is passed in.
void CMechMeasureDlg::setPhaseCaption(const QString& text)
{
    m_pPhaseBox->setTitle(fw::TranslateText(text));
}

void CMechMeasureDlg::setTransferProgress(int percent)
{
    if (isVisible())
        m_pTransferBar->setValue(percent);
}

// Handlers run inside the measurement's own call, so whatever they change must be fit to change in
// mid-run.
void CMechMeasureDlg::pumpMessages()
{
    QCoreApplication::processEvents();
}

// Without a callback the answer is false and the run carries on.
bool CMechMeasureDlg::stopRequested() const
{
    return m_fnStopRequested && m_fnStopRequested();
}

} // namespace tuning
