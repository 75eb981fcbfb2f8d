/*
 * Builds the charts view and brings it to its starting state. The constructor creates the
 * controls, then wires their signals, the commands and three acquisition messages; OnInitialUpdate
 * later binds the chart's groups, axes and markers to members, fills the grids, adds the labels
 * and goes to zoom level 0. Labels are kept in m_labels and found by name, which lets
 * placeChartLabels move them again when the chart is resized. Command states are not stored here:
 * the update handlers derive them from the host's drive state, the acquisition, the samples and
 * the chart objects.
 */
#include "trace/ChartsView.h"

#include "comm/DriveState.h"
#include "controls/GridChoiceList.h"
#include "controls/GridContentsSize.h"
#include "controls/VSFlexGrid.h"
#include "fw/CmdUI.h"
#include "fw/Translation.h"
#include "fw/WindowTag.h"
#include "res/ResourceIds.h"
#include "trace/TraceAcquisition.h"
#include "trace/TraceChoiceLists.h"
#include "trace/TraceHost.h"
#include "trace/TraceSpinButton.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// Colours for the chart are COLORREF values, red in the lowest byte: 0x0000FF is red, 0x00FFFF is
// red plus green, so yellow, and 0xFFFF00 is green plus blue, so cyan. Reading them as RGB would
// swap red and blue.
constexpr long kRed = 0x0000FF;
constexpr long kWhite = 0xFFFFFF;
constexpr long kBlack = 0x000000;
constexpr long kYellow = 0x00FFFF;
constexpr long kCyan = 0xFFFF00;
constexpr long kSamplingTimeInset = 10;     // pixels from the plot's left edge to the printed sampling time
const QColor kBackground(0x00, 0x80, 0x80); // COLORREF 0x808000

QComboBox* scaleList(QWidget* parent, int id, const QStringList& items)
{
    auto* list = new QComboBox(parent);
    list->setProperty("controlId", id);
    list->addItems(items);
    return list;
}

QSlider* valueSlider(QWidget* parent, int id)
{
    auto* slider = new QSlider(Qt::Vertical, parent);
    slider->setProperty("controlId", id);
    slider->setInvertedAppearance(false);
    return slider;
}

// Adding the content to the box's layout moves it from its old parent to the box. The box itself
// has no parent yet; it gets one when the caller's layout is installed in the view.
QGroupBox* frameBox(const QString& title, QWidget* content)
{
    auto* box = new QGroupBox(fw::TranslateText(title));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(content);
    return box;
}

// The slider takes the spare height, with the spin button and caption below it. As with frameBox,
// the column starts without a parent and the layout it is added to supplies one.
QWidget* sideColumn(QSlider* slider, trace::TraceSpinButton* spin, const QString& caption)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(slider, 1, Qt::AlignHCenter);
    layout->addWidget(spin, 0, Qt::AlignHCenter);
    auto* label = new QLabel(caption);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    layout->addWidget(label, 0, Qt::AlignHCenter);
    return column;
}

// The texts of a choice list, translated as the grid shows them.
QStringList choiceTexts(const QString& list)
{
    QStringList texts;
    const controls::GridChoiceList choices(list);
    for (int i = 0; i < choices.size(); ++i)
        texts << fw::TranslateText(choices.at(i).text);
    return texts;
}

// A column wide enough for any of the texts, shown or in the cell's drop-down editor.
void widenColumnFor(CVSFlexGrid& grid, int col, const QStringList& texts)
{
    // The probe is never shown. Given the grid's font and AdjustToContents, its size hint covers
    // the longest entry plus the drop-down arrow, the room the cell's editor needs.
    QComboBox probe;
    probe.setFont(grid.font());
    probe.setSizeAdjustPolicy(QComboBox::AdjustToContents);
    probe.addItems(texts);
    const int width = probe.sizeHint().width() + 2; // the editor lies inside the grid lines
    // Columns are only ever widened here, so several calls or an earlier auto-fit can build on
    // each other in sequence.
    if (grid.columnWidth(col) < width)
        grid.setColumnWidth(col, width);
}

} // namespace

// Every column is as wide as the longest text it can be given, so an edit never resizes the grids
// (and the chart beside them) and no choice is cut, shown or in its editor.
void CChartsView::fitSetupGrids()
{
    // The auto-fit has to come before the widening below: it sets widths from the present cell
    // texts, and widenColumnFor then raises column 1 to what its choices may need.
    m_pTriggerGrid->AutoFitColumns(0, m_pTriggerGrid->GetCols() - 1);
    const QStringList names = choiceTexts(trace::ChannelVariableList()) + choiceTexts(m_strIO1Choices) +
                              choiceTexts(m_strIO2Choices);
    widenColumnFor(*m_pGraphGrid, 2, names);
    widenColumnFor(*m_pGraphGrid, 3, choiceTexts(trace::ScaleList()));
    widenColumnFor(*m_pGraphGrid, 4, choiceTexts(trace::ColorList()));
    // Column 1 of the trigger grid holds different kinds of value from row to row, so its width
    // must allow for the variable names, the slopes and the I/O text together.
    widenColumnFor(*m_pTriggerGrid, 1,
                   names + choiceTexts(trace::SlopeList()) + QStringList{QStringLiteral("I/O-1")});
    // The sizes are fixed last because they are computed from the column widths set above.
    for (CVSFlexGrid* grid : {m_pTriggerGrid, m_pGraphGrid, m_pShowGrid})
        grid->setFixedSize(
            controls::GridContentsSize(*grid)); // the set-up beside the chart needs no scrolling
}

// FindTraceHost may yield no host; the code here tests m_pHost before using it, and without one
// the on-line commands stay disabled.
CChartsView::CChartsView(QWidget* parent)
    : CChartsView(trace::FindTraceHost(), parent)
{}

CChartsView::CChartsView(trace::TraceHost* host, QWidget* parent)
    : fw::View(parent)
    , m_pHost(host)
{
    fw::SetWindowTag(this, QStringLiteral("CHARTS"));
    setProperty("dialogId", res::IDD_CHARTS_FORM);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kBackground);
    setPalette(palette);

    // The controls come first, since connectControls and the later set-up use their pointers
    // unchecked. The command and message handlers likewise use m_acquisition unchecked, so it has
    // to be set before any of them can run.
    buildControls();
    connectAcquisition();
    connectControls();
    registerCommands();
    // The three messages tell which kind of reply has arrived: block, write or read. Their
    // parameters are ignored; each handler just passes the event on to the acquisition.
    RegisterMessage(fw::WM_APP + 1, [this](fw::WPARAM, fw::LPARAM) {
        m_acquisition->OnBlockReply();
        return fw::LRESULT(0);
    });
    RegisterMessage(fw::WM_APP + 2, [this](fw::WPARAM, fw::LPARAM) {
        m_acquisition->OnWriteReply();
        return fw::LRESULT(0);
    });
    RegisterMessage(fw::WM_APP + 3, [this](fw::WPARAM, fw::LPARAM) {
        m_acquisition->OnReadReply();
        return fw::LRESULT(0);
    });
    // The host learns of the view last, when the controls and handlers it may reach through the
    // pointer are in place.
    if (m_pHost)
        m_pHost->SetChartView(this);
}

// The view lives as long as the main frame (its frame only hides), so the frame's drive state is not
// touched here: at exit it may already be gone.
CChartsView::~CChartsView()
{
    // The chart is a child widget, deleted by the base class destructor after this body, so the
    // handles are released while the chart still exists.
    for (CChartLabel& chartLabel : m_labels)
        chartLabel.ReleaseDispatch();
    // The list type is spelled out because the members have different handle classes, and a braced
    // list of mixed pointer types would not deduce a common one.
    for (ChartHandle* handle : std::initializer_list<ChartHandle*>{&m_group1, &m_group2, &m_axisX, &m_axisY,
                                                                   &m_axisY2, &m_markerX, &m_markerY})
        handle->ReleaseDispatch();
}

// Creates the controls and lays them out from left to right: I/O-1 column, chart with scroll bar
// and scale lists, I/O-2 column, set-up boxes. Only the chart's column has a stretch factor, so it
// takes the extra width.
void CChartsView::buildControls()
{
    m_pChart = new CChart2D(this);
    // The rectangle is just a starting size; the layout resizes the chart afterwards.
    m_pChart->Create(this, QRect(0, 0, 560, 460), res::IDC_TRACE_CHART);
    // Small enough that the chart and the set-up grids beside it fit a 1024 pixels wide screen also
    // with the longer German names; the chart takes any room beyond.
    m_pChart->setMinimumSize(360, 360);
    m_pChart->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    m_pSlider1 = valueSlider(this, res::IDC_TRACE_SLIDER_Y1);
    m_pSlider2 = valueSlider(this, res::IDC_TRACE_SLIDER_Y2);
    m_pSpinIO1 = new trace::TraceSpinButton(this);
    m_pSpinIO1->setProperty("controlId", res::IDC_TRACE_SPIN_IO1);
    m_pSpinIO2 = new trace::TraceSpinButton(this);
    m_pSpinIO2->setProperty("controlId", res::IDC_TRACE_SPIN_IO2);
    m_pTimeScroll = new QScrollBar(Qt::Horizontal, this);
    m_pTimeScroll->setProperty("controlId", res::IDC_TRACE_TIME_SCROLL);
    m_pTimeScale = scaleList(this, res::IDC_TRACE_TIME_SCALE, {"1", "10", "100"});
    m_pY1Scale = scaleList(this, res::IDC_TRACE_Y1_SCALE, {"1", "10", "20"});
    m_pY2Zoom = scaleList(this, res::IDC_TRACE_Y2_ZOOM, {"1", "10", "100"});

    m_pTriggerGrid = new CVSFlexGrid(this);
    m_pTriggerGrid->setControlId(res::IDC_TRACE_TRIGGER_GRID);
    m_pGraphGrid = new CVSFlexGrid(this);
    m_pGraphGrid->setControlId(res::IDC_TRACE_GRAPH_GRID);
    m_pShowGrid = new CVSFlexGrid(this);
    m_pShowGrid->setControlId(res::IDC_TRACE_SHOW_GRID);
    m_pCaptionEdit = new QLineEdit(m_strCaption, this);
    m_pCaptionEdit->setProperty("controlId", res::IDC_TRACE_CAPTION);

    auto* centre = new QVBoxLayout;
    centre->addWidget(m_pChart, 1);
    centre->addWidget(m_pTimeScroll);
    auto* lists = new QHBoxLayout;
    for (QComboBox* list : {m_pTimeScale, m_pY1Scale, m_pY2Zoom})
        lists->addWidget(list);
    lists->addStretch(1);
    centre->addLayout(lists);

    auto* side = new QVBoxLayout;
    side->addWidget(frameBox(QStringLiteral("Trigger"), m_pTriggerGrid));
    side->addWidget(frameBox(QStringLiteral("Graph Setting"), m_pGraphGrid));
    side->addWidget(frameBox(QStringLiteral("Show"), m_pShowGrid));
    side->addWidget(frameBox(QStringLiteral("Caption"), m_pCaptionEdit));
    side->addStretch(1);
    // Box titles turn white to be readable on the teal background. The stretch added last is a
    // layout item without a widget, which is why widget() is tested for null.
    for (int i = 0; i < side->count(); ++i) {
        if (QWidget* box = side->itemAt(i)->widget()) {
            QPalette palette = box->palette();
            palette.setColor(QPalette::WindowText, Qt::white);
            box->setPalette(palette);
        }
    }

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(sideColumn(m_pSlider1, m_pSpinIO1, QStringLiteral("I/O-1")));
    layout->addLayout(centre, 1);
    layout->addWidget(sideColumn(m_pSlider2, m_pSpinIO2, QStringLiteral("I/O-2")));
    layout->addLayout(side);
}

void CChartsView::connectControls()
{
    // The view watches the chart's events to learn of its resizes; see eventFilter.
    m_pChart->installEventFilter(this);
    connect(m_pChart, &CChart2D::MouseDown, this, &CChartsView::OnMouseDownChart);
    connect(m_pChart, &CChart2D::MouseMove, this, &CChartsView::OnMouseMoveChart);
    connect(m_pChart, &CChart2D::MouseUp, this, &CChartsView::OnMouseUpChart);
    connect(m_pChart, &CChart2D::DblClick, this, &CChartsView::OnDblClickChart);
    connect(m_pChart, &CChart2D::Repainted, this,
            [this](QPainter* painter, long, long, long, long) { OnChartRepaint(painter); });

    connect(m_pTriggerGrid, &CVSFlexGrid::BeforeEdit, this, &CChartsView::OnBeforeEditTrigger);
    connect(m_pTriggerGrid, &CVSFlexGrid::AfterEdit, this, &CChartsView::OnAfterEditTrigger);
    connect(m_pTriggerGrid, &CVSFlexGrid::Click, this, &CChartsView::OnClickTrigger);
    connect(m_pTriggerGrid, &CVSFlexGrid::ValidateEdit, this, &CChartsView::OnValidateTrigger);
    connect(m_pGraphGrid, &CVSFlexGrid::BeforeEdit, this, &CChartsView::OnBeforeEditGraph);
    connect(m_pGraphGrid, &CVSFlexGrid::AfterEdit, this, &CChartsView::OnAfterEditGraph);
    connect(m_pGraphGrid, &CVSFlexGrid::Click, this, &CChartsView::OnClickGraph);
    connect(m_pGraphGrid, &CVSFlexGrid::ValidateEdit, this, &CChartsView::OnValidateGraph);
    connect(m_pGraphGrid, &CVSFlexGrid::DrawCell, this, &CChartsView::OnDrawGraphCell);
    connect(m_pShowGrid, &CVSFlexGrid::AfterEdit, this, &CChartsView::OnAfterEditShow);

    connect(m_pCaptionEdit, &QLineEdit::editingFinished, this, &CChartsView::OnChangeCaption);
    connect(m_pTimeScale, &QComboBox::currentIndexChanged, this, &CChartsView::OnSelChangeTimeScale);
    connect(m_pY1Scale, &QComboBox::currentIndexChanged, this, &CChartsView::OnSelChangeY1Scale);
    connect(m_pY2Zoom, &QComboBox::currentIndexChanged, this, &CChartsView::OnSelChangeY2Zoom);
    connect(m_pSlider1, &QSlider::valueChanged, this, [this] { OnDrawSlider(1); });
    connect(m_pSlider2, &QSlider::valueChanged, this, [this] { OnDrawSlider(2); });
    for (QSlider* slider : {m_pSlider1, m_pSlider2}) {
        // Dragging is already reported through valueChanged; letting go adds one repaint of the
        // chart, and only while measuring.
        connect(slider, &QSlider::sliderReleased, this, [this] {
            if (m_bMeasureMode)
                m_pChart->update();
        });
    }
    // The two sides use opposite senses: OnDeltaposSpinIO returns true when the step is taken,
    // while the button wants true for a refusal, hence the negation.
    connect(m_pSpinIO1, &trace::TraceSpinButton::deltaPos, this,
            [this](int delta, bool* refuse) { *refuse = !OnDeltaposSpinIO(1, delta); });
    connect(m_pSpinIO2, &trace::TraceSpinButton::deltaPos, this,
            [this](int delta, bool* refuse) { *refuse = !OnDeltaposSpinIO(2, delta); });
    // Steps move the thumb; the shown range follows where scrolling ends.
    m_pTimeScroll->setTracking(false);
    connect(m_pTimeScroll, &QScrollBar::valueChanged, this, &CChartsView::OnHScroll);
}

void CChartsView::registerCommands()
{
    // False without a host. The handlers below call online() first in their conditions, so the &&
    // keeps a null m_pHost from being dereferenced.
    auto online = [this] { return m_pHost && m_pHost->TraceDriveState().m_bOnLine; };
    RegisterCommand(res::ID_TRACE_START, [this] { OnStartTrace(); });
    RegisterUpdate(res::ID_TRACE_START, [this, online](fw::CmdUI& ui) {
        // While the set-up goes to the drive, or the recording is read back and uploaded, a press
        // would start a second chain beside the first.
        const bool busy = m_acquisition->IsRunning() && !m_acquisition->IsRecording();
        // A recording trace does not count as busy: with IsRunning and IsRecording both true, busy
        // is false, so the button stays enabled and checked and a second press still reaches
        // OnStartTrace.
        ui.Enable(online() && !m_pHost->TraceDriveState().m_bUseLibrary && !busy);
        ui.SetCheck(m_acquisition->IsRecording() ? 1 : 0);
        // The trace label is brought up to date on this command's update pass, so changing how
        // often updates run also changes how soon the label follows.
        updateTraceLabel();
    });
    RegisterCommand(res::ID_TRACE_UPLOAD, [this] { OnUploadTrace(); });
    // The upload reads the recorder's buffers: not while a trace arms, records or is read back.
    RegisterUpdate(res::ID_TRACE_UPLOAD,
                   [this, online](fw::CmdUI& ui) { ui.Enable(online() && !m_acquisition->IsRunning()); });
    RegisterCommand(res::ID_TRACE_RESTART_SETTINGS, [this] { OnRestartTraceSettings(); });
    // Depends on the connection alone; unlike the upload, it remains available while a trace runs.
    RegisterUpdate(res::ID_TRACE_RESTART_SETTINGS, [online](fw::CmdUI& ui) { ui.Enable(online()); });
    RegisterCommand(res::ID_CHART_MEASURE, [this] { OnEnableMeasure(); });
    RegisterUpdate(res::ID_CHART_MEASURE, [this](fw::CmdUI& ui) {
        ui.Enable(!m_Samples.empty());
        ui.SetCheck(m_bMeasureMode ? 1 : 0);
    });
    RegisterCommand(res::ID_CHART_DRIVE_UNIT, [this] { OnDriveUnit(); });
    RegisterUpdate(res::ID_CHART_DRIVE_UNIT,
                   [this](fw::CmdUI& ui) { ui.SetCheck(IsDriveUnitMode() ? 1 : 0); });
    RegisterCommand(res::ID_CHART_MARKERS, [this] { OnShowMarkers(); });
    RegisterUpdate(res::ID_CHART_MARKERS, [this](fw::CmdUI& ui) {
        ui.Enable(!m_Samples.empty());
        // The markers keep their own shown state and no separate flag exists; X is read on behalf
        // of both.
        ui.SetCheck(m_markerX.IsShown() ? 1 : 0);
    });
    RegisterCommand(res::ID_CHART_SAVE_PICTURE, [this] { OnSaveGraphAsPicture(); });
    RegisterUpdate(res::ID_CHART_SAVE_PICTURE, [](fw::CmdUI& ui) { ui.Enable(true); });
    RegisterCommand(res::ID_CHART_EXPORT_DATA, [this] { OnExportGraphData(); });
    RegisterUpdate(res::ID_CHART_EXPORT_DATA, [](fw::CmdUI& ui) { ui.Enable(true); });
}

bool CChartsView::eventFilter(QObject* watched, QEvent* event)
{
    // Resizes can arrive from the layout before OnInitialUpdate, when no label has been added yet,
    // so they are ignored until then. The event is passed on rather than consumed, so the chart
    // still handles its own resize.
    if (watched == m_pChart && event->type() == QEvent::Resize && m_bInitialised)
        placeChartLabels();
    return fw::View::eventFilter(watched, event);
}

void CChartsView::showEvent(QShowEvent* event)
{
    // The Debug setting is read at each show, so turning it on takes effect when the view next
    // appears. Turning it off does not hide the columns again here.
    fw::View::showEvent(event);
    if (m_pHost && m_pHost->IsDebugSetting())
        ShowDebugColumns();
}

void CChartsView::OnInitialUpdate()
{
    // The set-up must run once: a second pass would add every label again to the chart and to
    // m_labels. The flag is set before the work, so a nested call returns too.
    if (m_bInitialised)
        return;
    m_bInitialised = true;
    fw::View::OnInitialUpdate();
    m_pChart->SetBatch(true);
    m_pChart->GetChartGroups().GetItem(1).SetProperty2(1);
    m_pChart->SetBatch(false);
    // Everything below that uses m_group1, m_axisY, m_markerX and the like works on handles that
    // are empty until this call.
    bindChartObjects();

    m_axisY.GetFont().SetName(QStringLiteral("MS Sans Serif"));
    m_axisY.GetStyle().SetProperty1(2);
    m_axisY2.GetStyle().SetProperty1(2);
    for (QComboBox* list : {m_pTimeScale, m_pY1Scale, m_pY2Zoom}) {
        // The signals were connected in the constructor; blocking them keeps the scale handlers
        // from running before the grids they may read are filled.
        const QSignalBlocker quiet(list);
        list->setCurrentIndex(0);
    }
    m_axisY.SetProperty21(2);
    resetChartData();

    LoadIOSelection();
    InitGraphGrid();
    InitTriggerGrid();
    InitShowGrid();

    // Both markers start hidden and without an X value. The Show Markers command reads its check
    // mark back from this shown state.
    for (CChartMarker* marker : {&m_markerX, &m_markerY}) {
        marker->SetProperty3(2);
        marker->GetPosition().SetX(kChartNoValue);
        marker->GetLineStyle().SetColor(kYellow);
        marker->GetLineStyle().SetProperty3(1);
        marker->GetLineStyle().SetProperty1(2);
        marker->SetProperty3(2);
        marker->SetShown(false);
    }
    // Odd series are styled in group 1 and even ones in group 2, although resetChartData gives
    // each group four series. New series need to follow the same split.
    for (auto [group, series] :
         {std::pair{&m_group1, 1L}, {&m_group1, 3L}, {&m_group2, 2L}, {&m_group2, 4L}}) {
        CChartStyle style = group->GetStyles().GetItem(series);
        style.GetSymbol().SetProperty1(1);
        style.GetLine().SetProperty3(1);
    }
    for (QSlider* slider : {m_pSlider1, m_pSlider2}) {
        const QSignalBlocker quiet(slider);
        // A range of 0 to 0 pins the slider in place until a real range is set; the blocker keeps
        // OnDrawSlider from reacting to this set-up.
        slider->setRange(0, 0);
        slider->setValue(0);
    }
    // The labels must exist before they are placed, because placeChartLabels looks them up by
    // name.
    addLabels();
    placeChartLabels();

    // Column 4 is the colour column. Running the after-edit handler for each row applies the
    // initial choices along the same path as a user's edit; row 0 is skipped as the heading.
    for (int row = 1; row < m_pGraphGrid->GetRows(); ++row)
        OnAfterEditGraph(row, 4);
    // Entry 0 of the zoom table has to cover the recorder's buffer before level 0 is shown, or the
    // view would show the range of the previous table.
    m_zoom.Reset(trace::kTraceBufferSamples);
    SetZoomLevel(0);
    // Translation comes before fitting, since translated texts can be longer than the English ones
    // and the columns are measured from what is shown.
    fw::TranslateWindow(this);
    fitSetupGrids();
}

void CChartsView::bindChartObjects()
{
    // Groups are numbered from 1, while axes and markers are fetched by name. The handles are kept
    // in members and released in the destructor.
    CChartGroups groups = m_pChart->GetChartGroups();
    m_group1 = groups.GetItem(1);
    m_group2 = groups.GetItem(2);
    CChartAxes axes = m_pChart->GetChartArea().GetAxes();
    m_axisX = axes.GetItem(QStringLiteral("x"));
    m_axisY = axes.GetItem(QStringLiteral("y"));
    m_axisY2 = axes.GetItem(QStringLiteral("y2"));
    CChartMarkers markers = m_pChart->GetChartArea().GetMarkers();
    m_markerX = markers.GetItem(QStringLiteral("x"));
    m_markerY = markers.GetItem(QStringLiteral("y"));
}

// Both groups back to one point at (0, 0) in all four series.
void CChartsView::resetChartData()
{
    for (CChartGroup* group : {&m_group1, &m_group2}) {
        CChartData data = group->GetData();
        data.SetBatch(true);
        data.SetProperty1(1);
        data.SetSeriesCount(4);
        data.SetPointCount(1, 1);
        data.SetProperty3(1);
        // Reads back the count of 4 set above, so it has to stay after SetSeriesCount.
        data.SetProperty4(data.GetSeriesCount());
        data.SetSeriesProperty17(1, 1);
        data.SetSeriesProperty18(1, 0);
        data.SetX(1, 1, 0);
        for (long series = 1; series <= 4; ++series)
            data.SetY(series, 1, 0);
        data.Method15(1, 1);
        data.SetBatch(false);
    }
}

CChartLabel CChartsView::addPixelLabel(const QString& name, const QString& text, long color, int x, int y)
{
    CChartLabel chartLabel = m_pChart->GetChartLabels().Add();
    chartLabel.SetName(name);
    chartLabel.GetText().SetText(text);
    chartLabel.GetColors().SetForegroundColor(color);
    chartLabel.SetProperty11(0);
    chartLabel.GetPixelPosition().SetX(x);
    chartLabel.GetPixelPosition().SetY(y);
    // m_labels keeps a handle while the caller gets another to the same label. That is why
    // addLabels can go on changing fonts and colours after the label has been stored.
    m_labels.push_back(chartLabel);
    return chartLabel;
}

CChartLabel CChartsView::addDataLabel(const QString& name, const QString& text, long series, double x,
                                      double y)
{
    CChartLabel chartLabel = m_pChart->GetChartLabels().Add();
    chartLabel.SetName(name);
    chartLabel.GetText().SetText(text);
    chartLabel.GetColors().SetForegroundColor(kRed);
    // The position is given in data coordinates of the series rather than in pixels, so this kind
    // of label is not among those placeChartLabels has to move.
    CChartCoord position = chartLabel.GetDataPosition();
    position.SetIndex(series);
    position.SetX(x);
    position.SetY(y);
    m_labels.push_back(chartLabel);
    return chartLabel;
}

// Returns the first label with the name, so names must stay unique. An unknown name, or a call
// before addLabels, gives an empty handle rather than an error.
CChartLabel CChartsView::label(const QString& name) const
{
    for (const CChartLabel& chartLabel : m_labels) {
        if (chartLabel.GetName() == name)
            return chartLabel;
    }
    return CChartLabel();
}

void CChartsView::addLabels()
{
    // The two crosses start hidden at (0, 0); placeChartLabels leaves them alone, as their places
    // do not follow from the plot's size.
    for (const char* name : {"Pos1", "Pos2"}) {
        CChartLabel position = addPixelLabel(QString::fromLatin1(name), QStringLiteral("+"), kRed, 0, 0);
        position.GetFont().SetSize(18);
        position.SetShown(false);
    }
    // The pixel positions given here and for the caption, sampling time and trace notice are
    // provisional: OnInitialUpdate calls placeChartLabels straight after, which moves these five.
    addPixelLabel(QStringLiteral("I/O1"), QStringLiteral("I/O1"), kRed, 20, 402).SetProperty12(16);
    addPixelLabel(QStringLiteral("I/O2"), QStringLiteral("I/O2"), kRed, 435, 402).SetProperty12(16);

    CChartLabel caption = addPixelLabel(QStringLiteral("Caption"), m_strCaption, kWhite, 223, 50);
    caption.GetColors().SetBackgroundColor(kBlack);
    caption.GetFont().SetSize(14);
    caption.GetFont().SetBold(true);
    caption.GetFont().SetUnderline(true);
    caption.GetBorder().SetProperty2(0);

    // The pointers sit at value 0 of series 1 and 2, so each marks the zero line of its own I/O
    // trace, one from the left and one from the right.
    CChartLabel io1Zero = addDataLabel(QStringLiteral("I/O1_ZERO_POINTER"), QStringLiteral(">"), 1, 0, 0);
    io1Zero.SetProperty12(2);
    io1Zero.SetProperty13(30);
    CChartLabel io2Zero = addDataLabel(QStringLiteral("I/O2_ZERO_POINTER"), QStringLiteral("<"), 2, 250, 0);
    io2Zero.SetProperty12(1);
    io2Zero.SetProperty13(35);
    for (CChartLabel* zero : {&io1Zero, &io2Zero}) {
        zero->GetFont().SetSize(14);
        zero->GetFont().SetBold(true);
    }

    addPixelLabel(QStringLiteral("SamplingTime"),
                  fw::TranslateText(QStringLiteral("Sampling Time[ms]=")) + u'0', kWhite, 100, 400)
        .SetProperty12(32);

    CChartLabel waiting =
        addPixelLabel(QStringLiteral("Trace"),
                      fw::TranslateText(QStringLiteral("Waiting for trigger and data collection completion")),
                      kBlack, 223, 100);
    waiting.GetColors().SetBackgroundColor(kCyan);
    waiting.GetBorder().SetProperty2(1);
    waiting.GetFont().SetSize(12);
    waiting.GetFont().SetBold(true);
    // Created with the rest but hidden; its place is maintained even while it cannot be seen, so
    // showing it needs no new layout.
    waiting.SetShown(false);
}

// The labels set at pixels keep their places against the plot whatever the chart's size: the caption
// and the waiting notice at the top, the sampling time inside the plot above the time axis, and the
// I/O keys in the corners below the plot, clear of their zero pointers.
void CChartsView::placeChartLabels()
{
    const QRect plot = PlotRect();
    m_pChart->SetBatch(true);
    moveLabelToPixel(QStringLiteral("Caption"), plot.center().x(), plot.top() + 25);
    moveLabelToPixel(QStringLiteral("Trace"), plot.center().x(), plot.top() + 75);
    // Printed it is centred on its point (not above it), so the point moves up into the plot and right
    // by half the text: the text starts inside the plot, clear of the value axis's labels.
    const long samplingX = m_bPrinting
                               ? plot.left() + kSamplingTimeInset +
                                     long(label(QStringLiteral("SamplingTime")).PixelRect().width() / 2)
                               : plot.left() + 50;
    // With the plot's left edge at 60 and a text 120 wide, the printed point is 60 + 10 + 60 =
    // 130, so the centred text runs from 70 to 190. On screen the point is simply 60 + 50 = 110.
    moveLabelToPixel(QStringLiteral("SamplingTime"), samplingX, plot.bottom() - (m_bPrinting ? 12 : 2));
    moveLabelToPixel(QStringLiteral("I/O1"), 2, plot.bottom() + 2);
    // Halfway between the plot's right edge and the chart's: a chart 560 wide with its plot ending
    // at 500 gives 500 + 60 / 2 = 530.
    moveLabelToPixel(QStringLiteral("I/O2"), plot.right() + (m_pChart->width() - plot.right()) / 2,
                     plot.bottom() + 2);
    m_pChart->SetBatch(false);
}

QRect CChartsView::PlotRect() const
{
    // Asked from the chart at each call, not cached, so a caller that changes the chart's size or
    // axes must fetch it again.
    return m_pChart->GetChartArea().PlotPixelRect();
}

QString CChartsView::CaptionText() const
{
    // Reads the label itself rather than m_strCaption, so it reports what the chart shows.
    return label(QStringLiteral("Caption")).GetText().GetText();
}
