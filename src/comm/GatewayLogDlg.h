#pragma once

#include "fw/Dialog.h"

class CGatewayServer;

namespace comm {
class TrafficBox;
}

// The gateway-PLC layer's window ("Terminal"): the traffic log of the library path, written while the
// Debug setting is on. The main frame creates it hidden and shows or hides it with Maintenance >
// Send Command while the library path is chosen. It opens wide enough for the frames' lines, wraps
// longer ones, and names the frames' control characters (<STX>, <ETX>) instead of drawing boxes.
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
    // The text with each control character other than backspace, line feed and CR as its name in
    // angle brackets ("<STX>").
    static QString ReadableText(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    comm::TrafficBox* m_pLog = nullptr;
};
