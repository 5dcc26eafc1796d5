// The controller's input state: active window and application activation, keyboard focus and its
// keys, mouse capture, mouse-over tracking, presses routed by screen point, drag detection and the
// modifier keys.
#include <algorithm>
#include <cstring>
#include <string>

#include "frame/gui/core/uctrler.h"

#include "frame/gui/core/ucursor.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/ukeytable.h"
#include "frame/gui/core/urect.h"
#include "frame/gui/core/uview.h"

// Windows and activation ---------------------------------------------------------------------------

void UController::setActiveWindow(UView* window, bool active)
{
    if (!window || window->isKindOf("UPopupWindow") || window->isKindOf("UFullScreenWindow"))
        return;
    site_->setActiveWindow(window, active);
    if (active)
        updateFocus(window);
}

bool UController::keepsActiveWindowOn(const UView* desktop) const
{
    return desktop && dynamic_cast<UDesktopSite*>(site_) != nullptr;
}

bool UController::updateFocus(UView* window)
{
    if (!window)
        return false;
    window->onFocusGained();
    // The window keeps its own focus view in the window layer; here the focus stays where it is
    // when it lies in that window, and leaves a window that is no longer active.
    if (focusView_ && focusView_->getWindow() != window) {
        UView* old = focusView_;
        focusView_ = nullptr;
        if (old->isAttached()) {
            if (!old->isDrawingDeferred())
                old->showFocus(false);
            old->onFocusLost();
        }
    }
    return true;
}


bool UController::isAppActive()
{
    UController* controller = get();
    return controller && controller->appActive_;
}

void UController::setAppActive(bool active)
{
    if (hoveredView_) {
        UView* hovered = hoveredView_;
        hovered->onMouseExit(UPoint(0, 0));
        hovered->onMouseUp(UPoint(0, 0));
    }
    appActive_ = active;
    if (active)
        resumeFocus();
    else
        suspendFocus();
}

void UController::suspendFocus()
{
    savedFocusView_ = focusView_;
    if (UView* view = focusView_) {
        focusView_ = nullptr;
        view->showFocus(false);
        view->onFocusLost();
    }
}

void UController::resumeFocus()
{
    UView* view = savedFocusView_;
    if (!view)
        return;
    focusView_ = view;
    if (view->isVisible()) {
        view->onFocusGained();
        view->showFocus(true);
    }
}

void UController::setTextEditView(UView* view)
{
    if (!view && textEditView_) {
        if (savedFocusView_ == textEditView_)
            savedFocusView_ = nullptr;
        if (focusView_ == textEditView_)
            focusView_ = nullptr;
    }
    textEditView_ = view;
}

// Keyboard focus -----------------------------------------------------------------------------------

namespace {
bool canTakeFocus(UView* view, void*) { return view->canTakeFocus(); }
} // namespace

bool UController::setFocusView(UView* view)
{
    if (!view || !view->getWindow())
        return false;
    if (view == focusView_)
        return true;
    if (UView* old = focusView_) {
        focusView_ = nullptr;
        if (!old->isDrawingDeferred())
            old->showFocus(false);
        old->onFocusLost();
    }
    focusView_ = view;
    view->onFocusGained();
    if (!view->isDrawingDeferred())
        view->showFocus(true);
    return true;
}

bool UController::moveFocus(bool forward, bool arrows)
{
    UView* focus = focusView_;
    if (!focus) {
        if (arrows)
            return false;
        UView* window = site_->getFrontModalWindow();
        if (!window)
            window = site_->getFrontWindow();
        UView* first = window ? window->findView(canTakeFocus, nullptr) : nullptr;
        return first && setFocusView(first);
    }
    // Arrows move only among controls, and only within one group.
    if (arrows && !focus->isKindOf("UControl"))
        return false;
    UView* candidate = nullptr;
    UView* current = focus;
    for (UView* container = focus->getParent(); container && !candidate; container = container->getParent()) {
        candidate = forward ? container->findViewAfter(canTakeFocus, nullptr, current)
                            : container->findViewBefore(canTakeFocus, nullptr, current);
        if (arrows)
            break;
        current = container;
    }
    if (!candidate) {
        UView* scope = arrows ? focus->getParent() : focus->getWindow();
        if (!scope)
            return false;
        candidate = forward ? scope->findView(canTakeFocus, nullptr) : scope->findViewBackward(canTakeFocus, nullptr);
    }
    if (!candidate || candidate == focus)
        return false;
    return setFocusView(candidate);
}

bool UController::handleFocusKeys(const UKeyCode& key)
{
    if (key.modifiers & (UKeyCode::kAlt | UKeyCode::kCtrl | 0x8))
        return false;
    // Keys a text edit does not take, but its list or table may (paging through rows), go there first.
    if (focusView_ && focusView_ == textEditView_) {
        const uint8_t code = key.code;
        if (code == UKeys::kTab || code == UKeys::kUp || code == UKeys::kDown || code == UKeys::kPageUp ||
            code == UKeys::kPageDown)
            if (UView* parent = focusView_->getParent()) {
                UKeyCode copy = key;
                if (parent->onKeyDown(copy))
                    return true;
            }
    }
    switch (key.code) {
    case UKeys::kTab: return moveFocus((key.modifiers & UKeyCode::kShift) == 0, false);
    case UKeys::kLeft: return moveFocus(false, true);
    case UKeys::kRight: return moveFocus(true, true);
    default: return false;
    }
}

void UController::setMouseState(const UPoint& screenPosition, int32_t buttons)
{
    mousePosition_ = screenPosition;
    mouseButtons_ = buttons;
    if (source_) {
        sourceButtons_ = source_->getMouseButtonsNow();
        sourcePosition_ = source_->getMousePositionNow();
    }
}

int32_t UController::getMouseButtons() const
{
    // A source that answers from this very state (a test's) is not asked again from inside.
    static bool askingSource = false; // main thread only
    if (source_ && mouseButtons_ != 0 && !askingSource) {
        askingSource = true;
        const int32_t now = source_->getMouseButtonsNow();
        askingSource = false;
        mouseButtons_ &= ~(sourceButtons_ & ~now);
        sourceButtons_ = now;
    }
    return mouseButtons_;
}

void UController::followPointer()
{
    if (!source_)
        return;
    const UPoint now = source_->getMousePositionNow();
    if (now.x != sourcePosition_.x || now.y != sourcePosition_.y)
        mousePosition_ = now;
    sourcePosition_ = now;
}

void UController::setViewIdle(UView* view, bool wantsIdle)
{
    if (!view)
        return;
    const auto found = std::find(idleViews_.begin(), idleViews_.end(), view);
    if (wantsIdle && found == idleViews_.end())
        idleViews_.push_back(view);
    else if (!wantsIdle && found != idleViews_.end())
        idleViews_.erase(found);
}

void UController::forgetView(UView* view)
{
    if (!view)
        return;
    if (UTooltipTracker* tracker = getTooltipTracker())
        tracker->forgetView(view);
    if (hoveredView_ == view)
        hoveredView_ = nullptr;
    if (focusView_ == view)
        focusView_ = nullptr;
    if (savedFocusView_ == view)
        savedFocusView_ = nullptr;
    if (textEditView_ == view)
        textEditView_ = nullptr;
    if (site_->getActiveWindow() == view)
        site_->setActiveWindow(view, false);
    if (cursorOwner_ == view) // its cursor goes with it: the arrow again
        setCursor(nullptr, nullptr);
    if (modalWindow_ == view)
        modalWindow_ = nullptr;
    setViewIdle(view, false);
}

// The mouse ----------------------------------------------------------------------------------------

bool UController::setMouseCaptured(bool captured)
{
    const bool previous = mouseCaptured_;
    mouseCaptured_ = captured;
    if (previous && !captured)
        trackMouse(getMousePositionNow());
    return previous;
}

UPoint UController::getMousePositionNow() const
{
    return source_ ? source_->getMousePositionNow() : mousePosition_;
}

bool UController::trackMouse(const UPoint& screen)
{
    if (mouseCaptured_ || waitCursor_ || modalWindow_)
        return true;
    UView* window = site_->findWindowAt(screen);
    if (UTooltipTracker* tracker = getTooltipTracker(); tracker && tooltipsEnabled_ && window && window->isEnabled()) {
        UPoint local = screen;
        window->screenToLocal(local);
        tracker->mouseOverWindow(window, local);
    }

    if (hoveredView_ && hoveredView_->isVisible()) {
        UView* hovered = hoveredView_;
        UPoint local = screen;
        hovered->screenToLocal(local);
        URect visible;
        const bool inside = hovered->getVisibleRect(visible) && visible.pointInside(local);
        if (inside && window && hovered->getWindow() == window) {
            if (hovered->onMouseMove(local))
                return true;
        } else {
            // A view may hold on to the mouse while it is outside (a knob turned past its edge).
            if (!hovered->onMouseExit(local) && hovered->onMouseMove(local))
                return true;
            if (hoveredView_ == hovered)
                hoveredView_ = nullptr;
            if (UTooltipTracker* tracker = getTooltipTracker())
                tracker->hideTooltip();
        }
    }
    if (!window || !window->isEnabled())
        return true;

    UPoint inWindow = screen;
    window->screenToLocal(inWindow);
    if (window->onMouseEnter(inWindow)) {
        hoveredView_ = window;
        return true;
    }
    // Down the tree, front-most child first, into the first container whose children may want it.
    UView* container = window;
    while (container) {
        UView* next = nullptr;
        for (UView* child = container->getLastView(); child; child = container->getPreviousView(child)) {
            UPoint local = screen;
            child->screenToLocal(local);
            if (!child->isVisible() || !child->isEnabled() || !child->isInsideClient(local))
                continue;
            if (child->onMouseEnter(local)) {
                hoveredView_ = child;
                return true;
            }
            if (child->getViewCount() > 0) {
                next = child;
                break;
            }
        }
        container = next;
    }
    return true;
}

bool UController::routeMouseDown(const UPoint& screen)
{
    lastClick_ = screen;
    if (UTooltipTracker* tracker = getTooltipTracker())
        tracker->hideTooltip();
    if (mouseCaptured_)
        return true;
    UView* window = site_->findWindowAt(screen);
    if (!window)
        return true;
    if (window != site_->getFrontWindow() && window != site_->getFrontModalWindow())
        setActiveWindow(window, true);
    UPoint local = screen;
    window->screenToLocal(local);
    return window->onMouseDown(local);
}

namespace {
UTooltipTracker* gTooltipTracker = nullptr;
} // namespace

void UController::setTooltipTracker(UTooltipTracker* tracker) { gTooltipTracker = tracker; }
UTooltipTracker* UController::getTooltipTracker() { return gTooltipTracker; }

bool UController::routeMouseUp(const UPoint& screen)
{
    if (mouseCaptured_)
        return true;
    UView* window = site_->findWindowAt(screen);
    if (window && (!modalWindow_ || window == modalWindow_)) {
        UPoint local = screen;
        window->screenToLocal(local);
        return window->onMouseUp(local);
    }
    return true;
}

bool UController::detectDrag()
{
    const URect square(lastClick_.x - 2, lastClick_.y - 2, lastClick_.x + 2, lastClick_.y + 2);
    const int64_t start = now();
    bool left = false;
    for (;;) {
        const int32_t buttons = source_ ? source_->getMouseButtonsNow() : mouseButtons_;
        if (!buttons)
            return false;
        flushPaintAndTimers();
        if (!left) {
            const UPoint where = getMousePositionNow();
            if (!square.pointInside(where)) {
                if (dragDelay_ < 1)
                    return true;
                left = true;
            }
        }
        if (left && now() - start > dragDelay_)
            return true;
        // Mouse moves and releases arrive through the queue; take them so that the state follows.
        if (source_)
            processPendingMessages();
    }
}

bool UController::detectDoubleClick()
{
    if (doubleClickState_ == -1) {
        doubleClickState_ = 1;
        const URect square(lastClick_.x - 2, lastClick_.y - 2, lastClick_.x + 2, lastClick_.y + 2);
        const UNativeMessage press = currentMessage_;
        const int64_t end = press.time + kDoubleClickTime;
        while (now() < end && doubleClickState_ == 1) {
            flushPaintAndTimers();
            const UPoint where = getMousePositionNow();
            if (!square.pointInside(where))
                break;
            UNativeMessage next;
            if (!source_ || !source_->takeMessage(next))
                continue;
            // A move out of the square that is still queued counts, even if the mouse is back.
            const bool movedOut = next.kind == UNativeMessage::kMouseMove && !square.pointInside(next.where);
            const bool leftPress = (next.kind == UNativeMessage::kMouseDown || next.kind == UNativeMessage::kDoubleClick) &&
                                   next.button == 1 && !next.synthetic;
            const bool pressWasLeft = press.kind == UNativeMessage::kMouseDown || press.kind == UNativeMessage::kDoubleClick;
            if (leftPress && (!pressWasLeft || next.window == press.window))
                doubleClickState_ = 2;
            else if (!leftPress) {
                // Anything else (moves, releases, paints) is processed as it comes.
                handleNativeMessage(next);
                afterMessage();
                currentMessage_ = press;
                if (movedOut)
                    break;
            }
            // A left press in another window is consumed and the wait goes on.
        }
    }
    return doubleClickState_ == 2;
}

// Modifier keys ------------------------------------------------------------------------------------

int32_t UController::getModifiers()
{
    eventModifiers_ = source_ ? (source_->getModifiersNow() & 0x7) : 0;
    return eventModifiers_;
}

const char* UController::getModifierText(int32_t bits)
{
    static std::string text;
    text.clear();
    static constexpr struct {
        int32_t bit;
        const char* name;
    } kNames[] = {{1, "Shift"}, {4, "Ctrl"}, {2, "Alt"}, {8, "Meta"}};
    for (const auto& name : kNames)
        if (bits & name.bit) {
            if (!text.empty())
                text += '+';
            text += name.name;
        }
    return text.c_str();
}

int32_t UController::parseModifierText(const char* text)
{
    if (!text)
        return 0;
    const auto has = [text](const char* word) { return std::strstr(text, word) != nullptr; };
    int32_t bits = 0;
    if (has("Shift"))
        bits |= 1;
    if (has("Alt") || has("Option"))
        bits |= 2;
    if (has("Ctrl") || has("Command"))
        bits |= 4;
    if (has("Meta") || has("Control"))
        bits |= 8;
    return bits;
}

// Cursors -------------------------------------------------------------------------------------------

UCursor* const UController::kShowCurrentCursor = reinterpret_cast<UCursor*>(intptr_t(-1));

void UController::showShape(int32_t shape)
{
    if (source_)
        source_->showCursor(shape);
}

void UController::showCursorOf(const UCursor* cursor)
{
    if (cursor && cursor->getPicture() && source_)
        source_->showCursorPicture(cursor->getPicture());
    else
        showShape(static_cast<int32_t>(cursor && cursor->hasShape() ? cursor->getShape() : platform::PointerShape::Arrow));
}

bool UController::setCursor(UCursor* cursor, UView* owner)
{
    const bool current = cursor == kShowCurrentCursor;
    const auto releaseGiven = [&] {
        if (cursor && !current)
            cursor->release();
    };
    // A program-wide cursor of the desktop is not replaced by a view's.
    if (cursor && owner && cursorOwner_ && cursorOwner_ == UDesktop::get()) {
        releaseGiven();
        return true;
    }
    if (!waitCursor_ && (cursor != cursor_.get() || owner != cursorOwner_)) {
        if (current) {
            showCursorOf(cursor_.get());
            return true;
        }
        showCursorOf(cursor);
        cursor_ = FRef<UCursor>::adopt(cursor);
        cursorOwner_ = owner;
        return true;
    }
    if (waitCursor_ && current) {
        waitCursor_ = false;
        setWaitCursor(true);
        return true;
    }
    releaseGiven();
    return true;
}

void UController::setWaitCursor(bool on)
{
    if (waitCursor_ == on)
        return;
    waitCursor_ = on;
    if (on)
        showShape(static_cast<int32_t>(platform::PointerShape::Wait));
    else
        showCursorOf(cursor_.get());
}
