#pragma once

#include <QKeySequence>

#include <vector>

namespace res {

struct Accelerator
{
    int commandId;
    QKeySequence key;
};

// Accelerator table 128 of the main frame: each key runs its command from any window of the program
// that is not behind a modal dialog, as the menu item does. F9 is not here: the hot key or the frame's
// key filter turns it into Run > Stop, in modal dialogs too.
const std::vector<Accelerator>& MainFrameAccelerators();

} // namespace res
