#pragma once

#include "fw/PropertySheet.h"

#include <QString>

class CGatewayServer;
class QComboBox;

// "Gateway PLC": the gateway entries of the remote working copy. Adding, removing and editing an
// entry change the working copy at once; Cancel puts it back as it was when the sheet opened, OK keeps
// the chosen entry for the next start too.
class CRemoteDeviceGWPLCPage : public fw::PropertyPage
{
    Q_OBJECT
public:
    static constexpr int kMaxNameLength = 33;

    explicit CRemoteDeviceGWPLCPage(CGatewayServer& server);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    void OnAdd();
    void OnRemove();
    void OnProperties();
    void OnSelchangeDevice();
    void OnEditchangeDevice();
    // Puts the text before the edit back when the edit brought a character a name may not hold.
    void OnEditupdateDevice();
    void OnMakeDefault();

    QString m_strName; // the combo's edit text

private:
    void showSelectedState(const QString& name);
    void showEmptyState(bool afterEdit);
    void selectEntry(int index);
    void clearSelection();
    QStringList shownNames() const;
    void onEditTextChanged(const QString& text);

    CGatewayServer& m_server;
    QComboBox* m_pDevice = nullptr;
    QString m_strLastText; // the edit text before the last change
};
