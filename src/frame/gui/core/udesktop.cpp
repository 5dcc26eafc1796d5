// The desktop: planes and front windows, monitors and screen bounds, finding, collecting and
// closing windows.
#include "frame/gui/core/udesktop.h"

#include <algorithm>
#include <cstring>

#include "collect/cmcontainer.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fref.h"
#include "frame/base/uskindelegate.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udialogwindow.h"
#include "frame/gui/core/udocwindow.h"
#include "frame/gui/core/uwindowmenu.h"
#include "frame/gui/core/uwindowplane.h"
#include "platform/window/windowsystem.h"

OX_REGISTER_CLASS(UDesktop, 0)
OX_REGISTER_CLASS(USubView, 0)

namespace {
// Requests dispatched by actions reach the front panel and the front window first.
class DesktopDispatchSite final : public GActionDispatchSite {
public:
    DesktopDispatchSite() { GAction::setDispatchSite(this); }
    ~DesktopDispatchSite() { GAction::setDispatchSite(nullptr); }
    DesktopDispatchSite(const DesktopDispatchSite&) = delete;
    DesktopDispatchSite& operator=(const DesktopDispatchSite&) = delete;
    CmObject* getFrontPanel() override { return UDesktop::getFrontPanel(); }
    CmObject* getFrontWindow() override { return UDesktop::getFrontWindow(); }
};
DesktopDispatchSite gDispatchSite;
} // namespace

namespace {
constexpr size_t kMaxMonitors = 16;
constexpr int32_t kMaxClosings = 1000;

UDesktop* gDesktop = nullptr;
CmObject* gFrontPanelStandIn = nullptr;
CmObject* gFrontWindowStandIn = nullptr;
bool gSingleWindowMode = false;
URect gFrameClient;
UPoint gFrameOrigin;

std::vector<UDesktop::Monitor>& monitors()
{
    static std::vector<UDesktop::Monitor> table{{URect(0, 0, 1280, 1024), URect(0, 0, 1280, 1024), true}};
    return table;
}

const UDesktop::Monitor& primaryMonitor()
{
    for (const UDesktop::Monitor& monitor : monitors())
        if (monitor.primary)
            return monitor;
    return monitors().front();
}

bool isWindow(UWindow* window, const void* handle) { return window->isHWND(*static_cast<const intptr_t*>(handle)); }
bool isNamed(UWindow* window, const void* name) { return window->hasName(static_cast<const char*>(name)); }
bool isKind(UWindow* window, const void* name) { return window->isKindOfWindow(static_cast<const char*>(name)); }
bool isKindByClass(UWindow* window, const void* kind) { return window->isKindOfWindow(*static_cast<const FClass*>(kind)); }
// The test by name, or none for any window.
UDesktop::WindowTest byName(const char* className) { return className ? isKind : nullptr; }
} // namespace

UDesktop::UDesktop() : monitorCount_(static_cast<int32_t>(monitors().size()))
{
    UView::setSize(getScreenBounds(), false);
    updateClientRect();
    gDesktop = this;
    for (int32_t i = 0; i < kPlaneCount; ++i)
        UView::addView(new UWindowPlane(getScreenBounds()));
}

UDesktop::UDesktop(const UDesktop& other) : UWindow(other) {}

UDesktop::~UDesktop()
{
    if (gDesktop == this)
        gDesktop = nullptr;
}

UDesktop* UDesktop::get() { return gDesktop; }

void UDesktop::setMonitors(const std::vector<Monitor>& list)
{
    monitors() = list;
    if (monitors().size() > kMaxMonitors)
        monitors().resize(kMaxMonitors);
    if (monitors().empty())
        monitors().push_back({URect(0, 0, 1280, 1024), URect(0, 0, 1280, 1024), true});
}

void UDesktop::readMonitors(platform::WindowSystem& system)
{
    std::vector<Monitor> list;
    for (const platform::MonitorInfo& info : system.getMonitors()) {
        const URect rect(info.bounds.left, info.bounds.top, info.bounds.right, info.bounds.bottom);
        const URect work(info.workArea.left, info.workArea.top, info.workArea.right, info.workArea.bottom);
        list.push_back({rect, work, info.primary});
    }
    setMonitors(list);
}

void UDesktop::setFrameClientSize(int32_t width, int32_t height) { gFrameClient = URect(0, 0, width, height); }
void UDesktop::setFrameClientOrigin(const UPoint& screen) { gFrameOrigin = screen; }
UPoint UDesktop::getFrameClientOrigin() { return gFrameOrigin; }
void UDesktop::setSingleWindowMode(bool single) { gSingleWindowMode = single; }
bool UDesktop::isSingleWindowMode() { return gSingleWindowMode; }

// ---- Monitors -----------------------------------------------------------------------------------

int32_t UDesktop::countMonitors()
{
    monitorCount_ = static_cast<int32_t>(monitors().size());
    return monitorCount_;
}

int32_t UDesktop::getPrimaryMonitor()
{
    const auto& list = monitors();
    for (size_t i = 0; i < list.size() && static_cast<int32_t>(i) < monitorCount_; ++i)
        if (list[i].primary)
            return static_cast<int32_t>(i);
    return 0;
}

bool UDesktop::getMonitorRect(int32_t index, URect& out, bool workArea)
{
    const auto& list = monitors();
    if (index >= 0 && static_cast<size_t>(index) < list.size())
        out = workArea ? list[index].workArea : list[index].rect;
    else
        out = getSize();
    return true;
}

int32_t UDesktop::getMonitorAt(const UPoint& screenPoint)
{
    const auto& list = monitors();
    if (monitorCount_ <= 1)
        return 0;
    for (size_t i = 0; i < list.size() && static_cast<int32_t>(i) < monitorCount_; ++i)
        if (screenPoint.isInside(list[i].rect))
            return static_cast<int32_t>(i);
    return 0;
}

URect UDesktop::getScreenBounds()
{
    const auto& list = monitors();
    if (list.size() == 1) {
        // The primary screen without the task bar.
        const URect& work = list.front().workArea;
        return URect(0, 0, work.getWidth(), work.getHeight());
    }
    URect all(list.front().rect);
    for (const Monitor& monitor : list)
        all.join(monitor.rect);
    return all;
}

URect UDesktop::getFrameClientRect()
{
    if (gFrameClient.isEmpty()) {
        const URect screen = getScreenBounds();
        return URect(0, 0, screen.getWidth(), screen.getHeight());
    }
    return gFrameClient;
}

void UDesktop::centerRect(URect& rect)
{
    if (countMonitors() < 2) {
        rect.center(getFrameClientRect());
        if (rect.top < 30)
            rect.offset(0, 30 - rect.top);
        if (rect.left < 30)
            rect.offset(30 - rect.left, 0);
    } else {
        rect.center(primaryMonitor().rect);
    }
}

void UDesktop::updateSize()
{
    const URect screen = getScreenBounds();
    UView::setSize(URect(0, 0, screen.getWidth(), screen.getHeight()), false);
}

void UDesktop::updateClientRect() { setClientRect(URect(0, 0, getSize().getWidth(), getSize().getHeight())); }

// ---- Planes -------------------------------------------------------------------------------------

UWindowPlane* UDesktop::getPlane(int32_t index) const
{
    UView* view = getFirstView();
    for (int32_t i = 0; view && i < index; ++i)
        view = getNextView(view);
    return static_cast<UWindowPlane*>(view);
}

CmObject* UDesktop::getFrontPanel()
{
    if (gFrontPanelStandIn)
        return gFrontPanelStandIn;
    return gDesktop ? gDesktop->getFrontPanelWindow() : nullptr;
}

CmObject* UDesktop::getFrontWindow()
{
    if (gFrontWindowStandIn)
        return gFrontWindowStandIn;
    return gDesktop ? gDesktop->getFrontNormalWindow() : nullptr;
}

void UDesktop::setFrontPanel(CmObject* panel) { gFrontPanelStandIn = panel; }
void UDesktop::setFrontWindow(CmObject* window) { gFrontWindowStandIn = window; }

UWindow* UDesktop::getFrontModalWindow() const { return getModalPlane()->getFrontWindow(); }
UWindow* UDesktop::getFrontFullScreenWindow() const { return getFullScreenPlane()->getFrontWindow(); }
UWindow* UDesktop::getFrontPanelWindow() const { return getPanelPlane()->getFrontWindow(); }
UWindow* UDesktop::getFrontNormalWindow() const { return getNormalPlane()->getFrontWindow(); }
UWindow* UDesktop::getBackPanel() const { return getPanelPlane()->getBackWindow(); }

void UDesktop::showPanels(bool hide)
{
    for (UWindow* panel : getPanelPlane()->getWindows())
        if (!(panel->getStyle() & kKeepPanelShown))
            hide ? panel->hide() : panel->show();
}

int32_t UDesktop::countWindows() const
{
    int32_t count = 0;
    for (int32_t i = 0; i < kPlaneCount; ++i)
        count += getPlane(i)->countWindows();
    return count;
}

int32_t UDesktop::planeOf(const UWindow* window)
{
    if (!window)
        return -1;
    if (window->isKindOf<UDocWindow>() || window->isKindOf<UDialogWindow>())
        return kNormalPlane;
    // Panels, full-screen and popup windows are classes of the controls above the core: tested by name.
    if (window->isKindOf("UPanel"))
        return kPanelPlane;
    if (window->isKindOf("UFullScreenWindow"))
        return kFullScreenPlane;
    if (window->isKindOf("UPopupWindow"))
        return kPopupPlane;
    return -1;
}

bool UDesktop::addToPlane(int32_t plane, UWindow* window)
{
    UWindowPlane* target = getPlane(plane);
    if (!target || !window)
        return false;
    if (plane == kFullScreenPlane)
        if (UWindow* front = getFrontNormalWindow()) {
            front->setHilite(false);
            front->onFocusLost();
        }
    target->addView(window);
    window->setHilite(true);
    // Document windows are listed in the Window menu; owned ones come through their owner.
    if (plane == kNormalPlane && !window->getOwnerWindow())
        UWindowMenu::windowAdded(nullptr, window);
    changed(kWindowsChanged);
    return true;
}

bool UDesktop::removeWindow(UWindow* window)
{
    if (!window)
        return false;
    window->onFocusLost();
    UWindowMenu::windowRemoved(window->getOwnerWindow(), window);
    UWindowPlane* plane = nullptr;
    for (int32_t i = 0; i < kPlaneCount; ++i)
        if (getPlane(i)->hasWindow(window)) {
            plane = getPlane(i);
            plane->removeView(window);
        }
    if (activeWindow_ == window)
        activeWindow_ = nullptr;
    if (plane)
        changed(kWindowsChanged);
    if (closingAll_ || !plane)
        return true;
    if (UWindow* next = plane->getFrontWindow()) {
        next->setHilite(true);
        if (activeWindow_ != next)
            next->onActivate();
    }
    return true;
}

void UDesktop::setActiveWindow(UWindow* window, bool active)
{
    // With a controller the change goes through it (it also moves the focus) and comes back to
    // storeActiveWindow through its site.
    UController* controller = UController::get();
    if (controller && controller->keepsActiveWindowOn(this))
        controller->setActiveWindow(window, active);
    else
        storeActiveWindow(window, active);
}

void UDesktop::storeActiveWindow(UWindow* window, bool active)
{
    if (!window || window->isKindOf("UPopupWindow") || window->isKindOf("UFullScreenWindow"))
        return;
    if (active) {
        if (activeWindow_ && activeWindow_ != window)
            activeWindow_->setHilite(false);
        activeWindow_ = window;
        window->setHilite(true);
    } else if (activeWindow_ == window) {
        activeWindow_ = nullptr;
    }
}

// ---- Finding and collecting ---------------------------------------------------------------------

std::vector<UWindow*> UDesktop::allWindows() const
{
    std::vector<UWindow*> all;
    for (int32_t i = 0; i < kPlaneCount; ++i) {
        const std::vector<UWindow*> windows = getPlane(i)->getWindows();
        all.insert(all.end(), windows.begin(), windows.end());
    }
    return all;
}

UWindow* UDesktop::findWindowBy(WindowTest test, const void* argument) const
{
    for (UWindow* window : allWindows())
        if (test(window, argument))
            return window;
    return nullptr;
}

UWindow* UDesktop::findWindowByHWND(intptr_t handle) const
{
    // The handle table says which window a handle belongs to; the planes say it is still open.
    UWindow* window = UWindow::fromHandle(handle);
    return window && findWindowBy(isWindow, &handle) == window ? window : nullptr;
}

UWindow* UDesktop::findWindowWithName(const char* name) const { return findWindowBy(isNamed, name); }

UWindow* UDesktop::findWindowByName(const char* name) const
{
    for (UWindow* window : allWindows())
        if (std::strcmp(window->getBaseViewName(), name ? name : "") == 0)
            return window;
    return nullptr;
}

UWindow* UDesktop::findWindowForModel(USkinDelegate* controller) const
{
    for (UWindow* window : allWindows())
        if (window->getController() == controller)
            return window;
    return nullptr;
}

UWindow* UDesktop::findForModel(WindowTest test, const void* kind, const char* attribute, CmObject* model,
                                CmContainer* collect) const
{
    FRef<FMessage> compare = FRef<FMessage>::adopt(new FMessage("ModelCompare"));
    compare->setObject(attribute, model, false);
    for (UWindow* window : allWindows()) {
        if (test && !test(window, kind))
            continue;
        if (window->handleMessage(*compare) != 1)
            continue;
        if (!collect)
            return window;
        collect->add(window);
    }
    return nullptr;
}

UWindow* UDesktop::findWindow(const char* className, CmObject* model) const
{
    if (!model)
        return className ? findWindowBy(isKind, className) : nullptr;
    return findForModel(byName(className), className, "Model", model, nullptr);
}

UWindow* UDesktop::findWindow(const FClass& kind, CmObject* model) const
{
    if (!model)
        return findWindowBy(isKindByClass, &kind);
    return findForModel(isKindByClass, &kind, "Model", model, nullptr);
}

UWindow* UDesktop::findWindowForModels(const char* className, CmObject* models) const
{
    return models ? findForModel(byName(className), className, "Models", models, nullptr) : nullptr;
}

void UDesktop::collectWindowsForModel(const char* className, CmContainer& into, CmObject* model) const
{
    if (model)
        findForModel(byName(className), className, "Model", model, &into);
}

void UDesktop::collectWindowsForModels(const char* className, CmContainer& into, CmObject* models) const
{
    if (models)
        findForModel(byName(className), className, "Models", models, &into);
}

void UDesktop::collectWindows(const char* className, CmContainer& into) const
{
    for (UWindow* window : allWindows())
        if (!className || window->isKindOf(className))
            into.add(window);
}

void UDesktop::collectWindowsByController(const char* className, CmContainer& into) const
{
    for (UWindow* window : allWindows()) {
        USkinDelegate* controller = window->getController();
        if (controller && controller->getOwner() && (!className || window->isKindOf(className)))
            into.add(window);
    }
}

void UDesktop::collectViews(const char* className, CmContainer& into)
{
    for (UWindow* window : allWindows())
        window->collectViews(className, into);
}

UWindow* UDesktop::findViewAt(const UPoint& screenPoint) const
{
    // Front-most first: popups, modal windows, panels, full-screen windows, then normal windows.
    for (UWindow* window : allWindows())
        if (window->hitTest(screenPoint))
            return window;
    return nullptr;
}

// ---- Messages, closing, arranging ---------------------------------------------------------------

int32_t UDesktop::handleMessage(FMessage& message)
{
    for (UWindow* window : allWindows())
        window->handleMessage(message);
    return 1;
}

bool UDesktop::closeWindowsOfClass(const char* className)
{
    bool closed = false;
    for (int32_t i = 0; i < kMaxClosings; ++i) {
        UWindow* window = findWindow(className, nullptr);
        if (!window)
            break;
        window->close();
        closed = true;
    }
    return closed;
}

bool UDesktop::closeAllWindows()
{
    if (!canClose())
        return false;
    closingAll_ = true;
    for (int32_t i = 0; i < kPlaneCount; ++i) {
        UWindowPlane* plane = getPlane(i);
        while (UWindow* window = plane->getFrontWindow()) {
            window->close();
            // A window whose close left it listed is taken out, so that the loop always ends.
            plane->removeView(window);
        }
    }
    closingAll_ = false;
    return true;
}

bool UDesktop::tileWindows(bool horizontal, const std::vector<UWindow*>* windows,
                           const std::vector<UWindow*>* excluded)
{
    if (!windows) {
        const std::vector<UWindow*> normal = getNormalPlane()->getWindows();
        return UWindow::tileWindows(horizontal, &normal, excluded);
    }
    return UWindow::tileWindows(horizontal, windows, excluded);
}

bool UDesktop::cascadeWindows(const std::vector<UWindow*>* windows, const std::vector<UWindow*>* excluded)
{
    if (!windows) {
        const std::vector<UWindow*> normal = getNormalPlane()->getWindows();
        return UWindow::cascadeWindows(&normal, excluded);
    }
    return UWindow::cascadeWindows(windows, excluded);
}
