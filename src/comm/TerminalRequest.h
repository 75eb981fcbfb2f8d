#pragma once

#include <QString>

// One queued drive request: the whole line (checksum and CR included) and the request tag
// that was in force when it was queued.
struct TerminalRequest
{
    QString text;
    int tag = 0;
};
