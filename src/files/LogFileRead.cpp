// Reading log files: the entries of a file's bytes, whole or entry by entry.
#include "files/LogFile.h"

#include "files/FileAccess.h"
#include "files/FileText.h"

#include <QFile>
#include <QStringDecoder>

#include <cstring>
#include <limits>

namespace LogFile {

namespace {

constexpr qsizetype DateWidth = 8;  // "mm-dd-yy"
constexpr qsizetype LineStart = 9;  // the entry line follows the date and one character

// True for a file line of nothing but spaces and tabs, which is no entry.
template <typename View>
bool isBlank(View line)
{
    for (qsizetype i = 0; i < line.size(); ++i)
        if (line[i] != ' ' && line[i] != '\t')
            return false;
    return true;
}

// The entry of one file line, its date and its line, given to `take`; a
// blank line gives none. A line of nine characters or more gives its first
// eight as the date and everything after the ninth as the line; a shorter
// one is a date alone, its trailing blanks dropped.
template <typename Take>
void entryOf(QStringView line, Take take)
{
    if (isBlank(line))
        return;
    if (line.size() >= LineStart) {
        take(line.left(DateWidth), line.mid(LineStart));
        return;
    }
    qsizetype end = line.size();
    while (end > 0 && (line.at(end - 1) == QLatin1Char(' ') || line.at(end - 1) == QLatin1Char('\t')))
        --end;
    take(line.left(end), QStringView());
}

// True when the line's first nine characters are its first nine bytes, so
// its entry stands in the file's bytes as they are: date, one byte, line.
bool splitsInPlace(QByteArrayView line)
{
    if (line.size() < LineStart)
        return false;
    for (qsizetype k = 0; k < LineStart; ++k)
        if (uchar(line[k]) >= 0x80)
            return false;
    return true;
}

// Gives each line of the text from `start` on to `take`, without its end
// (CR LF, CR or LF).
template <typename Take>
void forEachLine(QStringView all, qsizetype start, Take take)
{
    const qsizetype n = all.size();
    for (qsizetype i = start; i < n; ++i) {
        const QChar c = all.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        take(all.sliced(start, i - start));
        if (c == u'\r' && i + 1 < n && all.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        take(all.sliced(start));
}

// The same for bytes, finding the line ends with memchr: a log's lines end
// in LF or CR LF nearly always, and a lone CR is looked for within a line.
// A line end byte is never part of a UTF-8 or Windows-1252 character, so
// undecoded bytes split as well as text.
template <typename Take>
void forEachByteLine(QByteArrayView all, qsizetype start, Take take)
{
    const char *at = all.data() + start;
    const char *const end = all.data() + all.size();
    while (at < end) {
        const char *lf = static_cast<const char *>(std::memchr(at, '\n', size_t(end - at)));
        const char *stop = lf ? lf : end;
        // Every lone CR before the LF ends a line of its own.
        while (const char *cr = static_cast<const char *>(std::memchr(at, '\r', size_t(stop - at)))) {
            if (cr + 1 == stop && lf)
                break; // CR LF
            take(QByteArrayView(at, cr - at));
            at = cr + 1;
        }
        if (!lf) {
            if (at < end)
                take(QByteArrayView(at, end - at));
            return;
        }
        take(QByteArrayView(at, (stop > at && stop[-1] == '\r' ? stop - 1 : stop) - at));
        at = lf + 1;
    }
}

} // namespace

Entries Parse(QByteArray bytes)
{
    const EntryText text = ParseText(std::move(bytes));
    Entries out;
    out.dates.reserve(text.count());
    out.lines.reserve(text.count());
    for (qsizetype i = 0; i < text.count(); ++i) {
        out.dates.append(EntryText::Text(text.date(i)));
        out.lines.append(EntryText::Text(text.line(i)));
    }
    return out;
}

EntryText ParseText(QByteArray bytes)
{
    const FileText::Mark mark = FileText::MarkOf(bytes);
    qsizetype from = mark.size;
    if (FileText::IsWide(mark)) {
        QStringDecoder wide(mark.encoding, QStringDecoder::Flag::Stateless);
        bytes = QString(wide.decode(QByteArrayView(bytes).sliced(mark.size))).toUtf8();
        from = 0;
    }
    // Valid throughout, as nearly every file is, no line needs a look of its
    // own; otherwise each line that is not UTF-8 is read as Windows-1252.
    const bool allUtf8 = QByteArrayView(bytes).sliced(from).isValidUtf8();
    QStringDecoder windows = FileText::Windows1252();

    EntryText out;
    out.spans.reserve(bytes.size() / 40 + 1); // about 45 bytes an entry
    // Entries that do not stand in the file's bytes as they are are made as
    // text after them, each with the file line it came from.
    EntryText other;
    QList<qsizetype> otherRows;
    QList<EntryText::Original> fileLines;
    const char *const base = bytes.constData();
    forEachByteLine(QByteArrayView(bytes), from, [&](QByteArrayView line) {
        if (isBlank(line))
            return;
        const bool utf8 = allUtf8 || line.isValidUtf8();
        const qsizetype start = line.data() - base;
        if (utf8 && splitsInPlace(line)) {
            out.spans.append({start, qint32(DateWidth), qint32(line.size() - LineStart)});
            return;
        }
        const QString text = utf8 ? EntryText::Text(line) : QString(windows.decode(line));
        entryOf(text, [&](QStringView date, QStringView rest) {
            otherRows.append(out.spans.size());
            out.spans.append(other.add(date, rest));
            fileLines.append({0, start, line.size()});
        });
    });
    const qsizetype shift = bytes.size();
    bytes += other.text;
    out.originals.reserve(otherRows.size());
    for (qsizetype k = 0; k < otherRows.size(); ++k) {
        EntryText::Span &span = out.spans[otherRows.at(k)];
        span.start += shift;
        out.originals.append({span.start, fileLines.at(k).start, fileLines.at(k).size});
    }
    out.text = std::move(bytes);
    return out;
}

void ForEachEntry(QByteArrayView bytes,
                  const std::function<void(QStringView date, QStringView line)> &entry)
{
    const auto &take = entry;
    const FileText::Mark mark = FileText::MarkOf(bytes);
    if (FileText::IsWide(mark)) {
        QStringDecoder wide(mark.encoding, QStringDecoder::Flag::Stateless);
        const QString text = wide.decode(bytes.sliced(mark.size));
        forEachLine(QStringView(text), 0, [&](QStringView l) { entryOf(l, take); });
        return;
    }
    // Decided line by line, as ParseText decides.
    const bool allUtf8 = bytes.sliced(mark.size).isValidUtf8();
    QStringDecoder windows = FileText::Windows1252();
    forEachByteLine(bytes, mark.size, [&](QByteArrayView l) {
        entryOf(allUtf8 || l.isValidUtf8() ? EntryText::Text(l) : QString(windows.decode(l)),
                take);
    });
}

ReadResult ReadEntries(const QString &path,
                       const std::function<void(QStringView date, QStringView line)> &entry)
{
    QFile file;
    qint64 size = 0;
    const FileAccess::ReadResult opened = FileAccess::OpenRegular(
        path, std::numeric_limits<qint64>::max(), file, size);
    ReadResult result;
    if (!opened.ok()) {
        result.failure =
            opened.failure == FileAccess::ReadFailure::Read ? Failure::Read : Failure::Open;
        result.error = opened.error;
        return result;
    }
    if (size == 0)
        return result;
    // The length at opening is read; the program replaces a log by renaming
    // a new file over it, so the mapped one keeps its bytes.
    if (uchar *data = file.map(0, size)) {
        ForEachEntry(QByteArrayView(data, size), entry);
        file.unmap(data);
        return result;
    }
    // A file system that cannot map the file: it is read whole.
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.failure = Failure::Read;
        result.error = file.errorString();
        return result;
    }
    ForEachEntry(bytes, entry);
    return result;
}

FileBytes ReadBytes(const QString &path)
{
    FileAccess::ReadResult read = FileAccess::ReadRegular(path, MaxReadBytes);
    FileBytes result;
    result.failure = read.failure == FileAccess::ReadFailure::Read ? Failure::Read
        : read.ok()                                                ? Failure::None
                                                                   : Failure::Open;
    result.error = std::move(read.error);
    result.bytes = std::move(read.bytes);
    return result;
}

} // namespace LogFile
