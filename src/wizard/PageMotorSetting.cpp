/*
 * Shows one motor's characteristics in two grids and turns the cell texts back into a
 * MotorDefinition that can be checked and saved. Each activation rebuilds both grids from default
 * texts and then lays the values of the sheet's motor file over them, if the sheet names one. From
 * then on the cells themselves hold the values: checking, converting and saving read them afresh
 * through the grids. Finish checks, asks before replacing, writes the wizard file and copies it to
 * the destination, in that order, and stops at the first step that fails. The motor kind, series
 * name, file paths and view-only flag come from the sheet.
 */
#include "wizard/PageMotorSetting.h"

#include "controls/VSFlexGrid.h"
#include "fw/FormBuilder.h"
#include "fw/Interaction.h"
#include "platform/AppFolder.h"
#include "platform/FileHelpers.h"
#include "platform/TextHelpers.h"
#include "res/ResourceIds.h"
#include "wizard/GridCells.h"
#include "wizard/MotorConversion.h"
#include "wizard/MotorStore.h"
#include "wizard/WizMotorSheet.h"
#include "wizard/WizardHost.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>

using namespace res;
using namespace wizard;

namespace {

// Grid rows carry the same numbers as the motor data rows, with row 0 as the title, so the last
// data row plus one gives the row count.
constexpr int kMotorGridRows = kLastMotorDataRow + 1;
constexpr int kMotorGridCols = 8;
constexpr int kOverloadRows = 4;
constexpr int kOverloadCols = 3;
// An entry must be shorter than this: 15 characters pass, 16 are refused.
constexpr int kLongestEntry = 16;
constexpr long kWindowColor = 0x80000005;
constexpr long kButtonFaceColor = 0x8000000F;
constexpr long kChangedColor = 0x80000018;
constexpr long kInvalidColor = 255;
constexpr int kTitleRowHeight = 300;

// Each motor kind and unit system has its own column, so a switch only changes which columns are
// visible. The value column, kValueCol (7), follows these.
enum MotorGridCol {
    kLinearNameCol = 1,
    kRotaryNameCol = 2,
    kLinearUnitCol = 3,
    kLinearBritishCol = 4,
    kRotaryUnitCol = 5,
    kRotaryBritishCol = 6
};

// Takes the index of the last column, not the number of columns: 7 for the eight-column motor
// grid.
void formatTitleRow(CVSFlexGrid& grid, long lastCol)
{
    grid.SetCellRangeProperty(13, 0, 0, 0, lastCol, 1);
    grid.SetCellRangeProperty(12, 0, 0, 0, lastCol, 10);
    grid.SetRowHeight(0, kTitleRowHeight);
}

// The motor grid passes kValueCol as headerCols, which makes columns 0 to 6 headers and leaves the
// value column as the only ordinary one. The overload grid passes 1, for its threshold names.
void setupGrid(CVSFlexGrid& grid, long rows, long cols, long headerCols)
{
    grid.SetRows(rows);
    grid.SetCols(cols);
    grid.SetHeaderRowCount(1);
    grid.SetHeaderColCount(headerCols);
    grid.SetFontName(QStringLiteral("MS Sans Serif"));
    grid.SetColProperty119(-1, 1);
    grid.SetEditMode(2);
    grid.SetProperty88(true);
    grid.SetProperty103(false);
    grid.SetProperty30(1);
}

// The form of the text is tested first, so MotorValueOfText is reached only by text already
// accepted as a number. The comparison is strict: zero is refused like a negative value.
bool isPositiveEntry(const QString& text, bool decimal)
{
    const bool number = decimal ? IsDecimalText(text) : IsInt32Text(text);
    return number && text.size() < kLongestEntry && MotorValueOfText(text) > 0.0;
}

} // namespace

// Creates the controls and connections only. The combo box items are added in OnInitDialog and the
// grid contents in OnSetActive.
CPageMotorSetting::CPageMotorSetting(CWizMotorSheet& sheet)
    : fw::PropertyPage(IDD_MOTOR_SETTING, QStringLiteral("Motor Setting"))
    , m_sheet(sheet)
{
    fw::FormBuilder form(*this);
    form.BeginGroup(QStringLiteral("Motor Data"));
    m_pMotorGrid = new CVSFlexGrid;
    m_pMotorGrid->setControlId(IDC_MOTOR_SETTING_DATA_GRID);
    form.AddControl(IDC_MOTOR_SETTING_DATA_GRID, m_pMotorGrid);
    form.BeginGroup(QStringLiteral("Over load detections threshold "));
    m_pOverloadGrid = new CVSFlexGrid;
    m_pOverloadGrid->setControlId(IDC_MOTOR_SETTING_OVERLOAD_GRID);
    form.AddControl(IDC_MOTOR_SETTING_OVERLOAD_GRID, m_pOverloadGrid);
    form.BeginGroup(QStringLiteral("Encoder Format "));
    form.AddComboBox(IDC_MOTOR_SETTING_ENCODER);
    // Hidden at first; the group has an id of its own so that showViewOnly can find it and show
    // it.
    form.BeginGroup(QStringLiteral("Motor Type "), IDC_MOTOR_SETTING_TYPE_GROUP)->hide();
    form.AddComboBox(IDC_MOTOR_SETTING_TYPE);
    // The unit box works although its group is hidden: RefillMotorDataGrid reads its text to
    // choose the unit column.
    form.BeginGroup(QStringLiteral("Unit Standard"))->hide();
    form.AddComboBox(IDC_MOTOR_SETTING_UNITS);
    form.EndGroup();

    // QComboBox::activated is sent for a choice by the user, not for setCurrentIndex, so
    // OnSetActive can preset the boxes without running these handlers or setting m_bEdited.
    connect(GetDlgItemAs<QComboBox>(IDC_MOTOR_SETTING_TYPE), &QComboBox::activated, this,
            [this] { OnSelChangeMotorType(); });
    connect(GetDlgItemAs<QComboBox>(IDC_MOTOR_SETTING_ENCODER), &QComboBox::activated, this,
            [this] { OnSelChangeEncoderFormat(); });
    connect(GetDlgItemAs<QComboBox>(IDC_MOTOR_SETTING_UNITS), &QComboBox::activated, this,
            [this] { OnSelChangeUnitStandard(); });
    connect(m_pMotorGrid, &CVSFlexGrid::ValidateEdit, this, &CPageMotorSetting::OnValidateEditMotorGrid);
    connect(m_pMotorGrid, &CVSFlexGrid::AfterEdit, this, &CPageMotorSetting::OnAfterEditMotorGrid);
    connect(m_pMotorGrid, &CVSFlexGrid::CellChanged, this, &CPageMotorSetting::OnMotorCellChanged);
    connect(m_pOverloadGrid, &CVSFlexGrid::BeforeEdit, this, &CPageMotorSetting::OnBeforeEditOverloadGrid);
    connect(m_pOverloadGrid, &CVSFlexGrid::CellChanged, this, &CPageMotorSetting::OnOverloadCellChanged);
    connect(m_pOverloadGrid, &CVSFlexGrid::ValidateEdit, this,
            &CPageMotorSetting::OnValidateEditOverloadGrid);
    // Once set, the flag stays set: typing the old value back still leads to the question in
    // OnQueryCancel.
    for (CVSFlexGrid* grid : {m_pMotorGrid, m_pOverloadGrid})
        connect(grid, &CVSFlexGrid::AfterEdit, this, [this] { m_bEdited = true; });
    for (const int id : {IDC_MOTOR_SETTING_TYPE, IDC_MOTOR_SETTING_ENCODER, IDC_MOTOR_SETTING_UNITS})
        connect(GetDlgItemAs<QComboBox>(id), &QComboBox::activated, this, [this] { m_bEdited = true; });
}

QString CPageMotorSetting::Tr(const QString& english) const
{
    return TranslateText(m_sheet.Host(), english);
}

// The sheet decides the kind, not the type box on this page. 2 is linear; every other value counts
// as rotary.
bool CPageMotorSetting::isLinear() const
{
    return m_sheet.m_nMotorKind == 2;
}

// The order of the type and encoder items matters, since OnSetActive selects them by index and
// MotorFromPage reads the encoder by index: 1 is linear in the first and serial in the second.
bool CPageMotorSetting::OnInitDialog()
{
    fw::PropertyPage::OnInitDialog();
    auto* type = GetDlgItemAs<QComboBox>(IDC_MOTOR_SETTING_TYPE);
    type->addItems({Tr(QStringLiteral("Rotary")), Tr(QStringLiteral("Linear"))});
    auto* units = GetDlgItemAs<QComboBox>(IDC_MOTOR_SETTING_UNITS);
    // RefillMotorDataGrid compares the shown text with "SI", so this item is added without
    // translation.
    units->addItems({QStringLiteral("SI"), Tr(QStringLiteral("British"))});
    auto* encoder = GetDlgItemAs<QComboBox>(IDC_MOTOR_SETTING_ENCODER);
    encoder->addItems({Tr(QStringLiteral("A quad B")), Tr(QStringLiteral("Quarvel Serial"))});
    for (QComboBox* combo : {type, units, encoder})
        combo->setCurrentIndex(0);
    TranslateWindow(m_sheet.Host(), this);
    return true;
}

bool CPageMotorSetting::OnSetActive()
{
    // Filling the cells must not count as a change by the user: while the flag is set, the
    // CellChanged handlers leave the colours alone. It has to be cleared before the user can edit,
    // or changed cells would stay unmarked.
    m_bLoading = true;
    FillMotorDataGrid();
    FillOverloadGrid();
    // The defaults are already in the cells here, so a motor without a file, or a file that cannot
    // be loaded now, starts from them.
    if (!m_sheet.m_strMotorFile.isEmpty())
        loadMotorFile(m_sheet.m_strMotorFile);
    fitGrids();
    m_bLoading = false;

    setWindowTitle(Tr(QStringLiteral("Motor Setting")) + m_sheet.m_strMotorFile);
    m_sheet.SetWizardButtons(fw::PSWIZB_FINISH);
    GetDlgItemAs<QComboBox>(IDC_MOTOR_SETTING_TYPE)->setCurrentIndex(isLinear() ? 1 : 0);
    GetDlgItemAs<QComboBox>(IDC_MOTOR_SETTING_ENCODER)->setCurrentIndex(m_sheet.m_bSerialEncoder ? 1 : 0);
    showViewOnly(m_sheet.m_bViewOnly != 0);
    return fw::PropertyPage::OnSetActive();
}

// Works in one direction: it disables controls for viewing but does not enable them again. For an
// editable motor only the text of the Finish button is set.
void CPageMotorSetting::showViewOnly(bool viewOnly)
{
    if (!viewOnly) {
        m_sheet.SetFinishText(Tr(QStringLiteral("Done")));
        return;
    }
    m_sheet.SetFinishText(Tr(QStringLiteral("Ok")));
    for (CVSFlexGrid* grid : {m_pMotorGrid, m_pOverloadGrid}) {
        grid->setEnabled(false);
        grid->SetProperty30(0);
    }
    GetDlgItem(IDC_MOTOR_SETTING_ENCODER)->setEnabled(false);
    // The type group is shown here so that the viewer can see the motor kind, with its box
    // disabled.
    GetDlgItem(IDC_MOTOR_SETTING_TYPE_GROUP)->show();
    GetDlgItem(IDC_MOTOR_SETTING_TYPE)->setEnabled(false);
    // Viewing has nothing to cancel, so the Finish button, now "Ok", is left as the way out. The
    // button is looked up first because the sheet may not have one.
    if (QWidget* cancel = m_sheet.GetDlgItem(fw::IDCANCEL))
        cancel->hide();
}

// Writes the texts for both motor kinds and both unit systems, whatever the current choice, so
// that RefillMotorDataGrid can switch between them later without writing any cell.
void CPageMotorSetting::FillMotorDataGrid()
{
    CVSFlexGrid& grid = *m_pMotorGrid;
    setupGrid(grid, kMotorGridRows, kMotorGridCols, kValueCol);
    RefillMotorDataGrid();

    grid.SetCellText(0, 0, QStringLiteral("#"));
    grid.SetCellText(0, kLinearNameCol, Tr(QStringLiteral("Motor Characteristics")));
    grid.SetCellText(0, kRotaryNameCol, Tr(QStringLiteral("Motor Characteristics")));
    for (long col = kLinearUnitCol; col <= kRotaryBritishCol; ++col)
        grid.SetCellText(0, col, Tr(QStringLiteral("Units")));
    grid.SetCellText(0, kValueCol, Tr(QStringLiteral("Value")));

    const auto textOf = [this](const char* english) {
        return *english ? Tr(QString::fromUtf8(english)) : QString();
    };
    // Units marked asIs skip translation, and an empty unit is returned without asking the
    // translator.
    const auto unitOf = [this](const UnitText& unit) {
        const QString text = QString::fromUtf8(unit.text);
        return unit.asIs || text.isEmpty() ? text : Tr(text);
    };
    for (int row = kFirstMotorDataRow; row <= kLastMotorDataRow; ++row) {
        const MotorDataRow& data = MotorDataRowAt(row);
        grid.SetCellText(row, 0, QString::number(row));
        // This default stays unless ReadMotorData replaces it with the value from the motor file.
        grid.SetCellText(row, kValueCol, QString::fromLatin1(data.initialValue));
        grid.SetCellText(row, kLinearNameCol, textOf(data.linearName));
        grid.SetCellText(row, kRotaryNameCol, textOf(data.rotaryName));
        grid.SetCellText(row, kLinearUnitCol, unitOf(data.linearUnit));
        grid.SetCellText(row, kLinearBritishCol, unitOf(data.linearBritishUnit));
        grid.SetCellText(row, kRotaryUnitCol, unitOf(data.rotaryUnit));
        grid.SetCellText(row, kRotaryBritishCol, unitOf(data.rotaryBritishUnit));
    }
    grid.SetRowHidden(kForceConstantRow, true);

    formatTitleRow(grid, kMotorGridCols - 1);
    // Repainting the whole value column also removes the changed and invalid marks left from an
    // earlier activation.
    grid.SetCellRangeProperty(6, kFirstMotorDataRow, kValueCol, kLastMotorDataRow, kValueCol, kWindowColor);
}

// Decides visibility only; the cell texts stay as they are. It depends on the motor kind from the
// sheet and the text of the unit box, so it must run again when the unit choice changes.
void CPageMotorSetting::RefillMotorDataGrid()
{
    CVSFlexGrid& grid = *m_pMotorGrid;
    const bool si =
        GetDlgItemText(IDC_MOTOR_SETTING_UNITS).compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
    // Column -1 stands for all columns. Hiding everything first means that only the wanted ones
    // need to be shown: a rotary motor in British units ends up with columns 2, 6 and 7.
    grid.SetColHidden(-1, true);
    grid.SetColHidden(kValueCol, false);
    const bool linear = isLinear();
    grid.SetColHidden(linear ? kLinearNameCol : kRotaryNameCol, false);
    // The two pitch rows belong to linear motors and the pole pairs row to rotary ones.
    grid.SetRowHidden(kMagneticPitchRow, !linear);
    grid.SetRowHidden(kScalePitchRow, !linear);
    grid.SetRowHidden(kPolePairsRow, linear);
    grid.SetRowHidden(kForceConstantRow, !linear);
    if (linear)
        grid.SetColHidden(si ? kLinearUnitCol : kLinearBritishCol, false);
    else
        grid.SetColHidden(si ? kRotaryUnitCol : kRotaryBritishCol, false);
}

// The OverloadCells table links each threshold to its place in the grid, and reading, saving and
// marking an invalid value go through the same table. A new threshold therefore belongs in the
// table rather than in this method.
void CPageMotorSetting::FillOverloadGrid()
{
    CVSFlexGrid& grid = *m_pOverloadGrid;
    setupGrid(grid, kOverloadRows, kOverloadCols, 1);
    grid.SetCellText(0, 0, Tr(QStringLiteral("Threshold")));
    grid.SetCellText(0, 1, Tr(QStringLiteral("Time[sec]")));
    grid.SetCellText(0, 2, Tr(QStringLiteral("Torque[%]")));
    grid.SetCellText(1, 0, Tr(QStringLiteral("Base")));
    grid.SetCellText(2, 0, Tr(QStringLiteral("Medium")));
    grid.SetCellText(3, 0, Tr(QStringLiteral("High")));
    grid.SetCellText(1, 1, Tr(QStringLiteral("Infinite")));
    for (int i = 0; i < kOverloadCellCount; ++i) {
        const OverloadCell& cell = OverloadCells()[i];
        grid.SetCellText(cell.gridRow, cell.gridCol, QString::fromLatin1(cell.defaultValue));
    }
    formatTitleRow(grid, kOverloadCols - 1);
    grid.SetCellRangeProperty(6, 1, 1, grid.GetProperty86(), grid.GetProperty87(), kWindowColor);
    // Must follow the range above, which would otherwise paint the Base time cell like an editable
    // one.
    grid.SetCellRangeProperty(6, 1, 1, 1, 1, kButtonFaceColor);
}

// The columns and the grids fitted to what they show, the motor file's values too.
void CPageMotorSetting::fitGrids()
{
    m_pMotorGrid->AutoFitColumns(0, kMotorGridCols - 1);
    m_pOverloadGrid->AutoFitColumns(0, kOverloadCols - 1);
    for (CVSFlexGrid* grid : {m_pMotorGrid, m_pOverloadGrid})
        FitGridToContents(*grid);
}

// A file in use is not read, and both grids keep the defaults filled in just before.
void CPageMotorSetting::loadMotorFile(const QString& path)
{
    if (IsFileInUse(path, true))
        return;
    ReadMotorData(path);
    ReadOverloadDetections(path);
}

void CPageMotorSetting::ReadMotorData(const QString& path)
{
    MotorDefinition motor;
    // The kind is set before the read, so that ReadMotorFile receives a definition that already
    // tells linear from rotary.
    motor.linear = isLinear();
    ReadMotorFile(path, motor);
    for (int row = kFirstMotorDataRow; row <= kLastMotorDataRow; ++row) {
        // Hidden rows keep their defaults: for a linear motor the pole pairs cell is not
        // overwritten from the file.
        if (!m_pMotorGrid->GetRowHidden(row))
            m_pMotorGrid->SetCellText(row, kValueCol, motor.values[size_t(row)]);
    }
}

// Overload values sit in the same values array as the motor data. cell.row is the index in that
// array, while gridRow and gridCol give the place on screen.
void CPageMotorSetting::ReadOverloadDetections(const QString& path)
{
    MotorDefinition motor;
    motor.linear = isLinear();
    ReadMotorFile(path, motor);
    for (int i = 0; i < kOverloadCellCount; ++i) {
        const OverloadCell& cell = OverloadCells()[i];
        m_pOverloadGrid->SetCellText(cell.gridRow, cell.gridCol, motor.values[size_t(cell.row)]);
    }
}

MotorDefinition CPageMotorSetting::MotorFromPage() const
{
    MotorDefinition motor;
    motor.linear = isLinear();
    // Told by the item's place, so that a translated "Quarvel Serial" counts.
    motor.serialEncoder = GetDlgItemAs<QComboBox>(IDC_MOTOR_SETTING_ENCODER)->currentIndex() == 1;
    motor.series = m_sheet.m_strSeriesName;
    // Hidden rows are collected too, so the definition also carries the cell texts of rows that do
    // not apply to this motor kind.
    for (int row = kFirstMotorDataRow; row <= kLastMotorDataRow; ++row)
        motor.values[size_t(row)] = m_pMotorGrid->GetCellText(row, kValueCol);
    for (int i = 0; i < kOverloadCellCount; ++i) {
        const OverloadCell& cell = OverloadCells()[i];
        motor.values[size_t(cell.row)] = m_pOverloadGrid->GetCellText(cell.gridRow, cell.gridCol);
    }
    return motor;
}

// The rated torque is read from its cell on each call, so an edited value takes effect at once,
// before anything is saved.
bool CPageMotorSetting::ConvertMotorValue(bool linear, short row, double value, double* out) const
{
    const double rated = MotorValueOfText(m_pMotorGrid->GetCellText(kRatedTorqueRow, kValueCol));
    // The wizard:: prefix is required: without it the name would find this member, which takes no
    // rated value.
    return wizard::ConvertMotorValue(linear, row, value, out, rated);
}

// Marks and reports the first invalid value only; another one shows up at the next Finish. The
// mark goes away when the cell is changed or the page is filled again.
bool CPageMotorSetting::ValidateMotorData()
{
    const std::optional<int> invalid = FirstInvalidMotorValue(MotorFromPage());
    if (!invalid)
        return true;
    // The number returned is an index into the values array. If it belongs to a threshold, the
    // table gives the cell in the overload grid; otherwise it is itself the row in the motor grid.
    if (const OverloadCell* cell = OverloadCellOfRow(*invalid))
        markCell(*m_pOverloadGrid, cell->gridRow, cell->gridCol, kInvalidColor);
    else
        markCell(*m_pMotorGrid, *invalid, kValueCol, kInvalidColor);
    fw::interaction().messageBox(Tr(QStringLiteral("Invalid number")), {}, fw::MB_OK, this);
    return false;
}

bool CPageMotorSetting::WriteMotorFile(const QString& path)
{
    int cause = 0;
    if (wizard::WriteMotorFile(path, MotorFromPage(), &cause))
        return true;
    const QString message = Tr(QStringLiteral("Can't open file %1, error = %2")).arg(path).arg(cause);
    fw::interaction().messageBox(message + QLatin1Char('\n'), {}, fw::MB_OK | fw::MB_ICONSTOP, this);
    return false;
}

// True lets the sheet close. The question appears only when something was edited, and No is the
// default button, so pressing Enter keeps the data.
bool CPageMotorSetting::OnQueryCancel()
{
    if (m_sheet.m_bViewOnly || !m_bEdited)
        return true;
    const QString question =
        Tr(QStringLiteral("Cancel the motor setting? The motor data you changed are lost."));
    return fw::interaction().messageBox(question, {}, fw::MB_YESNO | fw::MB_ICONQUESTION | fw::MB_DEFBUTTON2,
                                        this) == fw::IDYES;
}

// True means that writing may go on, either because there is no such file yet or because the user
// agreed to replace it.
bool CPageMotorSetting::confirmReplace(const QString& path)
{
    if (!QFileInfo::exists(path))
        return true;
    const QString question = path + Tr(QStringLiteral(" already exists.\nDo you want to replace it ?"));
    return fw::interaction().messageBox(question, {}, fw::MB_YESNO | fw::MB_ICONEXCLAMATION, this) ==
           fw::IDYES;
}

// The wizard file is written first and then copied, so both files have the same content. If the
// copy fails, the wizard file has already been replaced, but Finish still reports failure.
bool CPageMotorSetting::fileMotor()
{
    const QString wizardFile = MotorStore(platform::AppFolder()).WizardFilePath();
    if (!WriteMotorFile(wizardFile))
        return false;
    // The series folder may not exist yet for a new motor. If it cannot be made, the copy below
    // fails and reports it.
    QDir().mkpath(QFileInfo(m_sheet.m_strDestination).absolutePath());
    if (platform::CopyReplace(wizardFile, m_sheet.m_strDestination))
        return true;
    // Both paths go into one arg call, which fills the places in a single pass, so a "%2" inside
    // the first path is not taken for a place marker.
    const QString message = Tr(QStringLiteral("The motor file %1 could not be copied to %2."))
                                .arg(wizardFile, m_sheet.m_strDestination);
    fw::interaction().messageBox(message, {}, fw::MB_OK | fw::MB_ICONSTOP, this);
    return false;
}

bool CPageMotorSetting::OnWizardFinish()
{
    if (m_sheet.m_bViewOnly)
        return true;
    // The order matters: invalid data is reported before the user is asked about replacing, and
    // nothing is written until both checks have passed.
    return ValidateMotorData() && confirmReplace(m_sheet.m_strDestination) && fileMotor();
}

int CPageMotorSetting::OnWizardBack()
{
    m_sheet.SetWizardButtons(fw::PSWIZB_NEXT);
    return 0;
}

void CPageMotorSetting::OnSelChangeMotorType()
{
    RefillMotorDataGrid();
}

void CPageMotorSetting::OnSelChangeEncoderFormat() {}

// Switching from SI to British swaps the visible unit column, for example 5 for 6 with a rotary
// motor.
void CPageMotorSetting::OnSelChangeUnitStandard()
{
    RefillMotorDataGrid();
}

void CPageMotorSetting::refuseEdit(CVSFlexGrid& grid, bool* cancel)
{
    // The edit ends and the cell keeps its value.
    *cancel = true;
    grid.CancelEdit();
}

// The same rule holds for every row: a positive decimal number. The text is taken from the editor
// because the cell still holds its old value at this point.
void CPageMotorSetting::OnValidateEditMotorGrid(long, long, bool* cancel)
{
    if (!isPositiveEntry(m_pMotorGrid->GetEditText(), true))
        refuseEdit(*m_pMotorGrid, cancel);
}

void CPageMotorSetting::OnAfterEditMotorGrid(long, long) {}

// The same row and column are given for both corners, so the range is a single cell.
void CPageMotorSetting::markCell(CVSFlexGrid& grid, long row, long col, long color)
{
    grid.SetCellRangeProperty(6, row, col, row, col, color);
}

// Also runs when the program sets a cell, hence the test of m_bLoading. The changed colour
// replaces an invalid mark on the same cell.
void CPageMotorSetting::OnMotorCellChanged(long row, long col)
{
    if (!m_bLoading && col == kValueCol)
        markCell(*m_pMotorGrid, row, col, kChangedColor);
}

void CPageMotorSetting::OnBeforeEditOverloadGrid(long row, long col, bool* cancel)
{
    // The Base time is infinite and never edited.
    if (row == 1 && col == 1)
        *cancel = true;
}

void CPageMotorSetting::OnOverloadCellChanged(long row, long col)
{
    if (!m_bLoading)
        markCell(*m_pOverloadGrid, row, col, kChangedColor);
}

// Thresholds are whole numbers, so a decimal entry accepted in the motor grid, such as 2.5, is
// refused here.
void CPageMotorSetting::OnValidateEditOverloadGrid(long, long, bool* cancel)
{
    if (!isPositiveEntry(m_pOverloadGrid->GetEditText(), false))
        refuseEdit(*m_pOverloadGrid, cancel);
}
