#pragma once

#include <QStyledItemDelegate>

// Draws the log's lines whole, never shortened with an ellipsis, and gives
// every line the width of the widest line of the log, and at least that of
// the longest entry a comment can make, so a narrow window scrolls sideways
// to show the comments. With dates shown, each line has its entry date before
// it in a column of its own. A thin rule stands above an entry whose date
// differs from the entry before it, dates shown or not. Every row has the
// same height, so a long log lays out at once.
class LogLineDelegate final : public QStyledItemDelegate
{
public:
    static constexpr int LineCharacters = 27 + 40; // head and the longest comment
    static constexpr int DateCharacters = 9;       // "mm-dd-yy" and a space

    using QStyledItemDelegate::QStyledItemDelegate;

    // The column header over the list, with or without the date column.
    static QString Header(bool dates);

    bool showsDates() const { return m_dates; }
    void setShowDates(bool on);
    // The columns of the log's widest line (TimeLog::widestLine).
    void setWidestLine(qsizetype columns);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    void paintWithDate(QPainter *painter, const QStyleOptionViewItem &option,
                       const QModelIndex &index) const;

    bool m_dates = false;
    qsizetype m_widest = 0;
};
