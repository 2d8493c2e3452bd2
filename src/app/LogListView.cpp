/*
 * Replaces the list's per-item layout with arithmetic on one measured row size. rowSize takes the
 * delegate's hint for row 0 once per layout, and visualRect, indexAt, scrollTo, selection, scroll
 * ranges and painting all place a row at its index times the row height, less the scroll bar
 * values. doItemsLayout drops the cached size so the next query measures again. A pin flag, set
 * when scrollTo brings the last row to the bottom and cleared by any other scroll, keeps the view
 * at the end when the ranges change.
 */
#include "app/LogListView.h"

#include <QAbstractItemDelegate>
#include <QItemSelectionModel>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <climits>

LogListView::LogListView(QWidget *parent)
    : QListView(parent)
{
    // Uniform sizes stop the base list from asking about every row; per-pixel modes make the
    // scroll bar values pixel offsets, which every position computed here assumes.
    setUniformItemSizes(true);
    setVerticalScrollMode(ScrollPerPixel);
    setHorizontalScrollMode(ScrollPerPixel);
    // Any scroll away from the end, by the user or the program, lets go.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // This can only clear the pin: reaching the end by hand does not set it, only scrollTo
        // does.
        m_pinnedToEnd = m_pinnedToEnd && value == verticalScrollBar()->maximum();
    });
}

int LogListView::rowCount() const
{
    return model() ? model()->rowCount(rootIndex()) : 0;
}

QSize LogListView::rowSize() const
{
    // Measured lazily and cached; with no rows the size stays empty, so it is tried again once
    // rows exist. The height is kept at least 1 so dividing by it is defined.
    if (m_rowSize.isEmpty() && rowCount() > 0 && itemDelegate()) {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        m_rowSize = itemDelegate()->sizeHint(option, model()->index(0, 0, rootIndex()));
        m_rowSize.setHeight(std::max(1, m_rowSize.height()));
    }
    return m_rowSize;
}

int LogListView::rowWidth() const
{
    return std::max(rowSize().width(), viewport()->width());
}

qint64 LogListView::rowAtY(int y) const
{
    const int height = rowSize().height();
    if (height <= 0)
        return -1;
    // Done in 64 bits so a long log cannot overflow; y 30 with offset 400 and height 20 gives
    // content 430, row 21.
    const qint64 content = qint64(y) + verticalOffset();
    return content < 0 ? -1 : content / height;
}

// Fonts, the delegate's sizes and the viewport's width are read again; no
// row is visited.
void LogListView::doItemsLayout()
{
    m_rowSize = QSize();
    QAbstractItemView::doItemsLayout();
}

// As the list does, a layout still waiting is done before a place is told.
QRect LogListView::visualRect(const QModelIndex &index) const
{
    const_cast<LogListView *>(this)->executeDelayedItemsLayout();
    if (!index.isValid() || index.parent() != rootIndex() || index.row() >= rowCount())
        return QRect();
    const QSize size = rowSize();
    const qint64 top = qint64(index.row()) * size.height() - verticalOffset();
    // The top is clamped to half the int range, so a row far out of view still gives a rectangle
    // whose bottom cannot overflow.
    return QRect(-horizontalOffset(), int(std::clamp<qint64>(top, INT_MIN / 2, INT_MAX / 2)),
                 rowWidth(), size.height());
}

QModelIndex LogListView::indexAt(const QPoint &point) const
{
    const_cast<LogListView *>(this)->executeDelayedItemsLayout();
    const qint64 row = rowAtY(point.y());
    const int x = point.x() + horizontalOffset();
    if (row < 0 || row >= rowCount() || x < 0 || x >= rowWidth())
        return QModelIndex();
    return model()->index(int(row), 0, rootIndex());
}

int LogListView::horizontalOffset() const
{
    return horizontalScrollBar()->value();
}

int LogListView::verticalOffset() const
{
    return verticalScrollBar()->value();
}

void LogListView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    executeDelayedItemsLayout();
    if (!index.isValid() || index.parent() != rootIndex() || index.row() >= rowCount())
        return;
    updateGeometries(); // the range covers the row even before a pending layout
    const int height = rowSize().height();
    const qint64 top = qint64(index.row()) * height;
    const qint64 bottom = top + height;
    const qint64 view = viewport()->height();
    qint64 value = verticalOffset();
    // For row 10, height 20 and a 100 px viewport: top 200 and bottom 220. PositionAtBottom gives
    // 120 and PositionAtCenter 160. EnsureVisible leaves an offset of 150 alone but moves 50 to
    // 120.
    switch (hint) {
    case PositionAtTop:
        value = top;
        break;
    case PositionAtBottom:
        value = bottom - view;
        break;
    case PositionAtCenter:
        value = top - (view - height) / 2;
        break;
    case EnsureVisible:
        if (top < value)
            value = top;
        else if (bottom > value + view)
            value = bottom - view;
        break;
    }
    verticalScrollBar()->setValue(int(std::clamp<qint64>(value, 0, verticalScrollBar()->maximum())));
    // The last row brought to the bottom stays there when the viewport then
    // shrinks (the sideways scroll bar comes in once the rows are wider).
    m_pinnedToEnd = index.row() == rowCount() - 1 && value >= bottom - view;
}

QModelIndex LogListView::moveCursor(CursorAction action, Qt::KeyboardModifiers)
{
    const int count = rowCount();
    if (count == 0)
        return QModelIndex();
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return model()->index(0, 0, rootIndex());
    const int height = std::max(1, rowSize().height());
    // A page is the number of whole rows the viewport holds, at least one.
    const int page = std::max(1, viewport()->height() / height);
    int row = current.row();
    switch (action) {
    case MoveUp:
    case MovePrevious:
        --row;
        break;
    case MoveDown:
    case MoveNext:
        ++row;
        break;
    case MovePageUp:
        row -= page;
        break;
    case MovePageDown:
        row += page;
        break;
    case MoveHome:
        row = 0;
        break;
    case MoveEnd:
        row = count - 1;
        break;
    case MoveLeft:
    case MoveRight:
        break;
    }
    return model()->index(std::clamp(row, 0, count - 1), 0, rootIndex());
}

void LogListView::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command)
{
    const QRect area = rect.normalized();
    // These are the rows under the rectangle, trimmed to the log. A rectangle wholly above, below,
    // left of or right of the rows selects nothing, but the empty selection is still passed on
    // with the command.
    const qint64 first = std::max<qint64>(0, rowAtY(area.top()));
    const qint64 last = std::min<qint64>(rowCount() - 1, rowAtY(area.bottom()));
    const int x = area.left() + horizontalOffset();
    QItemSelection chosen;
    if (first <= last && rowAtY(area.bottom()) >= 0 && x < rowWidth()
        && area.right() + horizontalOffset() >= 0)
        chosen.select(model()->index(int(first), 0, rootIndex()),
                      model()->index(int(last), 0, rootIndex()));
    selectionModel()->select(chosen, command);
}

QRegion LogListView::visualRegionForSelection(const QItemSelection &selection) const
{
    const QRect view = viewport()->rect();
    const int height = rowSize().height();
    QRegion region;
    for (const QItemSelectionRange &range : selection) {
        if (range.parent() != rootIndex())
            continue;
        const qint64 top = qint64(range.top()) * height - verticalOffset();
        const qint64 bottom = qint64(range.bottom() + 1) * height - verticalOffset();
        if (bottom <= 0 || top >= view.height())
            continue;
        // Each range becomes a full-width band clipped to the viewport; ranges wholly out of view
        // are skipped.
        region += QRect(0, int(std::max<qint64>(top, 0)), view.width(),
                        int(std::min<qint64>(bottom, view.height()) - std::max<qint64>(top, 0)));
    }
    return region;
}

void LogListView::updateGeometries()
{
    const QSize size = rowSize();
    const QSize view = viewport()->size();
    // 1000 rows of 20 px in a 400 px viewport give a vertical range of 0 to 19600.
    const qint64 contentHeight = qint64(rowCount()) * size.height();
    QScrollBar *vertical = verticalScrollBar();
    vertical->setSingleStep(std::max(1, size.height()));
    vertical->setPageStep(view.height());
    vertical->setRange(0, int(std::clamp<qint64>(contentHeight - view.height(), 0, INT_MAX)));
    QScrollBar *horizontal = horizontalScrollBar();
    horizontal->setSingleStep(std::max(1, size.height()));
    horizontal->setPageStep(view.width());
    horizontal->setRange(0, rowCount() > 0 ? std::max(0, size.width() - view.width()) : 0);
    // Applied after the range changes, so a new entry or a shrinking viewport keeps the last row
    // at the bottom while pinned.
    if (m_pinnedToEnd)
        vertical->setValue(vertical->maximum());
    QAbstractItemView::updateGeometries();
}

QSize LogListView::viewportSizeHint() const
{
    const QSize size = rowSize();
    return QSize(size.width(), int(std::min<qint64>(qint64(rowCount()) * size.height(), INT_MAX)));
}

// The rows in view, as the list draws them: selection, focus and the
// enabled state from the item's flags.
void LogListView::paintEvent(QPaintEvent *event)
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    QPainter painter(viewport());
    const int count = rowCount();
    if (count == 0 || rowSize().height() <= 0)
        return;
    const QRect area = event->rect();
    const qint64 first = std::max<qint64>(0, rowAtY(area.top()));
    const qint64 last = std::min<qint64>(count - 1, rowAtY(area.bottom()));
    const QModelIndex current = currentIndex();
    const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    const QItemSelectionModel *selection = selectionModel();
    // Saved so each row starts from the view's state rather than from the flags the row before it
    // added.
    const QStyle::State state = option.state;
    for (qint64 row = first; row <= last; ++row) {
        const QModelIndex index = model()->index(int(row), 0, rootIndex());
        option.rect = visualRect(index);
        option.state = state;
        if (selection && selection->isSelected(index))
            option.state |= QStyle::State_Selected;
        if (isEnabled()) {
            const bool enabled = model()->flags(index) & Qt::ItemIsEnabled;
            option.state.setFlag(QStyle::State_Enabled, enabled);
            option.palette.setCurrentColorGroup(enabled ? QPalette::Normal : QPalette::Disabled);
        }
        if (focus && index == current)
            option.state |= QStyle::State_HasFocus;
        itemDelegateForIndex(index)->paint(&painter, option, index);
    }
}

// The rows in view are painted anew: a few dozen at most, and never out of
// step with the offsets.
void LogListView::scrollContentsBy(int, int)
{
    viewport()->update();
}
