#pragma once

#include "comm/RequestOwner.h"

#include <functional>

namespace comm {

// The drive's function and execute registers (2000h, 2001h) belong to one sequence at a time. A sequence
// that keeps them over many requests (a trace from its arming to the end of its recording, whose end the
// function register reports) holds them; a write to them by any other owner takes them from the holder,
// which is told before that write is queued.
class FunctionRegisters
{
public:
    // taken runs once, when another owner writes the registers while holder holds them.
    void Hold(const OwnerRef& holder, std::function<void()> taken);
    void Release(const RequestOwner* holder);
    bool IsHeldBy(const RequestOwner* owner) const { return m_holder.Is(owner); }

    // A write to the registers is about to be queued for writer.
    void Written(const OwnerRef& writer);

private:
    OwnerRef m_holder;
    std::function<void()> m_taken;
};

} // namespace comm
