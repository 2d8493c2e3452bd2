/*
 * Moves one file to the desktop trash, returning an empty string on success or else a reason.
 */
#include "platform/QtTrash.h"

#include <QFile>

QString QtTrash::MoveToTrash(const QString &path)
{
    QFile file(path);
    if (file.moveToTrash())
        return QString();
    return file.errorString().isEmpty() ? QStringLiteral("The trash cannot take it")
                                        : file.errorString();
}
