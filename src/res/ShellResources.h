#pragma once

#include <QIcon>
#include <QPixmap>

namespace res {

// The main frame's pictures, by number: icons (the status panes': 130 on-line, 131 off-line, 133 servo
// off, 134 servo on, 240 run, 241 stop, 242 need reset, 243 no reset), bitmaps (316 the MDI client's
// background) and the tool-bar image of a command id. Null when there is none. A tool-bar image is
// read when it is first drawn or asked about (isNull() too): HasToolBarImage() asks without reading.
QIcon LoadIcon(int id);
QPixmap LoadBitmap(int id);
bool HasToolBarImage(int commandId);

// Reads a picture on the calling thread (any thread) and drops it: the first picture read gathers the
// index of the image plug-ins, which a worker can do before the frame needs a picture.
void ReadImageReaderIndex();
QIcon LoadToolBarImage(int commandId);

} // namespace res
