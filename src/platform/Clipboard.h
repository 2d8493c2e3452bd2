#pragma once

#include <QString>

// The system's clipboard, shared with every other program.
class Clipboard
{
public:
    virtual ~Clipboard() = default;

    // Puts the text on the clipboard, for pasting elsewhere.
    virtual void SetText(const QString &text) = 0;
};
