#pragma once

#include "cam/CamProfileEditor.h"
#include "cam/CamSegment.h"
#include "cam/CamSheetPage.h"

#include <vector>

class CVSFlexGrid;

// The "Position Setting" page: the segment table of the current profile. Rows 1 to n hold the
// segments in order; a row whose Curve Shape cell is empty is a pending row for a new segment (one
// at the end while the profile has fewer than 16 segments, one more where Insert Segment put it).
// Master End, Slave End and Master Step are typed; the curve shape is chosen with the cell's "..."
// button, which makes the row a segment. Every change keeps the chain: each segment starts at the
// master and slave end of the one before it. A change the segment rules refuse leaves the profile
// as it was.
class CCamPositionSettingPage : public cam::CamSheetPage
{
    Q_OBJECT
public:
    enum Column {
        ColSegment = 0,
        ColMasterStart,
        ColMasterEnd,
        ColSlaveStart,
        ColSlaveEnd,
        ColMasterStep,
        ColCurveShape,
        ColumnCount
    };

    CCamPositionSettingPage();

    bool OnInitDialog() override;
    bool OnSetActive() override;
    // Commits the cell being edited; false, keeping the page, when the value is refused.
    bool OnKillActive() override;

    CVSFlexGrid* GetGrid() const { return m_pGrid; }

    // Shows the segments of the current profile with the pending row after them.
    void FillGrid();
    // Prints the segment table.
    void PrintPage();
    // Shows the profile's size in the dialog's profile list.
    void ShowPointTotal();

    // True when the row holds a segment (its Curve Shape cell is not empty).
    bool HoldsSegment(long row) const;
    // The index in the profile of the segment the row holds, or of the segment a pending row
    // would become.
    int SegmentIndex(long row) const;
    // The first row without a segment in which a value was typed (no curve shape chosen yet); 0 when
    // there is none.
    long UnfinishedRow() const;
    // Asks before the values typed into a row without curve shape are left behind (Yes discards them);
    // false when the user keeps them: the sheet then shows this page with the focus on the row's curve
    // shape. True when there is no such row.
    bool LeaveUnfinishedRow();

    // Buttons.
    void OnCurveShapeButton(long row);
    void OnInsertSegment();
    void OnDeleteSegment();
    void OnSave();
    void OnOpen();

    // Grid events.
    void OnAfterCursorMove(long oldRow, long oldCol, long newRow, long newCol);
    void OnEnterCell();
    void OnBeforeEdit(long row, long col, bool* cancel);
    void OnValidateEdit(long row, long col, bool* cancel);
    void OnAfterEdit(long row, long col);

private:
    enum class Outcome {
        Done,
        StepOutOfRange,     // two points of the segment itself differ by more than a 16-bit step
        NextStepOutOfRange, // the following segment, moved to start at its end, would
        Refused,            // any other rule of the profile
    };

    void initGrid();
    // Takes the value in the open cell editor; false, keeping the editor, when the page refuses it.
    bool takeOpenEdit();
    // Asks the question (%1 the row) about the unfinished row; on No shows the row's curve shape.
    bool askAboutUnfinishedRow(const char* question);
    // The row's numbers and curve shape as the segment they describe (empty cells give 0).
    CCamSegment rowValues(long row) const;
    bool cellEmpty(long row, long col) const;
    // Writes the segment rows from the profile; pending rows start where the segment before ends.
    void refreshRows();
    void writePendingRow(long row, int masterStart, int slaveStart);
    void appendPendingRow();
    void showReadOnly(long row);
    void renumber();
    // Replaces (or inserts) the segment of the row and moves the following ones to start after it,
    // on a copy of the profile; with take set the profile takes the copy when every step was done.
    Outcome updateAndChain(long row, const CCamSegment& values, bool insert,
                           const std::vector<int>* arrayValues, bool take);
    // False, with a message, when the row's values make no segment (a Master End not above its Master
    // Start, too many points): a chain edit moves the Master Start of the rows after it.
    bool explainUnusableRow(long row);
    void refuse(Outcome outcome);
    void refuse(const QString& message = {});
    void projectChanged();

    CVSFlexGrid* m_pGrid = nullptr; // owned through the Qt parent
};
