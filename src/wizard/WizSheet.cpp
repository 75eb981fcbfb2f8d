/*
 * Runs the set-up wizard's sheet: it fills the host's parameter map with starting values, takes
 * one size that fits its pages and has the pages write their values back. OnInitDialog collects
 * the parameters, sets up the banner and then builds and measures the pages, in that order. The
 * map belongs to the host and is what the sheet and its pages share; ApplyPages updates it, and
 * the control mode decides which pages take part. Buttons and the question before cancelling go by
 * a page's index, so the order in which the constructor adds the pages matters.
 */
#include "wizard/WizSheet.h"

#include "fw/Interaction.h"
#include "parameters/ParameterMap.h"
#include "wizard/HexValueText.h"
#include "wizard/WizardHost.h"

#include <QComboBox>
#include <QLayout>

#include <algorithm>
#include <vector>

namespace {

constexpr int kBannerTitleHeight = 20;
constexpr int kBannerDescriptionHeight = 16;
constexpr unsigned kBannerColor = 0xE1FFFF;
constexpr int kBannerHeight = 65;
constexpr int kSheetWidth = 560;

enum class Stored { Hex, Decimal };

// Keys whose values the map holds in the same text form. CollectParameters leaves out a
// version320Only group when the database is older than build 320.
struct StartingKeys
{
    QStringList keys;
    Stored form;
    bool version320Only;
};

QStringList userUnitKeys()
{
    QStringList keys;
    // The bounds are hexadecimal like the key names, so the twelve keys run from Pn2B0 through
    // Pn2B9 and Pn2BA to Pn2BB.
    for (int number = 0x2B0; number <= 0x2BB; ++number)
        keys << QStringLiteral("Pn") + QString::number(number, 16).toUpper();
    return keys;
}

const std::vector<StartingKeys>& startingKeys()
{
    static const std::vector<StartingKeys> groups = {
        {{"Pn000", "Pn080", "Pn190", "Pn191"}, Stored::Hex, false},
        {{"Pn2A0", "Pn2A1"}, Stored::Decimal, true},
        {{"Pn2F0", "Pn2F1"}, Stored::Hex, true},
        {userUnitKeys(), Stored::Decimal, false},
        {{"Pn2A3", "Pn2A2", "Pn2A5", "Pn2A4", "Pn2A6", "Pn2C0", "Pn2C4", "Pn500", "Pn300", "Pn400"},
         Stored::Decimal,
         false},
        {{"Pn200"}, Stored::Hex, false},
        {{"Pn202", "Pn203"}, Stored::Decimal, false},
        {{"Pn50A", "Pn50B", "Pn50C", "Pn50D", "Pn2D1", "Pn2C7", "Pn50E", "Pn50F", "Pn510", "Pn2D2", "Pn512"},
         Stored::Hex,
         false},
        {{"Pn201", "Pn281"}, Stored::Decimal, false},
    };
    return groups;
}

// "0x" and the value: four digits when the value is a hexadecimal number (with or without its
// own "0x"), else as it came (a bare "0x" for an empty value).
QString hexStartingValue(const QString& value)
{
    return wizard::HexValueText::ValueOf(value) >= 0 ? wizard::HexValueText::Normalised(value)
                                                     : QStringLiteral("0x") + value;
}

} // namespace

// The pages get the sheet while it is still being constructed. m_nMotorKind, m_bSerialEncoder and
// m_nControlMode are declared after the pages and set after them, so a page's constructor must not
// read them.
CWizSheet::CWizSheet(wizard::WizardHost& host, QWidget* parent)
    : fw::PropertySheet({}, parent)
    , m_host(host)
    , m_pageMotorSelect(*this)
    , m_pageDriverMode(*this)
    , m_pageUserUnits(*this)
    , m_pageDefaultProfile(*this)
    , m_pageAnalogInputs(*this)
    , m_pagePulseTrain(*this)
    , m_pageInput(*this)
    , m_pageOutputs(*this)
    , m_pagePGDivider(*this)
    , m_pageFinal(*this)
{
    // PageIndex names these positions, so this order and the enum must change together.
    for (fw::PropertyPage* page : std::initializer_list<fw::PropertyPage*>{
             &m_pageMotorSelect, &m_pageDriverMode, &m_pageUserUnits, &m_pageDefaultProfile,
             &m_pageAnalogInputs, &m_pagePulseTrain, &m_pageInput, &m_pageOutputs, &m_pagePGDivider,
             &m_pageFinal})
        AddPage(page);
    // The starting width only: a page whose controls need more widens the sheet.
    resize(kSheetWidth, 0);
}

CWizSheet::~CWizSheet() = default;

bool CWizSheet::OnInitDialog()
{
    fw::PropertySheet::OnInitDialog();
    // The map is filled before keepOneSize builds the pages, and the banner has its font sizes
    // before its text heights are measured there.
    CollectParameters();
    SetupBanner();
    wizard::TranslateWindow(m_host, this);
    keepOneSize();
    return true;
}

void CWizSheet::keepOneSize()
{
    std::vector<CWizPage*> pages;
    for (int i = 0; i < GetPageCount(); ++i) {
        if (auto* page = qobject_cast<CWizPage*>(GetPage(i)))
            pages.push_back(page);
    }
    // All pages are built before anything is measured; one built later could need more room and
    // change the sheet's size.
    for (CWizPage* page : pages)
        page->EnsureBuilt();
    layout()->activate();
    // As small as the pages allow, as a sheet of dialog templates is.
    const int width = std::max(kSheetWidth, minimumSizeHint().width());
    const QMargins margins = layout()->contentsMargins();
    // Measured from the width the sheet is about to take, not its present one, because the width
    // decides where the text wraps. A minimum width of 610 with margins of 9 on both sides gives
    // 592.
    const int bannerWidth = width - margins.left() - margins.right();
    int bannerHeight = 0;
    for (const CWizPage* page : pages)
        bannerHeight = std::max(
            bannerHeight, m_banner.HeightFor(page->BannerTitle(), page->BannerDescription(), bannerWidth));
    m_banner.ReserveHeight(bannerHeight);
    // The reserved banner height changes the minimum height, so the layout is activated again
    // before that height is read.
    layout()->activate();
    resize(width, minimumSizeHint().height());
}

parameters::ParameterMap& CWizSheet::ParameterMap() const
{
    return m_host.GetParameterMap();
}

bool CWizSheet::HasVersion320Parameters() const
{
    return wizard::HasVersion320Parameters(m_host);
}

QString CWizSheet::MapValue(const QString& key, const QString& fallback) const
{
    QString value = fallback;
    ParameterMap().Lookup(key, value);
    return value;
}

void CWizSheet::CollectParameters()
{
    parameters::ParameterMap& map = ParameterMap();
    // Nothing of an earlier run may stay: without build 320 its four keys must be absent, so that
    // MapValue gives the fallback for them.
    map.RemoveAll();
    const bool version320 = HasVersion320Parameters();
    for (const StartingKeys& group : startingKeys()) {
        if (group.version320Only && !version320)
            continue;
        for (const QString& key : group.keys) {
            const QString value = GetInitialParameterValue(key);
            map.SetAt(key, group.form == Stored::Hex ? hexStartingValue(value) : value);
        }
    }
}

QString CWizSheet::GetInitialParameterValue(const QString& key)
{
    constexpr int kRerunState = 2;
    // A rerun starts from what the parameters view holds now, not from the catalogue defaults.
    if (m_host.GetProjectState() != kRerunState)
        return m_host.GetParameterDefault(key);
    return m_host.GetParametersViewValue(key);
}

int CWizSheet::FindComboItemByData(const QComboBox* combo, int value)
{
    if (!combo)
        return -1;
    for (int i = 0; i < combo->count(); ++i) {
        bool ok = false;
        // An item without a number converts to 0 and would match a search for 0; ok, which toInt
        // sets before it is tested, rules that out.
        if (combo->itemData(i).toInt(&ok) == value && ok)
            return i;
    }
    return -1;
}

void CWizSheet::SetupBanner()
{
    m_banner.SetFontSizes(kBannerTitleHeight, kBannerDescriptionHeight);
    m_banner.SetBackgroundColor(kBannerColor);
    m_banner.SetHeight(kBannerHeight);
    m_banner.SetReserveIconSpace(false);
    // SetupBanner can be called again: the settings are applied anew, but the banner is created
    // once.
    if (!m_banner.IsCreated())
        m_banner.CreateOnSheet(this);
}

// Outside control mode 13 three pages are skipped, so the map keeps what it already holds for
// their keys.
void CWizSheet::ApplyPages()
{
    m_pageMotorSelect.UpdateParameterMap();
    m_pageDriverMode.UpdateParameterMap();
    if (m_nControlMode == kProgrammingMode) {
        m_pageUserUnits.UpdateParameterMap();
        m_pageDefaultProfile.UpdateParameterMap();
        m_pageAnalogInputs.UpdateParameterMap();
    }
    m_pagePulseTrain.UpdateParameterMap();
    m_pageInput.UpdateParameterMap();
    m_pageOutputs.UpdateParameterMap();
    m_pagePGDivider.UpdateParameterMap();
}

void CWizSheet::SetWizardButtonsFor(const fw::PropertyPage& page, bool finish)
{
    // With ten pages, index 0 gets Next, index 4 gets Back and Next, and index 9 gets Back and
    // Finish. When finish is set for index 4, Finish is added and Next stays.
    const int index = GetPageIndex(&page);
    const bool last = index == GetPageCount() - 1;
    unsigned flags = 0;
    if (last || finish)
        flags |= fw::PSWIZB_FINISH;
    if (!last)
        flags |= fw::PSWIZB_NEXT;
    if (index > 0)
        flags |= fw::PSWIZB_BACK;
    SetWizardButtons(flags);
}

bool CWizSheet::QueryCancel()
{
    bool pastFirstPage = false;
    // A page counts as reached once it has a window. The first page is left out, since it is shown
    // from the start.
    for (int index = 1; index < GetPageCount(); ++index)
        pastFirstPage = pastFirstPage || GetPage(index)->HasWindow();
    if (!pastFirstPage)
        return true;
    const QString question = wizard::TranslateText(
        m_host, QStringLiteral("Cancel the set-up wizard? What you entered in it is lost."));
    // No is the default button, so Enter alone keeps the wizard open.
    return fw::interaction().messageBox(question, {}, fw::MB_YESNO | fw::MB_ICONQUESTION | fw::MB_DEFBUTTON2,
                                        this) == fw::IDYES;
}
