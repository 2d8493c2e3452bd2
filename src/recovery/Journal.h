#pragma once

#include "files/FileStamp.h"
#include "log/EntryText.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The journal of a log: a snapshot of its entries, then one short record
// for each change made to it since, appended as the change happens, so a
// change costs a few bytes whatever the size of the log. Plain text:
//
//   Brindlewax recovery journal 1
//   log<TAB>week.tlg                    the log's name as its title shows it
//   path<TAB>/home/ann/week.tlg         its file; empty when untitled
//   file<TAB>4523<TAB>3f2a...           that file as last read or saved
//   changes<TAB>0                       changes not saved at the snapshot
//   entries<TAB>2                       the snapshot: so many entry lines
//   entry<TAB>12-14-26<TAB>09:05 09:12    8 DESIGN
//   entry<TAB>12-14-26<TAB>09:20 09:31   12 CODE
//   insert<TAB>2<TAB>1                  a change: one entry put at row 2
//   entry<TAB>12-14-26<TAB>09:40 09:52   13 TEST
//   replace<TAB>0<TAB>1                 a change: the entry at row 0 replaced
//   entry<TAB>12-14-26<TAB>09:05 09:12    8 DESIGN    a comment
//   remove<TAB>2<TAB>1                  a change: one entry taken from row 2
//   saved                               the log was saved as it stands
//
// Rows count from 0. The log, path and file records may come again when the
// log is saved under another name. A change is counted as unsaved until the
// next "saved".
namespace Journal {

// The log's name and file.
struct Naming
{
    QString name;
    QString path;
    FileStamp file;

    bool operator==(const Naming &) const = default;
};

// The snapshot: the heading, the naming, the unsaved changes so far and
// the `count` entries that `date` and `line` give. The bytes go to `put` in
// pieces of about 256 KiB, so a large log is never held twice; a false from
// `put` stops the snapshot, which then gives false.
bool WriteSnapshot(const Naming &naming, qsizetype changes, qsizetype count,
                   const std::function<QString(qsizetype)> &date,
                   const std::function<QString(qsizetype)> &line,
                   const std::function<bool(QByteArrayView piece)> &put);
// The same snapshot of entries kept in UTF-8, read in place.
bool WriteSnapshot(const Naming &naming, qsizetype changes, const EntryText &entries,
                   const std::function<bool(QByteArrayView piece)> &put);
// The same snapshot, whole.
QByteArray Snapshot(const Naming &naming, qsizetype changes, qsizetype count,
                    const std::function<QString(qsizetype)> &date,
                    const std::function<QString(qsizetype)> &line);

// The records of one change.
QByteArray Inserted(qsizetype row, const QStringList &dates, const QStringList &lines);
QByteArray Replaced(qsizetype row, const QStringList &dates, const QStringList &lines);
QByteArray Removed(qsizetype row, qsizetype count);

// The log took another name or file.
QByteArray Named(const Naming &naming);
// The log was saved as it stands.
QByteArray Saved();

// The log a journal leads to.
struct Log
{
    Naming naming;
    qsizetype changes = 0; // changes made since the log was last saved
    QStringList dates;
    QStringList lines;
};

// Replays the journal. A last change cut short (the program stopped while
// writing it) is left out; anything else that does not read is damage, and
// gives nothing.
std::optional<Log> Read(QByteArrayView bytes);

} // namespace Journal
