#include "parameters/ParametersView.h"

#include "app/KPXApp.h"
#include "app/MainFrame.h"
#include "controls/VSFlexGrid.h"
#include "fw/Dialog.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"
#include "parameters/ParGroup.h"
#include "parameters/ParametersDoc.h"
#include "parameters/ParametersHost.h"
#include "platform/Database.h"
#include "platform/DatabaseErrors.h"
#include "platform/PrivateProfile.h"
#include "platform/TextHelpers.h"

#include <QStatusBar>

#include <memory>
#include <vector>

namespace {

const QString kHeaders = QStringLiteral("ID,NeedReastart,Value,Min,Max,Units(Rotary/Linear) "
                                        ",Default,Description,Hex,Group,AutoTuning,NeedPassword");
const QString kFields = QStringLiteral(
    "Parameters.ID,Parameters.NeedRestart,Parameters.DefaultsValue, Parameters.Min, Parameters.Max, "
    "Parameters.Units,  Parameters.DefaultsValue, "
    "Parameters.Description,Parameters.HexNumber,Parameters.[Group],"
    "Parameters.AutoTuning,Parameters.NeedPassword");
const QString kWizardFile = QStringLiteral("Wizard.zbw");
const QString kAll = QStringLiteral("ALL");

constexpr int kGridId = 1;

// Record fields that hold numbers shown as "0x" and four digits on hexadecimal rows.
bool isHexField(int field)
{
    return field == 2 || field == 3 || field == 4 || field == 6;
}

platform::Database* applicationDatabase()
{
    CKPXApp* app = GetKPXApp();
    return app ? app->m_pDB.get() : nullptr;
}

} // namespace

CParametersView::CParametersView(QWidget* parent)
    : CParametersView(applicationDatabase(), parent)
{}

CParametersView::CParametersView(platform::Database* db, QWidget* parent)
    : fw::View(parent)
    , m_pDB(db)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QString CParametersView::LoadedRecordsText(int loaded, int total)
{
    QString text = fw::TranslateText(QStringLiteral("Loaded %d of %d total records"));
    for (const int number : {loaded, total}) {
        const qsizetype place = text.indexOf(QLatin1String("%d"));
        if (place >= 0)
            text.replace(place, 2, QString::number(number));
    }
    return text;
}

QString CParametersView::TrueText()
{
    return QStringLiteral("TRUE");
}

bool CParametersView::OnCreate()
{
    auto created = std::make_unique<CVSFlexGrid>();
    if (!created->Create(this, kGridId, rect())) {
        fw::interaction().messageBox(fw::TranslateText(QStringLiteral("Fail to create grid")), {},
                                     fw::MB_OK | fw::MB_ICONSTOP);
        return false;
    }
    CVSFlexGrid* grid = created.release(); // a child of the view now
    m_pGrid = grid;
    grid->SetEditMode(1); // the handlers open the editor; the mouse alone does not
    grid->SetFontName(QStringLiteral("Arial"));
    grid->SetFontSize(8);
    grid->SetBackColor(kButtonFace);
    grid->SetProperty20(kButtonFace);
    grid->SetProperty102(0xC8C8C8);
    grid->SetHeaderColCount(0);
    grid->SetBorderStyle(1);

    connect(grid, &CVSFlexGrid::Click, this, &CParametersView::OnClick);
    connect(grid, &CVSFlexGrid::DblClick, this, &CParametersView::OnDblClick);
    connect(grid, &CVSFlexGrid::KeyDown, this, &CParametersView::OnKeyDown);
    connect(grid, &CVSFlexGrid::MouseDown, this, &CParametersView::OnMouseDown);
    connect(grid, &CVSFlexGrid::MouseUp, this, &CParametersView::OnMouseUp);
    connect(grid, &CVSFlexGrid::BeforeEdit, this, &CParametersView::OnBeforeEdit);
    connect(grid, &CVSFlexGrid::ValidateEdit, this, &CParametersView::OnValidateEdit);

    if (CParametersDoc* doc = parametersDocument()) {
        doc->m_pGrid = grid;
        if (doc->m_pParGroup)
            doc->m_pParGroup->m_pParametersView = this;
    }
    LoadParametersTable(QStringLiteral("Parameters"));
    MarkPasswordParameters();
    ImportWizardFile();
    ImportParameterMap();
    return true;
}

int CParametersView::FindColumn(const QString& header) const
{
    return m_pGrid ? FindColumn(*m_pGrid, header) : -1;
}

int CParametersView::FindColumn(const CVSFlexGrid& grid, const QString& header)
{
    if (grid.GetRows() < 1)
        return -1;
    for (long col = 0; col < grid.GetCols(); ++col) {
        if (grid.GetCellText(0, col) == header)
            return int(col);
    }
    return -1;
}

void CParametersView::SetColumnHeaders()
{
    const QStringList names = kHeaders.split(QLatin1Char(','));
    m_nFields = int(names.size());
    m_pGrid->SetRedraw(0);
    m_pGrid->SetCols(m_nFields + 1);
    if (m_pGrid->GetRows() < 1)
        m_pGrid->SetRows(1);
    m_pGrid->SetHeaderRowCount(1);
    for (int i = 0; i < m_nFields; ++i)
        m_pGrid->SetCellText(0, i + 1, names.at(i));
    m_pGrid->SetCellRangeProperty(13, 0, 0, 0, m_nFields, 1);
    m_pGrid->SetCellRangeProperty(12, 0, 0, 0, m_nFields, 10);
    m_pGrid->SetRowHeight(0, 300);
    for (const char* hidden : {"AutoTuning", "Hex", "Group", "NeedReastart", "NeedPassword"}) {
        const int col = FindColumn(QString::fromLatin1(hidden));
        if (col >= 0)
            m_pGrid->SetColHidden(col, true);
    }
    m_pGrid->SetRedraw(1);
}

void CParametersView::LoadParametersTable(const QString& table)
{
    if (!m_pGrid)
        return;
    CKPXApp* app = GetKPXApp();
    const int cap = app ? app->m_nListCap : 200;
    std::vector<QStringList> records;
    int total = 0;
    if (m_pDB) {
        try {
            const auto rs = m_pDB->OpenRecordset(QStringLiteral("Select ") + kFields +
                                                 QStringLiteral(" From [") + table + QStringLiteral("]"));
            const int fieldCount = rs->GetFieldCount();
            int hexField = -1;
            for (int i = 0; i < fieldCount; ++i) {
                if (rs->GetFieldName(i).compare(QLatin1String("HexNumber"), Qt::CaseInsensitive) == 0)
                    hexField = i;
            }
            for (; !rs->IsEOF(); rs->MoveNext(), ++total) {
                if (total >= cap)
                    continue;
                QStringList fields;
                for (int i = 0; i < fieldCount; ++i)
                    fields << VariantToText(rs->GetFieldValue(i));
                if (hexField >= 0 && fields.at(hexField) == TrueText()) {
                    for (int i = 0; i < fieldCount; ++i) {
                        if (isHexField(i))
                            fields[i] = QStringLiteral("0x") + DecimalTextToHex4(fields.at(i));
                    }
                }
                records.push_back(fields);
            }
        } catch (const platform::DaoException& exception) {
            ReportDaoException(exception);
        }
    }

    // Exactly the loaded rows: rows beyond the cap would be downloaded and saved empty.
    m_pGrid->SetRows(long(records.size()) + 1);
    SetColumnHeaders();
    for (size_t r = 0; r < records.size(); ++r) {
        const long row = long(r) + 1;
        const QStringList& fields = records[r];
        for (int i = 0; i < fields.size() && i < m_nFields; ++i)
            m_pGrid->SetCellText(row, i + 1, fields.at(i));
        m_pGrid->SetCellText(row, ColMark, QStringLiteral("*"));
    }
    m_pGrid->AutoFitColumns(0);

    const QString text = LoadedRecordsText(int(records.size()), total);
    update();
    if (total >= cap)
        fw::interaction().messageBox(text, {}, fw::MB_OK, this);
    showStatus(text);
}

void CParametersView::MarkPasswordParameters()
{
    const int col = FindColumn(QStringLiteral("NeedPassword"));
    if (col < 0)
        return;
    for (long row = 1; row < m_pGrid->GetRows(); ++row) {
        if (m_pGrid->GetCellText(row, col) == TrueText())
            m_pGrid->SetCellRangeProperty(6, row, 1, row, 2, kRed);
    }
}

void CParametersView::SelectGroup(const QString& group)
{
    const int col = FindColumn(QStringLiteral("Group"));
    if (col < 0)
        return;
    long first = -1;
    for (long row = 1; row < m_pGrid->GetRows(); ++row) {
        const bool shown = group == kAll || m_pGrid->GetCellText(row, col) == group;
        m_pGrid->SetRowHidden(row, !shown);
        if (shown && first < 0)
            first = row;
    }
    if (first >= 0)
        m_pGrid->SetCurrentRow(first);
    if (CMainFrame* mainFrame = GetMainFrame())
        mainFrame->m_strParameterGroup = group;
    repaintDescription();
}

void CParametersView::ShowAutoTuningParameters()
{
    const int col = FindColumn(QStringLiteral("AutoTuning"));
    if (col < 0)
        return;
    for (long row = 1; row < m_pGrid->GetRows(); ++row)
        m_pGrid->SetRowHidden(row, m_pGrid->GetCellText(row, col) != TrueText());
}

void CParametersView::ImportWizardFile()
{
    CKPXApp* app = GetKPXApp();
    if (!app || !app->m_bMotorFilePending || !m_pGrid)
        return;
    const int idCol = FindColumn(QStringLiteral("ID"));
    const int valueCol = FindColumn(QStringLiteral("Value"));
    if (idCol < 0 || valueCol < 0)
        return;
    const QString file = app->m_szAppFolder + kWizardFile;
    QStringList invalid;
    for (long row = 1; row < m_pGrid->GetRows(); ++row) {
        const QString key = m_pGrid->GetCellText(row, idCol);
        const QString value = GetPrivateProfileString(QStringLiteral("Parameters"), key, {}, 512, file);
        if (value.isEmpty())
            continue;
        if (const std::optional<QString> stored = StoredValueText(*m_pGrid, row, value))
            m_pGrid->SetCellText(row, valueCol, *stored);
        else
            invalid << key;
    }
    ReportInvalidValues(invalid, this);
}

void CParametersView::ImportParameterMap()
{
    if (CKPXApp* app = GetKPXApp())
        app->m_bMotorFilePending = 0;
    CMainFrame* mainFrame = GetMainFrame();
    const int idCol = FindColumn(QStringLiteral("ID"));
    const int valueCol = FindColumn(QStringLiteral("Value"));
    if (!mainFrame || idCol < 0 || valueCol < 0)
        return;
    for (long row = 1; row < m_pGrid->GetRows(); ++row) {
        QString value;
        if (mainFrame->m_parameterMap.Lookup(m_pGrid->GetCellText(row, idCol), value))
            m_pGrid->SetCellText(row, valueCol, value);
    }
}

QString CParametersView::GetParameterValue(const QString& key) const
{
    const int idCol = FindColumn(QStringLiteral("ID"));
    const int valueCol = FindColumn(QStringLiteral("Value"));
    if (idCol < 0 || valueCol < 0 || key.isEmpty())
        return {};
    const long row = m_pGrid->FindRow(key, 1, idCol);
    if (row < 1)
        return {};
    const QString value = m_pGrid->GetCellText(row, valueCol);
    return isFlagSet(row, ColHex) ? value.right(4) : value;
}

void CParametersView::OnUpdate(fw::View*, qintptr, QObject*)
{
    if (!m_pGrid)
        return;
    m_pGrid->hide();
    m_pGrid->show();
    for (long row = 1; row < m_pGrid->GetRows(); ++row)
        m_pGrid->SetCellRangeProperty(6, row, ColValue, {}, {}, kValueAfterUpdate);
}

void CParametersView::resizeEvent(QResizeEvent* event)
{
    fw::View::resizeEvent(event);
    if (m_pGrid)
        m_pGrid->setGeometry(rect());
}

// ---- helpers

CParametersDoc* CParametersView::parametersDocument() const
{
    return qobject_cast<CParametersDoc*>(GetDocument());
}

parameters::ParametersHost* CParametersView::host() const
{
    CMainFrame* mainFrame = GetMainFrame();
    return mainFrame ? mainFrame->m_pParametersHost : nullptr;
}

fw::Dialog* CParametersView::editDialog() const
{
    CMainFrame* mainFrame = GetMainFrame();
    return mainFrame ? mainFrame->m_pParamEditDlg.data() : nullptr;
}

bool CParametersView::isFlagSet(long row, int col) const
{
    return m_pGrid->GetCellText(row, col) == TrueText();
}

bool CParametersView::isLocked(long row) const
{
    const parameters::ParametersHost* drive = host();
    return isFlagSet(row, ColNeedPassword) && !(drive && drive->IsWritingUnlocked());
}

parameters::ValueFormat CParametersView::RowFormat(const CVSFlexGrid& grid, long row)
{
    const bool hex = grid.GetCellText(row, ColHex) == TrueText();
    const int minimum = hex ? 0 : grid.GetCellText(row, ColMin).trimmed().toInt();
    return parameters::ValueFormatOf(hex, minimum);
}

std::optional<QString> CParametersView::StoredValueText(const CVSFlexGrid& grid, long row,
                                                        const QString& text)
{
    const parameters::ValueFormat format = RowFormat(grid, row);
    if (!parameters::RegisterDataOfValueText(text, format))
        return std::nullopt;
    return parameters::NormalisedValueText(text, format);
}

void CParametersView::ReportInvalidValues(const QStringList& keys, QWidget* owner)
{
    if (keys.isEmpty())
        return;
    const QString text =
        fw::TranslateText(QStringLiteral("These parameter values are not valid and were not taken:"));
    fw::interaction().messageBox(text + QLatin1Char(' ') + keys.join(QStringLiteral(", ")), {},
                                 fw::MB_OK | fw::MB_ICONEXCLAMATION, owner);
}

void CParametersView::repaintDescription()
{
    if (CParametersDoc* doc = parametersDocument()) {
        if (doc->m_pDescription)
            doc->m_pDescription->update();
    }
}

void CParametersView::showStatus(const QString& text)
{
    if (CMainFrame* mainFrame = GetMainFrame())
        mainFrame->statusBar()->showMessage(text);
}
