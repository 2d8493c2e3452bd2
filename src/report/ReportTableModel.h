#pragma once

#include "report/Report.h"

#include <QAbstractTableModel>
#include <QLocale>
#include <QStringList>

// The report as a table for a view: one row per group and the total row
// last; the group's columns, then Time (h:mm) and Hours. Cells are written
// when a view asks for them, so a report of many groups shows at once.
class ReportTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ReportTableModel(QObject *parent = nullptr);

    // Shows the report; hours are written in the locale's form.
    void setReport(Report report, const QLocale &locale);
    const Report &report() const { return m_report; }
    const QLocale &locale() const { return m_locale; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    Report m_report;
    QLocale m_locale;
    QStringList m_header;
    int m_keyColumns = 1;
};
