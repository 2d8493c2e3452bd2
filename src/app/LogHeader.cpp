#include "app/LogHeader.h"

#include <QPainter>
#include <QStyle>

void LogHeader::setOffset(int offset)
{
    if (m_offset == offset)
        return;
    m_offset = offset;
    update();
}

// The text as the label draws it, its box reaching as far to the left as the
// list is scrolled (the part outside the header is not drawn).
void LogHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    area.setLeft(area.left() - m_offset);
    style()->drawItemText(&painter, area, int(alignment()), palette(), isEnabled(), text(),
                          foregroundRole());
}
