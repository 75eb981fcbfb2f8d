/*
 * Both lookups cast framework pointers to these interfaces, giving nullptr when the object is
 * absent or does not implement them.
 */
#include "parameters/ParametersHost.h"

#include "fw/Application.h"

namespace parameters {

ParametersHost* FindParametersHost()
{
    fw::Application* application = fw::app();
    return application ? dynamic_cast<ParametersHost*>(application->GetMainWnd()) : nullptr;
}

ParametersApp* FindParametersApp()
{
    return dynamic_cast<ParametersApp*>(fw::app());
}

} // namespace parameters
