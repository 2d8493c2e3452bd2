/*
 * Draws a report's groups as bars and tells assistive tools what they show. The widget holds no
 * figures of its own: each paint and each description reads the report from the table model. A
 * model reset rebuilds the spoken description and schedules a repaint. placesOf fixes the bar area
 * and each group's slot width from the widget's size and font, and both barNames and paintEvent
 * use it, so labels and bars share the same slots.
 */
#include "report/ReportChart.h"

#include "report/ReportFormat.h"
#include "report/ReportTableModel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

namespace {

// Accessibility factory that gives a ReportChart widget the Chart role; it returns null for every
// other class, so those are left to Qt's other factories.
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
    // A function-local static runs its initializer once per process, so only the first chart made
    // installs the factory, however many charts follow.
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
    // The description is set here and again on each model reset; nothing else refreshes it.
    describe();
}

QSize ReportChart::sizeHint() const
{
    return {400, 140};
}

// The figures as words: each group and its time, the first ones of a long
// report.
void ReportChart::describe()
{
    // At most this many groups are spoken: 55 rows give 40 parts, then "and 15 more".
    constexpr qsizetype Told = 40;
    const Report &report = m_model.report();
    // The column just after the key columns is the one paintEvent shows as the group's time.
    const int keys = ReportFormat::KeyColumns(report.grouping);
    QStringList parts;
    for (qsizetype r = 0; r < qMin(report.rows.size(), Told); ++r)
        parts << groupName(r) + QStringLiteral(": ")
                + ReportFormat::Cell(report, r, keys, m_model.locale());
    if (report.rows.size() > Told)
        parts << QStringLiteral("and %1 more").arg(report.rows.size() - Told);
    setAccessibleDescription(parts.isEmpty() ? QStringLiteral("No entries")
                                             : parts.join(QStringLiteral("; ")));
}

QString ReportChart::groupName(qsizetype row) const
{
    const Report &report = m_model.report();
    // Joins the key columns with spaces, so a day and task grouping gives the date, then the task.
    QStringList names;
    for (int c = 0; c < ReportFormat::KeyColumns(report.grouping); ++c)
        names << ReportFormat::Cell(report, row, c, m_model.locale());
    return names.join(QLatin1Char(' '));
}

std::optional<ReportChart::Places> ReportChart::placesOf() const
{
    const int text = fontMetrics().height();
    // Leaves one text line above the bars for their times and one below for their names, plus
    // Margin on every side.
    const QRect area = rect().adjusted(Margin, Margin + text, -Margin, -(Margin + text));
    const qsizetype groups = m_model.report().rows.size();
    // A bar is at least a pixel wide.
    if (groups == 0 || groups > area.width())
        return std::nullopt;
    // For example, an area 392 pixels wide with 10 groups gives each group 39.2 pixels.
    return Places{area, double(area.width()) / double(groups)};
}

QStringList ReportChart::barNames() const
{
    const qsizetype groups = m_model.report().rows.size();
    const std::optional<Places> places = placesOf();
    if (!places)
        return QStringList(groups, QString());
    const QFontMetrics metrics = fontMetrics();
    const int room = int(places->width);
    if (room < metrics.horizontalAdvance(QStringLiteral("00-00")))
        return QStringList(groups, QString()); // no room for words

    QStringList names;
    names.reserve(groups);
    bool tooWide = false;
    for (qsizetype r = 0; r < groups; ++r) {
        names << groupName(r);
        tooWide = tooWide || metrics.horizontalAdvance(names.last()) > room;
    }
    // Days without their year take half the room (03-02 for 2026-03-02);
    // all bars drop it together, so the names read alike.
    if (tooWide && Groupings::ByDate(m_model.report().grouping))
        for (QString &name : names)
            if (name.size() >= 10 && name.at(4) == QLatin1Char('-'))
                name.remove(0, 5);
    for (QString &name : names)
        name = metrics.elidedText(name, Qt::ElideRight, room);
    return names;
}

void ReportChart::paintEvent(QPaintEvent *)
{
    const Report &report = m_model.report();
    const QList<ReportRow> &rows = report.rows;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    if (rows.isEmpty())
        return;
    const std::optional<Places> places = placesOf();
    if (!places) {
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap,
                         QStringLiteral("%1 groups are too many to chart. Choose a shorter "
                                        "period or group by week or by task.")
                             .arg(rows.size()));
        return;
    }
    // Starting at 1 keeps the division below finite when every group has zero or negative minutes;
    // the bars then have no height.
    qint64 largest = 1;
    for (const ReportRow &row : rows)
        largest = qMax(largest, row.minutes);

    const QFontMetrics metrics(font());
    const int textHeight = metrics.height();
    const int keys = ReportFormat::KeyColumns(report.grouping);
    const QRect &area = places->area;
    const double slot = places->width;
    // For example, a 39.2-pixel slot gives a 27-pixel bar; it is never under 1 pixel nor wider
    // than four text lines.
    const int barWidth = qBound(1, int(slot * 0.7), 4 * textHeight);
    const QStringList names = barNames();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const int left = area.left() + int(slot * double(i) + (slot - barWidth) / 2);
        // Negative minutes draw no bar.
        const qint64 minutes = qMax<qint64>(0, rows.at(i).minutes);
        // For example, 30 minutes against a largest of 120 in an area 100 pixels high gives 25
        // pixels.
        const int height = int(double(area.height()) * double(minutes) / double(largest));
        const QRect bar(left, area.bottom() - height + 1, barWidth, height);
        painter.fillRect(bar, palette().highlight());

        // A slot-wide, one-line cell at the top; it is moved below the area for the name and above
        // the bar for the time.
        const QRect cell(area.left() + int(slot * double(i)), 0, int(slot), textHeight);
        if (names.at(i).isEmpty())
            continue; // no room for words
        painter.drawText(cell.translated(0, area.bottom() + 1), Qt::AlignCenter, names.at(i));
        const QString time = ReportFormat::Cell(report, i, keys, m_model.locale());
        if (metrics.horizontalAdvance(time) <= cell.width())
            painter.drawText(cell.translated(0, bar.top() - textHeight), Qt::AlignCenter, time);
    }
}
