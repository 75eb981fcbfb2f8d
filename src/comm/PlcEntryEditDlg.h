#pragma once

#include "fw/Dialog.h"

#include <functional>

// The configuration string of one PLC entry ("[GROUP]KEY:VALUE;..."), edited as text. OK hands the
// text to m_fnApply; the dialog stays open while that refuses it (it has said why).
class CPlcEntryEditDlg : public fw::Dialog
{
    Q_OBJECT
public:
    CPlcEntryEditDlg(const QString& name, const QString& configuration, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

    QString m_strName;
    QString m_strConfig;
    std::function<bool(const QString& configuration)> m_fnApply;

protected:
    void DoDataExchange(fw::DataExchange& dx) override;
};
