#pragma once

#include <QRect>
#include <QSize>

namespace fw {

// Where a window placed at the given geometry lies when it must stay inside an area of the given size:
// as large as fits (never below the minimum), moved back inside at the right and bottom. An empty area
// leaves the geometry as it is.
QRect FitInside(const QRect& placed, const QSize& area, const QSize& minimum);

// The part of the placed geometry that lies inside the area, in each direction where at least the
// minimum of it does; in a direction where less does, moved inside as FitInside moves it. The windows
// beside it keep their room. An empty area leaves the geometry as it is.
QRect TrimInside(const QRect& placed, const QSize& area, const QSize& minimum);

} // namespace fw
