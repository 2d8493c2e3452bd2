#pragma once

#include <QWidget>

class ReportTableModel;

// A small bar chart of a report's groups: one bar per group, its height the
// group's minutes against the largest, the group's name under it and its
// time above it where they fit. Painted by hand, so it tells assistive
// tools its role (a chart) and its figures itself.
class ReportChart : public QWidget
{
    Q_OBJECT

public:
    ReportChart(ReportTableModel &model, QWidget *parent);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void describe();
    QString groupName(qsizetype row) const;

    ReportTableModel &m_model;
};
