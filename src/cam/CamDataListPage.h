#pragma once

#include "cam/CamSheetPage.h"

class CVSFlexGrid;

// The "Data List" page: the segments of the current profile with their widths and sizes, and the
// points of the segment chosen in that list.
class CCamDataListPage : public cam::CamSheetPage
{
    Q_OBJECT
public:
    enum SegmentColumn { ColSegment = 0, ColMasterWidth, ColSlaveWidth, ColSize, ColSubtotal };
    enum PointColumn { ColPoint = 0, ColMaster, ColSlave };

    CCamDataListPage();

    bool OnInitDialog() override;
    bool OnSetActive() override;

    CVSFlexGrid* GetSegmentGrid() const { return m_pSegmentGrid; }
    CVSFlexGrid* GetPointGrid() const { return m_pPointGrid; }

    void FillSegmentGrid();
    // The points of the segment at the index (from 0) of the current profile.
    void FillPointGrid(int segment);
    void OnClickSegmentGrid();
    // Prints the point list with the profile and segment numbers in the title.
    void PrintPage();

private:
    static void initGrid(CVSFlexGrid& grid, const QStringList& headers);

    CVSFlexGrid* m_pPointGrid = nullptr;   // owned through the Qt parent
    CVSFlexGrid* m_pSegmentGrid = nullptr; // owned through the Qt parent
};
