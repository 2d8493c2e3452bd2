#include "files/LogFile.h"

#include "files/FileAccess.h"
#include "files/FileText.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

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

void addLine(Entries &out, QStringView line)
{
    entryOf(line, [&out](QStringView date, QStringView text) {
        out.dates.append(date.toString());
        out.lines.append(text.toString());
    });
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

void reserveFor(Entries &out, qsizetype bytes)
{
    const qsizetype expected = bytes / 40 + 1; // about 45 bytes an entry
    out.dates.reserve(expected);
    out.lines.reserve(expected);
}

} // namespace

Entries Parse(QByteArray bytes)
{
    Entries out;
    reserveFor(out, bytes.size());
    const QByteArrayView all(bytes);
    const FileText::Mark mark = FileText::MarkOf(all);
    if (FileText::IsWide(mark)) {
        QStringDecoder wide(mark.encoding, QStringDecoder::Flag::Stateless);
        const QString text = wide.decode(all.sliced(mark.size));
        bytes = QByteArray();
        forEachLine(QStringView(text), 0, [&](QStringView line) {
            addLine(out, line);
            return true;
        });
        return out;
    }

    // Each line is decoded on its own, so a large file is never held as one
    // decoded text besides its entries.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const bool isUtf8 = forEachLine(all, mark.size, [&](QByteArrayView line) {
        const QString text = utf8.decode(line);
        if (utf8.hasError())
            return false;
        addLine(out, text);
        return true;
    });
    if (isUtf8)
        return out;
    out = Entries();
    reserveFor(out, bytes.size());
    QStringDecoder windows = FileText::Windows1252();
    forEachLine(all, mark.size, [&](QByteArrayView line) {
        addLine(out, QString(windows.decode(line)));
        return true;
    });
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
    const QByteArray bytes = content();
    // A short write is not an error by itself; writing the rest again gives
    // the system's reason (a full disk, a file size limit).
    qsizetype done = 0;
    while (done < bytes.size()) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) {
            result.failure = Failure::Write;
            result.error = file.error() != QFileDevice::NoError ? file.errorString()
                                                                : QStringLiteral("Write failed");
            file.cancelWriting();
            return result;
        }
        done += written;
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
    if (!file.commit()) {
        result.failure = Failure::Commit;
        result.error = file.errorString();
    }
    return result;
}

} // namespace LogFile
