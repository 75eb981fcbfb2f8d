/*
 * Yields nullptr when the main window is not a CamHost.
 */
#include "cam/CamHost.h"

#include "fw/Application.h"

namespace cam {

CamHost* FindCamHost()
{
    fw::Application* application = fw::app();
    return application ? dynamic_cast<CamHost*>(application->GetMainWnd()) : nullptr;
}

} // namespace cam
