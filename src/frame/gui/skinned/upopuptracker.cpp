// The popup tracker: the popup window, the modal mouse loop and auto-scrolling.
#include "frame/gui/skinned/upopuptracker.h"

#include <algorithm>

#include "collect/cmlinkedlist.h"
#include "frame/gui/controls/umatrixview.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/ukeytable.h"
#include "frame/gui/core/unativemessage.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uscrollview.h"
#include "frame/gui/core/uwindow.h"
#include "platform/window/windowsystem.h"

namespace {

// The borderless popup the tracked view lives in while tracking.
class TrackerPopup : public UWindow {
public:
    TrackerPopup(const URect& rect) : UWindow(rect, kPopupKind, nullptr)
    {
        createLayerWindow(true);
        if (UDesktop* desktop = UDesktop::get())
            desktop->addToPlane(UDesktop::kPopupPlane, this);
    }
};

bool escapeHeld(UController& controller)
{
    UMessageSource* source = controller.getMessageSource();
    return source && source->isKeyHeld(UKeyTable::keySymFor(6));
}

} // namespace

bool UPopupTracker::track(const UPoint& screen, int32_t& outRow, int32_t& outColumn)
{
    UController* controller = UController::get();
    if (!view_ || !controller)
        return false;
    // The scroll view that scrolls while the mouse is held above or below the view.
    UScrollView* scroller = nullptr;
    CmLinkedList found;
    view_->collectViews("UScrollView", found);
    if (found.getCount() == 1)
        scroller = static_cast<UScrollView*>(found.at(0));
    else if (view_->isKindOf<UScrollView>())
        scroller = static_cast<UScrollView*>(view_);

    const int32_t w = view_->getSize().getWidth(), h = view_->getSize().getHeight();
    view_->setSize(URect(0, 0, w, h), false);
    auto* popup = new TrackerPopup(URect(0, 0, w, h));
    UPoint place(screen);
    if (platform::WindowSystem* system = UWindow::getLayer()) {
        const platform::PixelRect client = system->getWindowRect(static_cast<platform::WindowHandle>(popup->getLayerClient()));
        place.x -= client.left;
        place.y -= client.top;
    }
    popup->setPosition(place);
    view_->retain(); // the popup's child for the tracking, handed back afterwards
    popup->addView(view_);
    popup->show();

    int32_t buttons = controller->getMouseButtons();
    int32_t result = 0, row = -1, column = -1;
    bool highlightedOnce = false;
    UPoint last;
    int32_t lastScroll = 0;
    while (result == 0 && controller->processOneMessage()) {
        controller->flushPaintAndTimers();
        if (escapeHeld(*controller)) {
            result = -1;
            break;
        }
        UPoint mouse = controller->getMousePosition();
        view_->screenToLocal(mouse);
        const bool inside = view_->isInsideClient(mouse);
        if (mouse.x != last.x || mouse.y != last.y) {
            last = mouse;
            int32_t r = -1, c = -1;
            if (inside && !findCell(mouse, r, c))
                r = c = -1;
            if (r != row || c != column) {
                if (row != -1 || column != -1)
                    highlightCell(row, column, false);
                row = r;
                column = c;
                if (row != -1 || column != -1) {
                    highlightCell(row, column, true);
                    highlightedOnce = true;
                }
            }
        }
        const int32_t held = controller->getMouseButtons();
        if (held != 0 && !inside && scroller && (mouse.y < 0 || mouse.y > view_->getHeight())) {
            const int32_t step = scroller->getVerticalStep() == 1 ? UScheme::getDefaultScheme()->getMetric(7) : 1;
            const int32_t distance = mouse.y < 0 ? -mouse.y : mouse.y - view_->getHeight();
            const int32_t interval = std::max(5, (7 - distance / 10) * 15);
            if (UController::getTicks() - lastScroll > interval) {
                scroller->setVerticalPosition(scroller->getVerticalPosition() + (mouse.y < 0 ? -step : step));
                lastScroll = UController::getTicks();
                last = UPoint(-100000, -100000); // look the cell up again
            }
        }
        if (!UController::isAppActive()) {
            result = -1;
            break;
        }
        if (held != buttons) {
            const bool pressed = (held & ~buttons) != 0;
            buttons = held;
            if (held == 0)
                result = inside ? 1 : (highlightedOnce ? -1 : 0); // the opening click's release keeps tracking
            else if (pressed && !inside)
                result = -1;
        }
    }
    if (popup->removeView(view_))
        view_->release();
    popup->close();
    if (result == 1 && (row != -1 || column != -1)) {
        outRow = row;
        outColumn = column;
        return true;
    }
    return false;
}

UMatrixPopupTracker::UMatrixPopupTracker(UMatrixView* view) : UPopupTracker(view), matrix_(view) {}

bool UMatrixPopupTracker::findCell(const UPoint& where, int32_t& row, int32_t& column)
{
    return matrix_->findCell(where, column, row);
}

void UMatrixPopupTracker::highlightCell(int32_t row, int32_t, bool on)
{
    if (on)
        matrix_->selectRow(row);
    else
        matrix_->deselectRow(row);
}
