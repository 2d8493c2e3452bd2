#pragma once

#include "platform/Trash.h"

// The trash of the desktop the program runs on (the freedesktop.org trash
// in the user's data folder on this platform).
class QtTrash final : public Trash
{
public:
    QString MoveToTrash(const QString &path) override;
};
