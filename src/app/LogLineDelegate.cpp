#include "app/LogLineDelegate.h"

#include <QFontMetrics>

QSize LogLineDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const int full = QFontMetrics(option.font).horizontalAdvance(QString(LineCharacters, QLatin1Char('0')));
    size.setWidth(qMax(size.width(), full + 8));
    return size;
}
