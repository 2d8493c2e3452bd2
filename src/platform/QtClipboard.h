#pragma once

#include "platform/Clipboard.h"

// The clipboard of the running window system.
class QtClipboard final : public Clipboard
{
public:
    void SetText(const QString &text) override;
};
