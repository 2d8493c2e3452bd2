#include "files/LogFile.h"

#include "files/FileAccess.h"

#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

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

void addLine(Entries &out, QStringView line)
{
    if (isBlank(line))
        return;
    if (line.size() >= LineStart) {
        out.dates.append(line.left(DateWidth).toString());
        out.lines.append(line.mid(LineStart).toString());
        return;
    }
    qsizetype end = line.size();
    while (end > 0 && (line.at(end - 1) == QLatin1Char(' ') || line.at(end - 1) == QLatin1Char('\t')))
        --end;
    out.dates.append(line.left(end).toString());
    out.lines.append(QString());
}

// Splits the bytes at CR LF, CR or LF and decodes each line on its own (a
// line end byte is never part of a UTF-8 sequence), so a large file is never
// held as one decoded text besides its entries. Gives false at the first
// line that is not valid UTF-8.
bool splitLines(const QByteArray &bytes, bool utf8, Entries &out)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const qsizetype expected = bytes.size() / 40 + 1; // about 45 bytes an entry
    out.dates.reserve(expected);
    out.lines.reserve(expected);
    const QByteArrayView all(bytes);
    qsizetype start = 0;
    const qsizetype n = all.size();
    if (utf8 && all.startsWith("\xef\xbb\xbf"))
        start = 3; // the byte-order mark
    auto take = [&](qsizetype from, qsizetype to) {
        const QByteArrayView line = all.sliced(from, to - from);
        if (!utf8) {
            addLine(out, QString::fromLatin1(line));
            return true;
        }
        const QString text = decoder.decode(line);
        if (decoder.hasError())
            return false;
        addLine(out, text);
        return true;
    };
    for (qsizetype i = start; i < n; ++i) {
        const char c = all.at(i);
        if (c != '\r' && c != '\n')
            continue;
        if (!take(start, i))
            return false;
        if (c == '\r' && i + 1 < n && all.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    return start >= n || take(start, n);
}

} // namespace

Entries Parse(QByteArray bytes)
{
    Entries out;
    if (!splitLines(bytes, true, out)) {
        out = Entries();
        splitLines(bytes, false, out);
    }
    return out;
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
    const QByteArray bytes = Format(dates, lines);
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
