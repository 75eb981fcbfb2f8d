#pragma once

#include "fw/Dialog.h"

#include <QSize>

#include <vector>

class CVSFlexGrid;
class QComboBox;
class QPushButton;

// The "Curve Shape" dialog of a row of the segment table: the shape from the list and, for "Array",
// the slave value of every point, typed or imported from a CSV file. OK writes the shape's English
// name into the row's Curve Shape cell, whatever the language of the list.
class CCurveShapeDlg : public fw::Dialog
{
    Q_OBJECT
public:
    enum ValueColumn { ColIndex = 0, ColValue = 1 };

    CCurveShapeDlg(CVSFlexGrid& segmentGrid, long row, QWidget* parent = nullptr);

    // The points of the segment the row holds, from point 0: the values between the first and the
    // last are shown.
    void SetPoints(const std::vector<int>& points);
    // After OK on "Array": the slave value of each point, from point 0.
    const std::vector<int>& GetValues() const { return m_values; }
    // The number of points of the row's segment.
    int GetPointCount() const { return m_nPoints; }

    QComboBox* GetShapeList() const { return m_pShapes; }
    CVSFlexGrid* GetValueGrid() const { return m_pValueGrid; }

    bool OnInitDialog() override;
    void OnOK() override;
    void OnImport();
    void FillValueGrid();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The compact and the full ("Array") size from the laid-out controls.
    void measureLooks();
    int valueGridHeight() const;
    void showLook();
    bool arraySelected() const;
    long segmentCell(long col) const;
    bool readValues();

    CVSFlexGrid& m_segmentGrid;
    const long m_nRow;
    QComboBox* m_pShapes = nullptr;      // owned through the Qt parent
    CVSFlexGrid* m_pValueGrid = nullptr; // owned through the Qt parent
    QPushButton* m_pImport = nullptr;    // owned through the Qt parent
    std::vector<int> m_points;           // of the segment the row holds; empty for a pending row
    std::vector<int> m_values;
    int m_nPoints = 1;
    QSize m_compactSize;
    QSize m_fullSize;
};
