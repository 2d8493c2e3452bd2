#include "platform/QtStateFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString systemReason(int error)
{
    return qt_error_string(error);
}

// Writes all of the piece; a short write is not an error by itself, and
// writing the rest again gives the system's reason when there is one.
bool writeAll(QFileDevice &file, QByteArrayView piece)
{
    qsizetype done = 0;
    while (done < piece.size()) {
        const qint64 n = file.write(piece.data() + done, piece.size() - done);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

QString QtStateFiles::WriteWhole(const QString &path, const Writer &write)
{
    // The temporary is synced before it is renamed over the file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    const bool written = write([&file](QByteArrayView piece) { return writeAll(file, piece); });
    if (!written) {
        const QString error = file.error() != QFileDevice::NoError ? file.errorString()
                                                                   : QStringLiteral("Write failed");
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return file.errorString();
    return QString();
}

QString QtStateFiles::Append(const QString &path, QByteArrayView bytes)
{
    // A journal that went (removed by hand, or its folder with it) is not
    // made again from a tail of changes that cannot be read without it.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly
                   | QIODevice::Unbuffered))
        return file.errorString();
    if (!writeAll(file, bytes))
        return file.error() != QFileDevice::NoError ? file.errorString()
                                                    : QStringLiteral("Write failed");
    return QString();
}

QString QtStateFiles::Sync(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return systemReason(errno);
    const int synced = ::fdatasync(fd);
    const int error = errno;
    ::close(fd);
    return synced == 0 ? QString() : systemReason(error);
}

QString QtStateFiles::Remove(const QString &path)
{
    if (::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT)
        return QString();
    return systemReason(errno);
}

QString QtStateFiles::Rename(const QString &from, const QString &to)
{
    if (QFileInfo::exists(to))
        return systemReason(EEXIST);
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return systemReason(errno);
    return QString();
}
