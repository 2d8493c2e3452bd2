#pragma once

#include <QStyledItemDelegate>

// Draws the log's lines whole, never shortened with an ellipsis, and gives
// every line the width of the longest entry a comment can make, so a narrow
// window scrolls sideways to show the comments.
class LogLineDelegate final : public QStyledItemDelegate
{
public:
    static constexpr int LineCharacters = 27 + 40; // head and the longest comment

    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
