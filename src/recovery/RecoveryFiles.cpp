/*
 * Names, finds and makes the files of the recovery records. Ids come from scanning the folder's
 * lock, journal and timing files. freeName gives each derived file (a damaged record set aside, a
 * kept copy of a log, changes kept beside the log) the first name no file holds. MakeFolder gives
 * the system's reason text, or empty on success.
 */
#include "recovery/RecoveryFiles.h"

#include "platform/StateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

namespace RecoveryFiles {

namespace {

// The first of "<stem><suffix>", "<stem> 2<suffix>", ... that is free.
QString freeName(const QString &stem, const QString &suffix)
{
    QString path = stem + suffix;
    // With "week.tlg.unsaved" and "week.tlg 2.unsaved" taken, n reaches 3 and gives "week.tlg
    // 3.unsaved": the number goes after the whole stem, before the suffix.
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
    // Newest first, so an id's first file is its newest one.
    const QFileInfoList files = QDir(folder).entryInfoList(
        {QLatin1Char('*') + JournalSuffix, QLatin1Char('*') + TimingSuffix,
         QLatin1Char('*') + LockSuffix},
        QDir::Files, QDir::Time);
    QStringList ids;
    // Files come newest first and each new id is put in front, so the order turns over. For
    // a.journal (newest), b.lock, a.lock the ids go [a], then [b, a]: b, whose newest file is
    // older, comes first.
    for (const QFileInfo &file : files) {
        const QString id = file.completeBaseName();
        if (!ids.contains(id))
            ids.prepend(id);
    }
    return ids;
}

QString NewId(const QString &folder, qint64 processId)
{
    const QString stem = QStringLiteral("copy-%1-").arg(processId);
    for (int n = 1;; ++n) {
        const QString id = stem + QString::number(n);
        bool taken = false;
        // An id counts as taken when its lock or either record exists, so a new id never shares a
        // name with another copy's lock or records.
        for (const QString &suffix : {LockSuffix, JournalSuffix, TimingSuffix})
            taken = taken || QFileInfo::exists(PathOf(folder, id, suffix));
        if (!taken)
            return id;
    }
}

QString MakeFolder(const QString &folder)
{
    // Made one level at a time, so the reason is the system's own ("Not a
    // directory" under a file, "Permission denied", "No space left on device").
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    // Starting past index 0 skips the root's slash, so "/a/b" tries "/a", then "/a/b".
    qsizetype from = 1;
    for (;;) {
        const qsizetype slash = path.indexOf(QLatin1Char('/'), from);
        const QString level = slash < 0 ? path : path.left(slash);
        // EEXIST also comes when a file holds the name. A deeper level then fails with the
        // system's own reason, and for the last level the isDir check below gives it.
        if (::mkdir(QFile::encodeName(level).constData(), 0777) != 0 && errno != EEXIST)
            return qt_error_string(errno);
        if (slash < 0)
            break;
        from = slash + 1;
    }
    if (!QFileInfo(path).isDir())
        return qt_error_string(ENOTDIR);
    return QString();
}

QStringList LeftoversOf(const QString &folder, const QString &id)
{
    QStringList paths;
    for (const QString &suffix : {JournalSuffix, TimingSuffix}) {
        const QString record = id + suffix;
        paths << PathOf(folder, id, suffix + TemporarySuffix);
        // A whole write's temporary: the record's name and six characters.
        for (const QString &name :
             QDir(folder).entryList({record + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden))
            paths << QDir(folder).filePath(name);
    }
    return paths;
}

QString SetAside(StateFiles &files, const QString &path)
{
    // An empty result from Rename is taken as success.
    const QString aside = freeName(path, QStringLiteral(".damaged"));
    return files.Rename(path, aside).isEmpty() ? aside : QString();
}

QString KeptCopyPath(const QString &folder, const QString &logName, const QDateTime &when)
{
    QString stem = QFileInfo(logName).completeBaseName();
    if (stem.isEmpty())
        stem = QStringLiteral("Untitled");
    stem += QStringLiteral(" unsaved ") + when.toString(QStringLiteral("yyyy-MM-dd HHmm"));
    return freeName(QDir(folder).filePath(stem), QStringLiteral(".tlg"));
}

QString UnsavedBeside(const QString &logPath)
{
    return freeName(logPath, QStringLiteral(".unsaved"));
}

} // namespace RecoveryFiles
