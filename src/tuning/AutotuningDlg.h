#pragma once

#include "comm/TuningReplyHandler.h"
#include "comm/TuningWindows.h"
#include "fw/Dialog.h"

#include <QString>

namespace comm {
struct DriveState;
class TuningSequence;
} // namespace comm

namespace tuning {

class TuningHost;

// Tools > Autotuning's options: Fast or Fine Tuning, the user's parameters or the drive's selection,
// the inertia ratio (Pn103, read from the drive when the window opens), OCA, the automatic command
// filter (Pn216) and the notch filter. Start stays disabled until the drive's inertia ratio has come;
// it stores the choices in the tuning sequence and ends with OK.
class CAutotuningDlg : public fw::Dialog, public comm::TuningReplyHandler, public comm::TuningOptionsWindow
{
    Q_OBJECT
public:
    static constexpr int kMaxInertiaRatio = 10000;
    static constexpr int kCommandFilterValue = 50;
    static constexpr int kOcaFirstVersion = 0x304; // drives from this version decide on OCA themselves

    CAutotuningDlg(comm::TuningSequence& tuning, const comm::DriveState& drive, TuningHost& host,
                   QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    void OnFastTuning();
    void OnFineTuning();
    void OnAutomaticCommandFilterSetting();
    void OnNotchFilterInUse();
    void OnSetParameters();

    // comm::TuningOptionsWindow
    void ApplyChoices() override;
    void EndOptionsWindow() override { OnCancel(); }
    void ShowCommandFilterRefused() override;

    // comm::TuningReplyHandler: only the inertia ratio is the options window's.
    bool ShowInertiaRatio(const QString& reply) override;
    bool RunWindowOpen() const override { return false; }
    bool RunWindowCancelled() const override { return false; }
    void EndRunWindow() override {}
    void ShowParametersStoreError() override {}

    int m_nTuningKind = -1;      // 0 Fast Tuning, 1 Fine Tuning
    int m_nParameterSource = -1; // 0 "With User Parameters", 1 "Auto Select Parameters"
    bool m_bCommandFilter = false;
    bool m_bNotchFilter = false;
    bool m_bOca = true;
    int m_nInertiaRatio = 0;
    int m_nCommandFilterValue = kCommandFilterValue;
    QString m_strNotchFilterValue;
    QString m_strRatioLabel = QStringLiteral("Current Inertia Ratio (Pn103):");
    QString m_strCommandFilterLabel = QStringLiteral("Pn216: ");

protected:
    void DoDataExchange(fw::DataExchange& dx) override;

private:
    void buildForm();
    void enableParameterSource(bool enable);
    void enable(int id, bool enable);
    bool checked(int id) const;

    comm::TuningSequence& m_tuning;
    const comm::DriveState& m_drive;
    TuningHost& m_host;
};

} // namespace tuning
