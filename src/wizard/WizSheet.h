#pragma once

#include "fw/PropertySheet.h"
#include "wizard/BannerWnd.h"
#include "wizard/PageAnalogInputs.h"
#include "wizard/PageDefaultProfile.h"
#include "wizard/PageDriverMode.h"
#include "wizard/PageFinal.h"
#include "wizard/PageInput.h"
#include "wizard/PageMotorSelect.h"
#include "wizard/PageOutputs.h"
#include "wizard/PagePGDivider.h"
#include "wizard/PagePulseTrain.h"
#include "wizard/PageUserUnits.h"

class QComboBox;

namespace parameters {
class ParameterMap;
}
namespace wizard {
class WizardHost;
}

// The set-up wizard: ten pages from motor selection to the final page. It fills the main
// frame's parameter map with the starting values when it opens; the pages read their
// parameters from the map and write them back when the wizard finishes (ApplyPages). Run it in
// wizard mode with DoModal, which gives ID_WIZFINISH after Finish.
class CWizSheet : public fw::PropertySheet
{
    Q_OBJECT

    wizard::WizardHost& m_host;
    CBannerWnd m_banner;

    // Builds every page and takes the size the largest page and the tallest banner text need, so
    // that Next and Back stay in place from page to page.
    void keepOneSize();

public:
    enum PageIndex : int {
        kMotorSelectPage = 0,
        kDriverModePage = 1,
        kUserUnitsPage = 2,
        kDefaultProfilePage = 3,
        kAnalogInputsPage = 4,
        kPulseTrainPage = 5,
        kInputPage = 6,
        kOutputsPage = 7,
        kPGDividerPage = 8,
        kFinalPage = 9,
    };
    static constexpr int kOptionBoardMode = 1;
    static constexpr int kPulseTrainMode = 12;
    static constexpr int kProgrammingMode = 13;
    static constexpr int kRotaryMotor = 1;
    static constexpr int kLinearMotor = 2;

    explicit CWizSheet(wizard::WizardHost& host, QWidget* parent = nullptr);
    ~CWizSheet() override;

    bool OnInitDialog() override;
    void CollectParameters();
    QString GetInitialParameterValue(const QString& key);
    // Index of the first item whose data equals the value, -1 when none does.
    static int FindComboItemByData(const QComboBox* combo, int value);
    void SetupBanner();
    // Writes every page's values into the map; the pages of control mode 13 only in that mode.
    void ApplyPages();
    // The wizard buttons for a page: Finish on the last page or when asked, Next before the
    // last page, Back after the first.
    void SetWizardButtonsFor(const fw::PropertyPage& page, bool finish = false);
    // Whether the wizard may close without Finish: once the user has gone past the first page,
    // only when they confirm that what they entered is dropped.
    bool QueryCancel();

    wizard::WizardHost& Host() const { return m_host; }
    parameters::ParameterMap& ParameterMap() const;
    CBannerWnd& Banner() { return m_banner; }
    // The database holds Pn2A0, Pn2A1, Pn2F0 and Pn2F1 (build 320 or later).
    bool HasVersion320Parameters() const;
    // The map's value of a key, or the fallback when the map has none.
    QString MapValue(const QString& key, const QString& fallback = {}) const;

    CPageMotorSelect m_pageMotorSelect;
    CPageDriverMode m_pageDriverMode;
    CPageUserUnits m_pageUserUnits;
    CPageDefaultProfile m_pageDefaultProfile;
    CPageAnalogInputs m_pageAnalogInputs;
    CPagePulseTrain m_pagePulseTrain;
    CPageInput m_pageInput;
    CPageOutputs m_pageOutputs;
    CPagePGDivider m_pagePGDivider;
    CPageFinal m_pageFinal;

    int m_nMotorKind = kRotaryMotor;
    int m_bSerialEncoder = 0;
    int m_nControlMode = 0;
};
