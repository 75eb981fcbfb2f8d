#pragma once

namespace comm {

class RequestOwner;

// What the cam download needs of the main frame.
class CamDownloadHost
{
public:
    virtual ~CamDownloadHost() = default;

    // Disables the main window and shows the progress window of the transfer, whose requests go under the
    // tag; the window's range follows the tag.
    virtual void BeginTransferWindow(RequestOwner* transfer, int tag) = 0;
    // Ends the transfer's progress window (which enables the main window again); false when none is open.
    virtual bool EndProgressWindow() = 0;
};

} // namespace comm
