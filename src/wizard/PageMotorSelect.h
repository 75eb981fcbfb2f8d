#pragma once

#include "wizard/MotorStore.h"
#include "wizard/WizPage.h"

class QListWidget;

// "Motor Selection": the user picks a motor series and model from the motor files under the
// application folder; users with the access code may define a new motor or look at an existing
// one through the motor wizard sheet. At Finish the chosen motor file becomes the wizard results
// file and its Pn190 digits (or, for a linear motor with serial encoder, Pn280) go into the map.
class CPageMotorSelect : public CWizPage
{
    Q_OBJECT
public:
    explicit CPageMotorSelect(CWizSheet& sheet);

    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;

    void OnSelChangeSeries();
    void OnSelChangeModel();
    void OnSelChangeMotorType();
    void OnAddAnotherMotor();
    void OnSetMotorCharacteristics();
    void OnShowMotorCharacteristics();

    void FillSeriesList();
    void ListMotorFiles(const QString& series);
    void FillModelList();
    bool IsSerialEncoderMotor(const QString& series, const QString& fileName) const;
    bool IsLinearMotor(const QString& series, const QString& fileName) const;
    void ReadMotorKind();
    void UpdateParameterMap();
    // The selected motor's file sets the Pn190 digits of the map at Finish (a motor without
    // [AutoSetting] whose Pn190 is "0x" and four digits).
    bool SetsMotorPn190() const;

    int m_bPasswordGiven = 0;
    int m_nAddAnotherMotor = 0;
    int m_nPn280 = 1;

protected:
    void BuildControls() override;
    void DoDataExchange(fw::DataExchange& dx) override;

private:
    wizard::MotorStore store() const;
    QListWidget* seriesList() const;
    QListWidget* modelList() const;
    QString selectedSeries() const;
    QString selectedModelFile() const;
    QString selectedModelName() const;
    // The selected motor's file, empty without a series and a model.
    QString selectedMotorPath() const;
    bool hasSelectedMotor() const;
    void selectModelByName(const QString& name);
    void setChoosing();
    void setDefining();
    void setCheck(bool checked);
};
