#include "parameters/ParametersFrame.h"
#include "fw/MDIFrame.h"

#include "controls/VSFlexGrid.h"
#include "fw/CmdUI.h"
#include "fw/Document.h"
#include "fw/Splitter.h"
#include "parameters/ParDescription.h"
#include "parameters/ParGroup.h"
#include "parameters/ParamEditDlg.h"
#include "parameters/ParametersHost.h"
#include "parameters/ParametersView.h"
#include "res/ResourceIds.h"

#include <QHideEvent>
#include <QScrollBar>
#include <QStyle>

CParametersFrame::CParametersFrame(QWidget* parent)
    : fw::ChildFrame(parent)
{
    SetHideOnClose(true);
    RegisterCommand(res::ID_FILE_PRINT_PARAMETERS, [this] { OnFilePrintParameters(); });
    RegisterUpdate(res::ID_FILE_PRINT_PARAMETERS, [](fw::CmdUI& ui) { ui.Enable(true); });
}

bool CParametersFrame::OnCreate(fw::CreateContext& context)
{
    if (!fw::ChildFrame::OnCreate(context))
        return false;
    if (auto* host = dynamic_cast<parameters::ParametersHost*>(GetMDIFrame()))
        host->SetParametersFrame(this);
    SetWindowTag(QStringLiteral("PAR"));
    return true;
}

int CParametersFrame::GridPaneHeight(int cy)
{
    const int h = cy - 70 < 21 ? 20 : cy - 70;
    return h * 6 / 10;
}

bool CParametersFrame::OnCreateClient(fw::CreateContext& context)
{
    const int cy = height();
    auto* outer = new fw::Splitter(1, 2);
    setWidget(outer);

    auto* group = static_cast<CParGroup*>(CreateView(std::make_unique<CParGroup>(), context));
    if (!group || !outer->SetPane(0, 0, group))
        return false;
    group->OnCreate();
    outer->SetColumnWidth(0, 100);

    auto* inner = new fw::Splitter(2, 1);
    if (!outer->SetPane(0, 1, inner))
        return false;
    auto* view = static_cast<CParametersView*>(CreateView(std::make_unique<CParametersView>(), context));
    if (!view || !inner->SetPane(0, 0, view))
        return false;
    inner->SetRowHeight(0, GridPaneHeight(cy));
    auto* description =
        static_cast<CParDescription*>(CreateView(std::make_unique<CParDescription>(), context));
    if (!description || !inner->SetPane(1, 0, description))
        return false;
    inner->SetRowHeight(1, 100);
    // The frame gets its size after it is made: the room it gains goes to the grid.
    inner->setStretchFactor(0, 1);
    description->OnCreate();
    if (!view->OnCreate())
        return false;
    keepPanesReadable(*inner, *view, *description);
    SetActiveView(view);

    m_pInnerSplitter = inner;
    m_pParametersView = view;
    m_pParGroup = group;
    m_pDescription = description;
    return true;
}

// However small the frame, the grid keeps its titles and five rows in sight and the description two
// lines: the description gives up its room first, then the frame stops shrinking.
void CParametersFrame::keepPanesReadable(fw::Splitter& inner, CParametersView& view, QWidget& description)
{
    constexpr int kGridRows = 5;
    constexpr int kDescriptionLines = 2;
    inner.setChildrenCollapsible(false);
    CVSFlexGrid& grid = *view.GetGrid();
    const int frames = 2 * grid.frameWidth() + grid.horizontalScrollBar()->sizeHint().height();
    grid.setMinimumHeight(grid.rowHeight(0) + kGridRows * grid.rowHeight(1) + frames);
    const QMargins margins = description.contentsMargins();
    description.setMinimumHeight(kDescriptionLines * description.fontMetrics().lineSpacing() + margins.top() +
                                 margins.bottom() +
                                 2 * description.style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
}

void CParametersFrame::hideEvent(QHideEvent* event)
{
    fw::ChildFrame::hideEvent(event);
    // Not when the main window goes: only this frame's own hiding.
    if (event->spontaneous() || !isHidden() || !m_pParametersView)
        return;
    if (CParamEditDlg* dialog = m_pParametersView->GetEditDialog(); dialog && dialog->isVisible())
        dialog->reject(); // as its own close: a step made just before is still written
}

void CParametersFrame::OnFilePrintParameters()
{
    auto* view = m_pInnerSplitter ? qobject_cast<CParametersView*>(m_pInnerSplitter->GetPane(0, 0)) : nullptr;
    CVSFlexGrid* grid = view ? view->GetGrid() : nullptr;
    if (!grid)
        return;
    const long width = grid->GetColWidth(CParametersView::ColDescription);
    grid->SetColWidth(CParametersView::ColDescription, width / 4);
    // The parameters are kept in the project's file, which is no file to print into.
    const fw::Document* document = view->GetDocument();
    grid->PrintGrid(windowTitle(), 1, 1, 1440, 1440, document ? document->GetPathName() : QString());
    grid->SetColWidth(CParametersView::ColDescription, width);
}
