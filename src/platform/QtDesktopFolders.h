#pragma once

#include "platform/DesktopFolders.h"

// The folders the desktop's standard locations name for the user running the
// program, under the organisation and application names the program has set.
class QtDesktopFolders final : public DesktopFolders
{
public:
    Places::UserFolders user() const override;
    QStringList dataFolders() const override;
};
