// The project window: one time edit controller with the project's arrange
// controller as its only unit, over the desktop's frame client area.

#include "project/parrwindow.h"

#include "engine/meditcontext.h"
#include "engine/mroot.h"
#include "frame/base/fcast.h"
#include "frame/base/fref.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/udocwindow.h"
#include "frame/gui/core/uwindow.h"
#include "project/parrange.h"
#include "project/parrwind.h"
#include "timeedit/mtimeeditcontroller.h"

namespace {

// The project window's style: a document window that fills the frame's client area.
constexpr int32_t kProjectWindowStyle = 0x800;

} // namespace

CmObject* openProjectWindow(PArrangement& document, int32_t kind)
{
    MRoot* root = document.getRoot();
    // Without a desktop nobody would own or close the window.
    if (kind != 0 || !root || !UDesktop::get())
        return nullptr;
    FRef<MEditContext> context = FRef<MEditContext>::adopt(new MEditContext(root));
    auto* controller = new MTimeEditController;
    controller->addUnit(new PArrangeController(context.get()));
    context = nullptr;
    UWindow* window = controller->createWindow(UDesktop::getFrameClientRect(), kProjectWindowStyle);
    // The window holds the controller from here on.
    controller->release();
    if (!window)
        return nullptr;
    document.setWindow(window);
    window->show();
    return window;
}

PArrangeController* findArrangeController(UWindow* window)
{
    USkinDelegate* delegate = window ? window->getController() : nullptr;
    auto* controller = delegate ? fCast<MTimeEditController>(delegate->getOwner()) : nullptr;
    return controller ? fCast<PArrangeController>(controller->getUnit(0)) : nullptr;
}
