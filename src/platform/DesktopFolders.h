#pragma once

#include "places/Places.h"

#include <QStringList>

// The folders the desktop gives the user and the program. A capability that
// keeps files of its own (recovery records, reports) adds its folder here.
class DesktopFolders
{
public:
    virtual ~DesktopFolders() = default;

    // The user's configuration, documents, home and state folders.
    virtual Places::UserFolders user() const = 0;
    // The shared read-only data folders, the first to look in first.
    virtual QStringList dataFolders() const = 0;
};
