#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

// The recovery records in the state folder. Each running copy of the program
// has an id and up to three files named after it: "<id>.lock", held while the
// copy runs, "<id>.journal", the journal of its log, and "<id>.timing", the
// record of its running timing. A record whose lock no running copy holds
// was left by a copy that ended without finishing.
namespace RecoveryFiles {

inline const QString LockSuffix = QStringLiteral(".lock");
inline const QString JournalSuffix = QStringLiteral(".journal");
inline const QString TimingSuffix = QStringLiteral(".timing");
// Added to a record's name while it is written anew.
inline const QString TemporarySuffix = QStringLiteral(".new");

// The file of a copy's record: the folder, the id and the suffix.
QString PathOf(const QString &folder, const QString &id, const QString &suffix);

// The ids of the copies that have a record or a lock in the folder, the one
// last written first.
QStringList CopiesIn(const QString &folder);

// An id no file in the folder bears yet: "copy-<process id>-<n>".
QString NewId(const QString &folder, qint64 processId);

// Writes the whole file through a temporary beside it that then takes its
// place, so the file is always either the old one or the new one. Nothing
// waits for the disk: the system writes the bytes out in its own time,
// and a program that is killed loses none of them. Gives the system's
// reason when it fails, or an empty text.
QString WriteWhole(const QString &path, const QByteArray &bytes);
// The same, the bytes put in by `write` in as many pieces as it likes (each
// through `put`, which gives false when a piece cannot be written).
QString WriteWhole(const QString &path,
                   const std::function<bool(const std::function<bool(QByteArrayView)> &put)> &write);

// Moves a record that cannot be read out of the way under a name of its
// own beside it ("<name>.damaged", numbered when that is taken), and gives
// the new path; empty when it cannot be moved.
QString SetAside(const QString &path);

// A name in the folder for a copy of the log called `logName` that kept its
// unsaved changes: "week unsaved 2026-12-14 1142.tlg", numbered when taken.
QString KeptCopyPath(const QString &folder, const QString &logName, const QDateTime &when);

} // namespace RecoveryFiles
