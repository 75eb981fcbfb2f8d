/*
 * Edits the node number and the unit address of the server's m_RemotePLC, showing the address as
 * unit, port and inner board. On opening, the gateway's device text decides whether an inner board
 * is offered, and only then is the stored address decoded into the controls. While the user edits,
 * m_strNode, m_strUnit and m_bInnerBoard follow the controls; the port is read from the radio
 * buttons when storing. OK and Make default both fetch the controls and go through StoreSettings,
 * which encodes the address again, but only OK leaves the new values in the session.
 */
#include "comm/RemoteNetworkPage.h"

#include "comm/GatewayServer.h"
#include "fw/DataExchange.h"
#include "fw/FormBuilder.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"
#include "res/ResourceIds.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

namespace {

constexpr int kMainUnitBase = 0x80;
constexpr int kInnerBoardBase = 0xE0;
constexpr int kFirstInnerBoardAddress = 0xE4; // unit 1: unit 0 of the inner board is not offered
constexpr int kLastInnerBoardAddress = 0xEF;
constexpr int kPortsPerUnit = 4;
constexpr int kLargestNode = 99;
constexpr int kLargestUnit = 15;
constexpr int kLargestInnerBoardUnit = 3;

const int kPortIds[] = {res::IDC_REMOTE_PORT1, res::IDC_REMOTE_PORT2, res::IDC_REMOTE_PORT3,
                        res::IDC_REMOTE_PORT4};

// Case counts, and the letters may stand anywhere in the text.
bool isCsSeries(const QString& device)
{
    return device.contains(QStringLiteral("CS"));
}

} // namespace

// Unit 2 with port index 1 gives 128 + 8 + 1 = 137, or 224 + 8 + 1 = 233 on the inner board.
// Nothing is checked here: the caller keeps the unit within the range of the spin box.
int CRemoteNetworkPage::UnitAddress(int unit, int port, bool innerBoard)
{
    return (innerBoard ? kInnerBoardBase : kMainUnitBase) + kPortsPerUnit * unit + port;
}

// With an inner board, 233 has offset 9, so unit 2 and port index 1; without one its offset is
// 105, unit 26, and there is no result. 224 to 227 are measured from 0x80 even with a board, and
// fail as unit 24.
std::optional<CRemoteNetworkPage::UnitAddressParts>
CRemoteNetworkPage::DecodeUnitAddress(int value, bool innerBoardAvailable)
{
    const bool innerBoard =
        innerBoardAvailable && value >= kFirstInnerBoardAddress && value <= kLastInnerBoardAddress;
    const int offset = value - (innerBoard ? kInnerBoardBase : kMainUnitBase);
    const int unit = offset / kPortsPerUnit;
    // Division rounds towards zero, so 126 with its offset of -2 would pass as unit 0 without the
    // test for a negative offset.
    if (offset < 0 || unit > kLargestUnit)
        return std::nullopt;
    return UnitAddressParts{unit, offset % kPortsPerUnit, innerBoard};
}

CRemoteNetworkPage::CRemoteNetworkPage(CGatewayServer& server)
    : fw::PropertyPage(res::IDD_REMOTE_NETWORK, QStringLiteral("Network"))
    , m_server(server)
{
    using namespace res;
    fw::FormBuilder form(*this);
    form.BeginGroup(QStringLiteral("CompoWay/F"));
    m_pNode = form.AddSpinBox(IDC_REMOTE_NODE, QStringLiteral("Drive Node Number"), 0, kLargestNode);
    form.EndGroup();
    form.BeginGroup(QStringLiteral("Gateway PLC"));
    m_pUnit = form.AddSpinBox(IDC_REMOTE_UNIT, QStringLiteral("Master Unit Address "), 0, kLargestUnit);
    QCheckBox* innerBoard = form.AddCheckBox(IDC_REMOTE_INNER_BOARD, QStringLiteral("CS-Series Inner Board"));
    form.EndGroup();
    form.BeginGroup(QStringLiteral("Port Selection"));
    for (int i = 0; i < kPortCount; ++i)
        form.AddRadioButton(kPortIds[i], QStringLiteral("Port%1").arg(i + 1));
    form.EndGroup();
    QPushButton* makeDefault = form.AddPushButton(IDC_MAKE_DEFAULT, QStringLiteral("Make default"));
    m_pNode->setAccelerated(true);
    // Unlike toggled, clicked is not sent by setChecked, so ShowUnitAddress and OnSetActive can
    // set the box without starting OnInnerBoard.
    connect(innerBoard, &QCheckBox::clicked, this, &CRemoteNetworkPage::OnInnerBoard);
    connect(m_pUnit, &QSpinBox::valueChanged, this, &CRemoteNetworkPage::OnUpdateMasterUnitAddress);
    connect(m_pNode, &QSpinBox::valueChanged, this, &CRemoteNetworkPage::OnUpdateNodeNumber);
    connect(makeDefault, &QPushButton::clicked, this, &CRemoteNetworkPage::OnMakeDefault);
}

// The strings hold the values and the spin boxes need numbers. The strings are replaced only when
// saving succeeded, so a failed exchange keeps the last node and unit.
void CRemoteNetworkPage::DoDataExchange(fw::DataExchange& dx)
{
    int node = m_strNode.toInt();
    int unit = m_strUnit.toInt();
    dx.Int(res::IDC_REMOTE_NODE, node);
    dx.Int(res::IDC_REMOTE_UNIT, unit);
    dx.Check(res::IDC_REMOTE_INNER_BOARD, m_bInnerBoard);
    if (dx.m_bSaveAndValidate && !dx.failed()) {
        m_strNode = QString::number(node);
        m_strUnit = QString::number(unit);
    }
}

bool CRemoteNetworkPage::OnInitDialog()
{
    fw::PropertyPage::OnInitDialog();
    // The order counts: ReadGatewayDevice sets m_bInnerBoardAvailable, which ShowUnitAddress needs
    // for decoding. m_bInitialised comes after both, so the value handlers ignore the filling.
    ReadGatewayDevice();
    ShowUnitAddress();
    m_bInitialised = 1;
    fw::TranslateWindow(this);
    return true;
}

QString CRemoteNetworkPage::gatewayDevice() const
{
    return m_server.GetPLCSetting(QStringLiteral("DEV"), QStringLiteral("DEV"), 0, false);
}

void CRemoteNetworkPage::ReadGatewayDevice()
{
    m_strDevice = gatewayDevice();
    m_bInnerBoardAvailable = isCsSeries(m_strDevice) ? 1 : 0;
    m_strNode = QString::number(m_server.m_RemotePLC.NodeNumber.toInt());
    m_pNode->setValue(m_strNode.toInt());
}

void CRemoteNetworkPage::setUnitRange(int minimum, int maximum)
{
    // setRange moves a value outside the new range to its nearest end; unblocked,
    // OnUpdateMasterUnitAddress would take that for the user's choice.
    const QSignalBlocker blocker(m_pUnit);
    m_pUnit->setRange(minimum, maximum);
}

void CRemoteNetworkPage::ShowUnitAddress()
{
    auto* innerBoard = GetDlgItemAs<QCheckBox>(res::IDC_REMOTE_INNER_BOARD);
    const QString stored = m_server.m_RemotePLC.UnitAddress.trimmed();
    innerBoard->setEnabled(m_bInnerBoardAvailable != 0);
    m_bInnerBoard = 0;
    setUnitRange(0, kLargestUnit);
    bool number = stored.isEmpty(); // none stored: the first unit's first port
    // Text that is no decimal number sets number to false and is reported like an address out of
    // range.
    const int value = stored.isEmpty() ? kMainUnitBase : stored.toInt(&number);
    std::optional<UnitAddressParts> decoded;
    if (number)
        decoded = DecodeUnitAddress(value, m_bInnerBoardAvailable != 0);
    if (!decoded) {
        // Shown as the first unit's first port, and said so: OK would store that instead. The page is not
        // shown yet: the box goes over the window in front.
        fw::interaction().messageBox(
            fw::TranslateText(
                QStringLiteral("The stored unit address %1 does not belong to a serial port of this "
                               "gateway PLC (128 to 191; 228 to 239 on a CS-series inner board).\nUnit 0, "
                               "Port1 is shown instead; OK stores it."))
                .arg(stored),
            {}, fw::MB_OK | fw::MB_ICONEXCLAMATION);
        decoded = UnitAddressParts{};
    }
    const UnitAddressParts& parts = *decoded;
    innerBoard->setChecked(parts.innerBoard);
    if (!m_bInnerBoardAvailable)
        innerBoard->setEnabled(false);
    if (parts.innerBoard) {
        m_bInnerBoard = 1;
        setUnitRange(1, kLargestInnerBoardUnit);
    }
    GetDlgItemAs<QRadioButton>(kPortIds[parts.port])->setChecked(true);
    m_strUnit = QString::number(parts.unit);
    const QSignalBlocker blocker(m_pUnit);
    m_pUnit->setValue(parts.unit);
}

bool CRemoteNetworkPage::OnSetActive()
{
    // Another gateway may have been chosen on the other page.
    const QString device = gatewayDevice();
    // With the same device nothing is touched, so unsaved choices survive a change of page. A
    // different one drops the inner board choice, even if both are CS-series; the unit number
    // stays, as 1 to 3 also fit in 0 to 15.
    if (device != m_strDevice) {
        auto* innerBoard = GetDlgItemAs<QCheckBox>(res::IDC_REMOTE_INNER_BOARD);
        m_bInnerBoardAvailable = 0;
        m_bInnerBoard = 0;
        m_strDevice = device;
        innerBoard->setChecked(false);
        setUnitRange(0, kLargestUnit);
        m_bInnerBoardAvailable = isCsSeries(device) ? 1 : 0;
        innerBoard->setEnabled(m_bInnerBoardAvailable != 0);
    }
    return fw::PropertyPage::OnSetActive();
}

void CRemoteNetworkPage::OnInnerBoard()
{
    UpdateData(true);
    if (m_bInnerBoard) {
        // Read before the range narrows: setRange would turn 7 into 3, and the test below would no
        // longer see that it did not fit. So 7 becomes 1, while 2 is kept.
        const int unit = m_pUnit->value();
        setUnitRange(1, kLargestInnerBoardUnit);
        if (unit < 1 || unit > kLargestInnerBoardUnit)
            m_strUnit = QStringLiteral("1");
    } else {
        setUnitRange(0, kLargestUnit);
    }
    UpdateData(false);
}

void CRemoteNetworkPage::OnUpdateMasterUnitAddress()
{
    if (!m_bInitialised)
        return;
    const bool innerBoard =
        m_bInnerBoardAvailable && GetDlgItemAs<QCheckBox>(res::IDC_REMOTE_INNER_BOARD)->isChecked();
    const int value = m_pUnit->value();
    // A value outside the range is replaced by m_strUnit, the last one accepted. That setValue
    // calls this handler again, now with a fitting value, so it ends there.
    if (value >= (innerBoard ? 1 : 0) && value <= (innerBoard ? kLargestInnerBoardUnit : kLargestUnit))
        m_strUnit = QString::number(value);
    else
        m_pUnit->setValue(m_strUnit.toInt());
}

void CRemoteNetworkPage::OnUpdateNodeNumber()
{
    if (!m_bInitialised)
        return;
    const int value = m_pNode->value();
    if (value >= 0 && value <= kLargestNode)
        m_strNode = QString::number(value);
    else
        m_pNode->setValue(m_strNode.toInt());
}

int CRemoteNetworkPage::checkedPort() const
{
    for (int i = 0; i < kPortCount; ++i) {
        if (GetDlgItemAs<QRadioButton>(kPortIds[i])->isChecked())
            return i;
    }
    return 0;
}

// Works from m_strNode, m_strUnit and m_bInnerBoard, so the callers run UpdateData(true) first.
void CRemoteNetworkPage::StoreSettings(bool bMakeDefault)
{
    CPLCRecord& remote = m_server.m_RemotePLC;
    // LoadRemoteNetworkSettings is given no values, so for Make default they pass through
    // m_RemotePLC; these copies undo that afterwards.
    const QString previousNode = remote.NodeNumber;
    const QString previousUnit = remote.UnitAddress;
    remote.NodeNumber = m_strNode;
    remote.UnitAddress = QString::number(
        UnitAddress(m_strUnit.toInt(), checkedPort(), m_bInnerBoardAvailable && m_bInnerBoard));
    if (!bMakeDefault)
        return;
    // The INI gets the new defaults; the running session keeps its values.
    m_server.LoadRemoteNetworkSettings(true);
    remote.NodeNumber = previousNode;
    remote.UnitAddress = previousUnit;
}

void CRemoteNetworkPage::OnOK()
{
    // A failed exchange leaves both the session and the INI as they were.
    if (!UpdateData(true))
        return;
    // The session uses them, and the INI keeps them for the next start.
    StoreSettings(false);
    m_server.LoadRemoteNetworkSettings(true);
}

void CRemoteNetworkPage::OnMakeDefault()
{
    if (UpdateData(true))
        StoreSettings(true);
}
