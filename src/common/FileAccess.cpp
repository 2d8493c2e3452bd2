#include "common/FileAccess.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace FileAccess {

namespace {

// Links followed before a save gives up: the system's own limit.
constexpr int MaxLinkHops = 40;

ReadResult failed(ReadFailure failure, const QString &error)
{
    ReadResult result;
    result.failure = failure;
    result.error = error;
    return result;
}

QString tooLarge(qint64 maxBytes)
{
    return QStringLiteral("File larger than ") + SizeText(maxBytes);
}

// Reads the opened file to its end, `size` being its length when opened. A
// file that grows past the bound while it is read is refused like one that
// was larger from the start.
ReadResult readAll(QFile &file, qint64 size, qint64 maxBytes)
{
    // One byte more than the bound shows a file that has grown past it.
    QByteArray bytes(qMin(size, maxBytes) + 1, Qt::Uninitialized);
    qint64 done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (done > maxBytes)
                return failed(ReadFailure::Open, tooLarge(maxBytes));
            bytes.resize(qMin(qMax<qint64>(bytes.size() * 2, 4096), maxBytes + 1));
        }
        const qint64 got = file.read(bytes.data() + done, bytes.size() - done);
        if (got < 0)
            return failed(ReadFailure::Read, file.errorString());
        if (got == 0)
            break;
        done += got;
    }
    bytes.truncate(done);
    ReadResult result;
    result.bytes = std::move(bytes);
    return result;
}

} // namespace

QString SizeText(qint64 bytes)
{
    constexpr qint64 KiB = 1024;
    if (bytes > 0 && bytes % (KiB * KiB * KiB) == 0)
        return QString::number(bytes / (KiB * KiB * KiB)) + QStringLiteral(" GiB");
    if (bytes > 0 && bytes % (KiB * KiB) == 0)
        return QString::number(bytes / (KiB * KiB)) + QStringLiteral(" MiB");
    if (bytes > 0 && bytes % KiB == 0)
        return QString::number(bytes / KiB) + QStringLiteral(" KiB");
    return QString::number(bytes) + QStringLiteral(" bytes");
}

ReadResult ReadRegular(const QString &path, qint64 maxBytes)
{
    QFile file;
    qint64 size = 0;
    ReadResult opened = OpenRegular(path, maxBytes, file, size);
    if (!opened.ok())
        return opened;
    return readAll(file, size, maxBytes);
}

ReadResult OpenRegular(const QString &path, qint64 maxBytes, QFile &file, qint64 &size)
{
    // Looked at before opening: opening a device may already do something.
    const QFileInfo info(path);
    if (info.exists()) {
        if (info.isDir())
            return failed(ReadFailure::Open, QStringLiteral("Is a directory"));
        if (!info.isFile())
            return failed(ReadFailure::Open, NotRegular);
        if (info.size() > maxBytes)
            return failed(ReadFailure::Open, tooLarge(maxBytes));
    }

#ifdef Q_OS_UNIX
    // Non-blocking, so a pipe put in the file's place since the look above
    // cannot hold the open; the handle itself is then looked at again.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return failed(ReadFailure::Open, qt_error_string(errno));
    struct stat status = {};
    QString refused;
    if (::fstat(fd, &status) != 0)
        refused = qt_error_string(errno);
    else if (S_ISDIR(status.st_mode))
        refused = QStringLiteral("Is a directory");
    else if (!S_ISREG(status.st_mode))
        refused = NotRegular;
    else if (status.st_size > maxBytes)
        refused = tooLarge(maxBytes);
    if (!refused.isEmpty()) {
        ::close(fd);
        return failed(ReadFailure::Open, refused);
    }
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return failed(ReadFailure::Open, file.errorString());
    }
    size = status.st_size;
#else
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return failed(ReadFailure::Open, file.errorString());
    size = file.size();
#endif
    return {};
}

SaveTarget SaveTargetOf(const QString &path)
{
    SaveTarget target;
    QString at = path;
    int hops = 0;
    for (QFileInfo info(at); info.isSymLink(); info = QFileInfo(at)) {
        if (++hops > MaxLinkHops) {
#ifdef Q_OS_UNIX
            target.error = qt_error_string(ELOOP);
#else
            target.error = QStringLiteral("Too many levels of symbolic links");
#endif
            return target;
        }
        at = info.symLinkTarget();
    }
    target.path = at;
    const QFileInfo info(at);
    // A folder is left to the save to report, as for any path it cannot use.
    if (info.exists() && !info.isFile() && !info.isDir())
        target.error = NotRegular;
    return target;
}

} // namespace FileAccess
