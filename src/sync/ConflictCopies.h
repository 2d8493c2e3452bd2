#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

// The copies a file-sync engine makes of a log when two machines changed it
// at once, found by their names. The log's file name NAME.EXT is split at
// its last dot (a name without a dot is all NAME and has no ".EXT"); the
// copies are named
//   NAME.sync-conflict-YYYYMMDD-HHMMSS-DEVICE.EXT        (Syncthing)
//   NAME (conflicted copy [USER ]YYYY-MM-DD HHMMSS).EXT  (Nextcloud)
//   NAME (HOST's conflicted copy YYYY-MM-DD[ (N)]).EXT   (Dropbox)
// where DEVICE is letters and digits, USER and HOST are not empty and hold
// no parentheses, N numbers further copies of one day, and the date and the
// time must be ones the calendar and the clock have. Names are compared
// exactly, case included: another log's copies, and near misses, are not
// this log's.
namespace ConflictCopies {

enum class Maker { Syncthing, Nextcloud, Dropbox };

struct Copy
{
    QString name; // the copy's file name, as given
    Maker maker = Maker::Syncthing;
    QDate date;   // when the copy was made, as its name says
    QTime time;   // null when the name gives the day alone

    bool operator==(const Copy &) const = default;
};

// The copy that `name` is of the log `logFileName`, if it is one. Both are
// file names without a folder.
std::optional<Copy> Read(const QString &logFileName, const QString &name);

// The conflict copies of the log among the names of its folder, the oldest
// first (a copy with the day alone before the copies of that day with a
// time), names in order among equals.
QList<Copy> Find(const QString &logFileName, const QStringList &names);

} // namespace ConflictCopies
