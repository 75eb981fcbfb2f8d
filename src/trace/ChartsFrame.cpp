/*
 * Builds the chart child window and forwards its commands to the charts view. The constructor
 * registers the command handlers; during creation OnCreateClient stacks an empty tool bar over the
 * view made by the document template, and buildToolBar then fills that bar with the main frame's
 * actions. Handlers look up the active view at each call instead of keeping a pointer, so a
 * missing view turns a command into a no-op.
 */
#include "trace/ChartsFrame.h"

#include "controls/ToolBarTextFit.h"
#include "fw/CmdUI.h"
#include "fw/CommandRouter.h"
#include "fw/DocTemplate.h"
#include "fw/MDIFrame.h"
#include "fw/Translation.h"
#include "res/ResourceIds.h"
#include "trace/ChartsView.h"
#include "trace/TraceFileDialog.h"
#include "trace/TraceHost.h"

#include <QAction>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

struct ToolBarItem
{
    int id; // 0: a separator
    // English source text, looked up for translation when the button is built; null for a
    // separator, which buildToolBar handles before it reads the text.
    const char* text;
};

// The chart tool bar, in order.
const ToolBarItem kToolBar[] = {
    {res::ID_CHART_SAVE, "Save Chart"},
    {res::ID_CHART_OPEN, "Open Chart"},
    {0, nullptr},
    {res::ID_CHART_ZOOM_UP, "Up one zoom level"},
    {res::ID_CHART_ZOOM_RESET, "Reset Zoom"},
    {0, nullptr},
    {res::ID_TRACE_START, "Start Trace"},
    {0, nullptr},
    {res::ID_CHART_MEASURE, "Enable Measure"},
    {res::ID_CHART_MARKERS, "Show Markers"},
    {0, nullptr},
    {res::ID_CHART_DRIVE_UNIT, "Drive Unit"},
    {0, nullptr},
    {res::ID_CHART_SAVE_PICTURE, "Save graph as picture"},
    {res::ID_CHART_EXPORT_DATA, "Export graph data"},
};

} // namespace

CChartsFrame::CChartsFrame(QWidget* parent)
    : fw::ChildFrame(parent)
{
    SetHideOnClose(true);
    registerCommands();
}

bool CChartsFrame::OnCreate(fw::CreateContext& context)
{
    if (!fw::ChildFrame::OnCreate(context))
        return false;
    // The cast gives null when there is no main frame or it is not a TraceHost; the window then
    // works unregistered.
    if (auto* host = dynamic_cast<trace::TraceHost*>(GetMDIFrame()))
        host->SetChartFrame(this);
    SetWindowTag(QStringLiteral("Chart"));
    // Has to follow the base creation, because it needs both the tool bar from OnCreateClient and
    // the main frame.
    buildToolBar();
    return true;
}

bool CChartsFrame::OnCreateClient(fw::CreateContext& context)
{
    // Without a template there is no view to create, so the base supplies the client; m_pToolBar
    // stays null and buildToolBar returns at once.
    if (!context.docTemplate)
        return fw::ChildFrame::OnCreateClient(context);
    auto* client = new QWidget;
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pToolBar = new QToolBar(client);
    m_pToolBar->setProperty("controlId", 59392);
    m_pToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(m_pToolBar);
    fw::View* view = CreateView(context.docTemplate->CreateView(), context);
    if (!view)
        return false;
    layout->addWidget(view, 1);
    setWidget(client);
    return true;
}

void CChartsFrame::buildToolBar()
{
    fw::MDIFrame* mainFrame = GetMDIFrame();
    if (!m_pToolBar || !mainFrame)
        return;
    for (const ToolBarItem& item : kToolBar) {
        if (item.id == 0) {
            m_pToolBar->addSeparator();
            continue;
        }
        // The action is taken from the main frame's router, not made here, so the text, tool tip
        // and checkable flag are set on the router's own object.
        QAction* action = mainFrame->commandRouter().action(item.id);
        const QString text = fw::TranslateText(QString::fromLatin1(item.text));
        action->setText(text);
        action->setToolTip(text);
        // These four are toggles. A QAction that is not checkable ignores a check state, so the
        // SetCheck calls in the view's update handlers depend on this flag.
        action->setCheckable(item.id == res::ID_TRACE_START || item.id == res::ID_CHART_MEASURE ||
                             item.id == res::ID_CHART_MARKERS || item.id == res::ID_CHART_DRIVE_UNIT);
        m_pToolBar->addAction(action);
    }
    ToolBarTextFit::Attach(*m_pToolBar);
}

CChartsView* CChartsFrame::ChartsView() const
{
    // Null when no view is active or the active one is of another class; callers must test it.
    return qobject_cast<CChartsView*>(GetActiveView());
}

void CChartsFrame::registerCommands()
{
    RegisterCommand(res::ID_CHART_OPEN, [this] { OnOpenChart(); });
    // Open Chart and Save Chart stay enabled even without a view; their handlers then do nothing.
    RegisterUpdate(res::ID_CHART_OPEN, [](fw::CmdUI& ui) { ui.Enable(true); });
    RegisterCommand(res::ID_CHART_SAVE, [this] {
        if (CChartsView* view = ChartsView())
            view->SaveChart();
    });
    RegisterUpdate(res::ID_CHART_SAVE, [](fw::CmdUI& ui) { ui.Enable(true); });
    RegisterCommand(res::ID_CHART_ZOOM_UP, [this] {
        if (CChartsView* view = ChartsView())
            view->OnUpOneZoomLevel();
    });
    RegisterCommand(res::ID_CHART_ZOOM_RESET, [this] {
        if (CChartsView* view = ChartsView())
            view->OnResetZoom();
    });
    // Level 0 shows the whole recording, so at that level there is nothing to step back from and
    // both zoom commands are disabled.
    for (int id : {res::ID_CHART_ZOOM_UP, res::ID_CHART_ZOOM_RESET}) {
        RegisterUpdate(id, [this](fw::CmdUI& ui) {
            CChartsView* view = ChartsView();
            ui.Enable(view && view->ZoomLevel() != 0);
        });
    }
    RegisterCommand(res::ID_CHART_PRINT, [this] {
        if (CChartsView* view = ChartsView())
            view->OnPrintChart();
    });
    RegisterUpdate(res::ID_CHART_PRINT, [this](fw::CmdUI& ui) { ui.Enable(ChartsView() != nullptr); });
}

void CChartsFrame::OnOpenChart()
{
    CChartsView* view = ChartsView();
    if (!view)
        return;
    const QString path = trace::RunOpenFileDialog(
        this, QStringLiteral("Open Chart"), QStringLiteral("Chart Files(*.dat)"), QStringLiteral("dat"));
    // An empty path means that no file was chosen, and the chart on screen is left as it is.
    if (!path.isEmpty())
        view->ReadChartFile(path);
}
