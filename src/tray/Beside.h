#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where a window goes so that it leaves another one in sight.
namespace Beside {

// The top-left corner for a window of `size` (outer, pixels) within `area`
// (the screen's free area) that leaves `keep` (outer, pixels) uncovered: to
// its right, below it, to its left or above it, the first that fits. When
// none fits, the place that covers the least of `keep`.
QPoint Place(const QRect &keep, const QSize &size, const QRect &area);

} // namespace Beside
