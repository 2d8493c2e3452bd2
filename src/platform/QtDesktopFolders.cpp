/*
 * Answers where the user's folders lie, from Qt's standard locations: the application's writable
 * config and state places, the user's home, and the generic data locations.
 */
#include "platform/QtDesktopFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

Places::UserFolders QtDesktopFolders::user() const
{
    Places::UserFolders folders;
    folders.config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    // The documents folder is named even where the user has none.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents path is kept only when it is not empty and names an existing folder; otherwise
    // the field keeps its default.
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        folders.documents = documents;
    folders.home = QDir::homePath();
    folders.state = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return folders;
}

QStringList QtDesktopFolders::dataFolders() const
{
    // Qt lists the writable location first.
    return QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
}
