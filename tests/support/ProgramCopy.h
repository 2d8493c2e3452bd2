#pragma once

#include "config/ConfigFile.h"

#include <QDir>
#include <QFile>
#include <QString>

// Copies the program at `program` into `folder` beside a configuration file
// of the defaults, so it runs as a portable copy whose start asks nothing.
// Gives the copy's path, or "" when it cannot be made.
inline QString MakeProgramCopy(const QString &program, const QString &folder)
{
    const QDir dir(folder);
    const QString copy = dir.filePath(QStringLiteral("brindlewax"));
    if (!QFile::copy(program, copy))
        return QString();
    if (ConfigFile::Write(dir.filePath(ConfigFile::FileName), ConfigFile::Defaults()).status
        != ConfigFile::WriteStatus::Saved)
        return QString();
    return copy;
}
