#include "platform/Platform.h"
#include "platform/QtCommonDialog.h"
#include "platform/QtDialogs.h"
#include "platform/QtWindowPlacement.h"
#include "platform/QtWaiter.h"

Platform MakeQtPlatform()
{
    Platform p;
    p.clock = std::make_unique<SystemClock>();
    p.dialogs = std::make_unique<QtDialogs>();
    p.commonDialog = std::make_unique<QtCommonDialog>();
    p.placement = std::make_unique<QtWindowPlacement>();
    p.waiter = std::make_unique<QtWaiter>();
    return p;
}
