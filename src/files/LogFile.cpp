#include "files/LogFile.h"

#include "files/FileAccess.h"
#include "files/FileText.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cstring>
#include <limits>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <unistd.h>
#endif

namespace LogFile {

namespace {

constexpr qsizetype DateWidth = 8;  // "mm-dd-yy"
constexpr qsizetype LineStart = 9;  // the entry line follows the date and one space

bool isBlank(QStringView line)
{
    for (QChar c : line)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
            return false;
    return true;
}

// The entry of one file line, its date and its line, given to `take`; a
// blank line gives none.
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

// Gives each line of the text from `start` on to `take`, without its end
// (CR LF, CR or LF), until `take` gives false; gives false then. The text
// is bytes or UTF-16 units: a line end byte is never part of a UTF-8 or
// Windows-1252 character, so undecoded bytes split as well as text.
template <typename View, typename Take>
bool forEachLine(View all, qsizetype start, Take take)
{
    const qsizetype n = all.size();
    for (qsizetype i = start; i < n; ++i) {
        const auto c = all.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        if (!take(all.sliced(start, i - start)))
            return false;
        if (c == u'\r' && i + 1 < n && all.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    return start >= n || take(all.sliced(start));
}

// The same for bytes, finding the line ends with memchr: a log's lines end
// in LF or CR LF nearly always, and a lone CR is looked for within a line.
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
    } else if (!QByteArrayView(bytes).sliced(mark.size).isValidUtf8()) {
        QStringDecoder windows = FileText::Windows1252();
        bytes = QString(windows.decode(QByteArrayView(bytes).sliced(mark.size))).toUtf8();
        from = 0;
    }

    EntryText out;
    out.spans.reserve(bytes.size() / 40 + 1); // about 45 bytes an entry
    // Entries whose first nine characters are not all ASCII are split as
    // text and kept after the file's bytes.
    EntryText other;
    QList<qsizetype> otherRows;
    const char *const base = bytes.constData();
    forEachByteLine(QByteArrayView(bytes), from, [&](QByteArrayView line) {
        const qsizetype size = line.size();
        qsizetype end = size;
        while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\t'))
            --end;
        if (end == 0)
            return true; // blank
        const qsizetype start = line.data() - base;
        if (size < LineStart) {
            // Fewer bytes than nine characters: the whole text is the date.
            out.spans.append({start, qint32(end), 0});
            return true;
        }
        bool ascii = true;
        for (qsizetype k = 0; k < LineStart; ++k)
            ascii = ascii && uchar(line[k]) < 0x80;
        if (ascii) {
            out.spans.append({start, qint32(DateWidth), qint32(size - LineStart)});
            return true;
        }
        entryOf(EntryText::Text(line), [&](QStringView date, QStringView text) {
            otherRows.append(out.spans.size());
            out.spans.append(other.add(date, text));
        });
        return true;
    });
    const qsizetype shift = bytes.size();
    bytes += other.text;
    for (const qsizetype row : std::as_const(otherRows))
        out.spans[row].start += shift;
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
        forEachLine(QStringView(text), 0, [&](QStringView l) {
            entryOf(l, take);
            return true;
        });
        return;
    }
    // Decided for the whole file before the first entry, as Parse decides.
    QStringDecoder decoder = bytes.sliced(mark.size).isValidUtf8()
        ? QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless)
        : FileText::Windows1252();
    forEachLine(bytes, mark.size, [&](QByteArrayView l) {
        entryOf(QString(decoder.decode(l)), take);
        return true;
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

QByteArray Format(const QStringList &dates, const QStringList &lines)
{
    Q_ASSERT(dates.size() == lines.size());
    // Encoded straight into one buffer, sized for ASCII (one byte for each
    // UTF-16 unit) and grown when an entry might need more: up to three bytes
    // a unit.
    qsizetype units = 0;
    for (qsizetype i = 0; i < lines.size(); ++i)
        units += dates.at(i).size() + lines.at(i).size() + 3;
    QByteArray out;
    out.resize(units + units / 16);
    QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    qsizetype used = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const qsizetype room = (dates.at(i).size() + lines.at(i).size()) * 3 + 3;
        if (out.size() - used < room)
            out.resize(qMax(out.size() + out.size() / 2, used + room));
        char *end = out.data() + used;
        end = utf8.appendToBuffer(end, dates.at(i));
        *end++ = ' ';
        end = utf8.appendToBuffer(end, lines.at(i));
        *end++ = '\r';
        *end++ = '\n';
        used = end - out.constData();
    }
    out.truncate(used);
    return out;
}

QByteArray Format(const EntryText &entries)
{
    qsizetype size = 0;
    for (const EntryText::Span &span : entries.spans)
        size += span.dateSize + span.lineSize + 3;
    QByteArray out(size, Qt::Uninitialized);
    char *at = out.data();
    for (qsizetype i = 0; i < entries.count(); ++i) {
        const QByteArrayView date = entries.date(i);
        const QByteArrayView line = entries.line(i);
        std::memcpy(at, date.data(), size_t(date.size()));
        at += date.size();
        *at++ = ' ';
        if (!line.isEmpty())
            std::memcpy(at, line.data(), size_t(line.size()));
        at += line.size();
        *at++ = '\r';
        *at++ = '\n';
    }
    return out;
}

Pieces FormatInPieces(const EntryText &entries)
{
    // A stretch of the buffer shorter than this is copied with the formatted
    // bytes, so a log changed here and there is not written in many small
    // pieces.
    constexpr qsizetype InPlaceFrom = 64 * 1024;
    struct Piece
    {
        bool inBuffer;
        qsizetype start;
        qsizetype size;
    };
    const QByteArray &text = entries.text;
    const char *const buffer = text.constData();
    Pieces out;
    std::vector<Piece> made;
    qsizetype runStart = 0, runEnd = 0; // the stretch of the buffer not yet placed
    const auto addFormatted = [&](const char *bytes, qsizetype size) {
        const qsizetype at = out.formatted.size();
        out.formatted.append(bytes, size);
        if (!made.empty() && !made.back().inBuffer)
            made.back().size += size;
        else
            made.push_back({false, at, size});
    };
    const auto placeRun = [&] {
        if (runEnd - runStart >= InPlaceFrom)
            made.push_back({true, runStart, runEnd - runStart});
        else if (runEnd > runStart)
            addFormatted(buffer + runStart, runEnd - runStart);
        runStart = runEnd = 0;
    };
    for (const EntryText::Span &span : entries.spans) {
        const qsizetype end = span.start + span.dateSize + 1 + span.lineSize;
        // In place when the buffer holds the very line Format writes: the
        // date, a space, the line, CR LF.
        const bool inPlace = end + 2 <= text.size() && buffer[span.start + span.dateSize] == ' '
            && buffer[end] == '\r' && buffer[end + 1] == '\n';
        if (inPlace && runEnd > runStart && span.start == runEnd) {
            runEnd = end + 2;
            continue;
        }
        placeRun();
        if (inPlace) {
            runStart = span.start;
            runEnd = end + 2;
            continue;
        }
        addFormatted(buffer + span.start, span.dateSize);
        addFormatted(" ", 1);
        addFormatted(buffer + span.start + span.dateSize + 1, span.lineSize);
        addFormatted("\r\n", 2);
    }
    placeRun();
    out.pieces.reserve(made.size());
    for (const Piece &piece : made)
        out.pieces.emplace_back((piece.inBuffer ? buffer : out.formatted.constData()) + piece.start,
                                piece.size);
    return out;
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

WriteResult Write(const QString &path, const QStringList &dates, const QStringList &lines)
{
    return WriteBytes(path, [&] { return Format(dates, lines); });
}

WriteResult WriteBytes(const QString &path, const std::function<QByteArray()> &content)
{
    QByteArray bytes;
    return WritePieces(path, [&] {
        bytes = content();
        return std::vector<QByteArrayView>{bytes};
    });
}

WriteResult WritePieces(const QString &path,
                        const std::function<std::vector<QByteArrayView>()> &content)
{
    WriteResult result;
    const FileAccess::SaveTarget target = FileAccess::SaveTargetOf(path);
    if (!target.ok()) {
        result.failure = Failure::Open;
        result.error = target.error;
        return result;
    }
    // Unbuffered: a buffered tail that a full disk cuts short at commit
    // would go unnoticed, and the short file would replace the old one.
    QSaveFile file(target.path);
    // A file the user may write in a folder they may not is written in
    // place, the one case that is not atomic.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        result.failure = Failure::Open;
        result.error = file.errorString();
        return result;
    }
    // A short write is not an error by itself; writing the rest again gives
    // the system's reason (a full disk, a file size limit).
    for (const QByteArrayView bytes : content()) {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const qint64 written = file.write(bytes.data() + done, bytes.size() - done);
            if (written <= 0) {
                result.failure = Failure::Write;
                result.error = file.error() != QFileDevice::NoError
                    ? file.errorString()
                    : QStringLiteral("Write failed");
                file.cancelWriting();
                return result;
            }
            done += written;
        }
    }
#ifdef Q_OS_UNIX
    // The commit does not report a failed sync; a disk that fills only when
    // the data reaches it shows here.
    if (::fsync(file.handle()) != 0) {
        result.failure = Failure::Write;
        result.error = qt_error_string(errno);
        file.cancelWriting();
        return result;
    }
#endif
    // Taken from the file itself before it takes the path: a save by another
    // program right after the commit must not pass for this one.
    result.seen = FileStamps::SeenOf(file.handle());
    if (!file.commit()) {
        result.failure = Failure::Commit;
        result.error = file.errorString();
    }
    return result;
}

} // namespace LogFile
