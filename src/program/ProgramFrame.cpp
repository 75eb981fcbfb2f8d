/*
 * Ties the program window to the main frame and to printing. The constructor binds the print
 * command, OnCreate hands the frame to the host once the base creation has succeeded, and printing
 * goes from the active view to its grid.
 */
#include "program/ProgramFrame.h"

#include "controls/VSFlexGrid.h"
#include "fw/CmdUI.h"
#include "fw/Document.h"
#include "fw/MDIFrame.h"
#include "program/ProgramHost.h"
#include "program/ProgramView.h"
#include "res/ResourceIds.h"

namespace {

constexpr long kOneInch = 1440; // twips

} // namespace

CProgramFrame::CProgramFrame(QWidget* parent)
    : fw::ChildFrame(parent)
{
    SetHideOnClose(true);
    RegisterCommand(res::ID_FILE_PRINT_PROGRAM, [this] { OnFilePrintProgram(); });
    RegisterUpdate(res::ID_FILE_PRINT_PROGRAM, [](fw::CmdUI& ui) { ui.Enable(true); });
}

bool CProgramFrame::OnCreate(fw::CreateContext& context)
{
    if (!fw::ChildFrame::OnCreate(context))
        return false;
    // A main frame that is no ProgramHost is passed over; creation still succeeds.
    if (auto* host = dynamic_cast<program::ProgramHost*>(GetMDIFrame()))
        host->SetProgramFrame(this);
    SetWindowTag(QStringLiteral("PROG"));
    return true;
}

void CProgramFrame::OnFilePrintProgram()
{
    auto* view = qobject_cast<CProgramView*>(GetActiveView());
    // A view of another kind, or one without a grid, leaves nothing to print.
    CVSFlexGrid* grid = view ? view->GetGrid() : nullptr;
    if (!grid)
        return;
    // The program is kept in the project's file, which is no file to print into.
    const fw::Document* document = view->GetDocument();
    grid->PrintGrid(windowTitle(), 1, 1, kOneInch, kOneInch, document ? document->GetPathName() : QString());
}
