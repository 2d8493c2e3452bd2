#include "files/FileStamp.h"

#include "files/FileAccess.h"
#include "files/LogFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

FileStamp FileStamp::Of(QByteArrayView bytes)
{
    FileStamp stamp;
    stamp.size = bytes.size();
    stamp.digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
    return stamp;
}

namespace FileStamps {

bool StillHolds(const QString &path, const FileStamp &stamp)
{
    if (!stamp.known())
        return true;
    const QFileInfo now(path);
    if (!now.exists())
        return true;
    // A length that differs tells at once; the same length needs the bytes.
    if (now.size() != stamp.size)
        return false;
    if (stamp.seen.known() && SeenAt(path) == stamp.seen)
        return true;
    const FileAccess::ReadResult read = FileAccess::ReadRegular(path, LogFile::MaxReadBytes);
    if (!read.ok())
        return true;
    return FileStamp::Of(read.bytes) == stamp;
}

FileStamp::Seen SeenAt(const QString &path)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    FileStamp::Seen seen;
    seen.device = quint64(status.st_dev);
    seen.inode = quint64(status.st_ino);
    seen.modifiedNs = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    return seen;
}

} // namespace FileStamps
