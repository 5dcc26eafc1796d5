// UWindow: its own menu bar, and the answer of a window to its entry in a Window menu.
#include "frame/base/fmessage.h"
#include "frame/gui/core/umenubar.h"
#include "frame/gui/core/umenuitem.h"
#include "frame/gui/core/uwindow.h"

void UWindow::setMenuBar(UMenuBar* bar)
{
    if (bar == menuBar_.get())
        return;
    menuBar_ = FRef<UMenuBar>::retain(bar);
}

int32_t UWindow::handleMenuItemMessage(FMessage& message)
{
    if (!message.isId(UMenuItem::kExecute))
        return 0;
    CmObject* object = message.getObject("MenuItem");
    if (!object || !object->isKindOf<UMenuItem>())
        return 0;
    auto* item = static_cast<UMenuItem*>(object);
    if (item->getTag() >= 0 || item->getReceiver() != this)
        return 0;
    bringToFront();
    return 1;
}
