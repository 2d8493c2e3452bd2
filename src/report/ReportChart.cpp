#include "report/ReportChart.h"

#include "report/ReportTableModel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

namespace {

QAccessibleInterface *chartAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("ReportChart") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Chart);
    return nullptr;
}

constexpr int Margin = 4; // pixels around the bars

} // namespace

ReportChart::ReportChart(ReportTableModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    static const bool installed = [] {
        QAccessible::installFactory(chartAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    setObjectName(QStringLiteral("picChart"));
    setAccessibleName(QStringLiteral("Chart of the report"));
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setMinimumHeight(100);
    connect(&m_model, &QAbstractItemModel::modelReset, this, [this] {
        describe();
        update();
    });
    describe();
}

QSize ReportChart::sizeHint() const
{
    return {400, 140};
}

// The figures as words: each group and its time.
void ReportChart::describe()
{
    const ReportFormat::Table &table = m_model.table();
    QStringList parts;
    for (qsizetype r = 0; r + 1 < table.rows.size(); ++r) {
        const QStringList &row = table.rows.at(r);
        parts << row.mid(0, table.keyColumns).join(QLatin1Char(' ')) + QStringLiteral(": ")
                + row.at(table.keyColumns);
    }
    setAccessibleDescription(parts.isEmpty() ? QStringLiteral("No entries")
                                             : parts.join(QStringLiteral("; ")));
}

void ReportChart::paintEvent(QPaintEvent *)
{
    const ReportFormat::Table &table = m_model.table();
    const QList<ReportRow> &rows = m_model.report().rows;
    if (rows.isEmpty())
        return;
    qint64 largest = 1;
    for (const ReportRow &row : rows)
        largest = qMax(largest, row.minutes);

    QPainter painter(this);
    const QFontMetrics metrics(font());
    const int textHeight = metrics.height();
    const QRect area = rect().adjusted(Margin, Margin + textHeight, -Margin,
                                       -(Margin + textHeight));
    const double slot = double(area.width()) / double(rows.size());
    const int barWidth = qMax(1, int(slot * 0.7));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const int left = area.left() + int(slot * double(i) + (slot - barWidth) / 2);
        const qint64 minutes = qMax<qint64>(0, rows.at(i).minutes);
        const int height = int(double(area.height()) * double(minutes) / double(largest));
        const QRect bar(left, area.bottom() - height + 1, barWidth, height);
        painter.fillRect(bar, palette().highlight());

        const QRect cell(area.left() + int(slot * double(i)), 0, int(slot), textHeight);
        const QStringList &texts = table.rows.at(i);
        QString name = texts.mid(0, table.keyColumns).join(QLatin1Char(' '));
        // A day without its year takes half the room: 03-02 for 2026-03-02.
        if (metrics.horizontalAdvance(name) > cell.width() && name.size() >= 10
            && name.at(4) == QLatin1Char('-'))
            name = name.mid(5);
        const QString time = texts.at(table.keyColumns);
        painter.setPen(palette().color(QPalette::Text));
        if (metrics.horizontalAdvance(name) <= cell.width())
            painter.drawText(cell.translated(0, area.bottom() + 1), Qt::AlignCenter, name);
        if (metrics.horizontalAdvance(time) <= cell.width())
            painter.drawText(cell.translated(0, bar.top() - textHeight), Qt::AlignCenter, time);
    }
}
