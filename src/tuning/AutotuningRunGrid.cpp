// The run window's grid of tuned parameters and the evaluation of the tuning inputs.
#include "tuning/AutotuningRunDlg.h"

#include "comm/DriveState.h"
#include "comm/TuningSequence.h"
#include "controls/GridContentsSize.h"
#include "controls/PictureEx.h"
#include "controls/TextLabel.h"
#include "controls/VSFlexGrid.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"
#include "platform/Database.h"
#include "platform/DatabaseErrors.h"
#include "platform/Recordset.h"
#include "tuning/TunedGains.h"
#include "tuning/TuningHost.h"

#include <QHeaderView>

namespace tuning {

namespace {

// Entry i belongs to grid row i + 1, so at least ParameterRowCount() entries are needed, eight
// with kRows at 10. The last three characters tie a row to its register in EvaluateResults().
constexpr const char* kTunedKeys[] = {"Pn1A4", "Pn1A5", "Pn1A9", "Pn1AA", "Pn1AB", "Pn1AC", "Pn1BB", "Pn1BD"};
constexpr const char* kHeaders[] = {"Parameter", "Name", "Value", "Status", "DescriptionField "};

// Values with the top bit set name a system colour; the others hold blue, green and red from the
// high byte to the low, so 0x00FFFF is yellow and 0x0000FF is red.
constexpr long kButtonFace = 0x8000000F;
constexpr long kInfoBackground = 0x80000018;
constexpr long kInProgressColor = 0x00FFFF;
constexpr long kTunedColor = 0x00FF00;
constexpr long kNotTunedColor = 0x0000FF;
constexpr long kBackColorProperty = 6;

// LoadDescriptions() reads the fields by position, 0 for the ID and 2 for the description, so
// their order must stay.
const QString kDescriptionsQuery =
    QStringLiteral("SELECT Parameters.ID,Parameters.AutoTuning,Parameters.Description "
                   "FROM [Parameters] WHERE Parameters.AutoTuning <> 0 ;");

} // namespace

// Row 0 takes the headings, rows 1 to 8 the parameters and row 9 the description of the row under
// the mouse. LoadDescriptions() and EvaluateResults() find rows by the keys written here, so this
// has to run before them.
void CAutotuningRunDlg::buildGrid()
{
    CVSFlexGrid* grid = Grid();
    grid->SetRows(kRows);
    grid->SetCols(kCols);
    grid->SetHeaderRowCount(1);
    grid->SetHeaderColCount(0);
    grid->SetFontName(QStringLiteral("MS Sans Serif"));
    grid->SetEditMode(0);
    for (int col = 0; col < kCols; ++col)
        grid->SetCellText(0, col, fw::TranslateText(QString::fromLatin1(kHeaders[col])));
    for (int row = 1; row <= ParameterRowCount(); ++row)
        grid->SetCellText(row, ColParameter, QString::fromLatin1(kTunedKeys[row - 1]));
    // Hidden but needed: the column stores the descriptions that fillNames() and showDescription()
    // read.
    grid->SetColHidden(ColDescription, true);
    grid->SetRowHeight(kDetailRow, kDetailRowTwips);
    grid->setWordWrap(true); // the tall detail row shows the description on as many lines as it needs
    // Merging joins neighbouring cells of equal text, so the detail row looks like one wide cell
    // once showDescription() has written the same text to each of its columns.
    grid->SetMergeMode(1);
    grid->SetColMerge(ColParameter, true);
    grid->SetRowMerge(kDetailRow, true);
}

void CAutotuningRunDlg::fitGrid()
{
    CVSFlexGrid& grid = *Grid();
    grid.AutoFitColumns(0, kCols - 1);
    // The grid as large as its shown cells: the window opens showing every row and column whole.
    grid.setMinimumSize(controls::GridContentsSize(grid));
    // Where the window is wider than the cells (its row of buttons), Status takes the rest: no blank
    // band beside it.
    grid.horizontalHeader()->setStretchLastSection(true);
}

// An ID that matches no row is passed over. Without a database the descriptions stay as they are,
// and after a database error the rows filled until then keep theirs.
void CAutotuningRunDlg::LoadDescriptions()
{
    platform::Database* db = m_host.ParameterDatabase();
    if (!db)
        return;
    CVSFlexGrid* grid = Grid();
    try {
        for (auto rs = db->OpenRecordset(kDescriptionsQuery); !rs->IsEOF(); rs->MoveNext()) {
            const QString id = rs->GetFieldValue(0).toString();
            for (int row = 1; row <= ParameterRowCount(); ++row) {
                if (grid->GetCellText(row, ColParameter).compare(id, Qt::CaseInsensitive) == 0)
                    grid->SetCellText(row, ColDescription, rs->GetFieldValue(2).toString());
            }
        }
    } catch (const platform::DaoException& exception) {
        ReportDaoException(exception);
    }
}

// Takes the name from the first pair of brackets in the description, so LoadDescriptions() has to
// come first: "Speed (Kv)" has its brackets at 6 and 9, and mid(7, 2) gives "Kv". Without a
// complete pair the name cell is left alone.
void CAutotuningRunDlg::fillNames()
{
    CVSFlexGrid* grid = Grid();
    for (int row = 1; row <= ParameterRowCount(); ++row) {
        const QString description = grid->GetCellText(row, ColDescription);
        const qsizetype open = description.indexOf(u'(');
        const qsizetype close = description.indexOf(u')', open + 1);
        if (open >= 0 && close > open)
            grid->SetCellText(row, ColName, description.mid(open + 1, close - open - 1));
    }
}

void CAutotuningRunDlg::showDescription(int row)
{
    CVSFlexGrid* grid = Grid();
    const QString description = grid->GetCellText(row, ColDescription);
    for (int col = 0; col < kCols; ++col)
        grid->SetCellText(kDetailRow, col, description);
}

void CAutotuningRunDlg::OnMouseMoveGrid()
{
    const long row = Grid()->GetMouseRow();
    // The headings and the detail row are left out, so the last description stays while the mouse
    // is over them.
    if (row >= 1 && row <= ParameterRowCount())
        showDescription(int(row));
}

QString CAutotuningRunDlg::RowKey(int row) const
{
    return Grid()->GetCellText(row, ColParameter);
}

void CAutotuningRunDlg::SetRowValue(int row, int value)
{
    if (row >= 1 && row <= ParameterRowCount())
        Grid()->SetCellText(row, ColValue, QString::number(value));
}

// States 1, 2 and 4 set a text and a colour. Any other state resets the row's colour and leaves
// the status text as it was.
void CAutotuningRunDlg::SetRowStatus(int state, int row)
{
    if (row < 1 || row > ParameterRowCount())
        return;
    CVSFlexGrid* grid = Grid();
    grid->SetCellRangeProperty(kBackColorProperty, row, 0, row, kCols - 1, kButtonFace);
    grid->SetCellRangeProperty(kBackColorProperty, row, 0, row, kCols - 1, kInfoBackground);
    switch (state) {
    case 1:
        grid->SetCellText(row, ColStatus, fw::TranslateText(QStringLiteral("In Progress")));
        grid->SetCellRangeProperty(kBackColorProperty, row, ColStatus, {}, {}, kInProgressColor);
        break;
    case 2:
        grid->SetCellText(row, ColStatus, fw::TranslateText(QStringLiteral("Tuned")));
        grid->SetCellRangeProperty(kBackColorProperty, row, ColStatus, {}, {}, kTunedColor);
        break;
    case 4:
        grid->SetCellText(row, ColStatus, fw::TranslateText(QStringLiteral("Not Tuned")));
        grid->SetCellRangeProperty(kBackColorProperty, row, ColStatus, {}, {}, kNotTunedColor);
        break;
    default:
        break;
    }
}

// Keeps the text as it came; EvaluateResults() converts the numbers. Addresses match in either
// case, and one not listed here is ignored.
void CAutotuningRunDlg::SetTuningInput(const QString& address, const QString& text)
{
    const QString upper = address.toUpper();
    if (upper == u"0190")
        m_strServoSelection = text;
    else if (upper == u"8516")
        m_strServoKind = text;
    else if (upper == u"0F07")
        m_strRatedTorque = text;
    else if (upper == u"0F0C")
        m_strMotorInertia = text;
    else if (upper == u"0F15")
        m_strMagneticPitch = text;
}

int CAutotuningRunDlg::ClampToParameterLimits(quint16 number, int value)
{
    quint16 minimum = 0;
    quint16 maximum = 0xFFFF;
    std::optional<ParameterLimits> limits;
    if (m_host.GetParameterLimits(number, minimum, maximum))
        limits = LimitsOfWords(minimum, maximum);
    return ClampToLimits(value, limits);
}

bool CAutotuningRunDlg::EvaluateResults()
{
    // Emptied first, so that a failed evaluation leaves nothing from an earlier one in
    // TunedValues().
    m_tunedValues.clear();
    GainInputs inputs;
    inputs.servoSelection = m_strServoSelection;
    inputs.servoKind = m_strServoKind;
    // toInt() gives 0 for text that is empty or not a number, so an input that was not read looks
    // the same as one reported as 0.
    inputs.ratedTorque = m_strRatedTorque.toInt();
    inputs.motorInertia = m_strMotorInertia.toInt();
    inputs.magneticPitch = m_strMagneticPitch.toInt();
    inputs.inertiaRatio = m_tuning.Choices().m_nInertiaRatio;
    inputs.linear = m_drive.m_bLinearMotor != 0;
    inputs.oca = m_tuning.Choices().m_bOca;
    const std::optional<std::vector<TunedGain>> gains = ComputeTunedGains(inputs);
    if (!gains) {
        showNotComputed();
        fw::interaction().messageBox(
            fw::TranslateText(
                QStringLiteral("The drive reports a rated torque or a motor inertia of 0: the tuned "
                               "values cannot be computed and nothing is written.")),
            {}, fw::MB_OK | fw::MB_ICONSTOP, this);
        return false;
    }
    for (const TunedGain& gain : *gains) {
        const int value = gain.address == kUnclampedRegister
                              ? gain.value
                              : ClampToParameterLimits(gain.address, gain.value);
        // Four upper-case hex digits: 0x1A4 becomes "01A4", whose last three characters match
        // those of the key "Pn1A4". A gain that matches no row is still kept in m_tunedValues,
        // just not shown.
        const QString address = QStringLiteral("%1").arg(gain.address, 4, 16, QLatin1Char('0')).toUpper();
        m_tunedValues.push_back({address, RegisterData(value)});
        for (int row = 1; row <= ParameterRowCount(); ++row) {
            if (RowKey(row).right(3).compare(address.right(3), Qt::CaseInsensitive) == 0)
                SetRowValue(row, value);
        }
    }
    // A fast tuning is finished at this point, so the window gets its end state here: all eight
    // rows count as tuned, whether or not a gain matched them, and OK becomes available.
    if (IsFastTuning()) {
        if (Animation()->IsPlaying())
            Animation()->Stop();
        for (int row = 1; row <= ParameterRowCount(); ++row)
            SetRowStatus(2, row);
        StatusLabel()->SetText(
            fw::TranslateText(QStringLiteral("Autotuning process ended. Click OK to download parameters")));
        GetDlgItem(fw::IDOK)->setEnabled(true);
    }
    return true;
}

} // namespace tuning
