/*
 * Shows the drive's alarms and starts their reset and clearing. OnInitDialog prepares the grid and
 * asks for the registers; the values come back through ShowAlarms, which fills the grid, the
 * current alarm's field and m_nCurrentAlarm. OnReset and OnClear start write chains in m_requests,
 * and OnRequestOutcome hands each outcome back to it to learn whether the chain goes on or has
 * ended. The buttons follow from m_nCurrentAlarm and from whether a chain runs, so enableFunctions
 * is called after each change of either.
 */
#include "comm/AlarmsDlg.h"

#include "comm/DriveErrorText.h"
#include "controls/EditWidth.h"
#include "controls/GridContentsSize.h"
#include "controls/VSFlexGrid.h"
#include "fw/DataExchange.h"
#include "fw/FormBuilder.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"
#include "platform/TextHelpers.h"
#include "res/ResourceIds.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <utility>

namespace {

// Index of 850Ah in the registers given to ShowAlarms; indexes 0 to 9 are the traceback.
constexpr int kCurrentAlarmSlot = 10;
constexpr int kDescriptionColumn = 1;

const QString kMultiTurnWarning = QStringLiteral(
    "\nReset this alarm will set the Multiple-Trun limit(Pn205).It is recommended to verify the "
    "Multiple-Trun "
    "limit value befor executing this process.\n\nIf this process is executed,the multiple rotation of the "
    "connected absolute encoder\nwill be cleared to '0',and the machine system will be changed to a new "
    "position data \nsystem differing from that used until now.\n\nOperating the machine in this state is "
    "extremely dangerous(In the\nworst case,my lead to injury to person or damage to machine).\n\nBe sure to "
    "reset the zero point of the machine after completing\nthis process.\n\nContinue the Multiple-Trun limit "
    "setting processing?\n\n");

} // namespace

// The alarm table is kept by reference and has to outlive the window.
CAlarmsDlg::CAlarmsDlg(comm::TerminalEngine& engine, const comm::ErrorTable& alarms, QWidget* parent)
    : fw::Dialog(parent)
    , m_requests(engine, comm::OwnerRef(this))
    , m_alarms(alarms)
    , m_pGrid(new CVSFlexGrid(this))
{
    setWindowTitle(QStringLiteral("Alarms"));
    // The window deletes itself once destroyed, so it has to be created with new.
    SetAutoDelete(true);
    fw::FormBuilder form(*this);
    form.BeginGroup(QStringLiteral("Current Alarm"));
    form.AddEdit(res::IDC_ALARMS_CURRENT)->setReadOnly(true);
    // Disabled until the first ShowAlarms, as no alarm is known before it.
    form.AddPushButton(res::IDC_ALARMS_RESET, QStringLiteral("Reset"))->setEnabled(false);
    form.EndGroup();
    form.BeginGroup(QStringLiteral("Alarms Traceback"));
    m_pGrid->setControlId(res::IDC_ALARMS_GRID);
    form.AddControl(res::IDC_ALARMS_GRID, m_pGrid);
    QPushButton* clear = form.AddPushButton(res::IDC_ALARMS_CLEAR, QStringLiteral("Clear"));
    form.EndGroup();
    QPushButton* refresh = form.AddPushButton(res::IDC_ALARMS_REFRESH, QStringLiteral("Refresh"));
    form.AddButtonRow({{fw::IDOK, QStringLiteral("Close")}});
    connect(GetDlgItemAs<QPushButton>(res::IDC_ALARMS_RESET), &QPushButton::clicked, this,
            &CAlarmsDlg::OnReset);
    connect(clear, &QPushButton::clicked, this, &CAlarmsDlg::OnClear);
    connect(refresh, &QPushButton::clicked, this, &CAlarmsDlg::OnRefresh);
}

bool CAlarmsDlg::OnInitDialog()
{
    fw::Dialog::OnInitDialog();
    // The grid gets its rows before the registers are requested, because ShowAlarms writes into
    // them.
    SetupGrid();
    RefreshAlarms();
    fw::TranslateWindow(this);
    return true;
}

void CAlarmsDlg::SetupGrid()
{
    CVSFlexGrid& grid = *m_pGrid;
    grid.SetCols(2);
    grid.SetRows(kTracebackRows + 1);
    grid.SetHeaderColCount(1);
    grid.SetHeaderRowCount(1);
    grid.SetProperty88(true);
    grid.SetColProperty119(-1, 1);
    grid.SetEditMode(0);
    grid.SetFontName(QStringLiteral("Arial"));
    grid.SetFontSize(8.0f);
    grid.SetCellText(0, 0, fw::TranslateText(QStringLiteral("No.")));
    grid.SetCellText(0, 1, fw::TranslateText(QStringLiteral("Description")));
    for (int row = 1; row < grid.GetRows(); ++row) {
        grid.SetCellText(row, 0, QString::number(row));
        // Stands in each row until the first register values arrive.
        grid.SetCellText(row, 1, fw::TranslateText(QStringLiteral("Normal")));
    }
    // Has to come before the widening, which adds to the fitted column width, and the minimum size
    // below is taken from the final widths.
    grid.AutoFitColumns(0, grid.GetCols() - 1, 0, 0);
    widenForEveryAlarmText();
    // The texts fill the grid's width, and the whole traceback is shown without scrolling.
    grid.horizontalHeader()->setStretchLastSection(true);
    grid.setMinimumSize(controls::GridContentsSize(grid));
}

// Every text of the alarm table.
QStringList CAlarmsDlg::alarmTexts() const
{
    QStringList texts;
    for (const comm::ErrorTableEntry& entry : m_alarms) {
        // An entry with code -1 ends the table; its own text is not taken.
        if (entry.code == -1)
            break;
        texts << entry.text;
    }
    return texts;
}

// The description column and the current alarm's field take the widest text of the alarm table, so
// that any alarm the drive reports shows whole without the window changing its size.
void CAlarmsDlg::widenForEveryAlarmText()
{
    const QFontMetrics metrics(m_pGrid->font());
    int fitted = 0;
    for (long row = 0; row < m_pGrid->GetRows(); ++row)
        fitted = qMax(fitted, metrics.horizontalAdvance(m_pGrid->GetCellText(row, kDescriptionColumn)));
    // Starting from the fitted width keeps the difference below from going negative, so the column
    // never shrinks.
    int widest = fitted;
    for (const QString& text : alarmTexts())
        widest = qMax(widest, metrics.horizontalAdvance(text));
    // Keeps the margin that the fitting left around the text: a column of 60 fitted to a text of
    // 48 has 12 to spare, and a widest text of 200 makes it 60 + 200 - 48 = 212.
    m_pGrid->setColumnWidth(kDescriptionColumn, m_pGrid->columnWidth(kDescriptionColumn) + widest - fitted);
    auto* current = GetDlgItemAs<QLineEdit>(res::IDC_ALARMS_CURRENT);
    current->setMinimumWidth(controls::EditWidthFor(*current, alarmTexts()));
}

// UpdateData(false) in ShowAlarms brings the current alarm's text to its field through here.
void CAlarmsDlg::DoDataExchange(fw::DataExchange& dx)
{
    dx.Text(res::IDC_ALARMS_CURRENT, m_strCurrentAlarm);
}

void CAlarmsDlg::OnOK()
{
    DestroyWindow();
}

void CAlarmsDlg::OnCancel()
{
    DestroyWindow();
}

void CAlarmsDlg::RefreshAlarms()
{
    m_requests.Refresh();
}

QString CAlarmsDlg::GetAlarmText(int code) const
{
    return comm::AlarmText(m_alarms, code);
}

// Register i goes to row i + 1, since row 0 is the header. The current alarm is kept as a code
// too, because the Reset button depends on it: "00CC" becomes 204, which can be reset.
void CAlarmsDlg::ShowAlarms(const QString (&registers)[11])
{
    for (int entry = 0; entry < kTracebackRows; ++entry)
        m_pGrid->SetCellText(entry + 1, kDescriptionColumn, GetAlarmText(HexTextToInt(registers[entry])));
    m_nCurrentAlarm = HexTextToInt(registers[kCurrentAlarmSlot]);
    m_strCurrentAlarm = GetAlarmText(m_nCurrentAlarm);
    enableFunctions();
    UpdateData(false);
}

// Reset for a resettable alarm and Clear, both only while neither of them runs.
void CAlarmsDlg::enableFunctions()
{
    // ShowAlarms also comes here, so a refresh answered during a chain does not enable the buttons
    // early.
    const bool idle = !m_requests.IsRunning();
    GetDlgItem(res::IDC_ALARMS_RESET)->setEnabled(idle && comm::AlarmRequests::IsResettable(m_nCurrentAlarm));
    GetDlgItem(res::IDC_ALARMS_CLEAR)->setEnabled(idle);
}

void CAlarmsDlg::OnReset()
{
    if (m_requests.IsRunning() || !comm::AlarmRequests::IsResettable(m_nCurrentAlarm))
        return;
    // Only this alarm asks first, because its reset clears the multi-turn data; the option board
    // alarm is reset straight away.
    if (m_nCurrentAlarm == comm::AlarmRequests::kMultiTurnLimitAlarm) {
        // Becomes null if the window is deleted while the question is open. It is tested first,
        // since IsDestroyed and the members may be used only while the object exists.
        const QPointer<CAlarmsDlg> self(this);
        const int answer = fw::interaction().messageBox(kMultiTurnWarning, QStringLiteral("WARNING !!!"),
                                                        fw::MB_YESNO | fw::MB_ICONEXCLAMATION, this);
        // The window ends with the connection, also while the question is open.
        if (!self || IsDestroyed() || answer != fw::IDYES)
            return;
    }
    // False when no write was sent, so no message about a finished reset can follow.
    m_bResetRunning = m_requests.Reset(m_nCurrentAlarm);
    enableFunctions();
}

void CAlarmsDlg::OnClear()
{
    // The flag is touched only when the clear really started: a refusal can mean that a reset is
    // still running, and its closing message depends on the flag.
    if (m_requests.Clear())
        m_bResetRunning = false;
    enableFunctions();
}

void CAlarmsDlg::OnRefresh()
{
    RefreshAlarms();
}

void CAlarmsDlg::OnRequestOutcome(const comm::RequestOutcome& outcome)
{
    using Step = comm::AlarmRequests::ChainStep;
    const Step step = m_requests.OnOutcome(outcome);
    // After Next the chain still runs, so the buttons stay disabled and the reset flag has to be
    // kept.
    if (step == Step::NotOurs || step == Step::Next)
        return;
    // The exchange stands left of && so that the flag is cleared however the chain ended, not only
    // when it was accepted.
    const bool informed = std::exchange(m_bResetRunning, false) && step == Step::Accepted;
    enableFunctions();
    // A refused write was shown with the drive's error; only a reset the drive took is confirmed.
    if (informed)
        informResetDone();
}

// Called as the last step of OnRequestOutcome, after the buttons are set: the window may be gone
// by the time the box closes, so nothing that uses its members should follow.
void CAlarmsDlg::informResetDone()
{
    fw::interaction().messageBox(
        fw::TranslateText(QStringLiteral(
            "The alarm reset becomes active only after drive has been turned OFF and then ON.")),
        {}, fw::MB_OK | fw::MB_ICONINFORMATION, this);
}
