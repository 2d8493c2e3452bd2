#pragma once

#include <QListView>

// The visible log: a list whose rows all have one height and one width (the
// delegate's, which follows the widest line), so where a row stands is
// arithmetic. It keeps no per-row layout: an entry added or removed costs the
// same in a log of any length, and a paint draws only the rows in view.
class LogListView final : public QListView
{
    Q_OBJECT

public:
    explicit LogListView(QWidget *parent = nullptr);

    QRect visualRect(const QModelIndex &index) const override;
    QModelIndex indexAt(const QPoint &point) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    void doItemsLayout() override;

protected:
    int horizontalOffset() const override;
    int verticalOffset() const override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection &selection) const override;
    void updateGeometries() override;
    QSize viewportSizeHint() const override;
    void paintEvent(QPaintEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int rowCount() const;
    // Pixels: the size every row takes, as the delegate gives it for the first.
    QSize rowSize() const;
    int rowWidth() const;
    // The row at `y` pixels down the viewport; may lie outside the log.
    qint64 rowAtY(int y) const;

    mutable QSize m_rowSize; // empty until measured
    bool m_pinnedToEnd = false; // the last row was brought to the bottom, and stays
};
