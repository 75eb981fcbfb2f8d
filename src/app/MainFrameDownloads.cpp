// File > Download Program and File > Download Cam: the frame's part of the two downloads.
#include "app/MainFrame.h"

#include "res/ResourceIds.h"

void CMainFrame::registerDownloadCommands()
{
    RegisterCommand(res::ID_FILE_DOWNLOAD_PROGRAM, [this] { OnDownloadProgram(); });
    RegisterCommand(res::ID_FILE_DOWNLOAD_CAM, [this] { OnFileDownloadCam(); });
}

void CMainFrame::OnDownloadProgram()
{
    m_pSession->DownloadProgram();
}

void CMainFrame::OnFileDownloadCam()
{
    m_pSession->DownloadCam();
}
