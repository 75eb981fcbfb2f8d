#pragma once

#include <QIcon>
#include <QPixmap>

namespace res {

// The main frame's pictures, by number: icons (130 on-line, 131 off-line), bitmaps (316 the MDI
// client's background) and the tool-bar image of a command id. Null when there is none.
QIcon LoadIcon(int id);
QPixmap LoadBitmap(int id);
QIcon LoadToolBarImage(int commandId);

} // namespace res
