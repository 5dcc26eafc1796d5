// The transport panel's window factory, its default place and its opening at start-up.
#include "transport/ui/ttransportwindowfactory.h"

#include "frame/base/fcast.h"
#include "frame/base/finitializer.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/upoint.h"
#include "frame/gui/skins/uiwizard.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"
#include "transport/ui/ttransporthost.h"
#include "transport/ui/ttransportwindow.h"

TTransportWindowFactory& TTransportWindowFactory::get()
{
    static TTransportWindowFactory factory;
    return factory;
}

bool TTransportWindowFactory::ownsWindow(UWindow* window) { return window && window->isKindOf<TTransportWindow>(); }

bool TTransportWindowFactory::belongsTo(UWindow* window, CmObject*) { return ownsWindow(window); }

UWindow* TTransportWindowFactory::createWindow(CmObject*)
{
    if (UWindow* open = TTransportHost::findPanel())
        return open;
    return TTransportHost::openPanel();
}

namespace {
constexpr int32_t kLeftMargin = 50;
constexpr int32_t kBottomMargin = 100;
} // namespace

bool initTransportWindowDefaults()
{
    // Registers the factory with the window manager before any layout is applied.
    TTransportWindowFactory::get();
    FDefaultPool* pool = FDefaultPool::get();
    FDefaults* section = pool ? pool->getSection(TTransportWindow::kSettingsSection, 0, true) : nullptr;
    if (!section || section->getObject("Location", "UPoint"))
        return true;
    // Below the frame's menus and the project window's tool bars, near the bottom of the screen: it
    // stays clear of the menu bar and of the dialogs that open in the middle.
    const URect screen = UDesktop::getScreenBounds();
    UIWizard* wizard = UIWizard::getExisting();
    UIDescription* skin = wizard ? wizard->getDescription() : nullptr;
    const UBitmap* bitmap = skin ? skin->getBitmap("bmTransportMain") : nullptr;
    const int32_t height = bitmap ? bitmap->getHeight() : TTransportWindow::kHeight;
    section->setObject("Location", new UPoint(kLeftMargin, screen.bottom - screen.top - height - kBottomMargin));
    return true;
}

bool openTransportPanelAtStartUp()
{
    if (!TTransportHost::findPanel())
        TTransportHost::openPanel();
    return true;
}

namespace {
bool exitTransportWindow() { return true; }

const FInitializer gTransportWindowInit(&initTransportWindowDefaults, "TransportWindow");
const FTerminator gTransportWindowExit(&exitTransportWindow, "TransportWindow");
} // namespace
