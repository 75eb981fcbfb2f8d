// The Mechanical Analysis window: its controls and tool bar, opening and closing with the tuning
// library, the conditions grid and the measurement run.
#include "tuning/MechanicalAnalysisDlg.h"

#include "controls/Chart2D.h"
#include "controls/ColorCombo.h"
#include "controls/GridContentsSize.h"
#include "controls/ToolBarTextFit.h"
#include "controls/VSFlexGrid.h"
#include "fw/DataExchange.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"
#include "res/ResourceIds.h"
#include "tuning/AnalysisGraph.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolBar>
#include <QVBoxLayout>

namespace tuning {

namespace {

using namespace res;

// The caption field stops taking input at this many characters.
constexpr int kCaptionLength = 70;
constexpr int kToolTipLength = 80;
// OnInitDialog spreads each slider range to both sides of zero: the gain slider runs from -1100 to
// 1100 and the phase slider from -540 to 540, both starting in the middle.
constexpr int kGainSliderRange = 1100;
constexpr int kPhaseSliderRange = 540;

// The id serves three purposes: it is the key in m_actions, the button's commandId property and
// the argument runCommand switches on. An id may therefore stand in the table once, except for 0.
struct ToolBarItem
{
    int id; // 0: a separator
    const char* text;
};

// The buttons appear in this order. A new entry also needs a case in runCommand, or its click
// falls into the default branch and does nothing, and a case in OnKickIdle unless the button is to
// stay enabled.
const ToolBarItem kToolBar[] = {
    {ID_MECH_SAVE, "Save"},
    {ID_MECH_OPEN, "Open"},
    {0, nullptr},
    {ID_MECH_PRINT, "Print"},
    {0, nullptr},
    {ID_MECH_ZOOM_UP, "Up one zoom level"},
    {ID_MECH_ZOOM_RESET, "Reset Zoom"},
    {0, nullptr},
    {ID_MECH_MEASURE, "Enable Measure"},
    {ID_MECH_MARKERS, "Show Markers"},
    {0, nullptr},
    {ID_MECH_SAVE_PICTURE, "Save graph as picture"},
    {ID_MECH_EXPORT_DATA, "Export graph data"},
};

// The index is the grid row, so the order must match the row constants and the values array in
// fillConditionsGrid. Swapping two titles alone would put a value beside the wrong name.
const char* const kConditionTitles[ConditionRowCount] = {
    "Excitation Signal",       "Measurement Frequency [Hz]",         "Excitation Time/Iteration [ms]",
    "Sampling Time [\u00b5s]", "Excitation Amplitude [%]    \u00b1", "Allowable Rotations [Rotations]",
    "No.of Executions [Set]",
};

// The text is read as UTF-8 because the condition titles contain characters outside ASCII, such as
// the micro and plus-minus signs.
QString translated(const char* text)
{
    return fw::TranslateText(QString::fromUtf8(text));
}

// True for Yes; another answer counts as not wanting the graph saved.
bool askToSaveGraph()
{
    return fw::MessageBox(translated("The graph was not saved.\nDo you want to save the graph ? "), {},
                          fw::MB_YESNO | fw::MB_ICONEXCLAMATION) == fw::IDYES;
}

QSlider* verticalSlider(QWidget* parent, int id)
{
    auto* slider = new QSlider(Qt::Vertical, parent);
    slider->setProperty("controlId", id);
    return slider;
}

// The baud rate in front of the first comma of the serial control's settings, as atoi reads it.
qint32 baudOf(const QString& settings)
{
    bool isNumber = false;
    // With "9600,E,7,1" the first field is "9600" and the result 9600. A first field that is empty
    // or holds a word fails the conversion and gives 0.
    const int baud = settings.section(u',', 0, 0).trimmed().toInt(&isNumber);
    return isNumber ? baud : 0;
}

} // namespace

// The controls come first because buildToolBar fills m_pToolBar and connectControls uses m_pGraph,
// both made in buildControls. The three callbacks capture this, which holds because the progress
// window is a member and cannot outlive the dialog. The library is not touched here but in
// OnInitDialog.
CMechanicalAnalysisDlg::CMechanicalAnalysisDlg(const AnalysisConnection& connection, QWidget* parent)
    : fw::Dialog(parent)
    , m_connection(connection)
    , m_measureDlg(this)
{
    setWindowTitle(QStringLiteral("Mechanical Analysis"));
    setProperty("dialogId", IDD_MECHANICAL_ANALYSIS);
    buildControls();
    buildToolBar();
    connectControls();
    m_measureDlg.m_fnRunMeasurement = [this] { RunMeasurement(); };
    m_measureDlg.m_fnRequestStop = [this] { RequestStop(); };
    m_measureDlg.m_fnStopRequested = [this] { return m_bStopRequest; };
}

// Covers a window destroyed without going through OnClose, so the port is given back in that case
// too.
CMechanicalAnalysisDlg::~CMechanicalAnalysisDlg()
{
    releaseLibrary();
}

// ---- controls

void CMechanicalAnalysisDlg::buildControls()
{
    m_pChart = new CChart2D(this);
    m_pChart->Create(this, QRect(0, 0, 600, 440), IDC_MECH_CHART);
    m_pChart->setMinimumSize(520, 400);
    m_pChart->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pScroll = new QScrollBar(Qt::Horizontal, this);
    m_pScroll->setProperty("controlId", IDC_MECH_SCROLL);
    m_pGainSlider = verticalSlider(this, IDC_MECH_GAIN_SLIDER);
    m_pPhaseSlider = verticalSlider(this, IDC_MECH_PHASE_SLIDER);
    // The graph keeps working on these four controls, so they must exist before it. At destruction
    // the unique_ptr member goes before the base class deletes the child widgets, so the graph
    // goes first.
    m_pGraph = std::make_unique<AnalysisGraph>(*m_pChart, *m_pScroll, *m_pGainSlider, *m_pPhaseSlider);

    m_pToolBar = new QToolBar(this);
    m_pToolBar->setProperty("controlId", IDR_MECH_TOOLBAR);
    m_pToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);

    auto* centre = new QVBoxLayout;
    centre->addWidget(m_pChart, 1);
    centre->addWidget(m_pScroll);
    auto* graph = new QHBoxLayout;
    graph->addWidget(m_pGainSlider);
    graph->addLayout(centre, 1);
    graph->addWidget(m_pPhaseSlider);
    // buildSettings also creates the grid, the lists, the caption field and Start, so it must run
    // before the registration loop below reads those pointers.
    graph->addWidget(buildSettings());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 4);
    layout->addWidget(m_pToolBar);
    layout->addLayout(graph, 1);

    // DoDataExchange addresses the caption by its id, not by its pointer, so a control used that
    // way must be listed here with the same id.
    for (auto [id, control] : std::initializer_list<std::pair<int, QWidget*>>{
             {IDC_MECH_CHART, m_pChart},
             {IDC_MECH_SCROLL, m_pScroll},
             {IDC_MECH_GAIN_SLIDER, m_pGainSlider},
             {IDC_MECH_PHASE_SLIDER, m_pPhaseSlider},
             {IDC_MECH_START, m_pStart},
             {IDC_MECH_CONDITIONS, m_pConditionsGrid},
             {IDC_MECH_GAIN_COLOR, m_pGainColor},
             {IDC_MECH_PHASE_COLOR, m_pPhaseColor},
             {IDC_MECH_GAIN_SCALE, m_pGainScale},
             {IDC_MECH_PHASE_SCALE, m_pPhaseScale},
             {IDC_MECH_RESONANCE_COLOR, m_pResonanceColor},
             {IDC_MECH_ANTI_RESONANCE_COLOR, m_pAntiResonanceColor},
             {IDC_MECH_CAPTION, m_pCaptionEdit}})
        RegisterControl(id, control);
}

// Builds the right-hand column and sets the member pointers of the controls in it. The lists stay
// empty here; OnInitDialog fills them, after connectControls has connected their signals.
QWidget* CMechanicalAnalysisDlg::buildSettings()
{
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* conditions = new QGroupBox(QStringLiteral("Measurement Conditions Setting"), column);
    m_pConditionsGrid = new CVSFlexGrid(conditions);
    m_pConditionsGrid->setControlId(IDC_MECH_CONDITIONS);
    auto* conditionsLayout = new QVBoxLayout(conditions);
    conditionsLayout->addWidget(m_pConditionsGrid);
    layout->addWidget(conditions);

    auto* settings = new QGroupBox(QStringLiteral("Graph Setting"), column);
    auto* grid = new QGridLayout(settings);
    m_pGainColor = new CColorCombo(settings);
    m_pPhaseColor = new CColorCombo(settings);
    m_pGainScale = new QComboBox(settings);
    m_pPhaseScale = new QComboBox(settings);
    m_pResonanceColor = new CColorCombo(settings);
    m_pAntiResonanceColor = new CColorCombo(settings);
    grid->addWidget(new QLabel(QStringLiteral("Color"), settings), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Scale"), settings), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Gain[dB]"), settings), 1, 0);
    grid->addWidget(m_pGainColor, 1, 1);
    grid->addWidget(m_pGainScale, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Phase[deg]"), settings), 2, 0);
    grid->addWidget(m_pPhaseColor, 2, 1);
    grid->addWidget(m_pPhaseScale, 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("Resonance Frequency Marker Color"), settings), 3, 0, 1, 2);
    grid->addWidget(m_pResonanceColor, 3, 2);
    grid->addWidget(new QLabel(QStringLiteral("Anti-Resonance Frequency Marker Color"), settings), 4, 0, 1,
                    2);
    grid->addWidget(m_pAntiResonanceColor, 4, 2);
    layout->addWidget(settings);

    auto* caption = new QGroupBox(QStringLiteral("Caption"), column);
    m_pCaptionEdit = new QLineEdit(caption);
    m_pCaptionEdit->setMaxLength(kCaptionLength);
    auto* captionLayout = new QVBoxLayout(caption);
    captionLayout->addWidget(m_pCaptionEdit);
    layout->addWidget(caption);

    m_pStart = new QPushButton(QStringLiteral("Start"), column);
    // Enter in a Qt dialog presses an auto-default button. With this off, Enter typed in the
    // caption field does not begin a run that moves the motor.
    m_pStart->setAutoDefault(false);
    m_pStart->setMinimumHeight(40);
    layout->addWidget(m_pStart);
    // Stays hidden until setStartAvailable is given a reason to show.
    m_pStartReason = new QLabel(column);
    m_pStartReason->hide();
    layout->addWidget(m_pStartReason);
    layout->addStretch(1);
    return column;
}

void CMechanicalAnalysisDlg::buildToolBar()
{
    for (const ToolBarItem& item : kToolBar) {
        if (item.id == 0) {
            m_pToolBar->addSeparator();
            continue;
        }
        const QString text = QString::fromLatin1(item.text);
        QAction* action = m_pToolBar->addAction(text);
        action->setToolTip(text.left(kToolTipLength));
        action->setCheckable(item.id == ID_MECH_MEASURE || item.id == ID_MECH_MARKERS);
        action->setProperty("commandId", item.id);
        // The id is captured by value because item changes with each pass of the loop. The
        // triggered signal comes from a click and not from setChecked, so OnKickIdle can set the
        // check marks without running the commands again.
        connect(action, &QAction::triggered, this, [this, id = item.id] { runCommand(id); });
        m_actions[item.id] = action;
    }
    ToolBarTextFit::Attach(*m_pToolBar);
}

// Gives null for an id without a button, including the separators' 0, so callers must check the
// result.
QAction* CMechanicalAnalysisDlg::ToolBarAction(int id) const
{
    const auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

// Each command ends with OnKickIdle, whatever it did. For the two checkable buttons this matters
// most: Qt has already flipped the check mark on the click, and the refresh sets it back to what
// the graph really shows.
void CMechanicalAnalysisDlg::runCommand(int id)
{
    switch (id) {
    case ID_MECH_SAVE:
        OnSave();
        break;
    case ID_MECH_OPEN:
        OnOpen();
        break;
    case ID_MECH_PRINT:
        OnPrint();
        break;
    case ID_MECH_ZOOM_UP:
        OnUpOneZoomLevel();
        break;
    case ID_MECH_ZOOM_RESET:
        OnResetZoom();
        break;
    case ID_MECH_MEASURE:
        OnEnableMeasure();
        break;
    case ID_MECH_MARKERS:
        OnShowMarkers();
        break;
    case ID_MECH_SAVE_PICTURE:
        OnSaveGraphAsPicture();
        break;
    case ID_MECH_EXPORT_DATA:
        OnExportGraphData();
        break;
    default:
        break;
    }
    OnKickIdle();
}

// Derives the buttons from the graph's state instead of keeping flags: the zoom buttons need a
// zoom level above 0, measure and markers need at least one point, and the rest stay enabled. It
// must be called after anything that changes that state, since nothing here watches for it.
void CMechanicalAnalysisDlg::OnKickIdle()
{
    const bool zoomed = m_pGraph->ZoomLevel() > 0;
    const bool hasGraph = m_pGraph->pointCount() > 0;
    for (auto [id, action] : m_actions) {
        switch (id) {
        case ID_MECH_ZOOM_UP:
        case ID_MECH_ZOOM_RESET:
            action->setEnabled(zoomed);
            break;
        case ID_MECH_MEASURE:
            action->setEnabled(hasGraph);
            action->setChecked(m_pGraph->MeasureMode());
            break;
        case ID_MECH_MARKERS:
            action->setEnabled(hasGraph);
            action->setChecked(m_pGraph->MarkersShown());
            break;
        default:
            action->setEnabled(true);
            break;
        }
    }
}

void CMechanicalAnalysisDlg::connectControls()
{
    connect(m_pStart, &QPushButton::clicked, this, &CMechanicalAnalysisDlg::OnStart);
    connect(m_pConditionsGrid, &CVSFlexGrid::BeforeEdit, this,
            &CMechanicalAnalysisDlg::OnBeforeEditConditions);
    connect(m_pConditionsGrid, &CVSFlexGrid::AfterEdit, this, &CMechanicalAnalysisDlg::OnAfterEditConditions);
    // currentIndexChanged also fires when code changes the selection, so these handlers can run
    // while OnInitDialog fills the lists and not just when the user picks an entry.
    connect(m_pGainScale, &QComboBox::currentIndexChanged, this,
            &CMechanicalAnalysisDlg::OnSelchangeGainScale);
    connect(m_pPhaseScale, &QComboBox::currentIndexChanged, this,
            &CMechanicalAnalysisDlg::OnSelchangePhaseScale);
    connect(m_pGainColor, &QComboBox::currentIndexChanged, this,
            &CMechanicalAnalysisDlg::OnSelchangeGainColor);
    connect(m_pPhaseColor, &QComboBox::currentIndexChanged, this,
            &CMechanicalAnalysisDlg::OnSelchangePhaseColor);
    connect(m_pResonanceColor, &QComboBox::currentIndexChanged, this,
            &CMechanicalAnalysisDlg::OnSelchangeResonanceColor);
    connect(m_pAntiResonanceColor, &QComboBox::currentIndexChanged, this,
            &CMechanicalAnalysisDlg::OnSelchangeAntiResonanceColor);
    // textEdited reports the user's typing but not setText, so a caption set by code does not come
    // back through OnChangeCaption.
    connect(m_pCaptionEdit, &QLineEdit::textEdited, this, &CMechanicalAnalysisDlg::OnChangeCaption);

    AnalysisGraph* graph = m_pGraph.get();
    auto afterMouse = [this] { OnKickIdle(); };
    // Press and release refresh the tool bar afterwards, as they may change the zoom or the mode
    // the buttons show. Moves go straight to the graph, which spares a refresh for every mouse
    // step.
    connect(m_pChart, &CChart2D::MouseDown, this, [graph, afterMouse](short b, short s, long x, long y) {
        graph->OnMouseDown(b, s, x, y);
        afterMouse();
    });
    connect(m_pChart, &CChart2D::MouseMove, graph, &AnalysisGraph::OnMouseMove);
    connect(m_pChart, &CChart2D::MouseUp, this, [graph, afterMouse](short b, short s, long x, long y) {
        graph->OnMouseUp(b, s, x, y);
        afterMouse();
    });
    connect(m_pChart, &CChart2D::DblClick, graph, &AnalysisGraph::OnDblClick);
    connect(m_pChart, &CChart2D::Repainted, graph,
            [graph](QPainter* painter, long, long, long, long) { graph->OnRepainted(painter); });
}

void CMechanicalAnalysisDlg::DoDataExchange(fw::DataExchange& dx)
{
    dx.Text(IDC_MECH_CAPTION, m_strCaption);
}

// ---- opening and closing

bool CMechanicalAnalysisDlg::OnInitDialog()
{
    fw::Dialog::OnInitDialog();
    loadLibrary();
    m_nPort = m_connection.port;
    // Port and baud must be set before connectDrive, which hands both to the session. The default
    // settings "9600,E,7,1" give 9600.
    m_nBaud = baudOf(m_connection.settings);
    m_pChart->SetProperty13(m_connection.debug);
    // Connecting comes before the grid is filled, so the limits read from the drive are already in
    // m_conditions when its values are shown. A failed connection does not stop the window from
    // opening; files can still be viewed with Start disabled.
    if (m_bConnect)
        connectDrive();
    showStartAfterOpening();

    fillConditionsGrid();
    m_pGraph->SetMeasurementFrequency(m_conditions.measurementFrequency());
    m_pGraph->Init();
    m_pGraph->SetConditionsTitle(m_conditions.TitleText());
    m_pGraph->SetDateTitle(dateTitle());
    m_pGraph->SetCaption(m_strCaption);
    const std::pair<CColorCombo*, const char*> colors[] = {{m_pGainColor, "Lime"},
                                                           {m_pPhaseColor, "Yellow"},
                                                           {m_pResonanceColor, "Red"},
                                                           {m_pAntiResonanceColor, "Aqua"}};
    for (auto [combo, name] : colors) {
        combo->FillColors();
        combo->SelectColorName(QString::fromLatin1(name));
    }
    // Called directly because a combo box sends no change signal when the selected index stays the
    // same. The graph thus gets all four colours in either case.
    OnSelchangeGainColor();
    OnSelchangePhaseColor();
    OnSelchangeResonanceColor();
    OnSelchangeAntiResonanceColor();

    fillScaleLists();
    for (auto [slider, range] :
         {std::pair{m_pGainSlider, kGainSliderRange}, {m_pPhaseSlider, kPhaseSliderRange}}) {
        // Without the blocker, setting range and value could send slider signals halfway through
        // the setup. ApplySliders below takes both positions over once they are final.
        const QSignalBlocker quiet(slider);
        slider->setRange(-range, range);
        slider->setValue(0);
    }
    m_pGraph->ApplySliders();
    fw::TranslateWindow(this);
    OnKickIdle();
    return true;
}

// Must be called before the window opens, because OnInitDialog reads both members. Of the drive
// states, Usable alone leads to a connection at opening.
void CMechanicalAnalysisDlg::SetDrive(AnalysisDrive drive)
{
    m_drive = drive;
    m_bConnect = drive == AnalysisDrive::Usable;
}

// The two arguments are independent: with an alarm, Start is enabled and a reason is shown as
// well. A null reason clears and hides the label.
void CMechanicalAnalysisDlg::setStartAvailable(bool available, const char* reason)
{
    m_pStart->setEnabled(available);
    m_pStartReason->setText(reason ? translated(reason) : QString());
    m_pStartReason->setVisible(reason != nullptr);
}

// If a connection was tried at opening, its outcome alone decides. Otherwise the drive's state
// does, and Alarm is the one state that leaves Start enabled, so that the click can connect
// through connectBeforeStart.
void CMechanicalAnalysisDlg::showStartAfterOpening()
{
    if (IsConnected() || m_bConnect) {
        setStartAvailable(IsConnected(), IsConnected() ? nullptr : kStartNoConnectionReason);
        return;
    }
    switch (m_drive) {
    case AnalysisDrive::Alarm:
        setStartAvailable(true, kStartAlarmReason);
        break;
    case AnalysisDrive::LinearMotor:
        setStartAvailable(false, kStartLinearMotorReason);
        break;
    case AnalysisDrive::Unsupported:
        setStartAvailable(false, kStartUnsupportedReason);
        break;
    default:
        setStartAvailable(false, kStartOffLineReason);
        break;
    }
}

// True means m_pSession exists, which OnStart relies on when it dereferences it. A drive that had
// an alarm is connected here on the first click; later clicks find the session and return at once.
// If that attempt fails, Start is disabled, so it is not repeated from the button.
bool CMechanicalAnalysisDlg::connectBeforeStart()
{
    if (m_pSession)
        return true;
    if (m_drive != AnalysisDrive::Alarm)
        return false;
    connectDrive();
    if (!IsConnected()) {
        setStartAvailable(false, kStartNoConnectionReason);
        return false;
    }
    // The drive's limits are known now: the grid keeps what they allow.
    for (long row = SamplingTimeRow; row < ConditionRowCount; ++row)
        OnAfterEditConditions(row, 1);
    // Also removes the alarm reason, which is still under the button from opening.
    setStartAvailable(true);
    return true;
}

void CMechanicalAnalysisDlg::loadLibrary()
{
    m_pLibrary = std::make_unique<uxquilo::UxQuiloLoader>(m_connection.libraryName);
}

// Leaves m_pSession either connected or null, so callers check IsConnected instead of a return
// value. Limits are taken over on success only; after a failure the conditions keep the ones they
// had.
void CMechanicalAnalysisDlg::connectDrive()
{
    if (!IsLibraryLoaded()) {
        fw::MessageBox(translated("The analysis library cannot be used, so no measurement can be made.") +
                           QStringLiteral("\n") + m_pLibrary->errorString(),
                       {}, fw::MB_OK | fw::MB_ICONSTOP);
        return;
    }
    // The session works on the library's function table by reference, so m_pLibrary must stay
    // loaded for as long as the session exists.
    m_pSession =
        std::make_unique<uxquilo::AnalysisSession>(*m_pLibrary->api(), m_nPort, m_nBaud, m_connection.axis);
    QString message;
    if (!m_pSession->connect(&message)) {
        // Dropped before the message box, so no half-open session remains while the box waits for
        // the user.
        m_pSession.reset();
        if (!message.isEmpty())
            fw::MessageBox(fw::TranslateText(message));
        return;
    }
    m_conditions.SetLimits(m_pSession->readLimits());
}

// Runs from OnClose and again from the destructor; the second time both pointers are null and
// nothing happens.
void CMechanicalAnalysisDlg::releaseLibrary()
{
    // The session lets go of the servo and the port before the library goes.
    m_pSession.reset();
    m_pLibrary.reset();
}

void CMechanicalAnalysisDlg::OnCancel()
{
    OnClose();
}

void CMechanicalAnalysisDlg::OnClose()
{
    // A graph the user wanted kept but that was not saved keeps the window open.
    if (!offerToSaveGraph())
        return;
    // Released here and not left to the destructor, so the port is free by the time the dialog
    // ends, even if the object lives on.
    releaseLibrary();
    EndDialog(fw::IDCANCEL);
}

bool CMechanicalAnalysisDlg::offerToSaveGraph()
{
    // Evaluated from left to right: with nothing unsaved no question appears, No lets the caller
    // go on, and Yes makes the answer depend on whether OnSave wrote a file. No does not clear
    // m_bGraphUnsaved, so the same graph is asked about again next time.
    return !m_bGraphUnsaved || !askToSaveGraph() || OnSave();
}

// ---- the conditions grid

QStringList CMechanicalAnalysisDlg::ConditionTitles() const
{
    QStringList titles;
    for (long row = 0; row < m_pConditionsGrid->GetRows(); ++row)
        titles << m_pConditionsGrid->GetCellText(row, 0);
    return titles;
}

void CMechanicalAnalysisDlg::fillConditionsGrid()
{
    CVSFlexGrid& grid = *m_pConditionsGrid;
    // Redrawing stays off until the cells are filled and the columns fitted, so the grid is
    // painted once in its final form.
    grid.SetRedraw(false);
    grid.SetFontName(QStringLiteral("MS Sans Serif"));
    grid.SetRows(ConditionRowCount);
    grid.SetCols(2);
    grid.SetHeaderRowCount(3);
    grid.SetHeaderColCount(1);
    grid.SetEditMode(2);
    grid.SetColProperty119(-1, 1);
    grid.SetProperty88(true);
    // One value per row, in the order of kConditionTitles.
    const QString values[ConditionRowCount] = {
        translated("Cycle wave"),
        QString::number(m_conditions.measurementFrequency()),
        m_conditions.ExcitationTimeText(),
        QString::number(m_conditions.samplingTime()),
        QString::number(m_conditions.amplitude()),
        QString::number(m_conditions.rotations()),
        QString::number(m_conditions.executions()),
    };
    for (long row = 0; row < ConditionRowCount; ++row) {
        grid.SetCellText(row, 0, translated(kConditionTitles[row]));
        grid.SetCellText(row, 1, values[row]);
    }
    grid.AutoFitColumns(0, 1);
    grid.SetRedraw(true);
    // Must follow AutoFitColumns, because the fixed size is worked out from the grid's contents
    // and would otherwise be based on the old column widths.
    grid.setFixedSize(controls::GridContentsSize(grid));
}

void CMechanicalAnalysisDlg::OnBeforeEditConditions(long row, long /*col*/, bool* /*cancel*/)
{
    m_pConditionsGrid->SetEditComboList(QString());
    // The combo list is set without naming a row, so it has to be replaced before each edit with
    // the choices of the row about to be edited.
    m_pConditionsGrid->SetEditComboList(m_conditions.ChoiceList(row));
}

// Runs after a user's edit, and from connectBeforeStart to test each value against limits just
// read. The cell already holds the new text while m_conditions still holds the old value, which is
// what makes the reset below possible.
void CMechanicalAnalysisDlg::OnAfterEditConditions(long row, long /*col*/)
{
    const QString text = m_pConditionsGrid->GetCellText(row, 1);
    if (!m_conditions.IsAllowed(row, text)) {
        // The list's empty last entry, or a value the drive cannot measure with: the value stays.
        const int values[] = {m_conditions.samplingTime(), m_conditions.amplitude(), m_conditions.rotations(),
                              m_conditions.executions()};
        // The array begins at the sampling time, so the rotations row, two rows further down,
        // takes values[2]. The range check keeps the index within the four entries.
        if (row >= SamplingTimeRow && row <= ExecutionsRow)
            m_pConditionsGrid->SetCellText(row, 1, QString::number(values[row - SamplingTimeRow]));
        return;
    }
    applyCondition(row);
}

// Expects a value that IsAllowed has accepted. The sampling time also determines the measurement
// frequency and the excitation time, so a change there rewrites those two rows and the graph's
// frequency; other rows change just m_conditions.
void CMechanicalAnalysisDlg::applyCondition(long row)
{
    m_conditions.Apply(row, m_pConditionsGrid->GetCellText(row, 1));
    if (row == SamplingTimeRow) {
        m_pConditionsGrid->SetCellText(MeasurementFrequencyRow, 1,
                                       fw::TranslateText(m_conditions.MeasurementFrequencyText()));
        m_pConditionsGrid->SetCellText(ExcitationTimeRow, 1,
                                       fw::TranslateText(m_conditions.ExcitationTimeText()));
        m_pGraph->SetMeasurementFrequency(m_conditions.measurementFrequency());
    }
}

// ---- Start and the measurement

QStringList CMechanicalAnalysisDlg::conditionsNotOffered() const
{
    QStringList lines;
    // Starts at the sampling time because the rows above it are information and not choices. It
    // reads the cells, not m_conditions, so it judges what the user sees.
    for (long row = SamplingTimeRow; row < ConditionRowCount; ++row) {
        const QString value = m_pConditionsGrid->GetCellText(row, 1);
        if (!m_conditions.IsAllowed(row, value))
            lines << m_pConditionsGrid->GetCellText(row, 0).trimmed() + QStringLiteral(": ") + value;
    }
    return lines;
}

// A chain of checks in which each failure returns before anything moves: connection, conditions,
// servo state, the user's confirmation and the unsaved graph. The order matters, since the servo
// query needs the session that the first check provides.
void CMechanicalAnalysisDlg::OnStart()
{
    if (!connectBeforeStart())
        return;
    if (const QStringList notOffered = conditionsNotOffered(); !notOffered.isEmpty()) {
        fw::MessageBox(translated(kConditionsNotOfferedMessage).arg(notOffered.join(u'\n')));
        return;
    }
    // Each Start asks the drive again: once the servo is off, Start measures.
    QString message;
    if (!m_pSession->servoAllowsStart(&message)) {
        fw::MessageBox(fw::TranslateText(message));
        return;
    }
    if (fw::MessageBox(fw::TranslateText(QStringLiteral("Pay attention that motor starts moving")),
                       fw::TranslateText(QStringLiteral("WARNING !!!")),
                       fw::MB_OKCANCEL | fw::MB_ICONEXCLAMATION) != fw::IDOK)
        return;
    // A stop request from an earlier run would otherwise still be set, and the progress window
    // would see it through m_fnStopRequested as soon as the new run began.
    m_bStopRequest = false;
    m_pConditionsGrid->SetCurrentRow(m_pConditionsGrid->GetCurrentRow());
    // A graph the user wanted kept but that was not saved is not replaced by a new measurement; one
    // saved or opened from a file is in its file already.
    if (!offerToSaveGraph())
        return;
    // Blocks until the progress window ends. The measurement itself comes back into this class
    // through m_fnRunMeasurement, set in the constructor.
    m_measureDlg.DoModal();
    OnKickIdle();
}

void CMechanicalAnalysisDlg::RunMeasurement()
{
    using RunOutcome = uxquilo::AnalysisSession::RunOutcome;
    // Starting from Failed means that a missing session is treated like a failed run, though with
    // no messages to show.
    RunOutcome outcome = RunOutcome::Failed;
    QStringList messages;
    if (m_pSession) {
        const FFT_CONDITION condition = m_conditions.condition();
        FFT_REF_DATA reference = m_conditions.reference();
        m_pGraph->SetMeasurementFrequency(m_conditions.measurementFrequency());
        // Set and cleared around the run, so the graph knows it is measuring for exactly that
        // time. A new early return between the two calls would leave it in that state.
        m_pGraph->SetMeasuring(true);
        outcome = m_pSession->runMeasurement(condition, reference, m_measureDlg, &messages);
        m_pGraph->SetMeasuring(false);
        // A run that did not complete draws nothing, so the previous graph and its unsaved mark
        // stay as they were.
        if (outcome == RunOutcome::Completed)
            ShowResult(m_pSession->result());
    }
    // The progress window may already have been closed during the run, so it is ended only while
    // it is still visible.
    if (m_measureDlg.isVisible())
        m_measureDlg.EndDialog(1);
    if (outcome != RunOutcome::Failed)
        return;
    // Reached on failure alone; completed and stopped runs leave Start enabled for another try.
    // The messages come after the progress window has been ended, so they do not open on top of
    // it.
    setStartAvailable(false, kStartFailedReason);
    showMessages(messages);
}

void CMechanicalAnalysisDlg::ShowResult(const uxquilo::AnalysisResult& result)
{
    m_pGraph->ShowResponse(result);
    m_pGraph->SetConditionsTitle(m_conditions.TitleText());
    m_pGraph->SetDateTitle(dateTitle());
    // Makes offerToSaveGraph ask before this graph is lost. It is set only after the response and
    // its titles are on the chart, and the refresh that follows enables the buttons that need
    // points.
    m_bGraphUnsaved = true;
    OnKickIdle();
}

// One box after another, each waiting for the user; an empty list shows none.
void CMechanicalAnalysisDlg::showMessages(const QStringList& messages)
{
    for (const QString& message : messages)
        fw::MessageBox(fw::TranslateText(message));
}

} // namespace tuning
