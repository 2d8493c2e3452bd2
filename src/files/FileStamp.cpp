#include "files/FileStamp.h"

#include "files/FileAccess.h"
#include "files/LogFile.h"

#include <QCryptographicHash>
#include <QFileInfo>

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
    if (stamp.modified.isValid() && now.lastModified() == stamp.modified)
        return true;
    const FileAccess::ReadResult read = FileAccess::ReadRegular(path, LogFile::MaxReadBytes);
    if (!read.ok())
        return true;
    return FileStamp::Of(read.bytes) == stamp;
}

} // namespace FileStamps
