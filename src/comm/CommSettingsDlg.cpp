/*
 * Holds the serial line settings and moves them between the INI file, the dialog's controls and
 * the serial control. The members are the shared state: loading fills them, the data exchange
 * copies them to and from the controls, and applying and saving read them. They are kept as text,
 * as the user sees them, and are translated into the control's own form only when applied. OK
 * takes effect as a whole: if the control refuses one value, both the control and the members go
 * back to what they were.
 */
#include "comm/CommSettingsDlg.h"

#include "controls/CommCtrl.h"
#include "controls/ZBTranslator.h"
#include "fw/DataExchange.h"
#include "fw/FormBuilder.h"
#include "fw/Interaction.h"
#include "platform/IniFile.h"

#include <QComboBox>

namespace {

const QString kLineSetting = QStringLiteral("LineSetting");
const QString kGeneral = QStringLiteral("General");
constexpr int kTextBufferSize = 128; // texts keep at most 127 characters

QString yesNo(bool flag)
{
    return flag ? QStringLiteral("YES") : QStringLiteral("NO");
}

QString textValue(const platform::IniFile& ini, const QString& section, const QString& key,
                  const QString& defaultValue)
{
    return ini.stringValue(section, key, defaultValue).left(kTextBufferSize - 1);
}

// The position in the list is the handshaking number given to the control, so the order must not
// change. The match is case-sensitive, hence the caller upper-cases first; a text not listed gives
// -1.
long handshakingFor(const QString& flowControl)
{
    static const QStringList names = {QStringLiteral("NONE"), QStringLiteral("XON/XOFF"),
                                      QStringLiteral("RTS/CTS"), QStringLiteral("RTSXON/XOFF")};
    return names.indexOf(flowControl);
}

} // namespace

// A copy of the members that the dialog can change, taken so that a refused OK can be undone. The
// polling period and the debug flag are not edited here and so are left out.
struct CCommSettingsDlg::HeldSettings
{
    QString baudRate, dataBits, flowControl, parity, port, stopBits;
    bool echo, sendLF, protocol;
    int axisAddress;
};

CCommSettingsDlg::CCommSettingsDlg(QWidget* parent, CZBTranslator* translator)
    : fw::Dialog(parent)
    , m_pTranslator(translator)
{
    setWindowTitle(QStringLiteral("Communication Settings"));
}

// The controls are made when the dialog is first run: the settings are held from the start.
void CCommSettingsDlg::buildForm()
{
    // OnInitDialog comes here on each run of the same dialog object; without the guard a second
    // run would add every control again.
    if (m_bFormBuilt)
        return;
    m_bFormBuilt = true;
    fw::FormBuilder form(*this);
    form.AddComboBox(res::IDC_COMM_PORT, QStringLiteral("&Port"));
    form.AddComboBox(res::IDC_COMM_BAUD_RATE, QStringLiteral("&Baud Rate"));
    form.AddComboBox(res::IDC_COMM_PARITY, QStringLiteral("P&arity"));
    form.AddComboBox(res::IDC_COMM_DATA_BITS, QStringLiteral("&Data Bits"));
    form.AddComboBox(res::IDC_COMM_STOP_BITS, QStringLiteral("&Stop Bits"));
    form.AddComboBox(res::IDC_COMM_FLOW_CONTROL, QStringLiteral("&Flow Control"));
    form.AddCheckBox(res::IDC_COMM_LOCAL_ECHO, QStringLiteral("&Local Echo"));
    form.AddCheckBox(res::IDC_COMM_SEND_LF, QStringLiteral("Send LF after &CR"));
    form.AddCheckBox(res::IDC_COMM_PROTOCOL, QStringLiteral("Protocol"));
    form.AddComboBox(res::IDC_COMM_AXIS_ADDRESS, QStringLiteral("Axis Address"));
    form.AddButtonRow({{fw::IDOK, QStringLiteral("OK")}, {fw::IDCANCEL, QStringLiteral("Cancel")}});
}

void CCommSettingsDlg::LoadSettings(const QString& iniPath)
{
    const platform::IniFile ini(iniPath);
    const int port = ini.intValue(kLineSetting, QStringLiteral("Port"), 1);
    // The number is kept behind the three letters "COM", which ApplyToPort and SaveSettings cut
    // off again with mid(3).
    m_strPort = QStringLiteral("COM%1").arg(port < 1 ? 1 : port);
    m_strBaudRate = textValue(ini, kLineSetting, QStringLiteral("BaudRate"), QStringLiteral("19200"));
    m_strDataBits = textValue(ini, kLineSetting, QStringLiteral("DataBits"), QStringLiteral("7"));
    m_strStopBits = textValue(ini, kLineSetting, QStringLiteral("StopBits"), QStringLiteral("1"));
    m_strParity = textValue(ini, kLineSetting, QStringLiteral("Parity"), QStringLiteral("EVEN"));
    m_strFlowControl = textValue(ini, kLineSetting, QStringLiteral("FlowControl"), QStringLiteral("None"));
    // Only "yes", in any case, turns a flag on; any other text is off. A missing Echo key counts
    // as on, a missing Protocol key as off.
    m_bEcho = textValue(ini, kGeneral, QStringLiteral("Echo"), QStringLiteral("Yes"))
                  .compare(QStringLiteral("YES"), Qt::CaseInsensitive) == 0;
    m_bProtocol = textValue(ini, kGeneral, QStringLiteral("Protocol"), QStringLiteral("No"))
                      .compare(QStringLiteral("YES"), Qt::CaseInsensitive) == 0;
    // This flag has no key in the file, so each load starts with it off.
    m_bSendLF = false;
    // A period below 1 ms would poll without pause: it takes the default.
    const int polling =
        platform::IniFile::leadingInt(textValue(ini, kGeneral, QStringLiteral("PollingInterval"),
                                                QString::number(kDefaultPollingInterval)))
            .value_or(0);
    // A text without a leading number arrives as 0 and takes the default as well.
    m_nPollingInterval = polling > 0 ? polling : kDefaultPollingInterval;
    m_nDebug = ini.intValue(kGeneral, QStringLiteral("Debug"), 0);
    // The axis address is one hexadecimal digit of every drive message: another value takes 0.
    const int axis = ini.intValue(kGeneral, QStringLiteral("AxisAddress"), 0);
    m_nAxisAddress = axis >= 0 && axis < kAxisAddressCount ? axis : 0;
}

// Each property is tried even after an earlier one was refused, because the setter stands to the
// left of "&& applied". A false result can therefore leave some properties changed, and a caller
// that needs the old state must put it back itself, as OnOK does.
bool CCommSettingsDlg::ApplyToPort(CCommCtrl& comm)
{
    const QString parityLetter = m_strParity.left(1).toUpper();
    // The control takes one text with the parity as a letter: "19200,E,7,1" for the defaults.
    bool applied = comm.SetSettings(
        QStringLiteral("%1,%2,%3,%4").arg(m_strBaudRate, parityLetter, m_strDataBits, m_strStopBits));
    // The held text itself is changed, so a later save writes the upper-case form.
    m_strFlowControl = m_strFlowControl.toUpper();
    const long handshaking = handshakingFor(m_strFlowControl);
    // An unknown text leaves the control's handshaking alone and does not count as a refusal.
    if (handshaking >= 0)
        applied = comm.SetHandshaking(handshaking) && applied;
    // "COM3" gives 3. A text of three characters or fewer has no number, so the port is left as it
    // is; the bounds keep the value within a short.
    if (m_strPort.size() > 3)
        applied = comm.SetCommPort(short(qBound(0, m_strPort.mid(3).toInt(), 0x7FFF))) && applied;
    return applied;
}

bool CCommSettingsDlg::SaveSettings(const QString& iniPath, int pollingInterval)
{
    platform::IniFile ini(iniPath);
    // As in ApplyToPort, the call comes first so that every key is set even after one has failed.
    bool written = ini.setValue(kLineSetting, QStringLiteral("Port"), m_strPort.mid(3));
    written = ini.setValue(kLineSetting, QStringLiteral("BaudRate"), m_strBaudRate) && written;
    written = ini.setValue(kLineSetting, QStringLiteral("DataBits"), m_strDataBits) && written;
    written = ini.setValue(kLineSetting, QStringLiteral("StopBits"), m_strStopBits) && written;
    written = ini.setValue(kLineSetting, QStringLiteral("Parity"), m_strParity) && written;
    written = ini.setValue(kLineSetting, QStringLiteral("FlowControl"), m_strFlowControl) && written;
    written = ini.setValue(kGeneral, QStringLiteral("Echo"), yesNo(m_bEcho)) && written;
    written = ini.setValue(kGeneral, QStringLiteral("Protocol"), yesNo(m_bProtocol)) && written;
    // The period comes from the caller, not from the member read by LoadSettings.
    written = ini.setValue(kGeneral, QStringLiteral("PollingInterval"), QString::number(pollingInterval)) &&
              written;
    written =
        ini.setValue(kGeneral, QStringLiteral("AxisAddress"), QString::number(m_nAxisAddress)) && written;
    // The file is saved only when every key was accepted.
    return written && ini.save();
}

int CCommSettingsDlg::RunSettings(CCommCtrl& comm, const QStringList& portNames)
{
    // The pointer is set only while the dialog runs; OnOK uses it to reach the control.
    m_pComm = &comm;
    m_portNames = portNames;
    const int result = DoModal();
    m_pComm = nullptr;
    return result;
}

bool CCommSettingsDlg::OnInitDialog()
{
    // The controls must exist before FillChoices, which uses the combo boxes without testing for
    // null. FillChoices also clears them, so it has to come before held values are loaded, or the
    // selection would be lost.
    buildForm();
    FillChoices();
    fw::Dialog::OnInitDialog();
    if (m_pTranslator)
        m_pTranslator->TranslateWindow(this);
    return true;
}

void CCommSettingsDlg::OnOK()
{
    // Taken before UpdateData, which overwrites the members with the contents of the controls.
    const HeldSettings before = Held();
    if (!UpdateData(true))
        return;
    // Without a serial control, OK just keeps the new values in the members.
    if (!m_pComm) {
        EndDialog(fw::IDOK);
        return;
    }
    // Read before applying, since ApplyToPort may change some properties before another is
    // refused.
    const QString settings = m_pComm->GetSettings();
    const long handshaking = m_pComm->GetHandshaking();
    const short port = m_pComm->GetCommPort();
    if (!ApplyToPort(*m_pComm)) {
        // The control has said what it refused. The dialog stays open for a correction, and a
        // Cancel must find the control and the held settings as they were.
        m_pComm->SetSettings(settings);
        m_pComm->SetHandshaking(handshaking);
        m_pComm->SetCommPort(port);
        // Only the members go back. The controls still show what the user chose, and the next OK
        // reads them again.
        Restore(before);
        return;
    }
    EndDialog(fw::IDOK);
}

// The same list serves both directions, with dx deciding whether members or controls are written.
// A setting added here also belongs in HeldSettings, Held and Restore, or a refused OK would not
// undo it.
void CCommSettingsDlg::DoDataExchange(fw::DataExchange& dx)
{
    exchangeChoice(dx, res::IDC_COMM_PORT, m_strPort);
    exchangeChoice(dx, res::IDC_COMM_BAUD_RATE, m_strBaudRate);
    exchangeChoice(dx, res::IDC_COMM_PARITY, m_strParity);
    exchangeChoice(dx, res::IDC_COMM_DATA_BITS, m_strDataBits);
    exchangeChoice(dx, res::IDC_COMM_STOP_BITS, m_strStopBits);
    exchangeChoice(dx, res::IDC_COMM_FLOW_CONTROL, m_strFlowControl);
    dx.Check(res::IDC_COMM_LOCAL_ECHO, m_bEcho);
    dx.Check(res::IDC_COMM_SEND_LF, m_bSendLF);
    dx.Check(res::IDC_COMM_PROTOCOL, m_bProtocol);
    // The index is the address itself, because FillChoices lists 0 to 15 in order.
    dx.ComboIndex(res::IDC_COMM_AXIS_ADDRESS, m_nAxisAddress);
}

CCommSettingsDlg::HeldSettings CCommSettingsDlg::Held() const
{
    // The values are matched by position with the fields of HeldSettings. Two swapped texts would
    // still compile, so keep both orders the same.
    return {m_strBaudRate, m_strDataBits, m_strFlowControl, m_strParity, m_strPort,
            m_strStopBits, m_bEcho,       m_bSendLF,        m_bProtocol, m_nAxisAddress};
}

void CCommSettingsDlg::Restore(const HeldSettings& held)
{
    m_strBaudRate = held.baudRate;
    m_strDataBits = held.dataBits;
    m_strFlowControl = held.flowControl;
    m_strParity = held.parity;
    m_strPort = held.port;
    m_strStopBits = held.stopBits;
    m_bEcho = held.echo;
    m_bSendLF = held.sendLF;
    m_bProtocol = held.protocol;
    m_nAxisAddress = held.axisAddress;
}

void CCommSettingsDlg::FillChoices()
{
    const auto fill = [this](int id, const QStringList& choices) {
        auto* combo = GetDlgItemAs<QComboBox>(id);
        // The boxes outlive one run of the dialog; without clearing, their entries would double.
        combo->clear();
        combo->addItems(choices);
    };
    fill(res::IDC_COMM_PORT, m_portNames);
    fill(res::IDC_COMM_BAUD_RATE,
         {QStringLiteral("2400"), QStringLiteral("4800"), QStringLiteral("9600"), QStringLiteral("14400"),
          QStringLiteral("19200"), QStringLiteral("38400"), QStringLiteral("56000"), QStringLiteral("57600"),
          QStringLiteral("115200")});
    // ApplyToPort sends just the first letter, so the entries need different initials.
    fill(res::IDC_COMM_PARITY, {QStringLiteral("None"), QStringLiteral("Even"), QStringLiteral("Odd")});
    fill(res::IDC_COMM_DATA_BITS, {QStringLiteral("7"), QStringLiteral("8")});
    fill(res::IDC_COMM_STOP_BITS, {QStringLiteral("1"), QStringLiteral("2")});
    // In upper case these are the names in handshakingFor; a new entry has to be added there too.
    fill(res::IDC_COMM_FLOW_CONTROL, {QStringLiteral("None"), QStringLiteral("XON/XOFF"),
                                      QStringLiteral("RTS/CTS"), QStringLiteral("RTSXON/XOFF")});
    QStringList addresses;
    for (int address = 0; address < kAxisAddressCount; ++address)
        addresses << QString::number(address);
    fill(res::IDC_COMM_AXIS_ADDRESS, addresses);
}

// A choice is selected by its text ignoring case. A held text that is not among the choices (a port
// that is not present now, a value written into the INI file by hand) is added to them, so that OK
// keeps it rather than an empty text.
void CCommSettingsDlg::exchangeChoice(fw::DataExchange& dx, int id, QString& value)
{
    // A missing combo box or an exchange that has already failed leaves the value untouched.
    auto* combo = GetDlgItemAs<QComboBox>(id);
    if (!combo || dx.failed())
        return;
    if (dx.m_bSaveAndValidate) {
        value = combo->currentText();
        return;
    }
    // "EVEN" from the INI file selects "Even", and a later OK then holds "Even".
    int index = combo->findText(value, Qt::MatchFixedString); // fixed string: whole text, any case
    if (index < 0 && !value.isEmpty()) {
        combo->addItem(value);
        index = combo->count() - 1;
    }
    // An empty held text is not added; the index stays -1 and nothing is selected.
    combo->setCurrentIndex(index);
}
