/*
 * Edits the cam profiles of a document: a list on the left chooses the profile that the property
 * sheet on the right shows. SelectProfile is where a profile becomes current, setting m_pProfile
 * and the sheet before the pages refill. The list's cursor events lead there, as do adding and
 * deleting. Before another profile is shown, one is added or the dialog finishes,
 * leaveCurrentProfile must succeed, so that no open edit or unfinished segment row is lost
 * unasked. Changes go straight into the document, and both ways of closing refresh its views.
 */
#include "cam/ElectronicCamDlg.h"

#include "cam/CamDoc.h"
#include "cam/CamGridColumns.h"
#include "cam/CamHost.h"
#include "cam/CamPositionSettingPage.h"
#include "cam/CamTexts.h"
#include "cam/CamView.h"
#include "comm/CamDownloadPlan.h"
#include "controls/VSFlexGrid.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"
#include "platform/IniFile.h"
#include "res/ResourceIds.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr short kDeleteKey = 46;
// Limits the length only; the typed number still needs the range check in OnAddProfile.
constexpr int kNumberLength = 3;

QPushButton* makeButton(fw::Dialog& dialog, int id, const QString& text)
{
    auto* button = new QPushButton(text, &dialog);
    // Buttons in a Qt dialog are auto-default unless told otherwise, and Enter in the number field
    // could then press one.
    button->setAutoDefault(false);
    dialog.RegisterControl(id, button);
    return button;
}

} // namespace

CElectronicCamDlg::CElectronicCamDlg(CCamDoc* document, cam::CamHost* host, bool debug, QWidget* parent)
    : fw::Dialog(parent)
    , m_sheet(*this)
    , m_pDocument(document)
    , m_pHost(host)
    , m_bDebug(debug)
{
    setWindowTitle(QStringLiteral("Electronic Cam"));
    m_pProfileGrid = new CVSFlexGrid(this);
    m_pProfileGrid->setControlId(res::IDC_CAM_PROFILE_LIST);
    RegisterControl(res::IDC_CAM_PROFILE_LIST, m_pProfileGrid);
    m_pNumber = new QLineEdit(this);
    m_pNumber->setMaxLength(kNumberLength);
    RegisterControl(res::IDC_CAM_PROFILE_NUMBER, m_pNumber);
    QPushButton* add = makeButton(*this, res::IDC_CAM_ADD_PROFILE, QStringLiteral("Add Profile"));
    m_pDelete = makeButton(*this, res::IDC_CAM_DELETE_PROFILE, QStringLiteral("Delete Profile"));
    m_pPrint = makeButton(*this, res::IDC_CAM_PRINT, QStringLiteral("Print"));
    QPushButton* finish = makeButton(*this, fw::IDOK, QStringLiteral("Finish"));
    QPushButton* cancel = makeButton(*this, fw::IDCANCEL, QStringLiteral("Cancel"));

    // Every page of the sheet exists from the start.
    m_sheet.CreateInside(this);

    auto* profiles = new QVBoxLayout;
    profiles->addWidget(m_pProfileGrid, 1);
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(m_pNumber);
    numberRow->addWidget(add);
    profiles->addLayout(numberRow);
    profiles->addWidget(m_pDelete);
    profiles->addWidget(m_pPrint);
    auto* top = new QHBoxLayout;
    top->addLayout(profiles);
    top->addWidget(&m_sheet, 1);
    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch();
    closeRow->addWidget(finish);
    closeRow->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(closeRow);

    connect(add, &QPushButton::clicked, this, &CElectronicCamDlg::OnAddProfile);
    connect(m_pDelete, &QPushButton::clicked, this, &CElectronicCamDlg::OnDeleteProfile);
    connect(m_pPrint, &QPushButton::clicked, this, &CElectronicCamDlg::OnPrint);
    connect(finish, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    // The first event can still refuse the move, the second comes after it: the first settles the
    // old profile, the second shows the new one.
    connect(m_pProfileGrid, &CVSFlexGrid::BeforeCursorMove, this, &CElectronicCamDlg::onProfileCursorMoving);
    connect(m_pProfileGrid, &CVSFlexGrid::AfterCursorMove, this, &CElectronicCamDlg::onProfileCursorMoved);
    connect(m_pProfileGrid, &CVSFlexGrid::KeyUp, this, &CElectronicCamDlg::onProfileKeyUp);
}

CElectronicCamDlg::~CElectronicCamDlg() = default;

bool CElectronicCamDlg::OnInitDialog()
{
    fw::Dialog::OnInitDialog();
    const int count = m_pDocument ? int(m_pDocument->Profiles().size()) : 0;
    if (count == 0) {
        // The number field and the add button stay enabled, as they are the way out of an empty
        // document.
        enableEditing(false);
        m_sheet.SetActivePage(CCamPropertySheet::FlowChartPage);
    } else {
        // m_nFirstProfile is an index in the document, not a profile number; one out of range
        // falls back to the first profile.
        const int first = m_nFirstProfile >= 0 && m_nFirstProfile < count ? m_nFirstProfile : 0;
        // Runs before the list is filled, so the cursor placed there finds its profile already
        // shown and does not load it again.
        SelectProfile(m_pDocument->Profiles()[std::size_t(first)]->number);
        m_sheet.SetActivePage(CCamPropertySheet::PositionSettingPage);
    }
    fillProfileGrid();
    fw::TranslateWindow(this);
    return true;
}

void CElectronicCamDlg::enableEditing(bool enable)
{
    m_sheet.setEnabled(enable);
    m_pDelete->setEnabled(enable);
}

// ---- profile list

void CElectronicCamDlg::fillProfileGrid()
{
    m_pProfileGrid->SetCols(3);
    m_pProfileGrid->SetHeaderRowCount(1);
    m_pProfileGrid->SetHeaderColCount(0);
    m_pProfileGrid->SetEditMode(0);
    m_pProfileGrid->SetCellText(0, ColNumber, cam::Translated("Profile#"));
    m_pProfileGrid->SetCellText(0, ColType, cam::Translated("Type"));
    m_pProfileGrid->SetCellText(0, ColSize, cam::Translated("Size"));
    m_pProfileGrid->SetColHidden(ColType, true);
    fillProfileRows();
    // Row 0 is the header, so index 0 is row 1, and an index of -1 gives row 0 and moves nothing.
    const long firstRow = m_nFirstProfile + 1;
    if (firstRow >= 1 && firstRow < m_pProfileGrid->GetRows())
        m_pProfileGrid->SetCurrentRow(firstRow);
}

// One row per profile in the document's order, which is by number.
void CElectronicCamDlg::fillProfileRows()
{
    const int count = m_pDocument ? int(m_pDocument->Profiles().size()) : 0;
    m_pProfileGrid->SetRows(count + 1);
    for (int i = 0; i < count; ++i) {
        const CCamProfile& profile = *m_pDocument->Profiles()[std::size_t(i)];
        m_pProfileGrid->SetCellText(i + 1, ColNumber, QString::number(profile.number));
        m_pProfileGrid->SetCellText(i + 1, ColType, QString::number(profile.type));
        m_pProfileGrid->SetCellText(i + 1, ColSize, QString::number(profile.Size()));
    }
    cam::FitColumnsToShowAll(*m_pProfileGrid);
}

long CElectronicCamDlg::rowOfNumber(int number) const
{
    for (long row = 1; row < m_pProfileGrid->GetRows(); ++row) {
        if (numberInRow(row) == number)
            return row;
    }
    return -1;
}

int CElectronicCamDlg::numberInRow(long row) const
{
    // Text without a number gives 0.
    return platform::IniFile::leadingInt(m_pProfileGrid->GetCellText(row, ColNumber).trimmed()).value_or(0);
}

// Another profile is shown only once the one shown now has taken or left what was typed into it.
void CElectronicCamDlg::onProfileCursorMoving(long oldRow, long /*oldCol*/, long newRow, long /*newCol*/,
                                              bool* cancel)
{
    // Nothing is asked when the target is the header, the same row or the profile already shown.
    // The last case occurs in OnAddProfile, which selects the new profile before it moves the
    // cursor.
    if (newRow < 1 || newRow == oldRow || !m_pProfile || m_pProfile->number == numberInRow(newRow))
        return;
    // Cancelling keeps the cursor on the old row, so list and sheet still agree.
    if (!leaveCurrentProfile())
        *cancel = true;
}

void CElectronicCamDlg::onProfileCursorMoved(long oldRow, long /*oldCol*/, long newRow, long /*newCol*/)
{
    if (newRow < 1 || newRow == oldRow)
        return;
    const int number = numberInRow(newRow);
    if (!m_pProfile || m_pProfile->number != number)
        SelectProfile(number);
}

void CElectronicCamDlg::onProfileKeyUp(short* keyCode, short /*shift*/)
{
    if (*keyCode == kDeleteKey)
        OnDeleteProfile();
}

void CElectronicCamDlg::SelectProfile(int number)
{
    if (!m_pDocument)
        return;
    // Turns the sheet and the delete button back on once the first profile has been added to an
    // empty document.
    enableEditing(!m_pDocument->Profiles().empty());
    CCamProfile* profile = m_pDocument->FindProfile(number);
    // An unknown number leaves the former profile on the sheet.
    if (!profile)
        return;
    // The pages fetch their profile through the sheet, so it must be set before they are refilled.
    m_pProfile = profile;
    m_sheet.SetProfile(profile);
    m_sheet.GetPositionSettingPage().FillGrid();
    m_sheet.GetDataListPage().FillSegmentGrid();
    m_sheet.GetDataGraphPage().FillChart();
}

CCamProfile* CElectronicCamDlg::AddProfile(int number, quint16 type, std::unique_ptr<CCamProfile> profile)
{
    // The document takes over the profile; without a document it is destroyed on return and the
    // result is nullptr.
    return m_pDocument ? m_pDocument->AddProfile(number, type, std::move(profile)) : nullptr;
}

void CElectronicCamDlg::OnAddProfile()
{
    const int number = platform::IniFile::leadingInt(m_pNumber->text().trimmed()).value_or(0);
    // Shows the user the number that was actually read from the text.
    m_pNumber->setText(QString::number(number));
    // The editor makes no profile the drive cannot take.
    const bool outOfRange = number < CCamProfile::MinNumber || number > comm::kLastCamProfileNumber;
    // A number already in the list is refused too, with the short message; the allowed range is
    // added only when the number lies outside it.
    if (!m_pDocument || outOfRange || rowOfNumber(number) >= 0) {
        fw::MessageBeep();
        const QString invalid = cam::Translated("Invalid profile number");
        fw::MessageBox(outOfRange ? invalid + QLatin1Char('\n') + comm::CamProfileNumbersText() : invalid);
        return;
    }
    // Comes before any change to the document, so a refusal adds nothing and the typed number
    // stays in its field.
    if (!leaveCurrentProfile())
        return;
    AddProfile(number, 0, std::make_unique<CCamProfile>());
    // The whole list is refilled because the new profile takes its place by number. Adding 5 to 3
    // and 8 puts it in row 2, where 8 was.
    fillProfileRows();
    // The cursor may already stand on the new profile's row, and then no move would show it, so it
    // is selected explicitly.
    SelectProfile(number);
    m_pProfileGrid->SetCurrentRow(rowOfNumber(number));
    SetModified();
    m_pNumber->clear();
}

void CElectronicCamDlg::OnDeleteProfile()
{
    if (!m_pDocument)
        return;
    const long row = m_pProfileGrid->GetCurrentRow();
    // The header row, or a number the document does not have, ends in nullptr and nothing is
    // deleted.
    CCamProfile* profile = row >= 1 ? m_pDocument->FindProfile(numberInRow(row)) : nullptr;
    if (!profile)
        return;
    const QString question = fw::TranslateText(
        QStringLiteral("Are you sure you want to delete profile %1 ?").arg(profile->number));
    if (fw::MessageBox(question, {}, fw::MB_YESNO | fw::MB_ICONQUESTION) != fw::IDYES)
        return;
    // The dialog and the sheet must let go of the profile before the document deletes it, or both
    // would keep a dangling pointer. With m_pProfile null, the cursor events that follow also have
    // no old profile to ask about.
    if (profile == m_pProfile) {
        dropOpenEdits(); // the rows go with the profile
        m_pProfile = nullptr;
        m_sheet.SetProfile(nullptr);
    }
    m_pDocument->DeleteProfile(profile);
    m_pProfileGrid->RemoveRow(row);
    if (m_pDocument->Profiles().empty()) {
        m_sheet.SetActivePage(CCamPropertySheet::FlowChartPage);
        enableEditing(false);
    } else {
        // The row that moved up takes the cursor, or the new last row when the last was deleted:
        // deleting row 3 of 3 leaves a grid of 3 rows with its header, so 3 is clamped to 2.
        const long current = std::clamp<long>(row, 1, m_pProfileGrid->GetRows() - 1);
        m_pProfileGrid->SetCurrentRow(current);
        // Needed because the row number often stays the same: after row 2 of 3 is deleted, another
        // profile stands in row 2, and onProfileCursorMoved ignores a move to the same row.
        SelectProfile(numberInRow(current));
    }
    SetModified();
}

void CElectronicCamDlg::OnPrint()
{
    // The flow chart page falls into the default case and prints nothing.
    switch (m_sheet.GetActiveIndex()) {
    case CCamPropertySheet::PositionSettingPage:
        m_sheet.GetPositionSettingPage().PrintPage();
        break;
    case CCamPropertySheet::DataListPage:
        m_sheet.GetDataListPage().PrintPage();
        break;
    case CCamPropertySheet::DataGraphPage:
        m_sheet.GetDataGraphPage().PrintPage();
        break;
    default:
        break;
    }
}

// ---- the sheet's owner

void CElectronicCamDlg::EnablePrint(bool enable)
{
    m_pPrint->setEnabled(enable);
}

void CElectronicCamDlg::ShowProfileSize(int size)
{
    // The row is found by the shown profile's number rather than taken from the cursor, so the
    // size cannot land on another profile's row.
    const long row = m_pProfile ? rowOfNumber(m_pProfile->number) : -1;
    if (row >= 1)
        m_pProfileGrid->SetCellText(row, ColSize, QString::number(size));
}

QString CElectronicCamDlg::DocumentFile() const
{
    return m_pDocument ? m_pDocument->GetPathName() : QString();
}

void CElectronicCamDlg::SetModified()
{
    if (m_pHost)
        m_pHost->SetModified(true);
}

// ---- closing

void CElectronicCamDlg::OnOK()
{
    if (!leaveCurrentProfile())
        return;
    updateCamViews();
    EndDialog(fw::IDOK);
}

// Cancel closes like Finish, but never stays for a value the page refuses: that value is dropped.
void CElectronicCamDlg::OnCancel()
{
    if (!takeOpenEdits())
        dropOpenEdits();
    // An unfinished segment row can still keep the dialog open, even on Cancel.
    if (!leaveUnfinishedSegment())
        return;
    updateCamViews();
    EndDialog(fw::IDCANCEL);
}

// False when the profile shown keeps the user: a value in a cell's editor was refused, or a segment row
// without curve shape is to be finished.
bool CElectronicCamDlg::leaveCurrentProfile()
{
    // The order matters: a value still in an editor has to reach its cell before the row is judged
    // finished or not, and after a refused value the second question is not asked.
    return takeOpenEdits() && leaveUnfinishedSegment();
}

// False when a page's grid refused the value in its open editor: the editor stays open with it.
bool CElectronicCamDlg::takeOpenEdits()
{
    // The search goes through all nested children, so it reaches the grids on the sheet's pages
    // and not only the profile list.
    for (CVSFlexGrid* grid : findChildren<CVSFlexGrid*>()) {
        if (!grid->isEditing())
            continue;
        // Setting the current row to itself moves nothing but makes the grid finish its edit; an
        // editor still open afterwards means the value was refused.
        grid->SetCurrentRow(grid->GetCurrentRow());
        if (grid->isEditing())
            return false;
    }
    return true;
}

void CElectronicCamDlg::dropOpenEdits()
{
    for (CVSFlexGrid* grid : findChildren<CVSFlexGrid*>())
        grid->CancelEdit();
}

// A row whose values were typed but that has no curve shape is not part of the profile: leaving the
// profile asks before it drops them.
bool CElectronicCamDlg::leaveUnfinishedSegment()
{
    // Without a current profile there is no row to lose, and the page is not asked.
    return !m_pProfile || m_sheet.GetPositionSettingPage().LeaveUnfinishedRow();
}

void CElectronicCamDlg::updateCamViews()
{
    if (!m_pDocument)
        return;
    // No sender is named, so no view is left out. The refill puts each cam view's cursor on its
    // first profile, which is why the selection below has to come afterwards.
    m_pDocument->UpdateAllViews(nullptr);
    const long row = m_pProfileGrid->GetCurrentRow();
    if (m_pProfileGrid->GetRows() <= 1 || row < 1)
        return;
    const auto& profiles = m_pDocument->Profiles();
    const CCamProfile* shown = m_pDocument->FindProfile(numberInRow(row));
    // The view wants an index in the document, not a profile number. With profiles 3, 5 and 8 and
    // the cursor on 8, the index is 2, which the view shows in row 4 below its two headers.
    const auto found = std::find_if(profiles.begin(), profiles.end(),
                                    [shown](const auto& profile) { return profile.get() == shown; });
    // Also taken when the number matched no profile, as the null pointer equals no entry.
    if (found == profiles.end())
        return;
    for (fw::View* view : m_pDocument->GetViews()) {
        // The document may have views of other kinds; the cast passes over them.
        if (auto* camView = qobject_cast<CCamView*>(view))
            camView->SelectProfileRow(int(found - profiles.begin()));
    }
}
