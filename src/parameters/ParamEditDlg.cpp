/*
 * Steps a register value one digit at a time and limits how often it is written to the drive. A
 * reply enters through InitFromDriveValue, which finds the table row, picks hexadecimal or decimal
 * mode and shows the value. Spins and arrow keys end in stepDigit, which checks the limits and
 * leaves the new value in m_strValue with m_bPending set; the next timer tick updates the row and
 * sends the write. While a value is pending, data from the drive goes into m_driveData but not
 * onto the digits. That store also lets a refused write be undone on screen.
 */
#include "parameters/ParamEditDlg.h"

#include "comm/ParameterValueText.h"
#include "controls/VSFlexGrid.h"
#include "fw/FormBuilder.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"
#include "parameters/ParameterTable.h"
#include "platform/TextHelpers.h"
#include "res/ResourceIds.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>

namespace {

constexpr long kDigitRow = 0;
// Colour numbers carry red in the low byte, the reverse of the usual RRGGBB notation.
constexpr long kRed = 0x0000FF;
constexpr long kGreen = 0x00FF00;
constexpr int kWriteMode = 1;
constexpr int kCellPadding = 6; // pixels each side of a digit
const QString kHexMark = QStringLiteral("H");

bool isHexDigits(const QString& text, int count)
{
    // The exact length matters: mid() on a reply that is too short returns fewer characters, and
    // this test then rejects them.
    if (text.size() != count)
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return isxdigit(c.toLatin1()) != 0; });
}

int power(int base, int exponent)
{
    // Small exponents only: the largest results used here are 16^3 = 4096 and 10^4 = 10000, far
    // from overflowing an int.
    int result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= base;
    return result;
}

} // namespace

CParamEditDlg::CParamEditDlg(ParamEditDriveLink& drive, parameters::ParameterTable* parameters,
                             QWidget* parent)
    : fw::Dialog(parent)
    , m_drive(drive)
    , m_pParameters(parameters)
    , m_pTimer(new QTimer(this))
{
    setWindowTitle(QStringLiteral("Parameter"));
    // The timer is only configured here; the first valid reply in InitFromDriveValue starts it.
    m_pTimer->setInterval(kWriteIntervalMs);
    connect(m_pTimer, &QTimer::timeout, this, &CParamEditDlg::OnTimer);

    auto* spinRow = new QWidget(this);
    m_pSpinLayout = new QHBoxLayout(spinRow);
    m_pSpinLayout->setContentsMargins(0, 0, 0, 0);
    m_pSpinLayout->setSpacing(0);
    for (int digit = 0; digit < kDigitCount; ++digit)
        m_pSpinLayout->addWidget(makeSpin(digit));
    m_pSpinLayout->addStretch();

    m_pDigits = new CVSFlexGrid(this);
    m_pDigits->setControlId(res::IDC_PARAM_EDIT_DIGITS);
    // Arrow keys pressed while the grid has the focus must reach handleKey instead of the grid's
    // own navigation.
    m_pDigits->installEventFilter(this);

    fw::FormBuilder form(*this);
    form.AddControl(0, spinRow);
    form.AddControl(res::IDC_PARAM_EDIT_DIGITS, m_pDigits);
}

QWidget* CParamEditDlg::makeSpin(int digit)
{
    auto* spin = new QWidget(this);
    auto* layout = new QVBoxLayout(spin);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const int delta : {+1, -1}) {
        auto* button = new QToolButton(spin);
        button->setArrowType(delta > 0 ? Qt::UpArrow : Qt::DownArrow);
        // A held button sends repeated clicks, each one a step; the timer merges the steps of one
        // interval into a single write.
        button->setAutoRepeat(true);
        // Keeps the keyboard focus where it is, so that the arrow keys go on working after a click
        // on a spin.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, [this, digit, delta] { OnSpinDelta(digit, delta); });
        layout->addWidget(button);
    }
    // Spin8 lies over digit 0, Spin4 over digit 4.
    const int id = res::IDC_PARAM_EDIT_SPIN8 - digit;
    RegisterControl(id, spin);
    // The hex mode hides Spin8; the other spins keep their places over their cells.
    QSizePolicy policy = spin->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    spin->setSizePolicy(policy);
    m_spins.at(digit) = spin;
    return spin;
}

void CParamEditDlg::fitDigitsUnderSpins()
{
    CVSFlexGrid& grid = *m_pDigits;
    // One common width for cells and spins: the wider of a "W" with 6 pixels on each side and the
    // largest spin's size hint.
    int cellWidth = QFontMetrics(grid.font()).horizontalAdvance(QStringLiteral("W")) + 2 * kCellPadding;
    for (const QWidget* spin : m_spins)
        cellWidth = std::max(cellWidth, spin->sizeHint().width());
    for (QWidget* spin : m_spins)
        spin->setFixedWidth(cellWidth);
    const int frame = grid.frameWidth();
    // The grid draws a frame before its first cell, so the spins start the same distance in to
    // stay above their cells.
    m_pSpinLayout->setContentsMargins(frame, 0, 0, 0);
    for (int col = 0; col < kDigitCount; ++col)
        grid.setColumnWidth(col, cellWidth);
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.setFixedSize(kDigitCount * cellWidth + 2 * frame, grid.rowHeight(kDigitRow) + 2 * frame);
}

bool CParamEditDlg::OnInitDialog()
{
    fw::Dialog::OnInitDialog();
    CVSFlexGrid& grid = *m_pDigits;
    // The digits live in row 0, the header row; row 1 exists only as a body row and is hidden.
    grid.SetRows(2);
    grid.SetCols(kDigitCount);
    grid.SetHeaderRowCount(1);
    grid.SetHeaderColCount(0);
    grid.SetEditMode(0);
    grid.SetFontName(QStringLiteral("MS Sans Serif"));
    grid.SetRowHidden(1, true);
    for (int col = 0; col < kDigitCount; ++col) {
        grid.SetColProperty138(col, 4);
        grid.SetCellRangeProperty(12, kDigitRow, col, {}, {}, 10);
    }
    grid.SetProperty93(0);
    fitDigitsUnderSpins();
    setCurrentDigit(kDigitCount - 1);
    return true;
}

void CParamEditDlg::OnCancel()
{
    // A step made just before closing is still written.
    OnTimer();
    // Stopped after the last write; the next valid reply starts the timer again.
    m_pTimer->stop();
    fw::Dialog::OnCancel();
}

// ---- values from the drive

bool CParamEditDlg::InitFromDriveValue(const QString& reply)
{
    // The first three characters are the "W", the node and the mode. In "W11050A0064" the address
    // is "050A" and the data "0064".
    const QString address = reply.mid(3, 4);
    const QString data = reply.mid(7, 4);
    if (!isHexDigits(address, 4) || !isHexDigits(data, 4))
        return false;
    // A value still waiting for the previous parameter goes to that parameter first.
    if (m_bPending && address.compare(m_strAddress, Qt::CaseInsensitive) != 0)
        OnTimer();
    if (!m_pTimer->isActive())
        m_pTimer->start();
    setWindowTitle(QStringLiteral("Pn") + address.right(3));
    // Register and row may change only after the write above, because ApplyEditedValue takes both
    // from these members.
    m_strAddress = address.toUpper();
    // "050A" is looked up as "Pn50A". Row 0, for a key the table does not have, makes hasEditedRow
    // false, and stepDigit then refuses to step.
    m_nRow = m_pParameters ? m_pParameters->FindRow(QStringLiteral("Pn") + m_strAddress.right(3)) : 0;
    m_bHex = hasEditedRow() && editedRow()->hex;
    // Cell 0 holds the "H" in hexadecimal mode, so the selection moves on to the first real digit.
    if (m_bHex && m_nCurrentDigit == 0)
        m_nCurrentDigit = 1;
    m_spins.at(0)->setVisible(!m_bHex);
    // Stored even when a pending step keeps showRegisterData from showing it, so that
    // ShowReplyError has a value to go back to.
    m_driveData.insert(m_strAddress, data.toUpper());
    showRegisterData(data);
    setCurrentDigit(m_nCurrentDigit);
    return true;
}

void CParamEditDlg::UpdateFromDrive(const QString& addressAndData)
{
    const QString address = addressAndData.left(4);
    const QString data = addressAndData.mid(4, 4);
    if (!isHexDigits(address, 4) || !isHexDigits(data, 4))
        return;
    // Data is kept for whichever register it belongs to, since a refusal may concern one edited
    // earlier.
    m_driveData.insert(address.toUpper(), data.toUpper());
    if (address.compare(m_strAddress, Qt::CaseInsensitive) == 0)
        showRegisterData(data);
}

void CParamEditDlg::ShowReplyError(const QString& address)
{
    const QString refused = address.toUpper();
    setWindowTitle(QStringLiteral("Pn") + refused.right(3) + fw::TranslateText(QStringLiteral("-ERROR")));
    // If the drive has given no data for this register, the caption is all that changes.
    const auto kept = m_driveData.constFind(refused);
    if (kept == m_driveData.cend() || !m_pParameters)
        return;
    // The drive kept its value: the row and the digits show it again (a newer step stays on show).
    setRowValue(m_pParameters->FindRow(QStringLiteral("Pn") + refused.right(3)), *kept);
    if (refused == m_strAddress)
        showRegisterData(*kept);
}

void CParamEditDlg::ShowReadError(const QString& address)
{
    // The pending value must go out before the address and row are cleared; otherwise
    // ApplyEditedValue would find no row and drop it.
    if (m_bPending)
        OnTimer();
    m_driveData.remove(address.toUpper());
    // An empty address makes stepDigit beep and refuse until a new reply arrives.
    m_strAddress.clear();
    m_nRow = 0;
    setWindowTitle(QStringLiteral("Pn") + address.right(3).toUpper() +
                   fw::TranslateText(QStringLiteral("-ERROR")));
}

void CParamEditDlg::showRegisterData(const QString& data)
{
    // A value the user has stepped to and that is not yet written stays on show.
    if (m_bPending)
        return;
    if (m_bHex) {
        m_nValue = HexTextToInt(data);
    } else {
        const comm::ValueFormat format =
            hasEditedRow() ? m_pParameters->Format(m_nRow) : comm::ValueFormat::Decimal;
        const std::optional<QString> text = comm::ValueTextOfRegisterData(data, format);
        // Data that has no value text in this format shows as 0.
        m_nValue = text ? text->toInt() : 0;
    }
    showValue();
}

void CParamEditDlg::showValue()
{
    // Builds exactly five characters: 0x50A gives "H050A", -25 gives "-0025" and 100 gives
    // "00100". Padding does not shorten a longer number, so right() below keeps just its last five
    // characters.
    QString text;
    if (m_bHex)
        text = kHexMark + QStringLiteral("%1").arg(m_nValue & 0xFFFF, 4, 16, QLatin1Char('0')).toUpper();
    else if (m_nValue < 0)
        text = QLatin1Char('-') + QString::number(-m_nValue).rightJustified(4, QLatin1Char('0'));
    else
        text = QString::number(m_nValue).rightJustified(kDigitCount, QLatin1Char('0'));
    text = text.right(kDigitCount);
    for (int col = 0; col < kDigitCount; ++col)
        m_pDigits->SetCellText(kDigitRow, col, text.mid(col, 1));
}

QString CParamEditDlg::DigitText() const
{
    QString text;
    for (int col = 0; col < kDigitCount; ++col)
        text += m_pDigits->GetCellText(kDigitRow, col);
    return text;
}

// ---- stepping

void CParamEditDlg::setCurrentDigit(int digit)
{
    m_nCurrentDigit = digit;
    // All cells are recoloured, which turns the previously current digit green without having to
    // remember it.
    for (int col = 0; col < kDigitCount; ++col)
        m_pDigits->SetCellRangeProperty(7, kDigitRow, col, {}, {}, col == digit ? kRed : kGreen);
}

void CParamEditDlg::OnSpinDelta(int digit, int delta)
{
    if (digit < 0 || digit >= kDigitCount)
        return;
    setCurrentDigit(digit);
    stepDigit(digit, delta);
}

bool CParamEditDlg::hasEditedRow() const
{
    // m_pParameters is a QPointer and turns null if the table is destroyed before the dialog.
    return m_pParameters && m_pParameters->IsRow(m_nRow);
}

const parameters::ParameterRow* CParamEditDlg::editedRow() const
{
    // Points at the table's own row, so use it at once and do not hold it while the table's rows
    // are replaced.
    return hasEditedRow() ? &m_pParameters->Row(m_nRow) : nullptr;
}

std::optional<int> CParamEditDlg::steppedHexValue(int digit, int delta) const
{
    // The cell must hold a character, which showValue ensures once a register has been read.
    const int digitValue = HexDigitValue(m_pDigits->GetCellText(kDigitRow, digit).at(0));
    // A hexadecimal digit does not carry: F cannot go up nor 0 down. In "H00FF" digit 4 refuses a
    // step up, while digit 2 adds 256 and gives "H01FF".
    if (digitValue + delta < 0 || digitValue + delta > 15)
        return std::nullopt;
    return m_nValue + delta * power(16, kDigitCount - 1 - digit);
}

void CParamEditDlg::stepDigit(int digit, int delta)
{
    // Nothing read from the drive yet, or the "H" cell of a hexadecimal value: nothing to step.
    const bool hexDigit = m_bHex && digit > 0;
    if (m_strAddress.isEmpty() || !hasEditedRow() || (m_bHex && digit == 0)) {
        fw::MessageBeep();
        return;
    }
    // A decimal step adds the digit's place value to the whole number and so carries: 95 stepped
    // up at digit 3 becomes 105.
    std::optional<int> value;
    if (hexDigit)
        value = steppedHexValue(digit, delta);
    else
        value = m_nValue + delta * power(10, kDigitCount - 1 - digit);
    const comm::ValueFormat format =
        hexDigit ? comm::ValueFormat::Hexadecimal : comm::ValueFormat::SignedDecimal;
    // Limits are read in the same format as the row's texts. A step past a limit is refused, not
    // clamped: 9995 with a maximum of 10000 stays 9995 when the tens digit is stepped up. A limit
    // that cannot be read also refuses the step.
    const std::optional<int> minimum = comm::ValueOfText(editedRow()->minimum, format);
    const std::optional<int> maximum = comm::ValueOfText(editedRow()->maximum, format);
    if (!value || !minimum || !maximum || *value < *minimum || *value > *maximum) {
        fw::MessageBeep();
        return;
    }
    m_nValue = *value;
    // Decimal text in hexadecimal mode too, 0x50A as "1290", because ApplyEditedValue converts it
    // as signed decimal.
    m_strValue = QString::number(*value);
    m_bPending = true;
    showValue();
}

// ---- writing

void CParamEditDlg::OnTimer()
{
    WritePendingValue();
    // Runs on each tick, pending value or not, so a disabled dialog becomes usable again while the
    // timer is running.
    setEnabled(true);
}

void CParamEditDlg::WritePendingValue()
{
    if (m_bPending) {
        // Cleared before the write, so that data arriving from then on may replace the digits
        // again.
        m_bPending = false;
        ApplyEditedValue();
    }
}

void CParamEditDlg::ApplyEditedValue()
{
    const std::optional<QString> data =
        comm::RegisterDataOfValueText(m_strValue, comm::ValueFormat::SignedDecimal);
    // A value with no register form, or a row that has gone, ends the edit here: nothing is marked
    // and nothing is sent.
    if (!data || !hasEditedRow())
        return;
    // A copy taken before setRowValue replaces the text; the comparison below needs the old value.
    const QString before = editedRow()->value;
    setRowValue(m_nRow, *data);
    markWrittenRow(editedRow()->value != before);
    // For such a parameter the caption returns to the plain key, and the status request is issued
    // ahead of the write.
    if (editedRow()->needRestart) {
        setWindowTitle(editedRow()->key);
        m_drive.RequestStatus();
    }
    m_drive.SendDriveRequest(kEditRequestTag, m_strAddress, *data, kWriteMode);
}

void CParamEditDlg::setRowValue(int row, const QString& data)
{
    // The caller has already checked that m_pParameters is not null; row 0 from a failed FindRow
    // stops here.
    if (!m_pParameters->IsRow(row))
        return;
    // Data that cannot be turned into text leaves the row's old value in place.
    if (const std::optional<QString> text = comm::ValueTextOfRegisterData(data, m_pParameters->Format(row)))
        m_pParameters->SetValue(row, *text);
}

void CParamEditDlg::markWrittenRow(bool changed)
{
    const comm::ValueFormat format =
        m_bHex ? comm::ValueFormat::Hexadecimal : comm::ValueFormat::SignedDecimal;
    const std::optional<int> defaultValue = comm::ValueOfText(editedRow()->defaultValue, format);
    // A default that cannot be read counts as different, so the row is reported as changed.
    const bool differs = !defaultValue || *defaultValue != m_strValue.toInt();
    m_pParameters->MarkEdited(m_nRow, differs);
    // A value stepped back to its default changes the project as well.
    if (differs || changed)
        m_drive.SetModified(true);
}

// ---- keys

bool CParamEditDlg::handleKey(QKeyEvent* event)
{
    const int key = event->key();
    // Both keys step on release, through the same stepDigit as the spins, with the same limits.
    if (event->type() == QEvent::KeyRelease && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        stepDigit(m_nCurrentDigit, key == Qt::Key_Up ? +1 : -1);
        return true;
    }
    if (event->type() == QEvent::KeyPress && (key == Qt::Key_Left || key == Qt::Key_Right)) {
        const int first = m_bHex ? 1 : 0;
        const int span = kDigitCount - first;
        // Left adds span - 1 instead of subtracting 1, which keeps the operand of % from going
        // negative. In hexadecimal mode (first 1, span 4) Left from digit 1 gives 1 + (0 + 3) % 4
        // = 4, and Right from 4 gives 1 + (3 + 1) % 4 = 1.
        const int step = key == Qt::Key_Right ? 1 : span - 1;
        setCurrentDigit(first + (m_nCurrentDigit - first + step) % span);
        return true;
    }
    // Up and Down act on release; their presses do nothing else.
    return event->type() == QEvent::KeyPress && (key == Qt::Key_Up || key == Qt::Key_Down);
}

void CParamEditDlg::keyPressEvent(QKeyEvent* event)
{
    if (!handleKey(event))
        fw::Dialog::keyPressEvent(event);
}

void CParamEditDlg::keyReleaseEvent(QKeyEvent* event)
{
    if (!handleKey(event))
        fw::Dialog::keyReleaseEvent(event);
}

bool CParamEditDlg::eventFilter(QObject* watched, QEvent* event)
{
    // True stops the event before the grid sees it; keys that handleKey does not use still reach
    // the grid.
    if (watched == m_pDigits && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
        return handleKey(static_cast<QKeyEvent*>(event));
    return fw::Dialog::eventFilter(watched, event);
}
