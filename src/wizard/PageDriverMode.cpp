/*
 * Turns the drive's basic settings into controls and back into single digits of parameter texts.
 * OnInitDialog loads members and combos from the map, UpdateData moves the radio and check members
 * to and from their controls, and UpdateParameterMap writes the digits back. The combos have no
 * members; their item data is read when needed. Motor kind, serial-encoder flag and project state
 * come from the sheet and its host, and they decide whether the commutation may be edited and
 * written.
 */
#include "wizard/PageDriverMode.h"

#include "fw/DataExchange.h"
#include "fw/FormBuilder.h"
#include "parameters/ParameterMap.h"
#include "res/ResourceIds.h"
#include "wizard/HexValueText.h"
#include "wizard/WizSheet.h"
#include "wizard/WizardHost.h"

#include <QComboBox>
#include <QLabel>

using namespace res;
using wizard::HexValueText;

namespace {

// In this project state the stored commutation digits are read back, and they can also lock the
// choice.
constexpr int kRerunState = 2;
// Codes start at 3 for 1200 and rise by one per doubling: 2400 is 4, 4800 is 5, 9600 is 6.
constexpr int kDefaultBaudCode = 6; // 9600
const QString kZeroHex = QStringLiteral("0x0000");

// Leading decimal digits of a text, as atoi reads them; 0 when there are none.
int leadingDecimal(const QString& text)
{
    // "12" gives 1, then 1 * 10 + 2 = 12; "A1" stops at once and gives 0. The caller passes two
    // characters at most, so the int cannot overflow.
    int value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        value = value * 10 + c.digitValue();
    }
    return value;
}

// The first character of "%d" of the value.
QChar firstDigit(int value)
{
    // A negative value would give the minus sign, hence the >= 0 tests before direction, I/O board
    // and baud rate are written.
    return QString::number(value).at(0);
}

QChar hexDigit(int value)
{
    // The mask keeps one digit: 10 gives A, 15 gives F, and -1 would also give F, so callers rule
    // out "no selection" first.
    return QString::number(value & 0xF, 16).toUpper().at(0);
}

// What a control mode does, empty for no mode.
QString explanationOf(int controlMode)
{
    switch (controlMode) {
    case CWizSheet::kPulseTrainMode:
        return QStringLiteral("Functions only as a Pulse-train follower.");
    case CWizSheet::kProgrammingMode:
        return QStringLiteral("For executing an internal program or commands sent by a host.");
    case CWizSheet::kOptionBoardMode:
        return QStringLiteral("Only when Quarvel option board is connected.\nAll the drive settings are via "
                              "the Option Board Interface.");
    default:
        return {};
    }
}

} // namespace

CPageDriverMode::CPageDriverMode(CWizSheet& sheet)
    : CWizPage(sheet, IDD_WIZ_DRIVER_MODE,
               {QStringLiteral("Basic Selection"),
                QStringLiteral("Basic control mode selection and communication setting.")})
{
    fw::FormBuilder form(*this);
    form.BeginColumns();
    form.AddComboBox(IDC_DRIVER_CONTROL_MODE, QStringLiteral("Control Mode"));
    form.AddComboBox(IDC_DRIVER_AXIS, QStringLiteral("Axis Address"));
    form.BeginGroup(QStringLiteral("Motor Direction"));
    form.AddRadioButton(IDC_DRIVER_FORWARD, QStringLiteral("Forward Direction"));
    form.AddRadioButton(IDC_DRIVER_REVERSE, QStringLiteral("Reverse Direction"));
    form.BeginGroup(QStringLiteral("I/O Option Board Setting"), IDC_DRIVER_IO_GROUP);
    form.AddRadioButton(IDC_DRIVER_IO_DISABLE, QStringLiteral("Disable I/O"));
    form.AddRadioButton(IDC_DRIVER_IO_ENABLE, QStringLiteral("Enable I/O"));
    form.NextColumn();
    form.BeginGroup(QStringLiteral("Commutation setting"), IDC_DRIVER_COMMUTATION_GROUP);
    form.AddRadioButton(IDC_DRIVER_COMMUTATION_SOFTWARE,
                        QStringLiteral("Software commutation ( Without sensors )"));
    form.AddRadioButton(IDC_DRIVER_COMMUTATION_UVW, QStringLiteral("With commutation sensors U,V,W"));
    form.AddRadioButton(IDC_DRIVER_COMMUTATION_INVERTED_UVW,
                        QStringLiteral("With commutation sensors /U,/V,/W"));
    form.BeginGroup(QStringLiteral("CompoWay/F"));
    form.AddCheckBox(IDC_DRIVER_USE_COMPOWAYF, QStringLiteral("Use CompoWay/F"));
    form.AddComboBox(IDC_DRIVER_COMPOWAYF_NODE, QStringLiteral("Node Number"));
    form.AddComboBox(IDC_DRIVER_COMPOWAYF_BAUD, QStringLiteral("Baud Rate"));
    form.EndColumns();
    form.AddLabel(IDC_DRIVER_EXPLANATION, {})->setWordWrap(true);

    // activated comes only from the user's choice, not from setCurrentIndex, so loading the page
    // does not run the handler.
    connect(combo(IDC_DRIVER_CONTROL_MODE), &QComboBox::activated, this,
            [this] { OnSelChangeControlMode(); });
}

QComboBox* CPageDriverMode::combo(int id) const
{
    return GetDlgItemAs<QComboBox>(id);
}

// A missing combo counts as no selection too, so one >= 0 test covers both cases.
int CPageDriverMode::selectedData(int id) const
{
    const QComboBox* box = combo(id);
    return box && box->currentIndex() >= 0 ? box->currentData().toInt() : -1;
}

// Goes by item data because position and value differ: 9600 has data 6 but sits at index 3.
void CPageDriverMode::selectByData(int id, int value)
{
    QComboBox* box = combo(id);
    box->setCurrentIndex(CWizSheet::FindComboItemByData(box, value));
}

void CPageDriverMode::fillCombos()
{
    QComboBox* mode = combo(IDC_DRIVER_CONTROL_MODE);
    mode->addItem(Tr(QStringLiteral("Quarvel Option Board")), CWizSheet::kOptionBoardMode);
    mode->addItem(Tr(QStringLiteral("Position Control (Pulse train)")), CWizSheet::kPulseTrainMode);
    mode->addItem(Tr(QStringLiteral("Programming")), CWizSheet::kProgrammingMode);
    for (int axis = 0; axis <= 15; ++axis)
        combo(IDC_DRIVER_AXIS)->addItem(QString::number(axis), axis);
    for (int node = 0; node <= 99; ++node)
        combo(IDC_DRIVER_COMPOWAYF_NODE)->addItem(QString::number(node), node);
    int code = 3;
    // Doubling gives 1200 to 38400 with codes 3 to 8. 57600 is no doubling of these, so it is
    // added after the loop with the code left over, 9.
    for (int baud = 600 * 2; baud <= 38400; baud *= 2)
        combo(IDC_DRIVER_COMPOWAYF_BAUD)->addItem(QString::number(baud), code++);
    combo(IDC_DRIVER_COMPOWAYF_BAUD)->addItem(QStringLiteral("57600"), code);
    // Qt makes the first item current when it is added to an empty combo. Back at -1, a combo
    // nobody has set is not taken for a choice.
    for (const int id :
         {IDC_DRIVER_CONTROL_MODE, IDC_DRIVER_AXIS, IDC_DRIVER_COMPOWAYF_NODE, IDC_DRIVER_COMPOWAYF_BAUD})
        combo(id)->setCurrentIndex(-1);
}

void CPageDriverMode::BuildControls()
{
    fillCombos();
    // The explanation keeps the room of its longest text.
    SetDlgItemText(IDC_DRIVER_EXPLANATION, Tr(explanationOf(CWizSheet::kOptionBoardMode)));
}

bool CPageDriverMode::OnInitDialog()
{
    fw::PropertyPage::OnInitDialog();
    EnsureBuilt();
    SetDlgItemText(IDC_DRIVER_EXPLANATION, {}); // the mode chosen tells it
    // This must come before readCompowayF, which only ever disables these controls; the other way
    // round they would be enabled again for a database without the parameters.
    const bool libraryOpen = Sheet().Host().GetCommLibraryStatus() == 0;
    enableControls({IDC_DRIVER_USE_COMPOWAYF, IDC_DRIVER_COMPOWAYF_NODE, IDC_DRIVER_COMPOWAYF_BAUD},
                   libraryOpen);

    // Digits count from the right: 0x0301 means direction 1 (reverse), control mode 0 and axis 3.
    const HexValueText pn000(Sheet().MapValue(QStringLiteral("Pn000")));
    selectByData(IDC_DRIVER_CONTROL_MODE, pn000.DigitValue(1));
    selectByData(IDC_DRIVER_AXIS, pn000.DigitValue(2));
    m_nDirection = pn000.DigitValue(0);

    readCompowayF();
    readCommutation();
    // Shows the members just read; before the two read calls the radios would show the old values.
    UpdateData(false);
    TranslatePage();
    return true;
}

void CPageDriverMode::readCompowayF()
{
    // UpdateParameterMap makes the same test, so the untouched member and combos are not written
    // for such a database.
    if (!Sheet().HasVersion320Parameters()) {
        enableControls({IDC_DRIVER_COMPOWAYF_NODE, IDC_DRIVER_COMPOWAYF_BAUD, IDC_DRIVER_USE_COMPOWAYF},
                       false);
        return;
    }
    m_bUseCompowayF = HexValueText(Sheet().MapValue(QStringLiteral("Pn2F0"))).DigitValue(0);
    const HexValueText pn2F1(Sheet().MapValue(QStringLiteral("Pn2F1")));
    // The node is two decimal digits inside a hex text: 0x0612 is node 12 with baud code 6.
    selectByData(IDC_DRIVER_COMPOWAYF_NODE, leadingDecimal(pn2F1.Text().right(2)));
    const int baudCode = pn2F1.DigitValue(2);
    // Codes below 3 have no item in the combo. They show as 9600, and code 6 is then written
    // unless the user picks another rate.
    selectByData(IDC_DRIVER_COMPOWAYF_BAUD, baudCode < 3 ? kDefaultBaudCode : baudCode);
}

void CPageDriverMode::readCommutation()
{
    // Remembered before the early return, so that a serial-encoder motor is not read again on each
    // activation.
    m_commutationMotor = {Sheet().m_nMotorKind, Sheet().m_bSerialEncoder};
    m_nCommutation = 0;
    if (Sheet().m_bSerialEncoder)
        return;
    const int a = HexValueText(Sheet().MapValue(QStringLiteral("Pn191"), kZeroHex)).DecimalDigit(0);
    const int b = HexValueText(Sheet().MapValue(QStringLiteral("Pn190"), kZeroHex)).DecimalDigit(2);
    const int c = HexValueText(Sheet().MapValue(QStringLiteral("Pn080"), kZeroHex)).DecimalDigit(0);
    const bool rerun = Sheet().Host().GetProjectState() == kRerunState;
    const bool linear = Sheet().m_nMotorKind == CWizSheet::kLinearMotor;
    // The reverse of what UpdateParameterMap writes: Pn191 digit 0 = 1 with Pn190 digit 2 = 3
    // gives 2, the inverted sensors. A linear motor must also have Pn080 digit 0 at 0. Any other
    // combination, and any project that is not a re-run, starts as software commutation.
    if (rerun && a == 1 && (b == 2 || b == 3) && (!linear || c == 0))
        m_nCommutation = b - 1;
}

// On a re-run, a Pn191 digit 0 of 2 or more locks the commutation. Enabling the group and writing
// its digits both ask here, so a greyed-out choice never overwrites the stored digits.
bool CPageDriverMode::commutationUnlocked(int pn191Digit0) const
{
    return Sheet().Host().GetProjectState() != kRerunState || pn191Digit0 < 2;
}

void CPageDriverMode::DoDataExchange(fw::DataExchange& dx)
{
    // A radio's place in the list is the member's value, so the order of the ids must follow the
    // digits stored in the parameters.
    exchangeRadios(dx, {IDC_DRIVER_FORWARD, IDC_DRIVER_REVERSE}, m_nDirection);
    exchangeRadios(dx, {IDC_DRIVER_IO_DISABLE, IDC_DRIVER_IO_ENABLE}, m_nIOBoard);
    exchangeRadios(
        dx,
        {IDC_DRIVER_COMMUTATION_SOFTWARE, IDC_DRIVER_COMMUTATION_UVW, IDC_DRIVER_COMMUTATION_INVERTED_UVW},
        m_nCommutation);
    dx.Check(IDC_DRIVER_USE_COMPOWAYF, m_bUseCompowayF);
}

bool CPageDriverMode::OnSetActive()
{
    // Another motor chosen since: the commutation is that motor's.
    if (m_commutationMotor != std::pair{Sheet().m_nMotorKind, Sheet().m_bSerialEncoder}) {
        readCommutation();
        UpdateData(false);
    }
    // Runs on each activation, since the motor page may have changed the flag that enables the
    // commutation group.
    activationStep();
    return CWizPage::OnSetActive();
}

void CPageDriverMode::activationStep()
{
    ShowBanner();
    const int mode = selectedData(IDC_DRIVER_CONTROL_MODE);
    // The option board finishes on this page, so the buttons must be set again whenever the mode
    // changes.
    SetButtonsByPosition(mode == CWizSheet::kOptionBoardMode);

    // With no mode selected the text is empty and the label keeps what it shows.
    const QString explanation = explanationOf(mode);
    if (!explanation.isEmpty())
        SetDlgItemText(IDC_DRIVER_EXPLANATION, Tr(explanation));

    const int pn191Digit0 = HexValueText(Sheet().MapValue(QStringLiteral("Pn191"), kZeroHex)).DecimalDigit(0);
    const bool commutation = !Sheet().m_bSerialEncoder && commutationUnlocked(pn191Digit0);
    enableControls({IDC_DRIVER_COMMUTATION_GROUP, IDC_DRIVER_COMMUTATION_SOFTWARE, IDC_DRIVER_COMMUTATION_UVW,
                    IDC_DRIVER_COMMUTATION_INVERTED_UVW},
                   commutation);
}

void CPageDriverMode::OnSelChangeControlMode()
{
    const bool optionBoard = selectedData(IDC_DRIVER_CONTROL_MODE) == CWizSheet::kOptionBoardMode;
    // UpdateParameterMap forces the I/O setting to 0 for the option board, so there is nothing to
    // choose.
    enableControls({IDC_DRIVER_IO_GROUP, IDC_DRIVER_IO_DISABLE, IDC_DRIVER_IO_ENABLE}, !optionBoard);
    activationStep();
}

int CPageDriverMode::OnWizardNext()
{
    // CPageInput picks its rows by this value, so it is stored before the page is left. Pulse
    // train names its own following page; the other modes return 0.
    Sheet().m_nControlMode = selectedData(IDC_DRIVER_CONTROL_MODE);
    return Sheet().m_nControlMode == CWizSheet::kPulseTrainMode ? IDD_WIZ_PULSE_TRAIN : 0;
}

bool CPageDriverMode::OnWizardFinish()
{
    // A failed exchange keeps the wizard open with nothing written.
    if (!UpdateData(true))
        return false;
    // The motor page goes first: it may merge the motor's digits into Pn190, and the next call
    // reads that text back to change digit 2 on top of it. In the other order this page would work
    // from the Pn190 of before.
    Sheet().m_pageMotorSelect.UpdateParameterMap();
    UpdateParameterMap();
    return true;
}

// Each parameter text is read whole, only this page's digits are replaced, and it is stored again,
// so digits set elsewhere survive. The exception is a re-run with a serial encoder, which starts
// the commutation parameters afresh.
void CPageDriverMode::UpdateParameterMap()
{
    parameters::ParameterMap& map = Sheet().ParameterMap();
    const bool serialRerun = Sheet().m_bSerialEncoder && Sheet().Host().GetProjectState() == kRerunState;

    HexValueText pn000(Sheet().MapValue(QStringLiteral("Pn000")));
    // On a serial re-run these stay as constructed. The commutation block is then skipped, so the
    // Pn191 stored near the end differs from a new text by the I/O digit at most.
    HexValueText pn191;
    HexValueText pn190;
    HexValueText pn080;
    if (serialRerun) {
        map.SetAt(QStringLiteral("Pn191"), kZeroHex);
        // The motor's own Pn190 digits, which the motor selection page put into the map, stay:
        // the motor is the same on a new project and on a re-run.
        if (!Sheet().m_pageMotorSelect.SetsMotorPn190())
            map.SetAt(QStringLiteral("Pn190"), kZeroHex);
        map.SetAt(QStringLiteral("Pn080"), kZeroHex);
    } else {
        pn191 = HexValueText(Sheet().MapValue(QStringLiteral("Pn191"), kZeroHex));
        pn190 = HexValueText(Sheet().MapValue(QStringLiteral("Pn190"), kZeroHex));
        pn080 = HexValueText(Sheet().MapValue(QStringLiteral("Pn080"), kZeroHex));
    }

    // No direction chosen keeps the digit as it is.
    if (m_nDirection >= 0)
        pn000.SetDigit(0, firstDigit(m_nDirection));
    const int mode = selectedData(IDC_DRIVER_CONTROL_MODE);
    if (mode >= 0) {
        // Option board and programming dictate the I/O setting whatever the radios say; pulse
        // train keeps the user's choice.
        if (mode == CWizSheet::kOptionBoardMode)
            m_nIOBoard = 0;
        else if (mode == CWizSheet::kProgrammingMode)
            m_nIOBoard = 1;
        pn000.SetDigit(1, hexDigit(mode));
    }
    const int axis = selectedData(IDC_DRIVER_AXIS);
    if (axis >= 0)
        pn000.SetDigit(2, hexDigit(axis));
    map.SetAt(QStringLiteral("Pn000"), pn000.Text());

    if (m_nIOBoard >= 0)
        pn191.SetDigit(3, firstDigit(m_nIOBoard));

    if (!Sheet().m_bSerialEncoder && commutationUnlocked(pn191.DecimalDigit(0))) {
        if (m_nCommutation == 0) {
            // On a re-run the digits may still hold sensors chosen earlier, so software
            // commutation is written out as 0 and 1. On a new project they are left as they are.
            if (Sheet().Host().GetProjectState() == kRerunState) {
                pn191.SetDigit(0, QLatin1Char('0'));
                pn190.SetDigit(2, QLatin1Char('1'));
            }
        } else if (m_nCommutation > 0) {
            pn191.SetDigit(0, QLatin1Char('1'));
            // Sensors U,V,W (1) become 2 and the inverted ones (2) become 3; readCommutation
            // subtracts the 1 again.
            pn190.SetDigit(2, firstDigit(m_nCommutation + 1));
        }
        map.SetAt(QStringLiteral("Pn190"), pn190.Text());
        if (Sheet().m_nMotorKind == CWizSheet::kLinearMotor) {
            // For linear motors only: 1 for software and 0 for sensors, the 0 that readCommutation
            // looks for.
            pn080.SetDigit(0, m_nCommutation == 0 ? QLatin1Char('1') : QLatin1Char('0'));
            map.SetAt(QStringLiteral("Pn080"), pn080.Text());
        }
    }
    map.SetAt(QStringLiteral("Pn191"), pn191.Text());

    if (!Sheet().HasVersion320Parameters())
        return;
    HexValueText pn2F0(Sheet().MapValue(QStringLiteral("Pn2F0")));
    pn2F0.SetDigit(0, firstDigit(m_bUseCompowayF));
    map.SetAt(QStringLiteral("Pn2F0"), pn2F0.Text());
    HexValueText pn2F1(Sheet().MapValue(QStringLiteral("Pn2F1")));
    // A baud rate or node with no selection keeps its digits.
    const int baud = selectedData(IDC_DRIVER_COMPOWAYF_BAUD);
    if (baud >= 0)
        pn2F1.SetDigit(2, firstDigit(baud));
    const int node = selectedData(IDC_DRIVER_COMPOWAYF_NODE);
    if (node >= 0) {
        // Padding makes two digits of any node: 7 gives "007" and then "07", 42 gives "0042" and
        // then "42". Tens go to digit 1, units to digit 0, as readCompowayF expects.
        const QString twoDigits = (QStringLiteral("00") + QString::number(node)).right(2);
        pn2F1.SetDigit(1, twoDigits.at(0));
        pn2F1.SetDigit(0, twoDigits.at(1));
    }
    map.SetAt(QStringLiteral("Pn2F1"), pn2F1.Text());
}
