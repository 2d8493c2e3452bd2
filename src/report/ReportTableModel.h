#pragma once

#include "report/Report.h"
#include "report/ReportFormat.h"

#include <QAbstractTableModel>
#include <QLocale>

// The report as a table for a view: one row per group and the total row
// last; the group's columns, then Time (h:mm) and Hours.
class ReportTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ReportTableModel(QObject *parent = nullptr);

    // Shows the report; hours are written in the locale's form.
    void setReport(Report report, const QLocale &locale);
    const Report &report() const { return m_report; }
    const ReportFormat::Table &table() const { return m_table; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    Report m_report;
    ReportFormat::Table m_table;
    QLocale m_locale;
};
