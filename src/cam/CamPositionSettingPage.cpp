/*
 * Lets the user edit the current profile's segments in a grid, where a row counts as a segment
 * once its curve shape cell has text. A typed value passes OnBeforeEdit, OnValidateEdit and
 * OnAfterEdit in that order: the second tries the change on a clone, the third makes it. The shape
 * button turns a pending row into a segment through the same updateAndChain. The profile is the
 * source and the grid its picture, so the n-th segment row must stand for the n-th segment
 * whenever refreshRows copies the profile back into the cells.
 */
#include "cam/CamPositionSettingPage.h"

#include "cam/CamCurveShape.h"
#include "cam/CamFileDialog.h"
#include "cam/CamGridColumns.h"
#include "cam/CamPointGeneration.h"
#include "cam/CamProfile.h"
#include "cam/CamProfileFile.h"
#include "cam/CamPropertySheet.h"
#include "cam/CamSegmentKeys.h"
#include "cam/CamTexts.h"
#include "cam/CurveShapeDlg.h"
#include "controls/VSFlexGrid.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"
#include "platform/FileHelpers.h"
#include "res/ResourceIds.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using Result = cam::ProfileEditor::Result;
using Deletion = cam::ProfileEditor::Deletion;

namespace {

constexpr long kReadOnlyColor = 0x8000000F; // the colour of the header cells
constexpr long kPrintMargin = 1440;         // twips

const char* const kStepOutOfRange =
    "The difference between two slave positions is out of range (-32,768 to 32,767)";
const char* const kNextStepOutOfRange = "The change is forbidden because it requires a change in two slave "
                                        "positions in the next segment, and the "
                                        "difference is out of range (-32,768 to 32,767)";

const char* const kTooManyPoints =
    "The setting combination of segment 'Master End' and 'Master Step' requires more than 256 points";

// Both questions concern the same kind of row, but Yes has different results: here the typed
// values are given up, below they stay in the grid and are only left out of the file.
const char* const kDiscardUnfinishedRow = "Segment %1 has no curve shape, so it is not part of the profile.\n"
                                          "Discard the values typed into it?";
const char* const kSaveWithoutUnfinishedRow =
    "Segment %1 has no curve shape, so it is not part of the profile.\n"
    "Save the profile without it?";

const cam::FileChoice kProfileFileSave{QStringLiteral("Save Cam Profile ..."),
                                       QStringLiteral("Cam Profile File Type (*.QCP)"),
                                       QStringLiteral("QCP")};
const cam::FileChoice kProfileFileOpen{QStringLiteral("Open Cam Profile ..."),
                                       QStringLiteral("Cam Profile File Type (*.QCP)"),
                                       QStringLiteral("QCP")};

void showMessage(const char* english, unsigned style = fw::MB_OK | fw::MB_ICONEXCLAMATION)
{
    fw::MessageBox(cam::Translated(english), {}, style);
}

bool isArray(const CCamSegment& segment)
{
    // A name that FindCurveShape does not know gives an empty optional, which compares unequal, so
    // an unknown shape is not treated as an array.
    return cam::FindCurveShape(segment.curveShape) == cam::CurveShape::Array;
}

std::vector<int> usedPoints(const CCamSegment& segment)
{
    // The table has a fixed size and its entries after nPoints are filler zeros, so only the used
    // part is copied.
    return {segment.points.begin(), segment.points.begin() + segment.nPoints};
}

} // namespace

CCamPositionSettingPage::CCamPositionSettingPage()
    : cam::CamSheetPage(res::IDD_CAM_POSITION_SETTING, QStringLiteral("Position Setting"))
{
    m_pGrid = new CVSFlexGrid(this);
    m_pGrid->setControlId(res::IDC_CAM_SEGMENT_GRID);
    RegisterControl(res::IDC_CAM_SEGMENT_GRID, m_pGrid);

    auto* insert = new QPushButton(QStringLiteral("Insert Segment"), this);
    auto* remove = new QPushButton(QStringLiteral("Delete Segment"), this);
    auto* file = new QGroupBox(QStringLiteral("Cam Profile File"), this);
    auto* save = new QPushButton(QStringLiteral("Save"), file);
    auto* open = new QPushButton(QStringLiteral("Open"), file);
    RegisterControl(res::IDC_CAM_INSERT_SEGMENT, insert);
    RegisterControl(res::IDC_CAM_DELETE_SEGMENT, remove);
    RegisterControl(res::IDC_CAM_SAVE_PROFILE, save);
    RegisterControl(res::IDC_CAM_OPEN_PROFILE, open);

    auto* fileRow = new QHBoxLayout(file);
    fileRow->addWidget(save);
    fileRow->addWidget(open);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(insert);
    buttons->addWidget(remove);
    buttons->addStretch();
    buttons->addWidget(file);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pGrid, 1);
    layout->addLayout(buttons);

    connect(insert, &QPushButton::clicked, this, &CCamPositionSettingPage::OnInsertSegment);
    connect(remove, &QPushButton::clicked, this, &CCamPositionSettingPage::OnDeleteSegment);
    connect(save, &QPushButton::clicked, this, &CCamPositionSettingPage::OnSave);
    connect(open, &QPushButton::clicked, this, &CCamPositionSettingPage::OnOpen);
    connect(m_pGrid, &CVSFlexGrid::AfterCursorMove, this, &CCamPositionSettingPage::OnAfterCursorMove);
    connect(m_pGrid, &CVSFlexGrid::EnterCell, this, &CCamPositionSettingPage::OnEnterCell);
    // These three signals carry one edit: BeforeEdit can stop it from opening, ValidateEdit can
    // refuse the typed text, and AfterEdit stores the accepted value in the profile.
    connect(m_pGrid, &CVSFlexGrid::BeforeEdit, this, &CCamPositionSettingPage::OnBeforeEdit);
    connect(m_pGrid, &CVSFlexGrid::ValidateEdit, this, &CCamPositionSettingPage::OnValidateEdit);
    connect(m_pGrid, &CVSFlexGrid::AfterEdit, this, &CCamPositionSettingPage::OnAfterEdit);
    connect(m_pGrid, &CVSFlexGrid::CellButtonClick, this,
            [this](long row, long /*col*/) { OnCurveShapeButton(row); });
}

bool CCamPositionSettingPage::OnInitDialog()
{
    cam::CamSheetPage::OnInitDialog();
    setWindowTitle(cam::Translated("Position Setting"));
    initGrid();
    fw::TranslateWindow(this);
    return true;
}

void CCamPositionSettingPage::initGrid()
{
    // One header row and the first pending row; a grid without a pending row would give the user
    // nowhere to enter a segment.
    m_pGrid->SetRows(2);
    m_pGrid->SetCols(ColumnCount);
    m_pGrid->SetHeaderRowCount(1);
    m_pGrid->SetHeaderColCount(1);
    m_pGrid->SetEditMode(2);
    m_pGrid->SetFontName(QStringLiteral("Arial"));
    m_pGrid->SetFontSize(8);
    // The order must match the Column enum, as the loop below uses the column number as the index.
    const char* const headers[] = {"Segment#",  "Master Start", "Master End", "Slave Start",
                                   "Slave End", "Master Step",  "Curve Shape"};
    for (int col = 0; col < ColumnCount; ++col)
        m_pGrid->SetCellText(0, col, cam::Translated(headers[col]));
    m_pGrid->SetCellText(1, ColSegment, QStringLiteral("1"));
    // With no segment before it, the first row starts the chain at master 0 and slave 0.
    writePendingRow(1, 0, 0);
    showReadOnly(1);
    m_pGrid->SetColComboList(ColCurveShape, QStringLiteral("..."));
    m_pGrid->SetCurrentRow(1);
    m_pGrid->SetCurrentCol(ColMasterEnd);
    cam::FitColumnsToShowAll(*m_pGrid);
}

bool CCamPositionSettingPage::OnSetActive()
{
    if (cam::CamSheetOwner* owner = GetOwner())
        owner->EnablePrint(true);
    return true;
}

bool CCamPositionSettingPage::OnKillActive()
{
    return takeOpenEdit();
}

bool CCamPositionSettingPage::takeOpenEdit()
{
    // Setting the current row to itself moves nothing but makes the grid finish an open edit,
    // which runs OnValidateEdit. If the editor is still open afterwards, the value was refused.
    m_pGrid->SetCurrentRow(m_pGrid->GetCurrentRow());
    return !m_pGrid->isEditing();
}

// ---- the table and the profile

bool CCamPositionSettingPage::cellEmpty(long row, long col) const
{
    // Blanks count as empty, in line with rowValues, which trims the curve shape.
    return m_pGrid->GetCellText(row, col).trimmed().isEmpty();
}

bool CCamPositionSettingPage::HoldsSegment(long row) const
{
    return row >= 1 && row < m_pGrid->GetRows() && !cellEmpty(row, ColCurveShape);
}

long CCamPositionSettingPage::UnfinishedRow() const
{
    for (long row = 1; row < m_pGrid->GetRows(); ++row) {
        // Master Start and Slave Start are left out because the page writes them itself: a fresh
        // pending row already has both, though the user typed nothing.
        const bool typed =
            !cellEmpty(row, ColMasterEnd) || !cellEmpty(row, ColSlaveEnd) || !cellEmpty(row, ColMasterStep);
        if (typed && !HoldsSegment(row))
            return row;
    }
    // Row 0 is the header, so 0 can't be mistaken for a row with values.
    return 0;
}

bool CCamPositionSettingPage::LeaveUnfinishedRow()
{
    return askAboutUnfinishedRow(kDiscardUnfinishedRow);
}

bool CCamPositionSettingPage::askAboutUnfinishedRow(const char* question)
{
    const long row = UnfinishedRow();
    if (row == 0)
        return true;
    if (fw::MessageBox(cam::Translated(question).arg(row), {}, fw::MB_YESNO | fw::MB_ICONQUESTION) ==
        fw::IDYES)
        return true;
    // The question can come up while another page is shown, so this page is brought forward before
    // the cursor and the focus are set on its grid.
    if (CCamPropertySheet* sheet = GetCamSheet())
        sheet->SetActivePage(CCamPropertySheet::PositionSettingPage);
    m_pGrid->SetCurrentRow(row);
    m_pGrid->SetCurrentCol(ColCurveShape);
    m_pGrid->activateWindow(); // the window the question was over, which the box may not give back
    m_pGrid->setFocus();
    return false;
}

int CCamPositionSettingPage::SegmentIndex(long row) const
{
    int index = 0;
    // Pending rows are passed over, so row number and index drift apart. With a segment in row 1,
    // a pending row 2 and a segment in row 3, rows 2 and 3 both give 1: the pending row would be
    // inserted in front of the segment now at index 1.
    for (long r = 1; r < row; ++r) {
        if (HoldsSegment(r))
            ++index;
    }
    return index;
}

CCamSegment CCamPositionSettingPage::rowValues(long row) const
{
    const auto number = [this, row](long col) {
        // Text that is no whole number also reads as 0, so callers that must tell an empty cell
        // from a typed 0 ask cellEmpty first.
        return cam::WholeNumber(m_pGrid->GetCellText(row, col)).value_or(0);
    };
    CCamSegment values;
    values.masterStart = number(ColMasterStart);
    values.masterEnd = number(ColMasterEnd);
    values.slaveStart = number(ColSlaveStart);
    values.slaveEnd = number(ColSlaveEnd);
    values.masterStep = number(ColMasterStep);
    values.curveShape = m_pGrid->GetCellText(row, ColCurveShape).trimmed();
    return values;
}

void CCamPositionSettingPage::writePendingRow(long row, int masterStart, int slaveStart)
{
    m_pGrid->SetCellText(row, ColMasterStart, QString::number(masterStart));
    m_pGrid->SetCellText(row, ColSlaveStart, QString::number(slaveStart));
    // The empty shape is what marks the row as pending for HoldsSegment.
    m_pGrid->SetCellText(row, ColCurveShape, QString());
}

void CCamPositionSettingPage::showReadOnly(long row)
{
    // These two cells follow from the segment before and can't be typed into, so they get the look
    // of header cells.
    m_pGrid->SetCellRangeProperty(6, row, ColMasterStart, row, ColMasterStart, kReadOnlyColor);
    m_pGrid->SetCellRangeProperty(6, row, ColSlaveStart, row, ColSlaveStart, kReadOnlyColor);
}

void CCamPositionSettingPage::renumber()
{
    // Needed after each row added or removed. Pending rows are numbered too, so the number shown
    // is the grid row and not the index in the profile.
    for (long row = 1; row < m_pGrid->GetRows(); ++row)
        m_pGrid->SetCellText(row, ColSegment, QString::number(row));
}

void CCamPositionSettingPage::refreshRows()
{
    const CCamProfile* profile = GetProfile();
    if (!profile)
        return;
    const auto& segments = profile->segments;
    // Index of the next segment not yet shown. It advances on segment rows only, which keeps the
    // pairing right with a pending row in between.
    std::size_t next = 0;
    const CCamSegment* previous = nullptr;
    for (long row = 1; row < m_pGrid->GetRows(); ++row) {
        // The shape cell decides which rows take a segment, so it must be right before this method
        // runs; one filled shape too many would shift the segments after it into the wrong rows.
        if (HoldsSegment(row) && next < segments.size()) {
            const CCamSegment& segment = *segments[next++];
            m_pGrid->SetCellText(row, ColMasterStart, QString::number(segment.masterStart));
            m_pGrid->SetCellText(row, ColMasterEnd, QString::number(segment.masterEnd));
            m_pGrid->SetCellText(row, ColSlaveStart, QString::number(segment.slaveStart));
            m_pGrid->SetCellText(row, ColSlaveEnd, QString::number(segment.slaveEnd));
            m_pGrid->SetCellText(row, ColMasterStep, QString::number(segment.masterStep));
            m_pGrid->SetCellText(row, ColCurveShape, segment.curveShape);
            previous = &segment;
        } else if (previous) {
            // A segment ending at master 100 and slave 50 makes the pending row after it start at
            // 100 and 50.
            writePendingRow(row, previous->masterEnd, previous->slaveEnd);
        } else if (next < segments.size()) {
            // A pending row in front of the first segment takes over that segment's start, since
            // the new segment will begin there.
            writePendingRow(row, segments[next]->masterStart, segments[next]->slaveStart);
        } else {
            // Without a segment in the profile there is nothing to follow, so the start cells keep
            // what the caller wrote.
            m_pGrid->SetCellText(row, ColCurveShape, QString());
        }
        showReadOnly(row);
    }
    cam::FitColumnsToShowAll(*m_pGrid);
}

void CCamPositionSettingPage::FillGrid()
{
    const CCamProfile* profile = GetProfile();
    if (!profile)
        return;
    const auto& segments = profile->segments;
    const long count = long(segments.size());
    // Cutting the grid down to its header first drops the old rows with their texts, so that no
    // value of the former profile stays behind in a pending row.
    m_pGrid->SetRows(1);
    // 3 segments give 1 + 3 + 1 = 5 rows with the header; a full profile of 16 gets 17 rows and no
    // pending one.
    m_pGrid->SetRows(1 + count + (count < CCamProfile::MaxSegments ? 1 : 0));
    for (long i = 0; i < count; ++i)
        m_pGrid->SetCellText(i + 1, ColCurveShape, segments[std::size_t(i)]->curveShape);
    // The zeros last only for an empty profile; otherwise refreshRows replaces them with the end
    // of the last segment.
    if (count < CCamProfile::MaxSegments)
        writePendingRow(count + 1, 0, 0);
    renumber();
    refreshRows();
    m_pGrid->SetCurrentRow(1);
    m_pGrid->SetCurrentCol(ColMasterEnd);
    cam::FitColumnsToShowAll(*m_pGrid);
}

void CCamPositionSettingPage::appendPendingRow()
{
    // ColumnCount - 1 tabs separate ColumnCount empty cells.
    m_pGrid->AddRow(QString(ColumnCount - 1, u'\t'));
    renumber();
    // Gives the new row its start values from the last segment and the read-only colour.
    refreshRows();
}

CCamPositionSettingPage::Outcome CCamPositionSettingPage::updateAndChain(long row, const CCamSegment& values,
                                                                         bool insert,
                                                                         const std::vector<int>* arrayValues,
                                                                         bool take)
{
    CCamProfile* profile = GetProfile();
    if (!profile)
        return Outcome::Refused;
    const int index = SegmentIndex(row);
    // All steps run on a clone, because the segment itself may be accepted and a later one in the
    // chain refused; the profile must then not be left half changed.
    const std::unique_ptr<CCamProfile> trial = profile->Clone();
    cam::ProfileEditor editor(*trial);
    Result result = editor.UpdateSegment(index, values, insert, arrayValues);
    // The same editor result means different things in the two steps: here the segment's own
    // points lie too far apart, after ChainFollowing those of a segment behind it do.
    if (result != Result::Done)
        return result == Result::StepOutOfRange ? Outcome::StepOutOfRange : Outcome::Refused;
    result = editor.ChainFollowing(index);
    if (result != Result::Done)
        return result == Result::StepOutOfRange ? Outcome::NextStepOutOfRange : Outcome::Refused;
    // The profile object stays and only its segments change hands. The old ones go away with the
    // clone, so a pointer to a segment taken before this call must not be used after it.
    if (take)
        profile->SwapSegments(*trial);
    return Outcome::Done;
}

void CCamPositionSettingPage::ShowPointTotal()
{
    const CCamProfile* profile = GetProfile();
    cam::CamSheetOwner* owner = GetOwner();
    if (profile && owner)
        owner->ShowProfileSize(profile->Size());
}

void CCamPositionSettingPage::refuse(Outcome outcome)
{
    // Other refusals get the beep alone, with no text.
    fw::MessageBeep();
    if (outcome == Outcome::StepOutOfRange)
        showMessage(kStepOutOfRange);
    else if (outcome == Outcome::NextStepOutOfRange)
        showMessage(kNextStepOutOfRange);
}

void CCamPositionSettingPage::projectChanged()
{
    if (cam::CamSheetOwner* owner = GetOwner())
        owner->SetModified();
}

void CCamPositionSettingPage::PrintPage()
{
    const CCamProfile* profile = GetProfile();
    if (!profile)
        return;
    const cam::CamSheetOwner* owner = GetOwner();
    m_pGrid->PrintGrid(
        fw::TranslateText(QStringLiteral("Position Setting - Profile %1")).arg(profile->number), 1, 1,
        kPrintMargin, kPrintMargin, owner ? owner->DocumentFile() : QString());
}

// ---- grid events

void CCamPositionSettingPage::OnAfterCursorMove(long /*oldRow*/, long oldCol, long /*newRow*/, long newCol)
{
    // Slave Start is skipped when moving between Master End and Slave End.
    if (newCol == ColSlaveStart && (oldCol == ColMasterEnd || oldCol == ColSlaveEnd)) {
        // The skip goes on in the direction of travel: from Master End to Slave End, and from
        // Slave End back to Master End.
        const long target = oldCol == ColMasterEnd ? ColSlaveEnd : ColMasterEnd;
        // Queued, so that the grid completes the present cursor move before the next one starts;
        // moving it from inside its own signal would nest the two.
        QMetaObject::invokeMethod(
            this, [this, target] { m_pGrid->SetCurrentCol(target); }, Qt::QueuedConnection);
    }
    // Turns editing off on the two columns the chain fills and on again elsewhere, so it has to
    // run on each move.
    m_pGrid->SetEditMode(newCol == ColMasterStart || newCol == ColSlaveStart ? 0 : 2);
}

void CCamPositionSettingPage::OnEnterCell()
{
    // Tab leaves the grid from the last column.
    m_pGrid->SetTabKeyMode(m_pGrid->GetCurrentCol() == ColCurveShape ? 0 : 1);
}

void CCamPositionSettingPage::OnBeforeEdit(long row, long col, bool* cancel)
{
    // The points of an array come from its values, so of its numbers only the slave end stays open
    // to typing; the shape column is left to the general rule below.
    if (HoldsSegment(row) && isArray(rowValues(row)) && col != ColSlaveEnd && col != ColCurveShape) {
        fw::MessageBeep();
        showMessage("This attribute can't be changed for the Array type segment");
        *cancel = true;
        return;
    }
    // Master Start and Slave Start follow the segment before; the shape comes from its button.
    if (col == ColMasterStart || col == ColSlaveStart || col == ColCurveShape)
        *cancel = true;
}

void CCamPositionSettingPage::OnValidateEdit(long row, long col, bool* cancel)
{
    if (col == ColCurveShape)
        return;
    // During validation the typed text is still in the editor and the cell holds the old one, so
    // the new value is read here and put over the row's values below.
    const std::optional<int> value = cam::WholeNumber(m_pGrid->GetEditText());
    if (!value) {
        fw::MessageBeep();
        *cancel = true;
        return;
    }
    CCamSegment values = rowValues(row);
    // Indexed by column, so the order must match the Column enum. The segment number and the curve
    // shape have no number field and stay null.
    int* const fields[ColumnCount] = {nullptr,
                                      &values.masterStart,
                                      &values.masterEnd,
                                      &values.slaveStart,
                                      &values.slaveEnd,
                                      &values.masterStep,
                                      nullptr};
    if (fields[col])
        *fields[col] = *value;

    // Each limit is tested only when its own column is edited, so a Master End that the chain has
    // overtaken does not block typing in the other cells. With Master Start 100, a Master End of
    // 100 is refused and 101 passes.
    const bool badEnd = col == ColMasterEnd && values.MasterRange() <= 0;
    const bool badStep = col == ColMasterStep && (values.masterStep < CCamSegment::MinMasterStep ||
                                                  values.masterStep > CCamSegment::MaxMasterStep);
    if (badEnd || badStep) {
        fw::MessageBeep();
        *cancel = true;
        return;
    }
    // The edited column counts as filled, though its cell may still be empty. The point count
    // waits for all three values, because an empty cell would enter it as 0.
    const auto filled = [this, row, col](long c) { return c == col || !cellEmpty(row, c); };
    if (filled(ColMasterEnd) && filled(ColSlaveEnd) && filled(ColMasterStep) &&
        cam::PointCount(values) > CCamSegment::MaxPoints) {
        fw::MessageBeep();
        showMessage(kTooManyPoints);
        *cancel = true;
        return;
    }
    // A pending row is not in the profile yet; its values are tested together when a curve shape
    // is chosen.
    if (!HoldsSegment(row))
        return;
    // A trial run with take false: it finds out whether the segment and those chained to it accept
    // the value while the editor can still be kept open. OnAfterEdit repeats it for real.
    const Outcome outcome = updateAndChain(row, values, false, nullptr, false);
    if (outcome != Outcome::Done) {
        refuse(outcome);
        *cancel = true;
    }
}

void CCamPositionSettingPage::OnAfterEdit(long row, long /*col*/)
{
    if (!HoldsSegment(row))
        return;
    const Outcome outcome = updateAndChain(row, rowValues(row), false, nullptr, true);
    // Runs after a refusal too, which puts the profile's values back over the typed one. After
    // success it shows the new starts of the following rows.
    refreshRows();
    if (outcome == Outcome::Done) {
        ShowPointTotal();
        projectChanged();
    }
}

// ---- buttons

void CCamPositionSettingPage::OnCurveShapeButton(long row)
{
    CCamProfile* profile = GetProfile();
    if (!profile || row < 1 || row >= m_pGrid->GetRows())
        return;
    // All five numbers must be there, since rowValues would turn an empty cell into 0 and make a
    // segment of it.
    for (long col = ColMasterStart; col <= ColMasterStep; ++col) {
        if (cellEmpty(row, col)) {
            fw::MessageBeep();
            return;
        }
    }
    // A row the chain has moved (its Master Start follows the segment before) may no longer make a segment.
    if (!explainUnusableRow(row))
        return;
    // Must be settled before the dialog runs: the chosen shape is read back from the row's cell
    // afterwards, and by then a new row would look like an existing segment.
    const bool replace = HoldsSegment(row);
    CCurveShapeDlg dialog(*m_pGrid, row, this);
    // A segment hands its present points to the dialog; a new row has none to give.
    if (replace)
        dialog.SetPoints(usedPoints(*profile->segments[std::size_t(SegmentIndex(row))]));
    if (dialog.DoModal() != fw::IDOK)
        return;

    const CCamSegment values = rowValues(row);
    const std::vector<int> arrayValues = dialog.GetValues();
    // The dialog's values are passed on for the Array shape only; the other shapes are computed
    // from the row's numbers.
    const Outcome outcome =
        updateAndChain(row, values, !replace, isArray(values) ? &arrayValues : nullptr, true);
    if (outcome != Outcome::Done) {
        // A new row stays pending; a segment keeps its shape.
        if (!replace)
            m_pGrid->SetCellText(row, ColCurveShape, QString());
        // For a new row the shape had to be cleared first, or this call would take the row for a
        // segment and shift the following ones. For an existing segment it brings the old shape
        // back from the profile.
        refreshRows();
        refuse(outcome);
        return;
    }
    refreshRows();
    const long lastRow = m_pGrid->GetRows() - 1;
    // Filling the last row uses up the pending row, so another is added while there is room: a
    // segment made in row 3 adds row 4, one made in row 16 adds nothing. An inserted row lies
    // further up and leaves the last pending row in place.
    if (row == lastRow && lastRow < CCamProfile::MaxSegments) {
        appendPendingRow();
        m_pGrid->SetCurrentRow(lastRow + 1);
        m_pGrid->SetCurrentCol(ColMasterEnd);
    }
    ShowPointTotal();
    projectChanged();
}

bool CCamPositionSettingPage::explainUnusableRow(long row)
{
    // Example: a row typed as 100 to 200 becomes unusable when the segment before it is stretched
    // to end at 250, since its range is then -50.
    const CCamSegment values = rowValues(row);
    if (values.MasterRange() <= 0) {
        fw::MessageBeep();
        fw::MessageBox(
            cam::Translated("The Master End of segment %1 (%2) is not greater than its Master Start "
                            "(%3). Enter a greater Master End first.")
                .arg(row)
                .arg(values.masterEnd)
                .arg(values.masterStart),
            {}, fw::MB_OK | fw::MB_ICONEXCLAMATION);
        return false;
    }
    if (cam::PointCount(values) > CCamSegment::MaxPoints) {
        fw::MessageBeep();
        showMessage(kTooManyPoints);
        return false;
    }
    return true;
}

void CCamPositionSettingPage::OnInsertSegment()
{
    if (!GetProfile())
        return;
    const long lastRow = m_pGrid->GetRows() - 1;
    // Counts rows and not segments, so the pending row at the end takes up a place: 15 segments
    // and that row already stop an insert.
    if (lastRow >= CCamProfile::MaxSegments) {
        showMessage("Only 16 segments are allowed");
        return;
    }
    const long row = m_pGrid->GetCurrentRow();
    bool pendingInside = false;
    // Looks for an earlier inserted row that has no shape yet. The last row is left out, as it is
    // normally the pending one.
    for (long r = 1; r < lastRow; ++r)
        pendingInside = pendingInside || !HoldsSegment(r);
    if (!HoldsSegment(row) || pendingInside) {
        fw::MessageBeep();
        return;
    }
    // Read before AddRow pushes this segment down one row. The new row starts where that segment
    // starts now, and the segment moves on once the new row gets its shape.
    const QString masterStart = m_pGrid->GetCellText(row, ColMasterStart);
    const QString slaveStart = m_pGrid->GetCellText(row, ColSlaveStart);
    m_pGrid->AddRow(QString(ColumnCount - 1, u'\t'), row);
    m_pGrid->SetCellText(row, ColMasterStart, masterStart);
    m_pGrid->SetCellText(row, ColSlaveStart, slaveStart);
    showReadOnly(row);
    renumber();
}

void CCamPositionSettingPage::OnDeleteSegment()
{
    CCamProfile* profile = GetProfile();
    const long row = m_pGrid->GetCurrentRow();
    const long lastRow = m_pGrid->GetRows() - 1;
    if (!profile || row < 1 || row > lastRow)
        return;
    if (!HoldsSegment(row)) {
        // The pending row at the end stays, as it is the place for the next segment.
        if (row == lastRow) {
            fw::MessageBeep();
            return;
        }
        // An inserted row without shape is not in the profile, so removing it changes neither the
        // size nor the project.
        m_pGrid->RemoveRow(row);
        renumber();
        return;
    }

    const int index = SegmentIndex(row);
    // A copy, because the segment leaves the profile below while its start values are still
    // needed.
    const CCamSegment deleted = *profile->segments[std::size_t(index)];
    // Taken before the deletion: a full table has no pending row, so one has to be added once a
    // segment is gone.
    const bool wasFull = lastRow == CCamProfile::MaxSegments && HoldsSegment(lastRow);
    const bool twoRows = lastRow == 2;
    cam::ProfileEditor editor(*profile);
    // The first try does not force anything. If the next segment can't be set to the new start,
    // the user decides, and only a Yes repeats the call with true.
    Deletion deletion = editor.DeleteSegment(index, false);
    if (deletion == Deletion::SuccessorRefused) {
        const int answer = fw::MessageBox(
            cam::Translated(
                "Can't set the next segment automatically.\nThe difference between two slave positions in "
                "the next "
                "segment\nis out of range (-32,768 to 32,767).\nDelete will require resetting the next "
                "segment.Continue ?"),
            {}, fw::MB_YESNO | fw::MB_ICONQUESTION);
        if (answer != fw::IDYES)
            return;
        deletion = editor.DeleteSegment(index, true);
    }
    if (deletion != Deletion::Deleted && deletion != Deletion::DeletedSuccessorKept)
        return;

    // The row goes only after the profile has let go of the segment, so rows and segments match
    // again for refreshRows.
    m_pGrid->RemoveRow(row);
    // A pending row after it takes its place in the chain; segment rows are written from the profile.
    if (row < m_pGrid->GetRows() && !HoldsSegment(row)) {
        // While any segment is left, refreshRows writes these cells again from a neighbour, so the
        // values here last only when the profile has become empty.
        m_pGrid->SetCellText(row, ColMasterStart, QString::number(deleted.masterStart));
        m_pGrid->SetCellText(row, ColSlaveStart,
                             QString::number(twoRows && row == 1 ? 0 : deleted.slaveStart));
    }
    if (wasFull)
        m_pGrid->AddRow(QString(ColumnCount - 1, u'\t'));
    renumber();
    refreshRows();
    if (deletion == Deletion::DeletedSuccessorKept) {
        // The row now holds the segment that followed the deleted one. The cursor goes to its
        // Master Step because that segment still needs new settings.
        m_pGrid->SetCurrentRow(std::min(row, m_pGrid->GetRows() - 1));
        m_pGrid->SetCurrentCol(ColMasterStep);
    }
    ShowPointTotal();
    projectChanged();
}

void CCamPositionSettingPage::OnSave()
{
    const CCamProfile* profile = GetProfile();
    // A row without curve shape is no segment, so the file would go without it.
    if (!profile || !takeOpenEdit() || !askAboutUnfinishedRow(kSaveWithoutUnfinishedRow))
        return;
    const QString path = cam::ChooseFileToSave(this, kProfileFileSave);
    if (path.isEmpty())
        return;
    // The project's file holds every profile and the rest of the project: one profile must not replace it.
    const cam::CamSheetOwner* owner = GetOwner();
    if (owner && platform::RefuseProjectFile(
                     path, owner->DocumentFile(),
                     QStringLiteral("%1 is the project's file; the cam profile was not saved.")))
        return;
    // WriteProfileFile supplies the text shown on failure. Saving to a profile file does not mark
    // the project modified or unmodified.
    QString error;
    if (!cam::WriteProfileFile(path, *profile, error))
        fw::MessageBox(error, {}, fw::MB_OK | fw::MB_ICONSTOP);
}

void CCamPositionSettingPage::OnOpen()
{
    CCamProfile* profile = GetProfile();
    if (!profile || !takeOpenEdit())
        return;
    const QString path = cam::ChooseFileToOpen(this, kProfileFileOpen);
    // An empty path means that no file was chosen; nothing has changed up to here.
    if (path.isEmpty() || IsFileInUse(path, true))
        return;
    // Values typed into a row without curve shape are part of the setting the file replaces.
    if ((!profile->segments.empty() || UnfinishedRow() != 0) &&
        fw::MessageBox(cam::Translated("The current profile setting is going to be deleted.\nContinue ? "),
                       {}, fw::MB_YESNO | fw::MB_ICONEXCLAMATION) != fw::IDYES)
        return;
    // The file is read whole before it replaces anything.
    cam::ProfileFileContent content = cam::ReadProfileFile(path);
    if (!content.profile) {
        fw::MessageBox(content.error, {}, fw::MB_OK | fw::MB_ICONEXCLAMATION);
        return;
    }
    // Only the segments are exchanged, so the page goes on with the same profile object, and
    // FillGrid rebuilds the rows because their number may differ.
    profile->SwapSegments(*content.profile);
    FillGrid();
    ShowPointTotal();
    projectChanged();
    // A notice does not stop the loading; it is shown last, over the table already filled from the
    // file.
    if (!content.notice.isEmpty())
        fw::MessageBox(content.notice, {}, fw::MB_OK | fw::MB_ICONEXCLAMATION);
}
