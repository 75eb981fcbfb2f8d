/*
 * Shows the rows of a ParameterTable in a grid and fills that table from the database, then from
 * the wizard's file and map. New values go into the table, and its signals bring them to the cells
 * through ShowRows and showValue. That is why OnCreate connects the signals before it loads, and
 * imports only once there are rows to walk. Flags such as password and auto-tuning sit in hidden
 * columns, and the marking, filtering and lock methods read them back as cell text.
 */
#include "parameters/ParametersView.h"

#include "controls/VSFlexGrid.h"
#include "fw/Dialog.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"
#include "parameters/ParGroup.h"
#include "parameters/ParamEditDlg.h"
#include "parameters/ParameterMap.h"
#include "parameters/ParameterTable.h"
#include "parameters/ParametersDoc.h"
#include "parameters/ParametersHost.h"
#include "platform/Database.h"
#include "platform/DatabaseErrors.h"
#include "platform/IniFile.h"
#include "platform/TextHelpers.h"

#include <memory>
#include <vector>

namespace {

// The position of a name fixes its grid column, one further right because column 0 is the mark:
// "Value" is at index 2, so column 3. ShowRows fills its cells in this same order, and FindColumn
// looks names up by exactly this spelling, so a change here must be made in those places too.
const QString kHeaders = QStringLiteral("ID,NeedReastart,Value,Min,Max,Units(Rotary/Linear) "
                                        ",Default,Description,Hex,Group,AutoTuning,NeedPassword");
const QString kWizardFile = QStringLiteral("Wizard.zbw");
const QString kAll = QStringLiteral("ALL");

constexpr int kGridId = 1;

platform::Database* applicationDatabase()
{
    // Null without an application object; LoadParametersTable then shows an empty table.
    parameters::ParametersApp* app = parameters::FindParametersApp();
    return app ? app->ParameterDatabase() : nullptr;
}

} // namespace

CParametersView::CParametersView(QWidget* parent)
    : CParametersView(applicationDatabase(), parent)
{}

// A host passed in is used as it is; a null one is looked up by host() at each use. The view's own
// table serves only while no CParametersDoc is attached.
CParametersView::CParametersView(platform::Database* db, QWidget* parent, parameters::ParametersHost* host)
    : fw::View(parent)
    , m_pDB(db)
    , m_pHost(host)
    , m_pOwnTable(std::make_unique<parameters::ParameterTable>())
{
    // Qt then does not erase the background before painting; resizeEvent keeps the grid over the
    // whole view.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CParametersView::~CParametersView()
{
    // The edit window goes with its view.
    if (m_pEditDlg) {
        // The host's pointer is cleared before the window is deleted, so it is not left dangling,
        // and only if it still names this window and not one registered by another view.
        if (parameters::ParametersHost* drive = host(); drive && drive->GetParamEditDlg() == m_pEditDlg)
            drive->SetParamEditDlg(nullptr);
        delete m_pEditDlg.data();
    }
}

QString CParametersView::LoadedRecordsText(int loaded, int total)
{
    // The text is translated first and the numbers put in afterwards, each into the first "%d"
    // still left. With 200 and 350 the English text becomes "Loaded 200 of 350 total records"; a
    // translation must therefore name the loaded count first. One with fewer places just drops the
    // numbers left over.
    QString text = fw::TranslateText(QStringLiteral("Loaded %d of %d total records"));
    for (const int number : {loaded, total}) {
        const qsizetype place = text.indexOf(QLatin1String("%d"));
        if (place >= 0)
            text.replace(place, 2, QString::number(number));
    }
    return text;
}

// Not translated, because the hidden flag columns are compared with this exact word whatever the
// display language.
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
    grid->SetEditMode(1); // not edited by typing: Enter and a double click open the editor
    grid->SetAllowUserResizing(1);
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
    connect(grid, &CVSFlexGrid::AfterCursorMove, this, &CParametersView::repaintDescription);

    // The frame makes the group list before this view, so the list can be given its view here.
    // Without a document neither pointer is set.
    if (CParametersDoc* doc = parametersDocument()) {
        doc->m_pGrid = grid;
        if (doc->m_pParGroup)
            doc->m_pParGroup->m_pParametersView = this;
    }
    // The connections hold for the table in use at this moment. The document must be attached
    // before OnCreate, or table() would later return one whose signals nobody here hears.
    parameters::ParameterTable& rows = table();
    connect(&rows, &parameters::ParameterTable::rowsReset, this, &CParametersView::ShowRows);
    connect(&rows, &parameters::ParameterTable::valueChanged, this, &CParametersView::showValue);
    connect(&rows, &parameters::ParameterTable::confirmedChanged, this, [this](int row) {
        m_pGrid->SetCellText(row, ColMark, table().Row(row).confirmed ? QString() : QStringLiteral("*"));
    });
    connect(&rows, &parameters::ParameterTable::rowEdited, this, &CParametersView::colourEditedRow);
    LoadParametersTable(QStringLiteral("Parameters"));
    // Reads the flag from the grid's cells, so it has to follow the load. The wizard's file comes
    // before the map: where both hold a key the map's value stands, and ImportParameterMap clears
    // the pending flag that ImportWizardFile tests.
    MarkPasswordParameters();
    ImportWizardFile();
    ImportParameterMap();
    return true;
}

CParamEditDlg* CParametersView::GetEditDialog() const
{
    return m_pEditDlg;
}

parameters::ParameterTable& CParametersView::table() const
{
    if (CParametersDoc* doc = parametersDocument())
        return doc->Table();
    return *m_pOwnTable;
}

// Gives -1 without a grid, a header row or the column itself. An unknown name has index -1, which
// becomes 0 and fails the test, so the mark column cannot be returned by mistake.
int CParametersView::FindColumn(const QString& header) const
{
    if (!m_pGrid || m_pGrid->GetRows() < 1)
        return -1;
    // Column 0 is the mark; the headers follow in their fixed order, whatever language shows them.
    const int col = int(kHeaders.split(QLatin1Char(',')).indexOf(header)) + 1;
    return col > 0 && col < m_pGrid->GetCols() ? col : -1;
}

void CParametersView::SetColumnHeaders()
{
    const QStringList names = kHeaders.split(QLatin1Char(','));
    m_nFields = int(names.size());
    m_pGrid->SetRedraw(0);
    // Columns and at least one row must exist before the hiding loop below, since FindColumn finds
    // nothing otherwise.
    m_pGrid->SetCols(m_nFields + 1);
    if (m_pGrid->GetRows() < 1)
        m_pGrid->SetRows(1);
    m_pGrid->SetHeaderRowCount(1);
    for (int i = 0; i < m_nFields; ++i)
        m_pGrid->SetCellText(0, i + 1, fw::TranslateText(names.at(i)));
    m_pGrid->SetCellRangeProperty(13, 0, 0, 0, m_nFields, 1);
    m_pGrid->SetCellRangeProperty(12, 0, 0, 0, m_nFields, 10);
    m_pGrid->SetRowHeight(0, 300);
    // Hidden columns keep their text; SelectGroup, ShowAutoTuningParameters and isLocked depend on
    // it.
    for (const char* hidden : {"AutoTuning", "Hex", "Group", "NeedReastart", "NeedPassword"}) {
        const int col = FindColumn(QString::fromLatin1(hidden));
        if (col >= 0)
            m_pGrid->SetColHidden(col, true);
    }
    m_pGrid->SetRedraw(1);
}

void CParametersView::LoadParametersTable(const QString& tableName)
{
    if (!m_pGrid)
        return;
    parameters::ParametersApp* app = parameters::FindParametersApp();
    // Without an application object at most 200 records are loaded.
    const int cap = app ? app->ListCap() : 200;
    parameters::ParameterTable::LoadResult result;
    if (m_pDB)
        result = table().Load(*m_pDB, tableName, cap);
    else
        table().SetRows({});
    const QString text = LoadedRecordsText(result.loaded, result.total);
    update();
    // A total equal to the cap already brings up the message: with a cap of 200, 199 records are
    // reported in the status bar only, 200 in both places.
    if (result.total >= cap)
        fw::interaction().messageBox(text, {}, fw::MB_OK, this);
    showStatus(text);
}

void CParametersView::ShowRows()
{
    const parameters::ParameterTable& rows = table();
    // Exactly the table's rows: rows beyond it would be downloaded and saved empty.
    m_pGrid->SetRows(long(rows.RowCount()) + 1);
    SetColumnHeaders();
    for (int row = 1; row <= rows.RowCount(); ++row) {
        const parameters::ParameterRow& r = rows.Row(row);
        // One entry per column, the mark first and then the order of kHeaders; an entry moved here
        // would land under another title.
        const QString cells[] = {r.confirmed ? QString() : QStringLiteral("*"),
                                 r.key,
                                 BoolText(r.needRestart),
                                 r.value,
                                 r.minimum,
                                 r.maximum,
                                 r.units,
                                 r.defaultValue,
                                 r.description,
                                 BoolText(r.hex),
                                 r.group,
                                 BoolText(r.autoTuning),
                                 BoolText(r.needPassword)};
        for (int col = 0; col < int(std::size(cells)) && col < m_pGrid->GetCols(); ++col)
            m_pGrid->SetCellText(row, col, cells[col]);
    }
    m_pGrid->AutoFitColumns(0, m_pGrid->GetCols() - 1);
}

void CParametersView::showValue(int row)
{
    // What the user is typing into the row's open editor stays there until the edit ends.
    const bool typing =
        m_pGrid->isEditing() && m_pGrid->GetCurrentRow() == row && m_pGrid->GetCurrentCol() == ColValue;
    const QString typed = typing ? m_pGrid->GetEditText() : QString();
    m_pGrid->SetCellText(row, ColValue, table().Row(row).value);
    // The editor is looked at again after the cell is written: the typed text is put back only if
    // the editor is still open and now holds something else.
    if (typing && m_pGrid->isEditing() && m_pGrid->GetEditText() != typed)
        m_pGrid->SetEditText(typed);
}

void CParametersView::MarkPasswordParameters()
{
    const int col = FindColumn(QStringLiteral("NeedPassword"));
    if (col < 0)
        return;
    for (long row = 1; row < m_pGrid->GetRows(); ++row) {
        // The range covers columns 1 and 2, the key and the hidden restart flag, so of the two
        // only the key is in sight.
        if (m_pGrid->GetCellText(row, col) == TrueText())
            m_pGrid->SetCellRangeProperty(6, row, 1, row, 2, kRed);
    }
}

// Group names must match exactly, letter case included. The first row shown becomes the current
// one, so that the cursor does not stay on a hidden row; if no row matches, all are hidden and the
// current row is left alone, but the host still remembers the group.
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
    if (parameters::ParametersHost* drive = host())
        drive->SetParameterGroup(group);
    repaintDescription();
}

// Only hides and shows rows: unlike SelectGroup it leaves the current row, the host's remembered
// group and the description as they are.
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
    parameters::ParametersApp* app = parameters::FindParametersApp();
    if (!app || !app->MotorFilePending() || !m_pGrid)
        return;
    const platform::IniFile file(app->AppFolder() + kWizardFile);
    parameters::ParameterTable& rows = table();
    QStringList invalid;
    for (int row = 1; row <= rows.RowCount(); ++row) {
        const QString key = rows.Key(row);
        const QString value = file.profileString(QStringLiteral("Parameters"), key, {}, 512);
        // A missing key and an empty value look alike here, and both leave the row's value alone.
        if (value.isEmpty())
            continue;
        // Only the row's format is checked, not its Min and Max. A text that does not fit leaves
        // the row unchanged, and its key is named in the one message after the loop.
        if (const std::optional<QString> stored = rows.StoredValueText(row, value))
            takeWizardValue(row, *stored);
        else
            invalid << key;
    }
    ReportInvalidValues(invalid, this);
}

void CParametersView::ImportParameterMap()
{
    // Cleared before the early return below, so the wizard's file counts as dealt with even when
    // there is no host or grid.
    if (parameters::ParametersApp* app = parameters::FindParametersApp())
        app->SetMotorFilePending(0);
    parameters::ParametersHost* drive = host();
    if (!drive || !m_pGrid)
        return;
    parameters::ParameterTable& rows = table();
    QStringList invalid;
    for (int row = 1; row <= rows.RowCount(); ++row) {
        QString value;
        // A key the map does not hold leaves its row untouched.
        if (!drive->GetParameterMap().Lookup(rows.Key(row), value))
            continue;
        if (const std::optional<QString> stored = rows.StoredValueText(row, value))
            takeWizardValue(row, *stored);
        else
            invalid << rows.Key(row);
    }
    ReportInvalidValues(invalid, this);
}

void CParametersView::takeWizardValue(int row, const QString& value)
{
    parameters::ParameterTable& rows = table();
    // Compared before SetValue, as afterwards the two would no longer differ. A value equal to the
    // row's own is not marked as changed, so a read-back may still replace it.
    const bool changed = rows.Value(row) != value;
    rows.SetValue(row, value);
    // The wizard's value is not on the drive until it is downloaded: a read-back must not replace it.
    if (changed)
        rows.MarkChanged(row);
}

QString CParametersView::GetParameterValue(const QString& key) const
{
    return table().ParameterValue(key);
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
    // A resize can arrive before OnCreate has made the grid.
    if (m_pGrid)
        m_pGrid->setGeometry(rect());
}

// ---- helpers

CParametersDoc* CParametersView::parametersDocument() const
{
    return qobject_cast<CParametersDoc*>(GetDocument());
}

// The lookup is repeated at each call, so a main frame that appears after the view was built is
// still found.
parameters::ParametersHost* CParametersView::host() const
{
    return m_pHost ? m_pHost : parameters::FindParametersHost();
}

bool CParametersView::isFlagSet(long row, int col) const
{
    return m_pGrid->GetCellText(row, col) == TrueText();
}

// Without a host the row counts as locked: a flagged row opens only when a host is there and
// reports writing unlocked.
bool CParametersView::isLocked(long row) const
{
    const parameters::ParametersHost* drive = host();
    return isFlagSet(row, ColNeedPassword) && !(drive && drive->IsWritingUnlocked());
}

// Shows nothing for an empty list, so callers pass their list without testing it. The document
// calls it too when a project file is opened, without an owner window.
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
        // The pointer is a QPointer: null until the description pane is made, and again once it is
        // destroyed.
        if (doc->m_pDescription)
            doc->m_pDescription->ShowCurrentDescription();
    }
}

void CParametersView::showStatus(const QString& text)
{
    // Without a host the text is dropped.
    if (parameters::ParametersHost* drive = host())
        drive->ShowStatusText(text);
}
