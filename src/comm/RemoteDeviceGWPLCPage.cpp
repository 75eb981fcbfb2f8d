/*
 * Runs the combo box of gateway entries and its four buttons. A pick or typed text goes through
 * the change handlers, which look for a matching entry, write its name into the server's
 * m_RemotePLC at once and set the buttons. Typed text that matches no entry stays in the combo and
 * leaves m_RemotePLC.Name alone until Add accepts it. Code that changes the combo blocks its
 * signals first, so that the handlers do not answer it. OK and Cancel therefore copy no selection:
 * OK has the server save, and Cancel hands it the listed names.
 */
#include "comm/RemoteDeviceGWPLCPage.h"

#include "comm/BusyCursor.h"
#include "comm/GatewayServer.h"
#include "comm/PlcEntryEditDlg.h"
#include "fw/FormBuilder.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"
#include "res/ResourceIds.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// Characters a gateway name may not hold.
const QString kForbidden = QStringLiteral("/;\\, :?*&!\"");

bool hasForbiddenCharacter(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return kForbidden.contains(c); });
}

void exclaim(const QString& text)
{
    fw::interaction().messageBox(text, {}, fw::MB_OK | fw::MB_ICONEXCLAMATION);
}

} // namespace

CRemoteDeviceGWPLCPage::CRemoteDeviceGWPLCPage(CGatewayServer& server)
    : fw::PropertyPage(res::IDD_REMOTE_GATEWAY, QStringLiteral("Gateway PLC"))
    , m_server(server)
{
    using namespace res;
    fw::FormBuilder form(*this);
    form.BeginGroup(QStringLiteral("Configured Devies"));
    m_pDevice = form.AddComboBox(IDC_GATEWAY_DEVICE, {}, true);
    // Pressing Enter in the edit field must not put the text in the list: an entry appears there
    // only after the server has accepted it in OnAdd.
    m_pDevice->setInsertPolicy(QComboBox::NoInsert);
    form.EndGroup();
    const std::pair<int, QString> buttons[] = {{IDC_GATEWAY_PROPERTIES, QStringLiteral("Properties")},
                                               {IDC_GATEWAY_ADD, QStringLiteral("Add")},
                                               {IDC_GATEWAY_REMOVE, QStringLiteral("Remove")},
                                               {IDC_MAKE_DEFAULT, QStringLiteral("Make default")}};
    for (const auto& [id, text] : buttons)
        form.AddPushButton(id, text);
    connect(GetDlgItemAs<QPushButton>(IDC_GATEWAY_PROPERTIES), &QPushButton::clicked, this,
            &CRemoteDeviceGWPLCPage::OnProperties);
    connect(GetDlgItemAs<QPushButton>(IDC_GATEWAY_ADD), &QPushButton::clicked, this,
            &CRemoteDeviceGWPLCPage::OnAdd);
    connect(GetDlgItemAs<QPushButton>(IDC_GATEWAY_REMOVE), &QPushButton::clicked, this,
            &CRemoteDeviceGWPLCPage::OnRemove);
    connect(GetDlgItemAs<QPushButton>(IDC_MAKE_DEFAULT), &QPushButton::clicked, this,
            &CRemoteDeviceGWPLCPage::OnMakeDefault);
    connect(m_pDevice, &QComboBox::activated, this, &CRemoteDeviceGWPLCPage::OnSelchangeDevice);
    // Qt sends this signal for changes made by code too, while activated comes only from the user;
    // hence the QSignalBlocker wherever the class changes the combo.
    connect(m_pDevice, &QComboBox::editTextChanged, this, &CRemoteDeviceGWPLCPage::onEditTextChanged);
}

bool CRemoteDeviceGWPLCPage::OnInitDialog()
{
    fw::PropertyPage::OnInitDialog();
    {
        // Without the blocker the first item added would become current, and onEditTextChanged
        // could overwrite m_RemotePLC.Name with it before the search below reads that name.
        const QSignalBlocker blocker(m_pDevice);
        m_pDevice->clear();
        for (const std::unique_ptr<CPLCRecord>& record : m_server.m_PLCList)
            m_pDevice->addItem(record->Name);
    }
    const QString& current = m_server.m_RemotePLC.Name;
    int index = -1;
    for (int i = 0; i < m_pDevice->count() && index < 0; ++i) {
        if (m_pDevice->itemText(i).startsWith(current, Qt::CaseInsensitive))
            index = i;
    }
    if (index >= 0)
        selectEntry(index);
    else
        clearSelection();
    showSelectedState(current);
    fw::TranslateWindow(this);
    return true;
}

void CRemoteDeviceGWPLCPage::selectEntry(int index)
{
    const QSignalBlocker blocker(m_pDevice);
    m_pDevice->setCurrentIndex(index);
    m_strName = m_strLastText = m_pDevice->currentText();
}

void CRemoteDeviceGWPLCPage::clearSelection()
{
    const QSignalBlocker blocker(m_pDevice);
    // Index -1 empties the edit field, so the text is read before and put back after; otherwise a
    // new name would vanish while the user types it.
    const QString text = m_pDevice->currentText();
    m_pDevice->setCurrentIndex(-1);
    m_pDevice->setEditText(text);
    m_strName = m_strLastText = text;
}

void CRemoteDeviceGWPLCPage::showSelectedState(const QString& name)
{
    using namespace res;
    GetDlgItem(IDC_GATEWAY_PROPERTIES)->setEnabled(true);
    GetDlgItem(IDC_GATEWAY_ADD)->setEnabled(false);
    GetDlgItem(IDC_GATEWAY_REMOVE)->setEnabled(m_server.CheckPLCStatus(name));
    GetDlgItem(IDC_MAKE_DEFAULT)->setEnabled(true);
}

void CRemoteDeviceGWPLCPage::showEmptyState(bool afterEdit)
{
    using namespace res;
    GetDlgItem(IDC_GATEWAY_PROPERTIES)->setEnabled(false);
    GetDlgItem(IDC_GATEWAY_REMOVE)->setEnabled(false);
    GetDlgItem(IDC_MAKE_DEFAULT)->setEnabled(false);
    // After an edit, Add needs some text. With afterEdit false it is on even for an empty field,
    // and OnAdd itself turns an empty name down.
    GetDlgItem(IDC_GATEWAY_ADD)->setEnabled(!afterEdit || !m_pDevice->currentText().isEmpty());
}

void CRemoteDeviceGWPLCPage::OnSelchangeDevice()
{
    const int index = m_pDevice->currentIndex();
    if (index < 0) {
        showEmptyState(false);
        return;
    }
    m_strName = m_strLastText = m_pDevice->itemText(index);
    m_server.m_RemotePLC.Name = m_strName;
    showSelectedState(m_strName);
}

// Filters first, then looks up. With "PLC1" as the last text and "PLC1:" typed, OnEditupdateDevice
// restores "PLC1", the comparison finds it equal to m_strLastText, and the selection and buttons
// stay as they were.
void CRemoteDeviceGWPLCPage::onEditTextChanged(const QString& text)
{
    if (text == m_strLastText)
        return;
    OnEditupdateDevice();
    if (m_pDevice->currentText() == m_strLastText)
        return; // put back
    m_strName = m_strLastText = m_pDevice->currentText();
    OnEditchangeDevice();
}

void CRemoteDeviceGWPLCPage::OnEditupdateDevice()
{
    if (!hasForbiddenCharacter(m_pDevice->currentText()))
        return;
    const QSignalBlocker blocker(m_pDevice);
    m_pDevice->setEditText(m_strLastText);
}

void CRemoteDeviceGWPLCPage::OnEditchangeDevice()
{
    const QString text = m_pDevice->currentText();
    // The whole text must match, but case does not count: "plc1" selects "PLC1" and the session
    // gets the entry's spelling.
    for (int i = 0; i < m_pDevice->count(); ++i) {
        if (m_pDevice->itemText(i).compare(text, Qt::CaseInsensitive) == 0) {
            selectEntry(i);
            m_server.m_RemotePLC.Name = m_pDevice->itemText(i);
            showSelectedState(m_server.m_RemotePLC.Name);
            return;
        }
    }
    clearSelection();
    showEmptyState(true);
}

void CRemoteDeviceGWPLCPage::OnAdd()
{
    const comm::BusyCursor busy;
    m_server.LoadRemoteDefaultConfig(false);
    const QString name = m_pDevice->currentText();
    if (name.isEmpty() || name.size() > kMaxNameLength) {
        exclaim(QStringLiteral("IDS_LABEL_TAPE_VALID_PLC"));
        return;
    }
    if (m_server.FindRemotePLC(name)) {
        exclaim(QStringLiteral("IDS_LABEL_PLC_NAME_EXIST"));
        showSelectedState(name);
        return;
    }
    // The server comes first: if it does not add the entry, the combo is left as it is.
    if (!m_server.AddPLC(name))
        return;
    m_server.m_RemotePLC.Name = name;
    {
        const QSignalBlocker blocker(m_pDevice);
        m_pDevice->addItem(name);
    }
    selectEntry(m_pDevice->count() - 1);
    using namespace res;
    GetDlgItem(IDC_GATEWAY_PROPERTIES)->setEnabled(true);
    GetDlgItem(IDC_GATEWAY_ADD)->setEnabled(false);
    GetDlgItem(IDC_GATEWAY_REMOVE)->setEnabled(true);
    GetDlgItem(IDC_MAKE_DEFAULT)->setEnabled(true);
}

void CRemoteDeviceGWPLCPage::OnRemove()
{
    const int index = m_pDevice->currentIndex();
    if (index < 0 || !m_server.DeletePLC(m_pDevice->itemText(index)))
        return;
    {
        const QSignalBlocker blocker(m_pDevice);
        m_pDevice->removeItem(index);
    }
    if (m_pDevice->count() == 0) {
        clearSelection();
        showEmptyState(false);
        return;
    }
    // The entry before the removed one is chosen: after removing index 2 it is index 1, after
    // removing index 0 the new first entry.
    selectEntry(qMax(index - 1, 0));
    m_server.m_RemotePLC.Name = m_pDevice->currentText();
    showSelectedState(m_server.m_RemotePLC.Name);
}

void CRemoteDeviceGWPLCPage::OnProperties()
{
    const int index = m_pDevice->currentIndex();
    if (index < 0) {
        fw::interaction().messageBox(fw::TranslateText(QStringLiteral("Select device")));
        return;
    }
    const QString name = m_pDevice->itemText(index);
    CPlcEntryEditDlg dialog(name, m_server.GetPLCSetting({}, {}, 0, false, name), this);
    // The dialog applies through this call, which changes the entry it was opened for and returns
    // the server's result to the dialog.
    dialog.m_fnApply = [this, name](const QString& configuration) {
        return m_server.ChangePLC(name, configuration);
    };
    dialog.DoModal();
}

void CRemoteDeviceGWPLCPage::OnMakeDefault()
{
    m_server.m_strDefaultRemoteConfig = m_server.GetPLCSetting({}, {}, 0, false);
    m_server.LoadRemoteDefaultConfig(true);
}

QStringList CRemoteDeviceGWPLCPage::shownNames() const
{
    QStringList names;
    for (int i = 0; i < m_pDevice->count(); ++i)
        names << m_pDevice->itemText(i);
    return names;
}

void CRemoteDeviceGWPLCPage::OnOK()
{
    m_server.SaveRemoteDevice();
    fw::PropertyPage::OnOK();
}

void CRemoteDeviceGWPLCPage::OnCancel()
{
    const comm::BusyCursor busy;
    // The list as it stands now goes along: names added since the opening are in it, removed ones
    // are not.
    m_server.SyncRemotePLCList(shownNames());
    fw::PropertyPage::OnCancel();
}
