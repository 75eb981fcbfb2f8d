// The cam commands of the main frame: Tools > Electronic Cam and View > Cam List.
#include "app/MainFrame.h"

#include "cam/CamDoc.h"
#include "cam/ElectronicCamDlg.h"
#include "res/ResourceIds.h"

void CMainFrame::registerCamCommands()
{
    m_fnSetCamListFrame = [this](fw::ChildFrame* frame) { m_pCamListFrame = frame; };
    // The editor works on the cam frame's document; the cam list opens it on a profile.
    m_fnEditProfiles = [this](int firstProfile) {
        CCamDoc* document = m_pCamFrame ? qobject_cast<CCamDoc*>(m_pCamFrame->GetActiveDocument()) : nullptr;
        CElectronicCamDlg dialog(document, this, m_nDebug != 0);
        dialog.SetFirstProfile(firstProfile);
        dialog.DoModal();
    };
    RegisterCommand(res::ID_TOOLS_ELECTRONIC_CAM, [this] { m_fnEditProfiles(0); });
}
