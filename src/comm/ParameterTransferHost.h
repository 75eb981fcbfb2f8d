#pragma once

namespace comm {

class ParameterRows;

// What the parameter download and upload need of the main frame.
class ParameterTransferHost
{
public:
    virtual ~ParameterTransferHost() = default;

    // The open parameters document's rows; nullptr when none is open.
    virtual ParameterRows* TransferRows() = 0;
    // Ends the transfer's progress window (which enables the main window again); false when none is open.
    virtual bool EndProgressWindow() = 0;
    virtual void EnableMainWindow(bool enable) = 0;
    // Queues a status request.
    virtual void RequestStatus() = 0;
};

} // namespace comm
