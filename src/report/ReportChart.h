#pragma once

#include <QRect>
#include <QStringList>
#include <QWidget>

#include <optional>

class ReportTableModel;

// A small bar chart of a report's groups: one bar per group, its height the
// group's minutes against the largest, the group's name under it (cut short
// with an ellipsis where it does not fit) and its time above it where that
// fits. Painted by hand, so it tells assistive tools its role (a chart) and
// its figures itself.
class ReportChart : public QWidget
{
    Q_OBJECT

public:
    ReportChart(ReportTableModel &model, QWidget *parent);

    QSize sizeHint() const override;

    // The names under the bars at the chart's present size, one for each
    // group; empty where the bars stand too close for words, and for all
    // when the groups are too many to chart.
    QStringList barNames() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Where the bars go: the area they stand in and the width each group
    // has; nothing when the groups are too many for a pixel each.
    struct Places
    {
        QRect area;
        double width = 0;
    };
    std::optional<Places> placesOf() const;
    void describe();
    QString groupName(qsizetype row) const;

    ReportTableModel &m_model;
};
