/*
 * Keeps the log's entries as spans into one UTF-8 buffer and shows them as a flat list model whose
 * rows are the entry lines. Each change wraps its edit of the spans in begin/end insert, remove or
 * reset calls, and updates the line widths row by row so the widest line is known without a scan.
 * Replaced or removed entries leave their bytes in the buffer; dropped() counts them and compacts
 * the buffer once they are many. Each changing method notes widestLine() first and ends with
 * widthsChanged(), which signals only when the widest line moved.
 */
#include "log/TimeLog.h"

#include <algorithm>
#include <utility>

namespace {

qsizetype sizeOf(const EntryText::Span &span)
{
    // A span's share of the buffer: the date bytes, one byte more, then the line bytes; an 8-byte
    // date and a 30-byte line take 39.
    return span.dateSize + 1 + span.lineSize;
}

// Below this the unused bytes are never worth a copy.
constexpr qsizetype CompactFrom = 1 << 20;

} // namespace

TimeLog::TimeLog(QObject *parent)
    : QAbstractListModel(parent)
{
}

int TimeLog::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : int(count());
}

QVariant TimeLog::data(const QModelIndex &index, int role) const
{
    // A row past the end gives an empty value instead of reading outside the spans.
    if (!index.isValid() || index.row() >= count())
        return {};
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole:
        return line(row);
    case Qt::AccessibleTextRole:
        return date(row) + QLatin1Char(' ') + line(row);
    case DateRole:
        return date(row);
    case NewDayRole:
        return startsNewDay(row);
    default:
        return {};
    }
}

QStringList TimeLog::lines() const
{
    QStringList out;
    out.reserve(count());
    for (qsizetype i = 0; i < count(); ++i)
        out.append(line(i));
    return out;
}

QStringList TimeLog::dates() const
{
    QStringList out;
    out.reserve(count());
    for (qsizetype i = 0; i < count(); ++i)
        out.append(date(i));
    return out;
}

// Rows outside the log are passed over; no rows give an empty string, and no LF follows the last
// line.
QString TimeLog::text(const QList<qsizetype> &rows) const
{
    QStringList out;
    out.reserve(rows.size());
    for (const qsizetype row : rows)
        if (row >= 0 && row < count())
            out.append(date(row) + QLatin1Char(' ') + line(row));
    return out.join(QLatin1Char('\n'));
}

bool TimeLog::startsNewDay(qsizetype i) const
{
    // Row 0 never starts a new day; the dates are compared as UTF-8 bytes, with no QString made.
    return i > 0 && i < count() && m_entries.date(i) != m_entries.date(i - 1);
}

void TimeLog::append(const QString &date, const QString &line)
{
    // Noted before the change, so widthsChanged can tell whether the widest line moved.
    const qsizetype widest = widestLine();
    const int row = int(count());
    beginInsertRows(QModelIndex(), row, row);
    m_entries.append(date, line);
    // widthOf reads the line just stored, so it must come after the append.
    m_widths.add(widthOf(row));
    endInsertRows();
    widthsChanged(widest);
}

void TimeLog::appendAll(const QStringList &dates, const QStringList &lines)
{
    Q_ASSERT(dates.size() == lines.size());
    // An empty batch returns early: beginInsertRows would otherwise be handed a last row below the
    // first.
    if (lines.isEmpty())
        return;
    const qsizetype widest = widestLine();
    const int first = int(count());
    beginInsertRows(QModelIndex(), first, first + int(lines.size()) - 1);
    m_entries.spans.reserve(first + lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        m_entries.append(dates.at(i), lines.at(i));
        m_widths.add(widthOf(first + i));
    }
    endInsertRows();
    widthsChanged(widest);
}

void TimeLog::appendAll(EntryText &&entries)
{
    if (entries.spans.isEmpty())
        return;
    const qsizetype widest = widestLine();
    const int first = int(count());
    beginInsertRows(QModelIndex(), first, first + int(entries.count()) - 1);
    // An empty log takes the buffer whole, without copying; bytes in it that no span uses count as
    // unused from the start, so dropped() can compact them later.
    if (isEmpty()) {
        m_entries = std::move(entries);
        m_unused = m_entries.text.size() - m_entries.usedBytes();
    } else {
        m_entries.spans.reserve(first + entries.count());
        // Otherwise each entry's text is copied into this buffer and gets a new span.
        for (qsizetype i = 0; i < entries.count(); ++i)
            m_entries.spans.append(m_entries.add(entries.date(i), entries.line(i)));
    }
    for (qsizetype row = first; row < count(); ++row)
        m_widths.add(widthOf(row));
    endInsertRows();
    widthsChanged(widest);
}

void TimeLog::removeLast()
{
    if (isEmpty())
        return;
    const qsizetype widest = widestLine();
    const int row = int(count()) - 1;
    beginRemoveRows(QModelIndex(), row, row);
    // The width goes while the row's span still exists, since widthOf reads the line through it.
    m_widths.remove(widthOf(row));
    const EntryText::Span last = m_entries.spans.takeLast();
    // Only when the entry's text ends the buffer can its bytes be cut off; e.g. start 100 and size
    // 39 in a 139-byte buffer truncates it to 100. Otherwise they only count as unused.
    if (last.start + sizeOf(last) == m_entries.text.size())
        m_entries.text.truncate(last.start);
    else
        m_unused += sizeOf(last);
    endRemoveRows();
    widthsChanged(widest);
}

void TimeLog::clear()
{
    const qsizetype widest = widestLine();
    beginResetModel();
    m_entries = EntryText();
    m_widths.clear();
    m_unused = 0;
    endResetModel();
    widthsChanged(widest);
}

void TimeLog::setEntry(qsizetype row, QStringView date, QStringView line)
{
    const qsizetype widest = widestLine();
    // The old span's size is taken before the span is replaced; its bytes stay in the buffer.
    const qsizetype old = sizeOf(m_entries.spans.at(row));
    m_widths.remove(widthOf(row));
    m_entries.spans[row] = m_entries.add(date, line);
    m_widths.add(widthOf(row));
    // The old bytes are unused only once the row points at the new text, so the count, and any
    // compaction it sets off, comes last.
    dropped(old);
    widthsChanged(widest);
}

void TimeLog::replaceLine(qsizetype i, const QString &line)
{
    if (i < 0 || i >= count())
        return;
    // The date is handed over as a QString copy, not as a view into the buffer that setEntry is
    // about to append to.
    setEntry(i, date(i), line);
    const QModelIndex at = index(int(i));
    // Only the line changed, so the date and new-day roles are not announced.
    Q_EMIT dataChanged(at, at, {Qt::DisplayRole, Qt::AccessibleTextRole});
}

// Each run of consecutive rows goes in as one step: room is made for the
// whole run at once, so a run of any length costs one move of the spans
// after it.
void TimeLog::insert(const Entries &entries)
{
    Q_ASSERT(entries.rows.size() == entries.dates.size()
             && entries.rows.size() == entries.lines.size());
    const qsizetype widest = widestLine();
    qsizetype k = 0;
    // Rows 3, 4, 5, 9 make the runs 3-5 (length 3) and 9, each announced with its own begin/end
    // pair.
    while (k < entries.rows.size()) {
        const qsizetype first = entries.rows.at(k);
        qsizetype length = 1;
        while (k + length < entries.rows.size() && entries.rows.at(k + length) == first + length)
            ++length;
        if (first < 0 || first > count())
            break; // not a place in this log: nothing after it fits either
        beginInsertRows(QModelIndex(), int(first), int(first + length - 1));
        // Blank spans make room for the whole run; they are filled before endInsertRows, so views
        // never see them.
        m_entries.spans.insert(first, length, EntryText::Span());
        for (qsizetype j = 0; j < length; ++j) {
            m_entries.spans[first + j] =
                m_entries.add(entries.dates.at(k + j), entries.lines.at(k + j));
            m_widths.add(widthOf(first + j));
        }
        endInsertRows();
        // The row below the run may now start, or no longer start, a new day; announce drops it
        // when the run ends the log.
        announce(first + length, first + length);
        k += length;
    }
    widthsChanged(widest);
}

TimeLog::Entries TimeLog::remove(QList<qsizetype> rows)
{
    // Sorting and dropping repeats makes the rows ascending and unique, as the returned Entries
    // promise, and the run search below relies on it.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.removeIf([this](qsizetype row) { return row < 0 || row >= count(); });

    const qsizetype widest = widestLine();
    Entries removed;
    removed.rows = rows;
    removed.dates.reserve(rows.size());
    removed.lines.reserve(rows.size());
    qsizetype bytes = 0;
    // Everything is read while each row still stands where the caller named it; the spans move
    // only afterwards.
    for (const qsizetype row : std::as_const(rows)) {
        removed.dates.append(date(row));
        removed.lines.append(line(row));
        bytes += sizeOf(m_entries.spans.at(row));
        m_widths.remove(widthOf(row));
    }
    // The runs go from the last, so the rows before each run stay where
    // they are.
    qsizetype end = rows.size();
    while (end > 0) {
        qsizetype length = 1;
        // Walks back while each row is one below the next; rows 2, 3, 4, 7 give first the run 7,
        // then 2-4.
        while (end - length > 0 && rows.at(end - length - 1) == rows.at(end - 1) - length)
            ++length;
        const qsizetype first = rows.at(end - length);
        beginRemoveRows(QModelIndex(), int(first), int(first + length - 1));
        m_entries.spans.remove(first, length);
        endRemoveRows();
        // The row now at `first` was below the run and may differ in new-day state; nothing is
        // sent when the run ended the log.
        announce(first, first);
        end -= length;
    }
    // The removed entries' bytes stay in the buffer until a compaction.
    dropped(bytes);
    widthsChanged(widest);
    return removed;
}

void TimeLog::replace(qsizetype row, const QString &date, const QString &line)
{
    if (row < 0 || row >= count())
        return;
    setEntry(row, date, line);
    // Also row + 1: whether the next entry starts a new day depends on this date.
    announce(row, row + 1);
}

TimeLog::Content TimeLog::takeAll()
{
    const qsizetype widest = widestLine();
    beginResetModel();
    // std::exchange leaves the log empty inside the reset; the unused count travels with the
    // buffer it describes.
    Content taken{std::exchange(m_entries, EntryText()), std::exchange(m_widths, LineWidths()),
                  std::exchange(m_unused, 0)};
    endResetModel();
    widthsChanged(widest);
    return taken;
}

void TimeLog::putAll(Content content)
{
    const qsizetype widest = widestLine();
    beginResetModel();
    m_entries = std::move(content.entries);
    m_widths = std::move(content.widths);
    m_unused = content.unused;
    endResetModel();
    widthsChanged(widest);
}

void TimeLog::widthsChanged(qsizetype before)
{
    if (widestLine() != before)
        Q_EMIT widestLineChanged(widestLine());
}

void TimeLog::dropped(qsizetype bytes)
{
    m_unused += bytes;
    // 1.5 MiB unused in a 2 MiB buffer compacts; 1.5 MiB unused in a 4 MiB buffer waits.
    if (m_unused > CompactFrom && m_unused > m_entries.text.size() / 2) {
        m_entries.compact();
        m_unused = 0;
    }
}

void TimeLog::announce(qsizetype first, qsizetype last)
{
    // Clamped, so a range reaching past the end, as insert and remove ask for, stops at the last
    // row; an empty log gives -1 and nothing is sent.
    last = std::min(last, count() - 1);
    if (first > last)
        return;
    Q_EMIT dataChanged(index(int(first)), index(int(last)),
                       {Qt::DisplayRole, Qt::AccessibleTextRole, DateRole, NewDayRole});
}
