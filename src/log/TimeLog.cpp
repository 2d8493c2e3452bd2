#include "log/TimeLog.h"

TimeLog::TimeLog(QObject *parent)
    : QAbstractListModel(parent)
{
}

int TimeLog::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant TimeLog::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_lines.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return m_lines.at(index.row());
    return {};
}

void TimeLog::append(const QString &date, const QString &line)
{
    const int row = int(m_lines.size());
    beginInsertRows(QModelIndex(), row, row);
    m_lines.append(line);
    m_dates.append(date);
    endInsertRows();
}

void TimeLog::appendAll(const QStringList &dates, const QStringList &lines)
{
    Q_ASSERT(dates.size() == lines.size());
    if (lines.isEmpty())
        return;
    const int first = int(m_lines.size());
    beginInsertRows(QModelIndex(), first, first + int(lines.size()) - 1);
    m_lines.append(lines);
    m_dates.append(dates);
    endInsertRows();
}

void TimeLog::appendInterruption(const QString &line)
{
    append(m_dates.isEmpty() ? QString() : m_dates.last(), line);
}

void TimeLog::removeLast()
{
    if (m_lines.isEmpty())
        return;
    const int row = int(m_lines.size()) - 1;
    beginRemoveRows(QModelIndex(), row, row);
    m_lines.removeLast();
    m_dates.removeLast();
    endRemoveRows();
}

void TimeLog::clear()
{
    beginResetModel();
    m_lines.clear();
    m_dates.clear();
    endResetModel();
}

void TimeLog::replaceLine(qsizetype i, const QString &line)
{
    if (i < 0 || i >= m_lines.size())
        return;
    m_lines[i] = line;
    const QModelIndex at = index(int(i));
    Q_EMIT dataChanged(at, at, {Qt::DisplayRole, Qt::AccessibleTextRole});
}
