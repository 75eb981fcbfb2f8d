#pragma once

#include <functional>

namespace comm {

// What a table load has to tell the user (a database failure, a full table), handed over as a call that
// shows it. The default shows it at once; a load on a worker thread keeps the calls for the main thread.
using ShowReport = std::function<void(std::function<void()>)>;

inline void ShowNow(const std::function<void()>& report)
{
    report();
}

} // namespace comm
