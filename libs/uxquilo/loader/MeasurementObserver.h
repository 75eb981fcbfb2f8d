#pragma once

#include <QString>

namespace uxquilo {

// What a running measurement shows and how it learns of a Stop; the progress window implements it.
class MeasurementObserver
{
public:
    virtual ~MeasurementObserver() = default;

    virtual void setExecutionRange(int halfExecutions) = 0; // bar range and grid rows
    virtual void setExecutionPosition(int position) = 0;
    virtual void setExecutionCaption(const QString& text) = 0; // shown as it is
    virtual void markHalfExecutions(int count) = 0;
    virtual void setPhaseCaption(const QString& text) = 0; // English, for translation
    virtual void setTransferProgress(int percent) = 0;
    virtual void pumpMessages() = 0;
    virtual bool stopRequested() const = 0;
};

} // namespace uxquilo
