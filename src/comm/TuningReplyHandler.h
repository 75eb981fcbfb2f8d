#pragma once

#include <QString>

namespace comm {

// What the reply dispatcher calls on the auto-tuning windows (tag 8 and the store states B3 and B4).
class TuningReplyHandler
{
public:
    virtual ~TuningReplyHandler() = default;

    // The options window is open: it shows the inertia ratio of the read reply. False when it is not open.
    virtual bool ShowInertiaRatio(const QString& reply) = 0;
    virtual bool RunWindowOpen() const = 0;
    // The run window's Cancel was pressed.
    virtual bool RunWindowCancelled() const = 0;
    // Ends the run window with result 1 and forgets it.
    virtual void EndRunWindow() = 0;
    // Store state B4 while the run window is open, before it ends: the drive has stored its values.
    virtual void OnParametersStored() {}
    // Store state B3: the run window's status reads "PARAMETERS_STORE_ERROR" and its OK is enabled.
    virtual void ShowParametersStoreError() = 0;
};

} // namespace comm
