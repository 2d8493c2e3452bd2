#include "recovery/RecoveryFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

namespace RecoveryFiles {

namespace {

// The first of "<stem><suffix>", "<stem> 2<suffix>", ... that is free.
QString freeName(const QString &stem, const QString &suffix)
{
    QString path = stem + suffix;
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = stem + QLatin1Char(' ') + QString::number(n) + suffix;
    return path;
}

} // namespace

QString PathOf(const QString &folder, const QString &id, const QString &suffix)
{
    return QDir(folder).filePath(id + suffix);
}

QStringList CopiesIn(const QString &folder)
{
    const QFileInfoList files = QDir(folder).entryInfoList(
        {QLatin1Char('*') + JournalSuffix, QLatin1Char('*') + TimingSuffix,
         QLatin1Char('*') + LockSuffix},
        QDir::Files, QDir::Time);
    QStringList ids;
    for (const QFileInfo &file : files) {
        const QString id = file.completeBaseName();
        if (!ids.contains(id))
            ids.append(id);
    }
    return ids;
}

QString NewId(const QString &folder, qint64 processId)
{
    const QString stem = QStringLiteral("copy-%1-").arg(processId);
    for (int n = 1;; ++n) {
        const QString id = stem + QString::number(n);
        bool taken = false;
        for (const QString &suffix : {LockSuffix, JournalSuffix, TimingSuffix})
            taken = taken || QFileInfo::exists(PathOf(folder, id, suffix));
        if (!taken)
            return id;
    }
}

QString WriteWhole(const QString &path, const QByteArray &bytes)
{
    return WriteWhole(path, [&bytes](const std::function<bool(QByteArrayView)> &put) {
        return put(bytes);
    });
}

QString WriteWhole(const QString &path,
                   const std::function<bool(const std::function<bool(QByteArrayView)> &put)> &write)
{
    const QString temporary = path + TemporarySuffix;
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return file.errorString();
    // A short write is not an error by itself; writing the rest again gives
    // the system's reason when there is one.
    const bool written = write([&file](QByteArrayView piece) {
        qsizetype done = 0;
        while (done < piece.size()) {
            const qint64 n = file.write(piece.data() + done, piece.size() - done);
            if (n <= 0)
                return false;
            done += n;
        }
        return true;
    });
    if (!written) {
        const QString error = file.error() != QFileDevice::NoError ? file.errorString()
                                                                   : QStringLiteral("Write failed");
        file.close();
        file.remove();
        return error;
    }
    file.close();
    // rename() replaces the old file in one step.
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData())
        != 0) {
        const QString error = qt_error_string(errno);
        QFile::remove(temporary);
        return error;
    }
    return QString();
}

QString SetAside(const QString &path)
{
    const QString aside = freeName(path, QStringLiteral(".damaged"));
    return QFile::rename(path, aside) ? aside : QString();
}

QString KeptCopyPath(const QString &folder, const QString &logName, const QDateTime &when)
{
    QString stem = QFileInfo(logName).completeBaseName();
    if (stem.isEmpty())
        stem = QStringLiteral("Untitled");
    stem += QStringLiteral(" unsaved ") + when.toString(QStringLiteral("yyyy-MM-dd HHmm"));
    return freeName(QDir(folder).filePath(stem), QStringLiteral(".tlg"));
}

} // namespace RecoveryFiles
