/*
 * Places windows through Qt's native window handles and screen list.
 */
#pragma once

#include "platform/WindowPlacement.h"

class QtWindowPlacement final : public WindowPlacement
{
public:
    void SetTopMost(QWidget *window, bool on) override;
    bool IsOnScreen(const QRect &rect) const override;
};
