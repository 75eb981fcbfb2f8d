#pragma once

#include "comm/AlarmReplyHandler.h"
#include "comm/AlarmRequests.h"
#include "comm/CodeTables.h"
#include "comm/RequestOwner.h"
#include "fw/Dialog.h"

#include <QString>
#include <QStringList>

class CVSFlexGrid;

// Maintenance > Alarms: a modeless window with the drive's current alarm and its traceback (the last
// ten alarms) as texts of the alarm table. Reset clears the current alarm when it is one of the two
// resettable ones, Clear empties the traceback, Refresh reads again. Reset and Clear wait while the drive
// takes their writes; a refused write ends them (the drive's error is shown) and the alarms are read
// again. Close destroys the window and deletes it; the frame registers it as the alarms' reply handler
// while it exists.
class CAlarmsDlg : public fw::Dialog, public comm::AlarmReplyHandler, public comm::RequestOwner
{
    Q_OBJECT
public:
    CAlarmsDlg(comm::TerminalEngine& engine, const comm::ErrorTable& alarms, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    void ShowAlarms(const QString (&registers)[11]) override;
    void RefreshAlarms();
    QString GetAlarmText(int code) const;

    void OnReset();
    void OnClear();
    void OnRefresh();
    // How a write of Reset or Clear ended.
    void OnRequestOutcome(const comm::RequestOutcome& outcome) override;

    CVSFlexGrid& Grid() const { return *m_pGrid; }
    int CurrentAlarmCode() const { return m_nCurrentAlarm; }

    static constexpr int kTracebackRows = 10;

protected:
    void DoDataExchange(fw::DataExchange& dx) override;

private:
    void SetupGrid();
    QStringList alarmTexts() const;
    void widenForEveryAlarmText();
    void enableFunctions();
    void informResetDone();

    comm::AlarmRequests m_requests;
    const comm::ErrorTable& m_alarms;
    CVSFlexGrid* m_pGrid = nullptr;
    bool m_bResetRunning = false; // the running writes are a reset: its message follows their end
    int m_nCurrentAlarm = -1;
    QString m_strCurrentAlarm;
};
