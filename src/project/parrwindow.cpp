// The project window: one time edit controller with the project's arrange
// controller as its only unit, over the desktop's frame client area; and the
// project browser, a child window of it.

#include "project/parrwindow.h"

#include "engine/meditcontext.h"
#include "engine/mroot.h"
#include "frame/base/fcast.h"
#include "frame/base/fref.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/udocwindow.h"
#include "frame/gui/core/uwindow.h"
#include "project/parrange.h"
#include "project/parrexplorer.h"
#include "project/parrwind.h"
#include "timeedit/editors/mtimeeditcontroller.h"

namespace {

// The project window's style: a document window that fills the frame's client area.
constexpr int32_t kProjectWindowStyle = 0x800;

// The project browser of the document: the open one brought to the front, else a new one on the
// project window's time scale whose "Select Objects" reach that window's event area.
CmObject* openProjectBrowser(PArrangement& document, MRoot& root, UDesktop& desktop)
{
    if (UWindow* open = desktop.findWindow(PArrExplorer::kClassName, &root)) {
        open->bringToFront();
        return open;
    }
    auto* window = fCast<UWindow>(document.getWindow());
    PArrangeController* arrange = findArrangeController(window);
    auto* editor = arrange ? fCast<MTimeEditController>(arrange->getController()) : nullptr;
    PTimeScale* scale = editor ? editor->getTimeScale() : nullptr;
    if (!scale)
        return nullptr;
    auto* browser = new PArrExplorer(&root, scale);
    if (PArrExplorerController* unit = browser->getExplorerController())
        unit->setProjectWindow(arrange);
    (void)window->addChildWindow(browser);
    (void)browser->show();
    return browser;
}

} // namespace

CmObject* openProjectWindow(PArrangement& document, int32_t kind)
{
    MRoot* root = document.getRoot();
    // Without a desktop nobody would own or close the window.
    if (!root || !UDesktop::get())
        return nullptr;
    if (kind == 1)
        return openProjectBrowser(document, *root, *UDesktop::get());
    if (kind != 0)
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
