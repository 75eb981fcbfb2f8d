#include "program/ProgramHost.h"

#include "fw/Application.h"

namespace program {

ProgramApp* FindProgramApp()
{
    return dynamic_cast<ProgramApp*>(fw::app());
}

} // namespace program
