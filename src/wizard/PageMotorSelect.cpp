/*
 * Lets the user pick a motor by series and model, or define a new one after a password, and passes
 * the choice on to the wizard. Next reads the motor file's traits into the sheet, where
 * CPageDriverMode finds the motor kind and serial-encoder flag. The file copy and the Pn190 or
 * Pn280 values wait until UpdateParameterMap. Selections made by code block the lists' signals, so
 * the code calls the matching handler itself where its effects are wanted.
 */
#include "wizard/PageMotorSelect.h"

#include "fw/DataExchange.h"
#include "fw/FormBuilder.h"
#include "fw/Interaction.h"
#include "parameters/ParameterMap.h"
#include "platform/AppFolder.h"
#include "platform/FileHelpers.h"
#include "res/ResourceIds.h"
#include "wizard/WizMotorSheet.h"
#include "wizard/WizSheet.h"
#include "wizard/WizardHost.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

using namespace res;

namespace {

// The text shown is translated, so each model row also carries its file name and its own name;
// lookups use these.
constexpr int kFileNameRole = Qt::UserRole;
constexpr int kModelNameRole = Qt::UserRole + 1;
constexpr int kLongestName = 256;
constexpr int kPn280Max = 65535;

// The current row is the choice: a mouse press makes a row current before it marks it selected.
int selectedRow(const QListWidget* list)
{
    return list->currentRow();
}

void clearSelection(QListWidget* list)
{
    // Clearing would otherwise emit the signals whose handlers call this function again.
    const QSignalBlocker blocker(list);
    list->setCurrentRow(-1);
    // Current row and highlight are separate in Qt; clearing only one would leave a row that looks
    // chosen but is not, or the reverse.
    list->clearSelection();
}

void selectRow(QListWidget* list, int row)
{
    // Nothing reacts to this change; callers run the OnSelChange handler once the row is set.
    const QSignalBlocker blocker(list);
    list->setCurrentRow(row);
}

int findWholeItem(const QListWidget* list, const QString& text, int role)
{
    for (int row = 0; row < list->count(); ++row) {
        // Compares the whole text without regard to case: "abc" finds "ABC" but not "ABC1".
        if (list->item(row)->data(role).toString().compare(text, Qt::CaseInsensitive) == 0)
            return row;
    }
    return -1;
}

} // namespace

CPageMotorSelect::CPageMotorSelect(CWizSheet& sheet)
    : CWizPage(sheet, IDD_WIZ_MOTOR_SELECT,
               {QStringLiteral("Motor Selection"),
                QStringLiteral(
                    "Select a motor from the the list.(Authorized users may define a new motor as well)")})
{
    fw::FormBuilder form(*this);
    form.BeginColumns();
    form.BeginGroup(QStringLiteral("Motor Series"));
    form.AddListBox(IDC_MOTOR_SELECT_SERIES_LIST);
    form.BeginGroup(QStringLiteral("Motor Models"));
    form.AddListBox(IDC_MOTOR_SELECT_MODEL_LIST);
    form.NextColumn();
    form.BeginGroup(QStringLiteral("Linear scale pitch ( Pn280 )"));
    auto* pn280 = form.AddEdit(IDC_MOTOR_SELECT_PN280, QStringLiteral("[ \u00B5m ]"));
    // Allows digits only, but also an empty text; the range is checked in DoDataExchange.
    pn280->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), pn280));
    form.BeginGroup(QStringLiteral("New Motor Setting"));
    form.AddEdit(IDC_MOTOR_SELECT_SERIES, QStringLiteral("Series"))->setEnabled(false);
    form.AddEdit(IDC_MOTOR_SELECT_MODEL, QStringLiteral("Model"))->setEnabled(false);
    form.AddComboBox(IDC_MOTOR_SELECT_TYPE, QStringLiteral("Motor Type "));
    form.EndGroup();
    auto* add = form.AddPushButton(IDC_MOTOR_SELECT_ADD_MOTOR, QStringLiteral("Add Another Motor"));
    add->setCheckable(true);
    form.AddPushButton(IDC_MOTOR_SELECT_SET_CHARACTERISTICS, QStringLiteral("Set Motor Characteristics"))
        ->setEnabled(false);
    form.AddPushButton(IDC_MOTOR_SELECT_SHOW_CHARACTERISTICS, QStringLiteral("Show Motor Characteristics"));
    form.EndColumns();

    // Comes for mouse, keyboard and code alike, which is why the helpers above block signals.
    connect(seriesList(), &QListWidget::currentRowChanged, this, [this] { OnSelChangeSeries(); });
    connect(modelList(), &QListWidget::currentRowChanged, this, [this] { OnSelChangeModel(); });
    // A press selects the row after making it current: without a series no model is chosen.
    connect(modelList(), &QListWidget::itemSelectionChanged, this, [this] {
        if (selectedSeries().isEmpty())
            clearSelection(modelList());
    });
    connect(GetDlgItemAs<QComboBox>(IDC_MOTOR_SELECT_TYPE), &QComboBox::activated, this,
            [this] { OnSelChangeMotorType(); });
    connect(add, &QPushButton::clicked, this, [this] { OnAddAnotherMotor(); });
    connect(GetDlgItemAs<QPushButton>(IDC_MOTOR_SELECT_SET_CHARACTERISTICS), &QPushButton::clicked, this,
            [this] { OnSetMotorCharacteristics(); });
    connect(GetDlgItemAs<QPushButton>(IDC_MOTOR_SELECT_SHOW_CHARACTERISTICS), &QPushButton::clicked, this,
            [this] { OnShowMotorCharacteristics(); });
}

// Built anew for each call, so this page holds no old listing and a motor just defined turns up
// when the lists are next filled.
wizard::MotorStore CPageMotorSelect::store() const
{
    return wizard::MotorStore(platform::AppFolder());
}

QListWidget* CPageMotorSelect::seriesList() const
{
    return GetDlgItemAs<QListWidget>(IDC_MOTOR_SELECT_SERIES_LIST);
}

QListWidget* CPageMotorSelect::modelList() const
{
    return GetDlgItemAs<QListWidget>(IDC_MOTOR_SELECT_MODEL_LIST);
}

QString CPageMotorSelect::selectedSeries() const
{
    const int row = selectedRow(seriesList());
    return row >= 0 ? seriesList()->item(row)->text() : QString();
}

QString CPageMotorSelect::selectedModelFile() const
{
    const int row = selectedRow(modelList());
    return row >= 0 ? modelList()->item(row)->data(kFileNameRole).toString() : QString();
}

QString CPageMotorSelect::selectedModelName() const
{
    const int row = selectedRow(modelList());
    return row >= 0 ? modelList()->item(row)->data(kModelNameRole).toString() : QString();
}

// Both parts are needed: after FillModelList models are listed while no series is selected, and
// that is not yet a choice.
bool CPageMotorSelect::hasSelectedMotor() const
{
    return seriesList()->count() > 0 && !selectedSeries().isEmpty() && !selectedModelFile().isEmpty();
}

// Empty without a complete choice, so callers either test hasSelectedMotor first or must cope with
// an empty path.
QString CPageMotorSelect::selectedMotorPath() const
{
    return hasSelectedMotor() ? store().MotorFilePath(selectedSeries(), selectedModelFile()) : QString();
}

void CPageMotorSelect::DoDataExchange(fw::DataExchange& dx)
{
    dx.Check(IDC_MOTOR_SELECT_ADD_MOTOR, m_nAddAnotherMotor);
    dx.Int(IDC_MOTOR_SELECT_PN280, m_nPn280);
    // Checked only when saving, and only if the number could be read, so the user gets one message
    // and not two. 0 and 65536 are refused, 1 and 65535 pass.
    if (dx.m_bSaveAndValidate && !dx.failed() && (m_nPn280 < 1 || m_nPn280 > kPn280Max))
        dx.Fail(IDC_MOTOR_SELECT_PN280,
                Tr(QStringLiteral("Please enter an integer between %1 and %2.")).arg(1).arg(kPn280Max));
}

void CPageMotorSelect::BuildControls()
{
    auto* type = GetDlgItemAs<QComboBox>(IDC_MOTOR_SELECT_TYPE);
    // The order matters: OnSelChangeMotorType takes index 1 as linear.
    type->addItem(Tr(QStringLiteral("Rotary")));
    type->addItem(Tr(QStringLiteral("Linear")));
}

bool CPageMotorSelect::OnInitDialog()
{
    fw::PropertyPage::OnInitDialog();
    EnsureBuilt();
    store().CreateMotorsFolder();
    FillModelList();
    auto* type = GetDlgItemAs<QComboBox>(IDC_MOTOR_SELECT_TYPE);
    type->setCurrentIndex(0);
    // The type can be changed only while a new motor is being defined; setDefining enables it.
    type->setEnabled(false);
    enableControls({IDC_MOTOR_SELECT_SHOW_CHARACTERISTICS}, false);
    // Matches index 0 set above, because setCurrentIndex does not run the activated handler.
    Sheet().m_nMotorKind = CWizSheet::kRotaryMotor;
    TranslatePage();
    return true;
}

bool CPageMotorSelect::OnSetActive()
{
    ShowBanner();
    SetButtonsByPosition();
    return CWizPage::OnSetActive();
}

void CPageMotorSelect::FillSeriesList()
{
    QListWidget* list = seriesList();
    const QSignalBlocker blocker(list);
    list->clear();
    list->addItems(store().SeriesNames());
    clearSelection(list);
}

void CPageMotorSelect::ListMotorFiles(const QString& series)
{
    QListWidget* list = modelList();
    const QSignalBlocker blocker(list);
    list->clear();
    for (const wizard::MotorModel& model : store().Models(series)) {
        // The name is shown translated; the file keeps its own name.
        auto* item = new QListWidgetItem(Tr(model.name), list);
        item->setData(kFileNameRole, model.fileName);
        item->setData(kModelNameRole, model.name);
    }
    clearSelection(list);
}

void CPageMotorSelect::FillModelList()
{
    FillSeriesList();
    // The first series' models are listed as a preview, with no series or model selected.
    if (seriesList()->count() > 0)
        ListMotorFiles(seriesList()->item(0)->text());
}

void CPageMotorSelect::OnSelChangeSeries()
{
    {
        // Clearing a list that has a current row would run OnSelChangeModel halfway through; the
        // scope ends the blocking before the list is filled again.
        const QSignalBlocker blocker(modelList());
        modelList()->clear();
    }
    const QString series = selectedSeries();
    if (!series.isEmpty())
        ListMotorFiles(series);
    if (modelList()->count() > 0)
        selectRow(modelList(), 0);
    // Called by hand because selectRow is silent. It also runs for an empty list, which resets the
    // Pn280 field and disables the Show button.
    OnSelChangeModel();
}

void CPageMotorSelect::OnSelChangeModel()
{
    // Models of the preview can be clicked before a series is chosen; such a click is undone.
    if (selectedSeries().isEmpty()) {
        clearSelection(modelList());
        return;
    }
    const QString series = selectedSeries();
    const QString file = selectedModelFile();
    const bool serial = !file.isEmpty() && IsSerialEncoderMotor(series, file);
    const bool linear = !file.isEmpty() && IsLinearMotor(series, file);
    // Only a linear motor with serial encoder asks for its scale pitch.
    SetDlgItemInt(IDC_MOTOR_SELECT_PN280, serial && linear ? 0 : 1);
    enableControls({IDC_MOTOR_SELECT_PN280}, serial && linear);
    enableControls({IDC_MOTOR_SELECT_SHOW_CHARACTERISTICS}, !file.isEmpty() && !serial);
}

// Goes by the auto traits, as do the Pn280 field and the file copy; the sheet's own flags come
// from SerialEncoder() and MotorKind() in ReadMotorKind.
bool CPageMotorSelect::IsSerialEncoderMotor(const QString& series, const QString& fileName) const
{
    return wizard::ReadMotorTraits(store().MotorFilePath(series, fileName)).autoSerialEncoder;
}

bool CPageMotorSelect::IsLinearMotor(const QString& series, const QString& fileName) const
{
    return wizard::ReadMotorTraits(store().MotorFilePath(series, fileName)).autoLinear;
}

void CPageMotorSelect::ReadMotorKind()
{
    // Without a motor the sheet keeps the kind and flag it had.
    if (!hasSelectedMotor())
        return;
    const wizard::MotorTraits traits = wizard::ReadMotorTraits(selectedMotorPath());
    Sheet().m_bSerialEncoder = traits.SerialEncoder();
    Sheet().m_nMotorKind = traits.MotorKind();
}

int CPageMotorSelect::OnWizardNext()
{
    if (!hasSelectedMotor()) {
        fw::interaction().messageBox(Tr(QStringLiteral("No motor has been selected")), {}, fw::MB_OK, this);
        // Keeps the user on this page.
        return -1;
    }
    // Must happen before the next page opens: CPageDriverMode compares these flags with those it
    // last read the commutation for.
    ReadMotorKind();
    return 0;
}

void CPageMotorSelect::OnSelChangeMotorType()
{
    // Told by the item's place, so that a translated "Linear" counts.
    const int index = GetDlgItemAs<QComboBox>(IDC_MOTOR_SELECT_TYPE)->currentIndex();
    Sheet().m_nMotorKind = index == 1 ? CWizSheet::kLinearMotor : CWizSheet::kRotaryMotor;
}

void CPageMotorSelect::setCheck(bool checked)
{
    // Member and button change together, since DoDataExchange would otherwise put the old state
    // back on the button.
    m_nAddAnotherMotor = checked ? 1 : 0;
    auto* button = GetDlgItemAs<QPushButton>(IDC_MOTOR_SELECT_ADD_MOTOR);
    const QSignalBlocker blocker(button);
    button->setChecked(checked);
}

void CPageMotorSelect::OnAddAnotherMotor()
{
    if (!m_bPasswordGiven) {
        if (!Sheet().Host().RunPasswordDialog(this)) {
            // The click has already pressed the button in, so a refused password has to release
            // it.
            setCheck(false);
            return;
        }
        // Asked once only: later clicks on this page go straight on.
        m_bPasswordGiven = 1;
    }
    // Qt toggles a checkable button before it emits clicked, so this is already the new state.
    m_nAddAnotherMotor = GetDlgItemAs<QPushButton>(IDC_MOTOR_SELECT_ADD_MOTOR)->isChecked() ? 1 : 0;
    if (m_nAddAnotherMotor)
        setDefining();
    else
        setChoosing();
}

void CPageMotorSelect::setDefining()
{
    const QString series = selectedSeries();
    // Offers the selected series as a start, for adding a model to it.
    if (!series.isEmpty())
        SetDlgItemText(IDC_MOTOR_SELECT_SERIES, series);
    enableControls({IDC_MOTOR_SELECT_SERIES, IDC_MOTOR_SELECT_MODEL, IDC_MOTOR_SELECT_TYPE,
                    IDC_MOTOR_SELECT_SET_CHARACTERISTICS},
                   true);
    enableControls({IDC_MOTOR_SELECT_SERIES_LIST, IDC_MOTOR_SELECT_MODEL_LIST,
                    IDC_MOTOR_SELECT_SHOW_CHARACTERISTICS, IDC_MOTOR_SELECT_PN280},
                   false);
    // The lists are disabled now, so Next waits until setChoosing ends the definition.
    if (QWidget* next = Sheet().GetDlgItem(fw::ID_WIZNEXT))
        next->setEnabled(false);
}

void CPageMotorSelect::setChoosing()
{
    enableControls({IDC_MOTOR_SELECT_SERIES, IDC_MOTOR_SELECT_MODEL, IDC_MOTOR_SELECT_TYPE,
                    IDC_MOTOR_SELECT_SET_CHARACTERISTICS},
                   false);
    enableControls({IDC_MOTOR_SELECT_SERIES_LIST, IDC_MOTOR_SELECT_MODEL_LIST}, true);
    if (QWidget* next = Sheet().GetDlgItem(fw::ID_WIZNEXT))
        next->setEnabled(true);
    // Reads the folders again and drops the selection. The Pn280 field and the Show button stay
    // disabled until a model is selected and OnSelChangeModel decides on them.
    FillModelList();
}

void CPageMotorSelect::OnSetMotorCharacteristics()
{
    // Trimmed first, so a name of spaces only counts as empty.
    const QString series = GetDlgItemText(IDC_MOTOR_SELECT_SERIES).trimmed();
    const QString model = GetDlgItemText(IDC_MOTOR_SELECT_MODEL).trimmed();
    const bool listed = findWholeItem(seriesList(), series, Qt::DisplayRole) >= 0 &&
                        findWholeItem(modelList(), model, kModelNameRole) >= 0;
    // Any bad name only beeps and leaves the texts in place to be corrected.
    if (series.isEmpty() || model.isEmpty() || series.size() > kLongestName || model.size() > kLongestName ||
        !wizard::IsValidMotorName(series) || !wizard::IsValidMotorName(model) || listed) {
        fw::MessageBeep();
        return;
    }

    CWizMotorSheet sheet(Sheet().Host(), Tr(QStringLiteral("Motor Setting")), this);
    sheet.SetWizardMode();
    sheet.m_strDestination = store().NewMotorFilePath(series, model);
    sheet.m_strSeriesName = series;
    const QString selectedFile = selectedModelFile();
    // The selected motor's file is handed to the sheet only if the motor has no serial encoder;
    // otherwise m_strMotorFile is not set here.
    if (!selectedFile.isEmpty() && !selectedSeries().isEmpty() &&
        !IsSerialEncoderMotor(selectedSeries(), selectedFile))
        sheet.m_strMotorFile = selectedMotorPath();
    sheet.m_nMotorKind = Sheet().m_nMotorKind;
    sheet.m_bViewOnly = 0;
    sheet.m_bSerialEncoder = Sheet().m_bSerialEncoder;
    // Any other way out leaves the page in defining mode with the typed names intact.
    if (sheet.DoModal() != fw::ID_WIZFINISH)
        return;

    // The order counts: setChoosing refills the lists with the new motor in them, then the series
    // is found, OnSelChangeSeries lists its models, and only then can the model be found by name.
    setCheck(false);
    setChoosing();
    const int seriesRow = findWholeItem(seriesList(), series, Qt::DisplayRole);
    if (seriesRow >= 0) {
        selectRow(seriesList(), seriesRow);
        OnSelChangeSeries();
    }
    // completeBaseName cuts at the last dot only, so "A.1.x" gives "A.1" and dots within a name
    // survive.
    selectModelByName(QFileInfo(sheet.m_strDestination).completeBaseName());
}

void CPageMotorSelect::selectModelByName(const QString& name)
{
    const int row = findWholeItem(modelList(), name, kModelNameRole);
    // When the name is not found, the first model chosen by OnSelChangeSeries stays selected.
    if (row < 0)
        return;
    selectRow(modelList(), row);
    OnSelChangeModel();
}

void CPageMotorSelect::OnShowMotorCharacteristics()
{
    CWizMotorSheet sheet(Sheet().Host(), Tr(QStringLiteral("Motor Setting")), this);
    sheet.SetWizardMode();
    sheet.m_strMotorFile = selectedMotorPath();
    // Brings the sheet's kind and flag up to date before they are copied; until Next is pressed
    // they may belong to another motor.
    ReadMotorKind();
    sheet.m_nMotorKind = Sheet().m_nMotorKind;
    sheet.m_bSerialEncoder = Sheet().m_bSerialEncoder;
    sheet.m_bViewOnly = 1;
    sheet.DoModal();
}

// Tells CPageDriverMode whether UpdateParameterMap puts motor digits into Pn190. The conditions
// must stay the same as there, or a serial re-run would wipe those digits or keep stale ones. The
// zero text is only a probe and the merged result is dropped.
bool CPageMotorSelect::SetsMotorPn190() const
{
    if (!hasSelectedMotor())
        return false;
    const wizard::MotorTraits traits = wizard::ReadMotorTraits(selectedMotorPath());
    return !traits.autoSerialEncoder && !traits.autoLinear &&
           wizard::MergedPn190(QStringLiteral("0x0000"), traits.pn190).has_value();
}

void CPageMotorSelect::UpdateParameterMap()
{
    // With no motor chosen, the map and the host's pending flags stay untouched.
    if (!hasSelectedMotor())
        return;
    const QString motorPath = selectedMotorPath();
    const wizard::MotorTraits traits = wizard::ReadMotorTraits(motorPath);
    wizard::WizardHost& host = Sheet().Host();
    if (!traits.autoSerialEncoder && !traits.autoLinear) {
        const QString wizardFile = store().WizardFilePath();
        host.SetWizardParametersPending(1);
        // A failed copy takes back the motor file flag and tells the user, but the parameters stay
        // pending and Pn190 is still merged below.
        if (platform::CopyReplace(motorPath, wizardFile)) {
            host.SetMotorFilePending(1);
        } else {
            host.SetMotorFilePending(0);
            fw::interaction().messageBox(
                Tr(QStringLiteral("The motor file %1 could not be copied to %2.")).arg(motorPath, wizardFile),
                {}, fw::MB_OK | fw::MB_ICONEXCLAMATION, this);
        }
        const QString mapValue = Sheet().MapValue(QStringLiteral("Pn190"), QStringLiteral("0x0000"));
        // An empty result means there is nothing to merge, and the map keeps its Pn190.
        if (const std::optional<QString> merged = wizard::MergedPn190(mapValue, traits.pn190))
            Sheet().ParameterMap().SetAt(QStringLiteral("Pn190"), *merged);
    } else {
        // No file is copied for these motors, so a flag left from an earlier choice is cleared.
        host.SetMotorFilePending(0);
    }
    // The one combination for which OnSelChangeModel enables the field. The value is stored as
    // decimal text, such as 20, unlike the hex text of Pn190.
    if (traits.autoSerialEncoder && traits.autoLinear)
        Sheet().ParameterMap().SetAt(QStringLiteral("Pn280"), QString::number(m_nPn280));
}
