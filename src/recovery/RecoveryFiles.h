#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class StateFiles;

// The recovery records in the state folder. Each running copy of the program
// has an id and up to three files named after it: "<id>.lock", held while the
// copy runs, "<id>.journal", the journal of its log, and "<id>.timing", the
// record of its running timing. A record whose lock no running copy holds
// was left by a copy that ended without finishing.
namespace RecoveryFiles {

inline const QString LockSuffix = QStringLiteral(".lock");
inline const QString JournalSuffix = QStringLiteral(".journal");
inline const QString TimingSuffix = QStringLiteral(".timing");
// Added to a record's name while an earlier version wrote it anew.
inline const QString TemporarySuffix = QStringLiteral(".new");

// The file of a copy's record: the folder, the id and the suffix.
QString PathOf(const QString &folder, const QString &id, const QString &suffix);

// The ids of the copies that have a record or a lock in the folder, the
// copy whose newest file is oldest first.
QStringList CopiesIn(const QString &folder);

// An id no file in the folder bears yet: "copy-<process id>-<n>".
QString NewId(const QString &folder, qint64 processId);

// Makes the folder and those above it; gives the system's reason when it
// cannot, or an empty text.
QString MakeFolder(const QString &folder);

// The temporaries a whole write of the copy's records may have left beside
// them when the copy stopped in the middle of it.
QStringList LeftoversOf(const QString &folder, const QString &id);

// Moves a record that cannot be read out of the way under a name of its
// own beside it ("<name>.damaged", numbered when that is taken), and gives
// the new path; empty when it cannot be moved.
QString SetAside(StateFiles &files, const QString &path);

// A name in the folder for a copy of the log called `logName` that kept its
// unsaved changes: "week unsaved 2026-12-14 1142.tlg", numbered when taken.
QString KeptCopyPath(const QString &folder, const QString &logName, const QDateTime &when);

// A free name for the unsaved changes of the log at `logPath` when the
// state folder cannot keep them: "week.tlg.unsaved" beside it, numbered
// ("week.tlg 2.unsaved") when taken.
QString UnsavedBeside(const QString &logPath);

} // namespace RecoveryFiles
