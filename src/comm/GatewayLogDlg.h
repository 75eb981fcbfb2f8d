#pragma once

#include "fw/Dialog.h"

class CGatewayServer;
class QPlainTextEdit;

// The gateway-PLC layer's window ("Terminal"): the traffic log of the library path, written while the
// Debug setting is on. The main frame creates it hidden and shows or hides it with Maintenance >
// Send Command while the library path is chosen.
class CGatewayLogDlg : public fw::Dialog
{
    Q_OBJECT
public:
    explicit CGatewayLogDlg(CGatewayServer& server, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    // Appends to the log: backspaces erase, line feeds go and each CR ends a line, the box keeps at
    // most comm::kTrafficLimit characters.
    void AppendLog(const QString& text);
    QString LogText() const;

private:
    QPlainTextEdit* m_pLog = nullptr;
};
