/*
 * Shows the current profile in two grids: the segments on the left and the points of one segment
 * on the right. OnSetActive rebuilds the segment grid, which also loads the points of the first
 * segment; a click then loads those of the clicked row. Row 0 of both grids is the header, so grid
 * row r stands for index r - 1, and row numbers double as the segment numbers shown to the user.
 */
#include "cam/CamDataListPage.h"

#include "cam/CamGridColumns.h"
#include "cam/CamProfile.h"
#include "controls/VSFlexGrid.h"
#include "fw/Translation.h"
#include "res/ResourceIds.h"

#include <QHBoxLayout>

#include <cstdlib>

namespace {

// A twip is 1/1440 inch, so the margin is one inch.
constexpr long kListPrintMargin = 1440; // twips

QString number(qint64 value)
{
    return QString::number(value);
}

} // namespace

CCamDataListPage::CCamDataListPage()
    : cam::CamSheetPage(res::IDD_CAM_DATA_LIST, QStringLiteral("Data List"))
{
    m_pSegmentGrid = new CVSFlexGrid(this);
    m_pSegmentGrid->setControlId(res::IDC_CAM_SEGMENT_LIST);
    m_pPointGrid = new CVSFlexGrid(this);
    m_pPointGrid->setControlId(res::IDC_CAM_POINT_LIST);
    RegisterControl(res::IDC_CAM_SEGMENT_LIST, m_pSegmentGrid);
    RegisterControl(res::IDC_CAM_POINT_LIST, m_pPointGrid);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_pSegmentGrid, 5);
    layout->addWidget(m_pPointGrid, 2);
    connect(m_pSegmentGrid, &CVSFlexGrid::Click, this, &CCamDataListPage::OnClickSegmentGrid);
}

// The headers must be in the order of the column enums, because cells are later filled by those
// enum values.
void CCamDataListPage::initGrid(CVSFlexGrid& grid, const QStringList& headers)
{
    grid.SetRows(1);
    grid.SetCols(long(headers.size()));
    grid.SetHeaderRowCount(1);
    grid.SetHeaderColCount(0);
    for (int col = 0; col < headers.size(); ++col)
        grid.SetCellText(0, col, fw::TranslateText(headers[col]));
    grid.SetEditMode(0);
    cam::FitColumnsToShowAll(grid);
}

bool CCamDataListPage::OnInitDialog()
{
    cam::CamSheetPage::OnInitDialog();
    setWindowTitle(fw::TranslateText(QStringLiteral("Data List")));
    initGrid(*m_pSegmentGrid,
             {QStringLiteral("Segment#"), QStringLiteral("Master Width"), QStringLiteral("Slave Width"),
              QStringLiteral("Size"), QStringLiteral("Subtotal Size")});
    initGrid(*m_pPointGrid, {QStringLiteral("#"), QStringLiteral("Master"), QStringLiteral("Slave")});
    fw::TranslateWindow(this);
    return true;
}

bool CCamDataListPage::OnSetActive()
{
    if (cam::CamSheetOwner* owner = GetOwner())
        owner->EnablePrint(true);
    FillSegmentGrid();
    return true;
}

void CCamDataListPage::FillSegmentGrid()
{
    const CCamProfile* profile = GetProfile();
    if (!profile)
        return;
    const int count = int(profile->segments.size());
    m_pSegmentGrid->SetRows(count + 1);
    // Cuts the point grid back to its header, so a profile without segments does not keep showing
    // the points of an earlier one.
    m_pPointGrid->SetRows(1);
    qint64 subtotal = 0;
    for (int i = 0; i < count; ++i) {
        const CCamSegment& segment = *profile->segments[std::size_t(i)];
        const long row = i + 1;
        // Sizes count the steps between points, not the points: segments of 257 and 101 points
        // show sizes 256 and 100 with subtotals 256 and 356.
        subtotal += segment.nPoints - 1;
        m_pSegmentGrid->SetCellText(row, ColSegment, number(row));
        // A segment may run downwards; its width is shown without the sign.
        m_pSegmentGrid->SetCellText(row, ColMasterWidth, number(std::llabs(segment.MasterRange())));
        m_pSegmentGrid->SetCellText(row, ColSlaveWidth, number(std::llabs(segment.SlaveRange())));
        m_pSegmentGrid->SetCellText(row, ColSize, number(segment.nPoints - 1));
        m_pSegmentGrid->SetCellText(row, ColSubtotal, number(subtotal));
    }
    if (count > 0) {
        // The points are loaded by a direct call, as this page listens only to the grid's Click
        // signal. Selecting row 1 keeps the current row, and so the printed title, in step with
        // them.
        FillPointGrid(0);
        m_pSegmentGrid->SetCurrentRow(1);
    }
    cam::FitColumnsToShowAll(*m_pSegmentGrid);
}

void CCamDataListPage::FillPointGrid(int index)
{
    const CCamProfile* profile = GetProfile();
    // A click on the header row arrives as index -1 and leaves the point list as it is.
    if (!profile || index < 0 || index >= int(profile->segments.size()))
        return;
    const CCamSegment& segment = *profile->segments[std::size_t(index)];
    m_pPointGrid->SetRows(segment.nPoints + 1);
    for (int i = 0; i < segment.nPoints; ++i) {
        const bool last = i == segment.nPoints - 1;
        // The last row takes the stored end instead of start plus steps: start 0, step 33, end 100
        // and 4 points list 0, 33, 66, 100. The qint64 factor keeps a large product from
        // overflowing an int.
        const qint64 master = last ? segment.masterEnd : segment.masterStart + qint64(i) * segment.masterStep;
        const int slave = last     ? segment.slaveEnd
                          : i == 0 ? segment.slaveStart
                                   : segment.points[std::size_t(i)];
        m_pPointGrid->SetCellText(i + 1, ColPoint, number(i + 1));
        m_pPointGrid->SetCellText(i + 1, ColMaster, number(master));
        m_pPointGrid->SetCellText(i + 1, ColSlave, number(slave));
    }
    cam::FitColumnsToShowAll(*m_pPointGrid);
}

void CCamDataListPage::OnClickSegmentGrid()
{
    FillPointGrid(int(m_pSegmentGrid->GetCurrentRow()) - 1);
}

void CCamDataListPage::PrintPage()
{
    const CCamProfile* profile = GetProfile();
    if (!profile)
        return;
    // The current row of the segment grid is the segment number, as row 1 is the first segment.
    const QString title = fw::TranslateText(QStringLiteral("Data List - Profile %1,Segment %2"))
                              .arg(profile->number)
                              .arg(m_pSegmentGrid->GetCurrentRow());
    const cam::CamSheetOwner* owner = GetOwner();
    m_pPointGrid->PrintGrid(title, 1, 1, kListPrintMargin, kListPrintMargin,
                            owner ? owner->DocumentFile() : QString());
}
