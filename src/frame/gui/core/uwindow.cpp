// UWindow: lifecycle, controller messages, closing, activation, stored state, placement and painting.
#include "frame/gui/core/uwindow.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "frame/base/fclass.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/fmessenger.h"
#include "frame/base/fref.h"
#include "frame/base/uskindelegate.h"
#include "frame/gui/core/ubaseview.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/umenubar.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/uwindowmenu.h"
#include "frame/gui/core/uwindowplane.h"
#include "frame/gui/core/uwindowstate.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fstream.h"
#include "platform/window/windowsystem.h"

OX_UNREGISTERED_CLASS(UWindow)

namespace {
// Layer handles to window objects. A handle is never reused, and a window leaves the table when it
// closes, so a stale handle finds nothing instead of a dead object.
std::unordered_map<intptr_t, UWindow*>& handleTable()
{
    static std::unordered_map<intptr_t, UWindow*> table;
    return table;
}
intptr_t gLastHandle = 0;
bool gCloseDuringModal = false;

constexpr int32_t kBorder = 4;
} // namespace

bool getFrameBorders(URect& out)
{
    out = URect(kBorder, kBorder + 20, kBorder, kBorder);
    return true;
}

UWindow* UWindow::fromHandle(intptr_t handle)
{
    const auto found = handleTable().find(handle);
    return found == handleTable().end() ? nullptr : found->second;
}

void UWindow::setCloseDuringModal(bool allow) { gCloseDuringModal = allow; }

UWindow::UWindow() = default;

UWindow::UWindow(const UWindow& other) = default;

UWindow::UWindow(const URect& sizeRect, int32_t style, const char* name)
    : UView(sizeRect, name), sizeLimits_(80, 20, 10000, 10000), style_(style), state_(kDeferred)
{
    setFlag(kVisible, false);
}

UWindow::~UWindow()
{
    // Still listed somewhere when it dies without close: take it out so nothing points at it.
    if (UDesktop* desktop = UDesktop::get(); desktop && desktop != this) {
        for (int32_t i = 0; i < UDesktop::kPlaneCount; ++i)
            if (UWindowPlane* plane = desktop->getPlane(i))
                plane->removeView(this);
        if (desktop->getActiveWindow() == this)
            desktop->setActiveWindow(this, false);
    }
    if (owner_)
        owner_->removeChildWindow(this);
    UWindowMenu::windowRemoved(nullptr, this); // no Window menu may keep an entry of a dead window
    releaseShape();
    setMenuBar(nullptr);
    for (UWindow* child : childWindows_)
        child->owner_ = nullptr;
    if (hwnd_)
        handleTable().erase(hwnd_);
    destroyLayerWindow();
    setController(nullptr);
    pixels_.reset();
}

void UWindow::createLayerWindow(bool child)
{
    if (hwnd_)
        return;
    hwnd_ = ++gLastHandle;
    handleTable()[hwnd_] = this;
    normalRect_ = getSize();
    reallocatePixels();
    if (child)
        attachToLayer();
}

void UWindow::reallocatePixels()
{
    if (!hwnd_)
        return;
    const int32_t w = std::max(1, getClientRect().getWidth());
    const int32_t h = std::max(1, getClientRect().getHeight());
    if (pixels_) {
        const URect bounds = pixels_->getBounds();
        if (bounds.getWidth() == w && bounds.getHeight() == h)
            return;
        pixels_.reset(); // the layer shows the new size from the next paint on
    }
    pixels_ = FRef<UBitmap>::adopt(new UBitmap(UPoint(w, h)));
}

void UWindow::setController(USkinDelegate* controller)
{
    if (controller == controller_)
        return;
    if (controller)
        controller->retainDelegate();
    if (controller_)
        controller_->releaseDelegate();
    controller_ = controller;
}

int32_t UWindow::tellController(FMessage& message) { return controller_ ? controller_->handleMessage(message) : 0; }

const char* UWindow::getBaseViewName()
{
    if (settingsName_.isEmpty()) {
        UView* first = getFirstView();
        if (first && first->isKindOf<UBaseView>() && !first->isClass<UBaseView>())
            settingsName_.assign(first->getClassName());
        else
            settingsName_.assign(getClassName());
    }
    return settingsName_.getText();
}

void UWindow::setDeferDrawing(bool defer) { state_ = defer ? (state_ | kDeferred) : (state_ & ~kDeferred); }

// ---- Closing ------------------------------------------------------------------------------------

bool UWindow::canClose()
{
    if (UController* controller = UController::get()) {
        if (controller->isModalLoopRunning() && !gCloseDuringModal)
            return false;
        if (controller->isModal())
            return false;
    }
    // A window in the modal plane that no controller knows of (tests, start-up) blocks as well.
    UDesktop* desktop = UDesktop::get();
    if (desktop && desktop->getFrontModalWindow() && desktop->getFrontModalWindow() != this)
        return gCloseDuringModal;
    return true;
}

bool UWindow::queryClose()
{
    if (!canClose())
        return false;
    if (controller_) {
        FRef<FMessage> request = FRef<FMessage>::adopt(new FMessage(FMessageId::kWindowCloseRequest));
        request->setObject("Window", this, false);
        if (tellController(*request) == -1)
            return false;
    }
    return true;
}

bool UWindow::onCloseRequest()
{
    if (!queryClose())
        return false;
    while (!childWindows_.empty()) {
        UWindow* first = childWindows_.front();
        if (!first->onCloseRequest() || (!childWindows_.empty() && childWindows_.front() == first))
            return false;
    }
    UView* only = getFirstView();
    if (only && only == getLastView() && only->isKindOf<UBaseView>())
        static_cast<UBaseView*>(only)->closeWindow();
    else
        close();
    return true;
}

bool UWindow::close()
{
    retain(); // the steps below may drop other references; we release our own at the end
    {
        FRef<FMessage> notice = FRef<FMessage>::adopt(new FMessage("Before Close"));
        notice->setObject("Window", this, false);
        UView* only = getFirstView();
        if (tellController(*notice) == 0 && only && only == getLastView() && only->isKindOf<UBaseView>())
            only->handleMessage(*notice);
    }
    FDefaultPool* pool = FDefaultPool::get();
    if (pool && (style_ & kStoreSize)) {
        auto* size = new UPoint;
        getClientSize(*size);
        pool->setObject(getBaseViewName(), "Size", size, getSettingsVersion());
    }
    if (pool && (style_ & kStoreLocation)) {
        auto* where = new UPoint;
        getPosition(*where);
        if (isKindOf("UPanel"))
            *where = UPoint(where->x - UDesktop::getFrameClientOrigin().x, where->y - UDesktop::getFrameClientOrigin().y);
        pool->setObject(getBaseViewName(), "Location", where, getSettingsVersion());
    }
    if (owner_)
        owner_->removeChildWindow(this);
    // Each owned window leaves the list as it closes; one that stays is taken out so this ends.
    while (!childWindows_.empty()) {
        UWindow* first = childWindows_.front();
        first->close();
        if (!childWindows_.empty() && childWindows_.front() == first)
            removeChildWindow(first);
    }
    FDependencies::flushDeferred(nullptr);
    onFocusLost();
    if (UDesktop* desktop = UDesktop::get())
        desktop->removeWindow(this);
    FMessenger::cancelMessages(this);
    if (hwnd_) {
        handleTable().erase(hwnd_);
        layerShown_ = false;
        destroyLayerWindow();
    }
    release();
    release(); // the reference the creator handed to the window
    return true;
}

// ---- Activation and owned windows ---------------------------------------------------------------

bool UWindow::activate(bool active)
{
    FRef<FMessage> notice = FRef<FMessage>::adopt(new FMessage("On Activate"));
    notice->setInt("State", active ? 1 : 0);
    tellController(*notice);
    if (layerWindow_ && layer_ == getLayer())
        layer_->invalidate(layerWindow_); // the caption shows the new state
    for (UWindow* child : std::vector<UWindow*>(childWindows_))
        if (child->getStyle() & kFollowsOwner)
            active ? child->show() : child->hide();
    return UView::activate(active);
}

bool UWindow::onActivate()
{
    if (UDesktop* desktop = UDesktop::get())
        desktop->setActiveWindow(this, true);
    activate(true);
    return true;
}

bool UWindow::onDeactivate()
{
    if (UDesktop* desktop = UDesktop::get())
        desktop->setActiveWindow(this, false);
    activate(false);
    return true;
}

bool UWindow::bringToFront()
{
    if (isMinimized())
        minimize(false);
    UDesktop* desktop = UDesktop::get();
    if (desktop) {
        const int32_t plane = UDesktop::planeOf(this);
        if (plane >= 0)
            desktop->getPlane(plane)->bringViewToFront(this);
    }
    if (!desktop || desktop->getActiveWindow() != this)
        onActivate();
    return true;
}

bool UWindow::isFrontWindow()
{
    UDesktop* desktop = UDesktop::get();
    const int32_t plane = UDesktop::planeOf(this);
    return desktop && plane >= 0 && desktop->getPlane(plane)->getFrontWindow() == this;
}

UView* UWindow::checkFocusView()
{
    if (focusView_ && focusView_ != this && !hasView(focusView_))
        focusView_ = nullptr;
    return focusView_;
}

bool UWindow::addChildWindow(UWindow* window)
{
    if (!window || window == this || window->owner_ == this)
        return false;
    if (window->owner_)
        window->owner_->removeChildWindow(window);
    UWindowMenu::windowRemoved(nullptr, window); // listed as a top-level window until now
    childWindows_.push_back(window);
    window->owner_ = this;
    UWindowMenu::windowAdded(this, window);
    if (UDesktop* desktop = UDesktop::get())
        desktop->changed(1);
    return true;
}

bool UWindow::removeChildWindow(UWindow* window)
{
    const auto found = std::find(childWindows_.begin(), childWindows_.end(), window);
    if (found == childWindows_.end())
        return false;
    childWindows_.erase(found);
    UWindowMenu::windowRemoved(this, window);
    window->owner_ = nullptr;
    if (UDesktop* desktop = UDesktop::get())
        desktop->changed(1);
    return true;
}

void UWindow::setName(const char* name)
{
    UView::setName(name);
    UWindowMenu::windowRenamed(this);
    if (UDesktop* desktop = UDesktop::get(); desktop && desktop != this)
        desktop->changed(1);
}

// ---- Messages and tests -------------------------------------------------------------------------

int32_t UWindow::handleMessage(FMessage& message)
{
    if (const int32_t answer = handleMenuItemMessage(message))
        return answer;
    if (message.isName("Activate")) {
        bringToFront();
        return 1;
    }
    if (message.isName("closeWindow")) {
        onCloseRequest();
        return 1;
    }
    if (message.isName("ModelCompare")) {
        UView* first = getFirstView();
        if (first && first->isKindOf<UBaseView>() && first->handleMessage(message) == 1)
            return 1;
    }
    if (!controller_)
        return CmObject::handleMessage(message);
    if (CmObject* object = controller_->getOwner())
        return object->handleMessage(message);
    return controller_->handleMessage(message);
}

bool UWindow::showNextViewAt(const UPoint& where)
{
    UView* view = findViewAt(where, false);
    if (view && view->isClass<UBaseView>()) {
        static_cast<UBaseView*>(view)->showNextContentView();
        return true;
    }
    return false;
}

bool UWindow::isKindOfWindow(const char* className)
{
    if (isKindOf(className))
        return true;
    UView* first = getFirstView();
    return first && first->isKindOf(className);
}

bool UWindow::isKindOfWindow(const FClass& kind)
{
    if (isKindOfClass(kind))
        return true;
    UView* first = getFirstView();
    return first && first->isKindOfClass(kind);
}

bool UWindow::hitTest(const UPoint& where) const
{
    if (!isVisible())
        return false;
    if (layerWindow_ && layer_ == getLayer()) {
        const platform::PixelRect r = layer_->getWindowRect(layerWindow_);
        return layer_->isVisible(layerWindow_) && URect(r.left, r.top, r.right, r.bottom).pointInside(where);
    }
    return getSize().pointInside(where);
}

bool UWindow::hasName(const char* name) const
{
    return std::strcmp(getName() ? getName() : "", name ? name : "") == 0;
}

bool UWindow::onMouseDown(const UPoint& where)
{
    UController* controller = UController::get();
    if (!controller)
        return UView::onMouseDown(where);
    // A press that arrives while another one holds the mouse goes nowhere.
    const bool wasCaptured = controller->setMouseCaptured(true);
    bool handled = false;
    if (!wasCaptured) {
        // A text edit of this window ends before the click elsewhere is handled.
        UView* edit = controller->getTextEditView();
        if (edit && edit->getWindow() == this && findViewAt(where, true) != edit) {
            controller->suspendFocus();
            controller->flushPaintAndTimers();
        }
        handled = UView::onMouseDown(where);
    }
    controller->setMouseCaptured(wasCaptured);
    return handled;
}

bool UWindow::onMouseUp(const UPoint& where)
{
    UController* controller = UController::get();
    if (!controller)
        return UView::onMouseUp(where);
    const bool wasCaptured = controller->setMouseCaptured(true);
    const bool handled = !wasCaptured && UView::onMouseUp(where);
    controller->setMouseCaptured(wasCaptured);
    return handled;
}

namespace {
constexpr uint8_t kHelpKey = 40; // F1
constexpr uint8_t kAllModifiers = UKeyCode::kShift | UKeyCode::kAlt | UKeyCode::kCtrl;
UWindow::HelpShower gHelpShower = nullptr;

UView* onlyBaseView(const UWindow& window)
{
    UView* only = window.getFirstView();
    return only && only == window.getLastView() && only->isKindOf<UBaseView>() ? only : nullptr;
}
} // namespace

void UWindow::setHelpShower(HelpShower shower) { gHelpShower = shower; }

bool UWindow::onKeyDown(const UKeyCode& key)
{
    // F1 alone or with all three modifiers is the help key; it shows the window's help topic
    // where online help exists.
    if (key.code == kHelpKey && (key.modifiers == 0 || (key.modifiers & kAllModifiers) == kAllModifiers)) {
        if (gHelpShower && helpTopic_.getLength() > 0)
            (void)gHelpShower(helpTopic_.getText());
        return true;
    }
    if (UView* base = onlyBaseView(*this))
        return base->onKeyDown(key);
    return UView::onKeyDown(key);
}

bool UWindow::onKeyUp(const UKeyCode& key)
{
    if (UView* base = onlyBaseView(*this))
        return base->onKeyUp(key);
    return UView::onKeyUp(key);
}

void UWindow::onEnterSizeMove()
{
    FRef<FMessage> notice = FRef<FMessage>::adopt(new FMessage(FMessageId::kWindowEnterSizeMove));
    tellController(*notice);
}

void UWindow::onExitSizeMove()
{
    FRef<FMessage> notice = FRef<FMessage>::adopt(new FMessage(FMessageId::kWindowExitSizeMove));
    tellController(*notice);
}

// ---- Showing and hiding -------------------------------------------------------------------------

bool UWindow::show()
{
    if (!hwnd_)
        return false;
    if (isVisible())
        return true;
    if (!(state_ & kPlacementApplied)) {
        FDefaultPool* pool = FDefaultPool::get();
        if (pool && (style_ & kStoreSize))
            if (auto* size = dynamic_cast<UPoint*>(pool->getObject(getBaseViewName(), "Size", "UPoint", getSettingsVersion())))
                setClientSize(*size);
        if (pool && (style_ & kStoreLocation))
            if (auto* where = dynamic_cast<UPoint*>(pool->getObject(getBaseViewName(), "Location", "UPoint", getSettingsVersion()))) {
                UPoint p(*where);
                if (isKindOf("UPanel")) // panels keep places relative to the frame's client area
                    p = UPoint(p.x + UDesktop::getFrameClientOrigin().x, p.y + UDesktop::getFrameClientOrigin().y);
                setPosition(p);
            }
    }
    state_ |= kPlacementApplied;
    const bool deferred = isDrawingDeferred();
    setDeferDrawing(true);
    UView::show();
    setDeferDrawing(deferred);
    FRef<FMessage> notice = FRef<FMessage>::adopt(new FMessage("Before Open"));
    tellController(*notice);
    if (!(style_ & kMinimizeBox))
        state_ &= ~(kMinimized | kMaximized);
    layerShown_ = true;
    const URect oldClient = getClientRect();
    updateSize();
    updateClientRect();
    if (!oldClient.isEqual(getClientRect()))
        sizeChanged(oldClient);
    URect all;
    invalidate(getBounds(all));
    UDesktop* desktop = UDesktop::get();
    if (!desktop || desktop->getActiveWindow() != this)
        onActivate();
    return true;
}

bool UWindow::hide()
{
    if (!hwnd_)
        return false;
    if (!isVisible())
        return true;
    state_ = (state_ & ~kDrawn) | kDeferred;
    layerShown_ = false;
    updateClientRect();
    updateSize();
    UView::hide();
    return true;
}

// ---- Stored state -------------------------------------------------------------------------------

bool UWindow::store(FAttributes& attributes)
{
    UWindowState state;
    state.capture(*this);
    state.store(attributes, (style_ & kResizable) != 0);
    if (controller_ && controller_->getOwner())
        return controller_->getOwner()->store(attributes);
    return true;
}

bool UWindow::restore(FAttributes& attributes)
{
    UWindowState state;
    state.restore(attributes);
    state.apply(*this);
    if (controller_ && controller_->getOwner())
        return controller_->getOwner()->restore(attributes);
    return true;
}

bool UWindow::writeState(FStream& stream)
{
    UWindowState state;
    state.capture(*this);
    return state.write(stream);
}

bool UWindow::readState(FStream& stream)
{
    UWindowState state;
    if (!state.read(stream))
        return false;
    state.apply(*this);
    return true;
}
