/*
 * Picks a spot for a window beside another one. Four candidates sit against the right, bottom,
 * left and top edges of `keep`, and each is pulled into the free area. The first that no longer
 * overlaps `keep` is returned; otherwise the one that overlaps it least.
 */
#include "tray/Beside.h"

#include <QList>

#include <algorithm>

namespace {

// `at` moved into `area` as far as `size` lets it (the top-left wins when
// the window is the larger).
QPoint into(QPoint at, const QSize &size, const QRect &area)
{
    // right()+1-width is the last left edge that still fits: a width of 300 in 0..1919 gives 1620.
    // Applying max after min makes the top-left win when the window is too big.
    at.setX(std::max(area.left(), std::min(at.x(), area.right() + 1 - size.width())));
    at.setY(std::max(area.top(), std::min(at.y(), area.bottom() + 1 - size.height())));
    return at;
}

qint64 covered(const QRect &window, const QRect &keep)
{
    const QRect both = window.intersected(keep);
    // The area is computed in qint64 so a large overlap cannot overflow int.
    return both.isEmpty() ? 0 : qint64(both.width()) * both.height();
}

} // namespace

QPoint Beside::Place(const QRect &keep, const QSize &size, const QRect &area)
{
    const QList<QPoint> sides{{keep.right() + 1, keep.top()},
                              {keep.left(), keep.bottom() + 1},
                              {keep.left() - size.width(), keep.top()},
                              {keep.left(), keep.top() - size.height()}};
    QPoint best;
    qint64 leastCovered = -1;
    for (const QPoint &side : sides) {
        const QPoint at = into(side, size, area);
        const qint64 cover = covered(QRect(at, size), keep);
        if (cover == 0)
            return at;
        // On a tie the earlier candidate stays, so the order right, below, left, above decides.
        if (leastCovered < 0 || cover < leastCovered) {
            best = at;
            leastCovered = cover;
        }
    }
    return best;
}
