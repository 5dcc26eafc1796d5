// The common window of the modal dialogs: sizing around the content, the frame and the buttons.
#include "frame/gui/core/udialogwindow.h"

#include "frame/base/fclass.h"
#include "frame/gui/core/udrawport.h"

OX_UNREGISTERED_CLASS(UDialogWindow)

// A bit of its own: the dialogs are placed by their callers and remember neither size nor place.
UDialogWindow::UDialogWindow(const URect& client, const char* title) : UDialogWindow(client, kOwnModalDialog, title) {}

UDialogWindow::UDialogWindow(const URect& client, int32_t style, const char* title) : UWindow(client, style, title)
{
    URect borders;
    getFrameBorders(borders);
    const URect size = getSize();
    UView::setSize(URect(size.left, size.top, size.right + borders.left + borders.right,
                         size.bottom + borders.top + borders.bottom),
                   false);
    createLayerWindow(true);
}

bool UDialogWindow::onMouseDown(const UPoint& where)
{
    if (!frame_.onMouseDown(where))
        onDialogMouseDown(where);
    return true;
}

bool UDialogWindow::onMouseMove(const UPoint& where)
{
    return frame_.onMouseMove(where) || UWindow::onMouseMove(where);
}

bool UDialogWindow::onMouseUp(const UPoint& where)
{
    return frame_.onMouseUp() != UWindowFrame::kClient || UWindow::onMouseUp(where);
}

void UDialogWindow::drawButton(UDrawPort& port, const URect& box, const char* label)
{
    port.frameRect(box);
    port.drawText(label, box, 0, 0);
}
