#pragma once

#include "fw/Dialog.h"

#include <QTimer>

namespace comm {
class TerminalEngine;
}

// The modal window of the reset to default parameters: it stands while the drive resets its parameters
// (10 seconds), then asks for the drive's status and ends itself with 1. The user cannot close it.
class CResetToDefaultDlg : public fw::Dialog
{
    Q_OBJECT
public:
    static constexpr int kResetTimeMs = 10000;
    static constexpr int kStatusCommand = 86;

    explicit CResetToDefaultDlg(comm::TerminalEngine& engine, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

    void SetResetTime(int milliseconds) { m_nResetTimeMs = milliseconds; }

private:
    void OnTimer();

    comm::TerminalEngine& m_engine;
    QTimer m_timer;
    int m_nResetTimeMs = kResetTimeMs;
};
