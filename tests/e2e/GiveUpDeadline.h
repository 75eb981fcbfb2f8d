#pragma once

#include "comm/TerminalEngine.h"

#include <chrono>

// How long the program may take to give up a request the drive leaves unanswered and go off-line: the
// engine's time-out for each sending, three times over for a loaded machine (it counts timer ticks, which
// load stretches). A deadline for whatever the engine does in that time.
inline constexpr std::chrono::milliseconds kGiveUpDeadline{3 * (comm::TerminalEngine::kMaxResends + 1) *
                                                           comm::TerminalEngine::kTimeoutTicks *
                                                           comm::TerminalEngine::kTickMs};
