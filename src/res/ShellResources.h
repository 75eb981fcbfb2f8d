#pragma once

#include <QIcon>
#include <QPixmap>

namespace res {

// The main frame's pictures, by number: icons (the status panes': 130 on-line, 131 off-line, 133 servo
// off, 134 servo on, 240 run, 241 stop, 242 need reset, 243 no reset), bitmaps (316 the MDI client's
// background) and the tool-bar image of a command id. Null when there is none. An icon or tool-bar image
// is read when it is first drawn or its pixmaps are asked for: until then it is taken to be there.
QIcon LoadIcon(int id);
QPixmap LoadBitmap(int id);
bool HasToolBarImage(int commandId);
QIcon LoadToolBarImage(int commandId);

} // namespace res
