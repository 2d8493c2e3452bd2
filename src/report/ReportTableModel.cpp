/*
 * Serves a Report to a table view, writing each cell through ReportFormat::Cell only when the view
 * asks for it. The header and the number of key columns are cached for the grouping and replaced
 * together with the report inside a model reset, so a view never pairs one grouping's header with
 * another grouping's rows.
 */
#include "report/ReportTableModel.h"

#include "report/ReportFormat.h"

// m_report is declared before m_header and m_keyColumns, so it is already built when they read its
// grouping.
ReportTableModel::ReportTableModel(QObject *parent)
    : QAbstractTableModel(parent)
    , m_header(ReportFormat::Header(m_report.grouping))
    , m_keyColumns(ReportFormat::KeyColumns(m_report.grouping))
{
}

void ReportTableModel::setReport(Report report, const QLocale &locale)
{
    beginResetModel();
    m_report = std::move(report);
    m_locale = locale;
    m_header = ReportFormat::Header(m_report.grouping);
    m_keyColumns = ReportFormat::KeyColumns(m_report.grouping);
    endResetModel();
}

int ReportTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_report.rows.size() + 1);
}

int ReportTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_header.size());
}

QVariant ReportTableModel::data(const QModelIndex &index, int role) const
{
    // Row rows.size() is still valid because it is the total row, so only rows past it are
    // refused.
    if (!index.isValid() || index.row() > m_report.rows.size()
        || index.column() >= m_header.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return ReportFormat::Cell(m_report, index.row(), index.column(), m_locale);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(
            Qt::AlignVCenter | (index.column() < m_keyColumns ? Qt::AlignLeft : Qt::AlignRight));
    case Qt::ToolTipRole:
        // A day shows its weekday and full date as well.
        if (index.column() == 0 && Groupings::ByDate(m_report.grouping)
            && index.row() < m_report.rows.size()) {
            const qint64 day = m_report.rows.at(index.row()).day;
            if (day != ReportDate::NoDay)
                return m_locale.toString(QDate::fromJulianDay(day), QLocale::LongFormat);
        }
        return {};
    default:
        return {};
    }
}

QVariant ReportTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_header.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return m_header.at(section);
    return {};
}
