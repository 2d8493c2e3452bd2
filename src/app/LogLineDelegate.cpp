/*
 * Measures and draws each log row. sizeHint widens the style's hint to a width in digit columns:
 * the larger of LineCharacters and the widest line given through setWidestLine, plus
 * DateCharacters while dates show. paint draws the row through the base delegate or paintWithDate,
 * then a rule wherever the model's NewDayRole is true. Each setter signals a size change only when
 * its value actually changes.
 */
#include "app/LogLineDelegate.h"

#include "log/TimeLog.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

int charactersWide(const QFontMetrics &metrics, int characters)
{
    return metrics.horizontalAdvance(QString(characters, QLatin1Char('0')));
}

// Pixels: columns of a fixed-pitch font, each as wide as a digit, without
// laying out a text of that length.
int columnsWide(const QFont &font, qsizetype columns)
{
    // Rounded up so a fractional digit width never clips the last column, and capped at a quarter
    // of INT_MAX so margins added later cannot overflow; a 7.4 px digit over 67 columns gives 496.
    const double digit = QFontMetricsF(font).horizontalAdvance(QLatin1Char('0'));
    const double wide = std::ceil(digit * double(columns));
    return int(std::min(wide, double(INT_MAX / 4)));
}

} // namespace

QString LogLineDelegate::Header(bool dates)
{
    static const QString columns = QStringLiteral(" Start Stop Delta Task      Comment");
    if (!dates)
        return columns;
    // With dates, " Date" padded to ten characters covers the leading space and the nine-character
    // date column, and the columns drop their own leading space, so Start stays over the row's
    // line.
    return QStringLiteral(" Date") + QString(DateCharacters - 4, QLatin1Char(' '))
        + columns.mid(1);
}

void LogLineDelegate::setShowDates(bool on)
{
    if (m_dates == on)
        return;
    m_dates = on;
    // Every row changes width: the view lays the list out again.
    Q_EMIT sizeHintChanged(QModelIndex());
}

void LogLineDelegate::setWidestLine(qsizetype columns)
{
    if (m_widest == columns)
        return;
    m_widest = columns;
    Q_EMIT sizeHintChanged(QModelIndex());
}

QSize LogLineDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // A widest line of 50 columns is raised to 67, or to 76 with dates, and the row is never
    // narrower than the style's own hint.
    const qsizetype columns =
        std::max<qsizetype>(LineCharacters, m_widest) + (m_dates ? DateCharacters : 0);
    size.setWidth(std::max(size.width(), columnsWide(option.font, columns) + 8));
    return size;
}

void LogLineDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                            const QModelIndex &index) const
{
    if (m_dates)
        paintWithDate(painter, option, index);
    else
        QStyledItemDelegate::paint(painter, option, index);

    if (index.data(TimeLog::NewDayRole).toBool()) {
        // Drawn after the row so the selection fill cannot hide it; the width-0 pen is cosmetic,
        // one device pixel wide.
        painter->save();
        painter->setPen(QPen(option.palette.color(QPalette::Mid), 0));
        painter->drawLine(option.rect.topLeft(), option.rect.topRight());
        painter->restore();
    }
}

// The row's background, selection and focus as the style draws them, then
// the date and the line, each in its own column.
void LogLineDelegate::paintWithDate(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QWidget *widget = opt.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    text.adjust(margin, 0, -margin, 0);
    const QString line = opt.text;
    // The text is cleared so the style draws only background, selection and focus; both text
    // columns are drawn by hand below.
    opt.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    // Disabled, else the active window's Normal group, else Inactive; selected rows take the
    // highlighted-text colour.
    const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
        : (opt.state & QStyle::State_Active)                                ? QPalette::Normal
                                                                            : QPalette::Inactive;
    const QPalette::ColorRole role =
        (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(group, role));
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    painter->drawText(text, flags, index.data(TimeLog::DateRole).toString());
    text.setLeft(text.left() + charactersWide(opt.fontMetrics, DateCharacters));
    painter->drawText(text, flags, line);
    painter->restore();
}
