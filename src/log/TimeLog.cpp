#include "log/TimeLog.h"

#include <algorithm>
#include <utility>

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
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole:
        return m_lines.at(row);
    case Qt::AccessibleTextRole:
        return m_dates.at(row) + QLatin1Char(' ') + m_lines.at(row);
    case DateRole:
        return m_dates.at(row);
    case NewDayRole:
        return startsNewDay(row);
    default:
        return {};
    }
}

QString TimeLog::text(const QList<qsizetype> &rows) const
{
    QStringList out;
    out.reserve(rows.size());
    for (const qsizetype row : rows)
        if (row >= 0 && row < m_lines.size())
            out.append(m_dates.at(row) + QLatin1Char(' ') + m_lines.at(row));
    return out.join(QLatin1Char('\n'));
}

bool TimeLog::startsNewDay(qsizetype i) const
{
    return i > 0 && i < m_dates.size() && m_dates.at(i) != m_dates.at(i - 1);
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

void TimeLog::appendAll(QStringList &&dates, QStringList &&lines)
{
    Q_ASSERT(dates.size() == lines.size());
    if (!m_lines.isEmpty()) {
        appendAll(std::as_const(dates), std::as_const(lines));
        return;
    }
    if (lines.isEmpty())
        return;
    beginInsertRows(QModelIndex(), 0, int(lines.size()) - 1);
    m_lines = std::move(lines);
    m_dates = std::move(dates);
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

// Each run of consecutive rows goes in as one step: room is made for the
// whole run at once, so a run of any length costs one move of the rows
// after it.
void TimeLog::insert(const Entries &entries)
{
    Q_ASSERT(entries.rows.size() == entries.dates.size()
             && entries.rows.size() == entries.lines.size());
    qsizetype k = 0;
    while (k < entries.rows.size()) {
        const qsizetype first = entries.rows.at(k);
        qsizetype length = 1;
        while (k + length < entries.rows.size() && entries.rows.at(k + length) == first + length)
            ++length;
        if (first < 0 || first > m_lines.size())
            return; // not a place in this log: nothing after it fits either
        beginInsertRows(QModelIndex(), int(first), int(first + length - 1));
        m_lines.insert(first, length, QString());
        m_dates.insert(first, length, QString());
        for (qsizetype j = 0; j < length; ++j) {
            m_lines[first + j] = entries.lines.at(k + j);
            m_dates[first + j] = entries.dates.at(k + j);
        }
        endInsertRows();
        announce(first + length, first + length);
        k += length;
    }
}

TimeLog::Entries TimeLog::remove(QList<qsizetype> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.removeIf([this](qsizetype row) { return row < 0 || row >= m_lines.size(); });

    Entries removed;
    removed.rows = rows;
    removed.dates.reserve(rows.size());
    removed.lines.reserve(rows.size());
    for (const qsizetype row : std::as_const(rows)) {
        removed.dates.append(m_dates.at(row));
        removed.lines.append(m_lines.at(row));
    }
    // The runs go from the last, so the rows before each run stay where
    // they are.
    qsizetype end = rows.size();
    while (end > 0) {
        qsizetype length = 1;
        while (end - length > 0 && rows.at(end - length - 1) == rows.at(end - 1) - length)
            ++length;
        const qsizetype first = rows.at(end - length);
        beginRemoveRows(QModelIndex(), int(first), int(first + length - 1));
        m_lines.remove(first, length);
        m_dates.remove(first, length);
        endRemoveRows();
        announce(first, first);
        end -= length;
    }
    return removed;
}

void TimeLog::replace(qsizetype row, const QString &date, const QString &line)
{
    if (row < 0 || row >= m_lines.size())
        return;
    m_lines[row] = line;
    m_dates[row] = date;
    announce(row, row + 1);
}

TimeLog::Content TimeLog::takeAll()
{
    beginResetModel();
    Content taken{std::exchange(m_dates, QStringList()), std::exchange(m_lines, QStringList())};
    endResetModel();
    return taken;
}

void TimeLog::putAll(Content content)
{
    Q_ASSERT(content.dates.size() == content.lines.size());
    beginResetModel();
    m_dates = std::move(content.dates);
    m_lines = std::move(content.lines);
    endResetModel();
}

void TimeLog::announce(qsizetype first, qsizetype last)
{
    last = std::min(last, m_lines.size() - 1);
    if (first > last)
        return;
    Q_EMIT dataChanged(index(int(first)), index(int(last)),
                       {Qt::DisplayRole, Qt::AccessibleTextRole, DateRole, NewDayRole});
}
