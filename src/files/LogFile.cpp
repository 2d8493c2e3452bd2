// Writing log files: the bytes of a log and their way to the disk.
#include "files/LogFile.h"

#include "common/FileAccess.h"

#include <QSaveFile>
#include <QStringEncoder>

#include <cstring>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <unistd.h>
#endif

namespace LogFile {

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
        size += entries.fileLine(span).size() + 2;
    QByteArray out(size, Qt::Uninitialized);
    char *at = out.data();
    for (const EntryText::Span &span : entries.spans) {
        const QByteArrayView line = entries.fileLine(span);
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
        const QByteArrayView line = entries.fileLine(span);
        const qsizetype start = line.data() - buffer;
        const qsizetype end = start + line.size();
        // In place when the buffer holds the very line Format writes with
        // CR LF after it, as a file read holds it.
        const bool inPlace =
            end + 2 <= text.size() && buffer[end] == '\r' && buffer[end + 1] == '\n';
        if (inPlace && runEnd > runStart && start == runEnd) {
            runEnd = end + 2;
            continue;
        }
        placeRun();
        if (inPlace) {
            runStart = start;
            runEnd = end + 2;
            continue;
        }
        addFormatted(line.data(), line.size());
        addFormatted("\r\n", 2);
    }
    placeRun();
    out.pieces.reserve(made.size());
    for (const Piece &piece : made)
        out.pieces.emplace_back((piece.inBuffer ? buffer : out.formatted.constData()) + piece.start,
                                piece.size);
    return out;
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
