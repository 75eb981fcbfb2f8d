/*
 * Finds the application object and its main window and casts each to its program interface,
 * nullptr on a mismatch.
 */
#include "program/ProgramHost.h"

#include "fw/Application.h"

namespace program {

ProgramApp* FindProgramApp()
{
    return dynamic_cast<ProgramApp*>(fw::app());
}

ProgramHost* FindProgramHost()
{
    fw::Application* application = fw::app();
    return application ? dynamic_cast<ProgramHost*>(application->GetMainWnd()) : nullptr;
}

} // namespace program
