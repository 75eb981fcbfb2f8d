/*
 * Keeps one holder with its callback: Hold replaces an earlier holder without telling it, and
 * Written drops the holder when another owner writes.
 */
#include "comm/FunctionRegisters.h"

#include <utility>

namespace comm {

void FunctionRegisters::Hold(const OwnerRef& holder, std::function<void()> taken)
{
    m_holder = holder;
    m_taken = std::move(taken);
}

void FunctionRegisters::Release(const RequestOwner* holder)
{
    if (!m_holder.Is(holder))
        return;
    m_holder = {};
    m_taken = nullptr;
}

void FunctionRegisters::Written(const OwnerRef& writer)
{
    if (m_holder.IsEmpty() || writer.Is(m_holder.Key()))
        return;
    const bool alive = m_holder.Get() != nullptr;
    // Emptied before the call, so a Hold made inside the callback survives.
    const std::function<void()> taken = std::exchange(m_taken, nullptr);
    m_holder = {};
    if (alive && taken)
        taken();
}

} // namespace comm
