/*
 * Lets the user edit the serial port and network settings of the direct link, on two pages that
 * share the server's m_DirectPLC record. Each page fills its members and controls in OnInitDialog.
 * OnOK writes the edited values both to that record and, through storeInTemplate, to the stored
 * "DIRECT" entry; OnMakeDefault writes the entry alone. The serial values travel as one
 * comma-separated list in a fixed order, whereas the network values are three separate settings.
 */
#include "comm/DirectConnectionSheet.h"

#include "comm/GatewayServer.h"
#include "fw/DataExchange.h"
#include "fw/FormBuilder.h"
#include "fw/Translation.h"
#include "res/ResourceIds.h"

#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>

namespace {

const QString kDriver = QStringLiteral("DRVR");
const QString kPort = QStringLiteral("PORT");
const QString kDirectEntryName = QStringLiteral("DIRECT");
constexpr int kLowestBaudRate = 1200;
constexpr int kHighestDoubledBaudRate = 38400;
constexpr int kLargestDirectNode = 99;
constexpr int kSmallestTimeout = 1; // the library refuses a time-out of 0
constexpr int kLargestTimeout = 5000;
constexpr int kLargestRetries = 6;

} // namespace

// ---- Communication

CDirectCommPage::CDirectCommPage(CGatewayServer& server, const QStringList& portNames)
    : fw::PropertyPage(res::IDD_DIRECT_COMM, QStringLiteral("Communication"))
    , m_server(server)
    , m_portNames(portNames)
{
    using namespace res;
    fw::FormBuilder form(*this);
    form.AddComboBox(IDC_DIRECT_PORT, QStringLiteral("Port Selection:"));
    form.AddComboBox(IDC_DIRECT_BAUD_RATE, QStringLiteral("Baud Rate:"));
    form.AddComboBox(IDC_DIRECT_PARITY, QStringLiteral("Parity"));
    form.AddComboBox(IDC_DIRECT_DATA_BITS, QStringLiteral("Data bits:"));
    form.AddComboBox(IDC_DIRECT_STOP_BITS, QStringLiteral("Stop bits:"));
    QPushButton* makeDefault = form.AddPushButton(IDC_MAKE_DEFAULT, QStringLiteral("Make default"));
    connect(makeDefault, &QPushButton::clicked, this, &CDirectCommPage::OnMakeDefault);
}

// Gives 1200, 2400, 4800, 9600, 19200, 38400 and then 57600, which is added by hand because
// doubling 38400 would give 76800.
QStringList CDirectCommPage::BaudRates()
{
    QStringList rates;
    for (int rate = kLowestBaudRate; rate <= kHighestDoubledBaudRate; rate *= 2)
        rates << QString::number(rate);
    rates << QStringLiteral("57600");
    return rates;
}

QComboBox* CDirectCommPage::combo(int id) const
{
    return GetDlgItemAs<QComboBox>(id);
}

bool CDirectCommPage::OnInitDialog()
{
    using namespace res;
    fw::PropertyPage::OnInitDialog();
    // The array order is the order in the stored list, counted from 1: port, baud rate, parity,
    // data bits, stop bits. portList joins them in the same order, so a change here must be made
    // there too.
    QString* items[] = {&m_strPort, &m_strBaudRate, &m_strParity, &m_strDataBits, &m_strStopBits};
    for (int i = 0; i < 5; ++i)
        CGatewayServer::GetSettingList(m_server.m_DirectPLC.Config, kDriver, kPort, i + 1, *items[i]);
    // A port or rate the lists do not hold leaves its combo without a selection.
    const std::pair<int, QStringList> lists[] = {{IDC_DIRECT_PORT, m_portNames},
                                                 {IDC_DIRECT_BAUD_RATE, BaudRates()}};
    const QString* selected[] = {&m_strPort, &m_strBaudRate};
    for (int i = 0; i < 2; ++i) {
        QComboBox* box = combo(lists[i].first);
        box->clear();
        box->addItems(lists[i].second);
        // MatchFixedString compares the whole text without regard to case; findText returns -1
        // when nothing matches.
        box->setCurrentIndex(box->findText(*selected[i], Qt::MatchFixedString));
    }
    // These three get the stored text as their single entry and are disabled, so portList writes
    // back what was read.
    const std::pair<int, const QString*> fixed[] = {{IDC_DIRECT_PARITY, &m_strParity},
                                                    {IDC_DIRECT_DATA_BITS, &m_strDataBits},
                                                    {IDC_DIRECT_STOP_BITS, &m_strStopBits}};
    for (const auto& [id, text] : fixed) {
        QComboBox* box = combo(id);
        box->clear();
        box->addItem(*text);
        box->setCurrentIndex(0);
        box->setEnabled(false);
    }
    return true;
}

// Brings the members up to date from the combos and joins them. A combo without a selection leaves
// its member alone, so a stored port that is not among m_portNames survives OK instead of being
// replaced by an empty text.
QString CDirectCommPage::portList()
{
    using namespace res;
    const std::pair<int, QString*> fields[] = {{IDC_DIRECT_PORT, &m_strPort},
                                               {IDC_DIRECT_BAUD_RATE, &m_strBaudRate},
                                               {IDC_DIRECT_PARITY, &m_strParity},
                                               {IDC_DIRECT_DATA_BITS, &m_strDataBits},
                                               {IDC_DIRECT_STOP_BITS, &m_strStopBits}};
    for (const auto& [id, field] : fields) {
        if (combo(id)->currentIndex() >= 0)
            *field = combo(id)->currentText();
    }
    return QStringList{m_strPort, m_strBaudRate, m_strParity, m_strDataBits, m_strStopBits}.join(u',');
}

void CDirectCommPage::OnOK()
{
    // This session uses it, and the template keeps it for the next start.
    const QString ports = portList();
    CGatewayServer::SetConfigSetting(m_server.m_DirectPLC.Config, kDriver, kPort, ports);
    storeInTemplate(ports);
}

void CDirectCommPage::OnMakeDefault()
{
    storeInTemplate(portList());
}

void CDirectCommPage::storeInTemplate(const QString& ports)
{
    // The template entry stores it; this instance's configuration stays as it is.
    const QString name = m_server.m_DirectPLC.Name;
    // SetPLCSettings is given no entry name, so the direct entry takes the template's name for the
    // length of the call. The old name must be put back afterwards, or this instance would go on
    // as "DIRECT".
    m_server.m_DirectPLC.Name = kDirectEntryName;
    m_server.SetPLCSettings(ports, kDriver, kPort, true);
    m_server.m_DirectPLC.Name = name;
}

// ---- Network

CDirectNetworkPage::CDirectNetworkPage(CGatewayServer& server)
    : fw::PropertyPage(res::IDD_DIRECT_NETWORK, QStringLiteral("Network"))
    , m_server(server)
{
    using namespace res;
    fw::FormBuilder form(*this);
    QSpinBox* node = form.AddSpinBox(IDC_DIRECT_NODE, QStringLiteral("Node Number"), 0, kLargestDirectNode);
    // The box goes down to 0, one below the least accepted value; DoDataExchange refuses the 0
    // when saving.
    QSpinBox* timeout =
        form.AddSpinBox(IDC_DIRECT_TIMEOUT, QStringLiteral("Communications Timeout"), 0, kLargestTimeout);
    form.AddSpinBox(IDC_DIRECT_RETRIES, QStringLiteral("Number of retries"), 0, kLargestRetries);
    node->setAccelerated(true);
    timeout->setAccelerated(true);
    QPushButton* makeDefault = form.AddPushButton(IDC_MAKE_DEFAULT, QStringLiteral("Make default"));
    connect(makeDefault, &QPushButton::clicked, this, &CDirectNetworkPage::OnMakeDefault);
}

void CDirectNetworkPage::DoDataExchange(fw::DataExchange& dx)
{
    dx.Int(res::IDC_DIRECT_NODE, m_nNodeNumber);
    // A local copy, so a refused entry never reaches m_nTimeout: with 0 typed over 1000 the member
    // stays 1000. The range is checked when saving and not when loading, so a stored 0 can still
    // be shown. An earlier failure skips the check and keeps its own message.
    int timeout = m_nTimeout;
    dx.Int(res::IDC_DIRECT_TIMEOUT, timeout);
    if (dx.m_bSaveAndValidate && !dx.failed() && (timeout < kSmallestTimeout || timeout > kLargestTimeout)) {
        dx.Fail(res::IDC_DIRECT_TIMEOUT,
                fw::TranslateText(QStringLiteral("Please enter an integer between %1 and %2."))
                    .arg(kSmallestTimeout)
                    .arg(kLargestTimeout));
    }
    if (!dx.failed())
        m_nTimeout = timeout;
    dx.Int(res::IDC_DIRECT_RETRIES, m_nRetries);
}

bool CDirectNetworkPage::OnInitDialog()
{
    fw::PropertyPage::OnInitDialog();
    const CPLCRecord& direct = m_server.m_DirectPLC;
    // toInt gives 0 for empty or non-numeric text. The members must be set before
    // UpdateData(false), which carries them to the controls.
    m_nNodeNumber = direct.NodeNumber.toInt();
    m_nTimeout = direct.TMO.toInt();
    m_nRetries = direct.NumberOfRetries.toInt();
    UpdateData(false);
    fw::TranslateWindow(this);
    return true;
}

// Works on whichever configuration text it is given: this instance's in OnOK, the template's in
// storeInTemplate. The members go in unchecked, so UpdateData(true) has to succeed first.
void CDirectNetworkPage::writeValues(QString& configuration) const
{
    CGatewayServer::SetConfigSetting(configuration, QStringLiteral("CompoWayF"), QStringLiteral("NodeNumber"),
                                     QString::number(m_nNodeNumber));
    CGatewayServer::SetConfigSetting(configuration, QStringLiteral("NET"), QStringLiteral("TMO"),
                                     QString::number(m_nTimeout));
    CGatewayServer::SetConfigSetting(configuration, QStringLiteral("CompoWayF"),
                                     QStringLiteral("NumberOfRetries"), QString::number(m_nRetries));
}

void CDirectNetworkPage::OnOK()
{
    if (!UpdateData(true))
        return;
    CPLCRecord& direct = m_server.m_DirectPLC;
    // The separate fields are set along with Config because OnInitDialog reads the values from the
    // fields, not from Config.
    direct.NodeNumber = QString::number(m_nNodeNumber);
    direct.TMO = QString::number(m_nTimeout);
    direct.NumberOfRetries = QString::number(m_nRetries);
    writeValues(direct.Config);
    storeInTemplate(); // the next start begins with them too
}

void CDirectNetworkPage::OnMakeDefault()
{
    // What the template keeps must be a link the library accepts.
    if (UpdateData(true))
        storeInTemplate();
}

void CDirectNetworkPage::storeInTemplate()
{
    // Starts from the template's own configuration and changes three values in it, so its other
    // settings are not replaced by this instance's.
    QString configuration = m_server.GetPLCSetting({}, {}, 0, true, kDirectEntryName);
    writeValues(configuration);
    m_server.ApplyPLCConfig(kDirectEntryName, configuration);
}

// ---- the sheet

CDirectConnectionSheet::CDirectConnectionSheet(const QString& caption, CGatewayServer& server,
                                               const QStringList& portNames, QWidget* parent, int selectPage)
    : fw::PropertySheet(caption, parent, selectPage)
    , m_commPage(server, portNames)
    , m_networkPage(server)
{
    AddPage(&m_commPage);
    AddPage(&m_networkPage);
}
