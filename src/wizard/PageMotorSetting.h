#pragma once

#include "fw/PropertySheet.h"
#include "wizard/MotorFile.h"

class CVSFlexGrid;
class CWizMotorSheet;

// "Motor Setting": the characteristics of a motor in two grids, motor data (rows by the motor
// kind) and overload-detection thresholds. Finish on a new motor checks every value, writes the
// motor file as the wizard results file and files it in its series folder.
class CPageMotorSetting : public fw::PropertyPage
{
    Q_OBJECT
public:
    static constexpr int kValueCol = 7;

    explicit CPageMotorSetting(CWizMotorSheet& sheet);

    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardBack() override;
    bool OnWizardFinish() override;
    // Cancel, Escape and the title-bar close ask before the values the user changed are dropped.
    bool OnQueryCancel() override;

    void OnSelChangeMotorType();
    void OnSelChangeEncoderFormat();
    void OnSelChangeUnitStandard();
    void OnValidateEditMotorGrid(long row, long col, bool* cancel);
    void OnAfterEditMotorGrid(long row, long col);
    void OnMotorCellChanged(long row, long col);
    void OnBeforeEditOverloadGrid(long row, long col, bool* cancel);
    void OnOverloadCellChanged(long row, long col);
    void OnValidateEditOverloadGrid(long row, long col, bool* cancel);

    void FillMotorDataGrid();
    void FillOverloadGrid();
    void RefillMotorDataGrid();
    void fitGrids();
    void ReadMotorData(const QString& path);
    void ReadOverloadDetections(const QString& path);
    // One row's conversion; the peak row is taken against the rated value in the grid.
    bool ConvertMotorValue(bool linear, short row, double value, double* out) const;
    bool ValidateMotorData();
    bool WriteMotorFile(const QString& path);

    CVSFlexGrid& MotorGrid() const { return *m_pMotorGrid; }
    CVSFlexGrid& OverloadGrid() const { return *m_pOverloadGrid; }
    // The motor as the grids and combo boxes hold it now.
    wizard::MotorDefinition MotorFromPage() const;

private:
    QString Tr(const QString& english) const;
    bool isLinear() const;
    void loadMotorFile(const QString& path);
    void showViewOnly(bool viewOnly);
    void markCell(CVSFlexGrid& grid, long row, long col, long color);
    static void refuseEdit(CVSFlexGrid& grid, bool* cancel);
    bool confirmReplace(const QString& path);
    bool fileMotor();

    CWizMotorSheet& m_sheet;
    CVSFlexGrid* m_pMotorGrid = nullptr;    // owned through the Qt parent
    CVSFlexGrid* m_pOverloadGrid = nullptr; // owned through the Qt parent
    bool m_bLoading = false;
    bool m_bEdited = false; // the user changed a value or a choice
};
