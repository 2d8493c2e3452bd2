#include "recovery/Journal.h"

#include "recovery/RecordText.h"

#include <limits>

namespace Journal {

namespace {

const QByteArray Heading = QByteArrayLiteral("Brindlewax recovery journal 1");

QString number(qsizetype n)
{
    return QString::number(n);
}

void appendEntry(QByteArray &out, QStringView date, QStringView line)
{
    out += "entry";
    RecordText::AppendField(out, date);
    RecordText::AppendField(out, line);
    out += '\n';
}

QByteArray change(const char *keyword, qsizetype row, const QStringList &dates,
                  const QStringList &lines)
{
    QByteArray out = RecordText::Line(keyword, {number(row), number(lines.size())});
    for (qsizetype i = 0; i < lines.size(); ++i)
        appendEntry(out, dates.at(i), lines.at(i));
    return out;
}

// More changes than a program could make in any run: a count of unsaved
// changes beyond it is damage, so counting on from it cannot overflow.
constexpr qsizetype MostChanges = std::numeric_limits<int>::max();

std::optional<qsizetype> count(const QString &text)
{
    bool ok = false;
    const qsizetype n = text.toLongLong(&ok);
    if (!ok || n < 0)
        return std::nullopt;
    return n;
}

// Replays the records one line at a time.
class Replay
{
public:
    // `bytes`: the size of the whole journal, which bounds how many entries
    // it can hold (an entry record takes six bytes at the least).
    explicit Replay(qsizetype bytes)
        : m_most(bytes / 6)
    {
    }
    // False on damage.
    bool take(QByteArrayView text);
    // False when the records end before the snapshot is whole.
    bool finish() const { return m_snapshot && (m_awaiting == 0 || m_kind != Kind::Snapshot); }
    Log log;

private:
    enum class Kind { Snapshot, Insert, Replace };
    bool naming(const QStringList &fields);
    bool change(const QStringList &fields);
    bool entry(const QStringList &fields);
    // One more change unsaved; the count stops at the most there can be, so
    // it always reads back as written.
    void countChange() { log.changes = qMin(log.changes + 1, MostChanges); }

    Kind m_kind = Kind::Snapshot;
    qsizetype m_most;
    qsizetype m_row = 0;
    qsizetype m_awaiting = 0; // entry lines still to come for the record being read
    bool m_snapshot = false;  // the snapshot's entries were announced
    // The entries of the change being read; they go into the log once all
    // have come, so a change cut short leaves the log as it was.
    QStringList m_dates, m_lines;
};

bool Replay::take(QByteArrayView text)
{
    const std::optional<QStringList> fields = RecordText::Fields(text);
    if (!fields)
        return false;
    if (m_awaiting > 0)
        return entry(*fields);
    const QString &key = fields->constFirst();
    if (key == QLatin1String("entries")) {
        if (m_snapshot || fields->size() != 2)
            return false;
        const std::optional<qsizetype> n = count(fields->at(1));
        if (!n || *n > m_most)
            return false;
        m_snapshot = true;
        m_kind = Kind::Snapshot;
        m_awaiting = *n;
        log.dates.reserve(*n);
        log.lines.reserve(*n);
        return true;
    }
    if (!m_snapshot)
        return naming(*fields);
    return change(*fields);
}

bool Replay::naming(const QStringList &fields)
{
    const QString &key = fields.constFirst();
    if (key == QLatin1String("log") && fields.size() == 2) {
        log.naming.name = fields.at(1);
    } else if (key == QLatin1String("path") && fields.size() == 2) {
        log.naming.path = fields.at(1);
    } else if (key == QLatin1String("file") && fields.size() == 1) {
        log.naming.file = FileStamp();
    } else if (key == QLatin1String("file") && fields.size() == 3) {
        const std::optional<qsizetype> size = count(fields.at(1));
        if (!size)
            return false;
        log.naming.file = FileStamp{*size, fields.at(2).toLatin1(), FileStamp::Seen()};
    } else if (key == QLatin1String("changes") && fields.size() == 2 && !m_snapshot) {
        const std::optional<qsizetype> n = count(fields.at(1));
        if (!n || *n > MostChanges)
            return false;
        log.changes = *n;
    } else {
        return false;
    }
    return true;
}

bool Replay::change(const QStringList &fields)
{
    const QString &key = fields.constFirst();
    if (key == QLatin1String("saved") && fields.size() == 1) {
        log.changes = 0;
        return true;
    }
    const bool insert = key == QLatin1String("insert");
    const bool replace = key == QLatin1String("replace");
    const bool remove = key == QLatin1String("remove");
    if (!insert && !replace && !remove)
        return naming(fields);
    if (fields.size() != 3)
        return false;
    const std::optional<qsizetype> row = count(fields.at(1));
    const std::optional<qsizetype> n = count(fields.at(2));
    const qsizetype size = log.lines.size();
    // No more entries than the journal's bytes can hold, and every row
    // within the log: compared without adding, so no count can overflow.
    if (!row || !n || *n == 0 || *n > m_most || *row > size)
        return false;
    if (!insert && *n > size - *row)
        return false;
    if (remove) {
        log.dates.remove(*row, *n);
        log.lines.remove(*row, *n);
        countChange();
        return true;
    }
    m_kind = insert ? Kind::Insert : Kind::Replace;
    m_row = *row;
    m_awaiting = *n;
    m_dates.clear();
    m_lines.clear();
    return true;
}

bool Replay::entry(const QStringList &fields)
{
    if (fields.size() != 3 || fields.constFirst() != QLatin1String("entry"))
        return false;
    if (m_kind == Kind::Snapshot) {
        log.dates.append(fields.at(1));
        log.lines.append(fields.at(2));
        --m_awaiting;
        return true;
    }
    m_dates.append(fields.at(1));
    m_lines.append(fields.at(2));
    if (--m_awaiting > 0)
        return true;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (m_kind == Kind::Insert) {
            log.dates.insert(m_row + i, m_dates.at(i));
            log.lines.insert(m_row + i, m_lines.at(i));
        } else {
            log.dates[m_row + i] = m_dates.at(i);
            log.lines[m_row + i] = m_lines.at(i);
        }
    }
    countChange();
    return true;
}

} // namespace

namespace {

// The snapshot's heading and naming, then the `count` entry records that
// `entryAt` appends, handed to `put` in pieces of about 256 KiB.
bool writeSnapshot(const Naming &naming, qsizetype changes, qsizetype count,
                   const std::function<void(QByteArray &out, qsizetype i)> &entryAt,
                   const std::function<bool(QByteArrayView piece)> &put)
{
    constexpr qsizetype Piece = 256 * 1024;
    QByteArray out;
    out.reserve(Piece + 4096);
    out += Heading + '\n';
    out += Named(naming);
    out += RecordText::Line("changes", {number(changes)});
    out += RecordText::Line("entries", {number(count)});
    for (qsizetype i = 0; i < count; ++i) {
        entryAt(out, i);
        if (out.size() >= Piece) {
            if (!put(out))
                return false;
            out.clear();
        }
    }
    return put(out);
}

} // namespace

bool WriteSnapshot(const Naming &naming, qsizetype changes, qsizetype count,
                   const std::function<QString(qsizetype)> &date,
                   const std::function<QString(qsizetype)> &line,
                   const std::function<bool(QByteArrayView piece)> &put)
{
    return writeSnapshot(
        naming, changes, count,
        [&](QByteArray &out, qsizetype i) { appendEntry(out, date(i), line(i)); }, put);
}

bool WriteSnapshot(const Naming &naming, qsizetype changes, const EntryText &entries,
                   const std::function<bool(QByteArrayView piece)> &put)
{
    return writeSnapshot(
        naming, changes, entries.count(),
        [&](QByteArray &out, qsizetype i) {
            out += "entry";
            RecordText::AppendUtf8Field(out, entries.date(i));
            RecordText::AppendUtf8Field(out, entries.line(i));
            out += '\n';
        },
        put);
}

QByteArray Snapshot(const Naming &naming, qsizetype changes, qsizetype count,
                    const std::function<QString(qsizetype)> &date,
                    const std::function<QString(qsizetype)> &line)
{
    QByteArray whole;
    WriteSnapshot(naming, changes, count, date, line, [&whole](QByteArrayView piece) {
        whole += piece;
        return true;
    });
    return whole;
}

QByteArray Inserted(qsizetype row, const QStringList &dates, const QStringList &lines)
{
    return change("insert", row, dates, lines);
}

QByteArray Replaced(qsizetype row, const QStringList &dates, const QStringList &lines)
{
    return change("replace", row, dates, lines);
}

QByteArray Removed(qsizetype row, qsizetype n)
{
    return RecordText::Line("remove", {number(row), number(n)});
}

QByteArray Named(const Naming &naming)
{
    QByteArray out = RecordText::Line("log", {naming.name});
    out += RecordText::Line("path", {naming.path});
    if (naming.file.known())
        out += RecordText::Line("file", {number(naming.file.size),
                                         QString::fromLatin1(naming.file.digest)});
    else
        out += RecordText::Line("file");
    return out;
}

QByteArray Saved()
{
    return RecordText::Line("saved");
}

std::optional<Log> Read(QByteArrayView bytes)
{
    Replay replay(bytes.size());
    bool headed = false, damaged = false;
    RecordText::ForEachLine(bytes, [&](QByteArrayView line) {
        if (!headed) {
            headed = line == Heading;
            damaged = !headed;
        } else {
            damaged = !replay.take(line);
        }
        return !damaged;
    });
    // The snapshot is written whole or not at all, so one cut short is damage;
    // a change cut short is the one being written when the program stopped.
    if (!headed || damaged || !replay.finish())
        return std::nullopt;
    return replay.log;
}

} // namespace Journal
