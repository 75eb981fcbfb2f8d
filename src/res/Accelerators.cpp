/*
 * Keeps the main frame's shortcut table, built on the first call and returned by reference, so
 * callers share one list for the whole run.
 */
#include "res/Accelerators.h"

#include "res/ResourceIds.h"

namespace res {

const std::vector<Accelerator>& MainFrameAccelerators()
{
    static const std::vector<Accelerator> table = {
        {ID_FILE_NEW, QKeySequence(Qt::CTRL | Qt::Key_N)},
        {ID_FILE_OPEN, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {ID_FILE_SAVE_PROJECT, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {ID_FILE_EDIT_WIZARD, QKeySequence(Qt::CTRL | Qt::Key_W)},
        {ID_HELP_HELP, QKeySequence(Qt::Key_F1)},
    };
    return table;
}

} // namespace res
