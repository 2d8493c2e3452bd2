#pragma once

#include "files/LogFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// One log that two machines change: the entry both had, one of each side's
// own, and the question a save asks when the file changed meanwhile.
namespace SharedLog {

inline const QString Date = QStringLiteral("12-14-26");
inline const QString Saved = QStringLiteral("08:00 08:30   31 CODE      ");
inline const QString Ours = QStringLiteral("09:05 09:15   11 DESIGN    ");
inline const QString Theirs = QStringLiteral("10:00 10:10   11 TEST      ");
inline const QString Question =
    QStringLiteral("week.tlg was changed on another machine or by another program since it was "
                   "opened. Merge the changes? (Yes merges, No replaces it with this log, "
                   "Cancel keeps it unsaved)");

// The file of `lines`, each of the same day.
inline QByteArray bytes(const QStringList &lines)
{
    return LogFile::Format(QStringList(lines.size(), Date), lines);
}

} // namespace SharedLog
