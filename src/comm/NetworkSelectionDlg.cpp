/*
 * Lets the user choose between a direct and a gateway PLC connection and edit the settings of the
 * chosen one. A change of type takes effect at once in two places that must agree: the host's
 * remote flag and the server's m_bDirect, its opposite. OnSettings runs the sheet that matches the
 * selection and applies its edits only on OK. OnOK merely has the host save the mode, and the
 * network tool is started through the host with its own copy of the project.
 */
#include "comm/NetworkSelectionDlg.h"

#include "comm/BusyCursor.h"
#include "comm/DirectConnectionSheet.h"
#include "comm/GatewayServer.h"
#include "comm/NetworkSelectionHost.h"
#include "comm/RemoteConnectionSheet.h"
#include "fw/FormBuilder.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"
#include "platform/AppFolder.h"
#include "platform/FileHelpers.h"
#include "res/ResourceIds.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>

namespace {

const QString kToolProject = QStringLiteral("RAVAZIV.eze");

} // namespace

CNetworkSelectionDlg::CNetworkSelectionDlg(comm::NetworkSelectionHost& host, CGatewayServer& server,
                                           QWidget* parent)
    : fw::Dialog(parent)
    , m_host(host)
    , m_server(server)
{
    using namespace res;
    setWindowTitle(QStringLiteral("Network Selection"));
    fw::FormBuilder form(*this);
    form.BeginGroup(QStringLiteral("Connection Type"));
    QComboBox* type = form.AddComboBox(IDC_NETWORK_CONNECTION_TYPE);
    QPushButton* settings = form.AddPushButton(IDC_NETWORK_SETTINGS, QStringLiteral("Settings ..."));
    form.EndGroup();
    QPushButton* tool = form.AddPushButton(IDC_NETWORK_TOOL, QStringLiteral("Network Configuration Tool"));
    form.AddButtonRow({{fw::IDOK, QStringLiteral("Close")}});
    // activated fires only on a user's choice, so filling the box and setting its index in
    // OnInitDialog does not call the handler.
    connect(type, &QComboBox::activated, this, &CNetworkSelectionDlg::OnSelchangeConnectionType);
    connect(settings, &QPushButton::clicked, this, &CNetworkSelectionDlg::OnSettings);
    connect(tool, &QPushButton::clicked, this, &CNetworkSelectionDlg::OnNetworkConfigurationTool);
}

bool CNetworkSelectionDlg::OnInitDialog()
{
    fw::Dialog::OnInitDialog();
    auto* type = GetDlgItemAs<QComboBox>(res::IDC_NETWORK_CONNECTION_TYPE);
    type->clear();
    // The order of the items must follow ConnectionType, because selectedType reads the index and
    // not the item data: Direct is 0 and Remote is 1.
    type->addItem(QStringLiteral("Direct"), Direct);
    type->addItem(QStringLiteral("Remote(VIA PLC)"), Remote);
    type->setCurrentIndex(m_host.IsRemoteMode() ? Remote : Direct);
    return true;
}

int CNetworkSelectionDlg::selectedType() const
{
    return GetDlgItemAs<QComboBox>(res::IDC_NETWORK_CONNECTION_TYPE)->currentIndex();
}

void CNetworkSelectionDlg::OnSelchangeConnectionType()
{
    const bool remote = selectedType() == Remote;
    m_host.SetRemoteMode(remote);
    m_server.m_bDirect = remote ? 0 : 1;
    m_host.RefreshStatusBar();
}

void CNetworkSelectionDlg::OnSettings()
{
    CDirectConnectionSheet directSheet(QStringLiteral("Network Setting [Direct]"), m_server,
                                       m_host.SerialPortNames(), this);
    CRemoteConnectionSheet remoteSheet(QStringLiteral("Network Setting [Remote(Via PLC)]"), m_server, this);
    if (selectedType() == Remote) {
        m_server.m_bDirect = 0;
        {
            // The inner block ends the busy cursor's lifetime before the modal sheet opens. The
            // project copy is loaded before the PLC list is refreshed and the sheet is shown.
            const comm::BusyCursor busy;
            m_server.LoadRemoteProjectCopy();
            m_server.RefreshPLCList();
        }
        if (remoteSheet.DoModal() == fw::IDOK) {
            // The edits reach the master project only now.
            const comm::BusyCursor busy;
            m_server.RefreshPLCList();
            m_server.SaveRemoteProjectCopy();
        }
    } else {
        m_server.m_bDirect = 1;
        // The configuration edited in the sheet is handed to the server under the direct PLC's
        // name; after a cancel this call is skipped.
        if (directSheet.DoModal() == fw::IDOK)
            m_server.ApplyPLCConfig(m_server.m_DirectPLC.Name, m_server.m_DirectPLC.Config);
    }
    m_host.RefreshStatusBar();
}

void CNetworkSelectionDlg::OnNetworkConfigurationTool()
{
    if (m_host.IsNetworkToolRunning())
        return;
    const comm::BusyCursor busy;
    // The folder and the file name are joined as they stand, so the folder must end with a
    // separator.
    const QString copy = platform::AppFolder() + kToolProject;
    // The tool's copy of the project is made only for a tool that is there to open it.
    m_host.StartNetworkTool(copy, [this, &copy] {
        // copy is captured by reference, so this callback may run only before
        // OnNetworkConfigurationTool returns. Returning false after the message keeps the tool
        // from starting without its project.
        if (platform::CopyReplace(m_server.RemoteProjectPath(), copy))
            return true;
        fw::interaction().messageBox(
            fw::TranslateText(QStringLiteral("The network project could not be copied to %1."))
                .arg(QDir::toNativeSeparators(copy)),
            {}, fw::MB_OK | fw::MB_ICONSTOP, this);
        return false;
    });
}

void CNetworkSelectionDlg::OnOK()
{
    // The type is already in effect through OnSelchangeConnectionType; this makes it last beyond
    // the session.
    m_host.SaveCommMode();
    EndDialog(fw::IDOK);
}
