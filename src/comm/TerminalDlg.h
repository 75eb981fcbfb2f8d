#pragma once

#include "comm/TrafficBox.h"
#include "comm/TrafficText.h"
#include "fw/Dialog.h"

#include <QString>

#include <optional>

class QComboBox;
class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;

namespace comm {
class TerminalEngine;
} // namespace comm

// The Terminal window: manual register reads, writes and block reads, the value converters and the
// traffic of the drive link. The engine it shows belongs to the drive session; the window's
// Parts-facing members forward to it.
class CTerminalDlg : public fw::Dialog
{
    Q_OBJECT
public:
    static constexpr int kTrafficLimit = comm::kTrafficLimit;
    static constexpr int kTrafficTrim = comm::kTrafficTrim;
    // Send while the line is closed.
    static constexpr const char* kOffLineText = "The drive is off-line: the request was not sent.";

    CTerminalDlg(comm::TerminalEngine& engine, QWidget* parent = nullptr);
    ~CTerminalDlg() override;

    comm::TerminalEngine& Engine() { return m_engine; }

    // Forwarded to the engine: the window's own request (tag 4).
    void SendDriveRequest(const QString& address, const QString& data, int mode);
    void SendNextRequest();
    void OnTimer(int timerId);
    void OnComm();
    static int ComputeChecksum(const QString& text);

    // The window: manual requests and the traffic text.
    void OnSend();
    void OnCalcHex();
    void OnCalcDec();
    void SetHexValue(const QString& value);
    QString HexValue() const;
    // Appends text to the traffic box: backspaces erase, a CR ends a line, the box keeps at most
    // kTrafficLimit characters.
    void AppendTraffic(const QString& text);
    QString TrafficText() const;
    // The request field shows the request in flight (a hidden window takes the last one when shown).
    void ShowRequest(const QString& request);
    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildWindow();
    void buildRequestControls(QWidget& content, QGridLayout& grid);
    QPushButton* addButton(QWidget& content, int id, const char* text);
    int AccessMode() const;

    comm::TerminalEngine& m_engine;
    QLineEdit* m_pRequestEdit = nullptr;
    // The window's controls (children of the window).
    QScrollArea* m_pScroller = nullptr;
    comm::TrafficBox* m_pTraffic = nullptr;
    QComboBox* m_pAddress = nullptr;
    QLineEdit* m_pHexValue = nullptr;
    QLineEdit* m_pDecValue = nullptr;
    QRadioButton* m_pModeButtons[3] = {};
    // The last request sent while the window is hidden: the field takes it when the window is shown.
    std::optional<QString> m_hiddenRequest;
};
