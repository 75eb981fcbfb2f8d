#pragma once

namespace comm {

// What the cam download needs of the main frame.
class CamDownloadHost
{
public:
    virtual ~CamDownloadHost() = default;

    // Disables the main window and shows the progress window; its range follows the request tag.
    virtual void BeginTransferWindow() = 0;
    // Ends the transfer's progress window (which enables the main window again); false when none is open.
    virtual bool EndProgressWindow() = 0;
};

} // namespace comm
