#pragma once

#include <QString>

// The desktop's trash, where a file goes that the user may still want back.
class Trash
{
public:
    virtual ~Trash() = default;

    // Moves the file at `path` to the trash; gives "" when it is there, else
    // the reason it is still where it was.
    virtual QString MoveToTrash(const QString &path) = 0;
};
