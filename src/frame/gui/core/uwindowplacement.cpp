// UWindow placement: moving, sizing, minimising, maximising, centring, tiling and cascading, kept in
// step with the layer window's rectangle.
#include <algorithm>
#include <cmath>

#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/fref.h"
#include "frame/base/uskindelegate.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/uwindow.h"
#include "frame/gui/core/uwindowplane.h"

namespace {
bool gSkipPositionCheck = false;

bool contains(const std::vector<UWindow*>* list, UWindow* window)
{
    return list && std::find(list->begin(), list->end(), window) != list->end();
}
} // namespace

void UWindow::setPositionCheckSkipped(bool skip) { gSkipPositionCheck = skip; }

URect UWindow::getArrangeArea()
{
    return UDesktop::isSingleWindowMode() ? UDesktop::getScreenBounds() : UDesktop::getFrameClientRect();
}

UPoint UWindow::frameSize() const
{
    if (!hwnd_ || (style_ & kPopupKind))
        return UPoint(0, 0);
    URect borders;
    getFrameBorders(borders);
    return UPoint(borders.left + borders.right, borders.top + borders.bottom);
}

void UWindow::updateSize()
{
    if (!hwnd_)
        return;
    URect rect = normalRect_;
    if (!(state_ & kMinimized) && (state_ & kMaximized) && layerShown_)
        rect = getArrangeArea();
    UView::setSize(rect, false);
    syncLayerWindow();
}

void UWindow::updateClientRect()
{
    const URect& size = getSize();
    URect client(0, 0, size.getWidth(), size.getHeight());
    if (hwnd_ && !(style_ & kPopupKind)) {
        URect borders;
        getFrameBorders(borders);
        const UPoint frame = frameSize();
        if (state_ & kMinimized)
            client = URect(0, 0, normalRect_.getWidth() - frame.x, normalRect_.getHeight() - frame.y);
        else
            client = URect(borders.left, borders.top, borders.left + std::max(0, size.getWidth() - frame.x),
                       borders.top + std::max(0, size.getHeight() - frame.y));
    }
    setClientRect(client);
    reallocatePixels();
}

// The layer placed the window anew: read it back and let the views follow a new client size.
void UWindow::placeLayerWindow(const URect& rect)
{
    normalRect_ = rect;
    const URect oldClient = getClientRect();
    updateSize();
    updateClientRect();
    if (oldClient.getWidth() != getClientRect().getWidth() || oldClient.getHeight() != getClientRect().getHeight())
        sizeChanged(oldClient);
}

bool UWindow::setPosition(const UPoint& where)
{
    UPoint p(where);
    if (!hwnd_) {
        URect moved(getSize());
        moved.moveTo(p);
        UView::setSize(moved, false);
        return true;
    }
    if (!gSkipPositionCheck) {
        URect screen = UDesktop::getScreenBounds();
        URect r(getSize());
        r.moveTo(p);
        const int32_t w = getSize().getWidth(), h = getSize().getHeight();
        if (state_ & kMinimized) {
            if (!p.isInside(screen)) {
                screen = URect(screen.left - w, screen.top - h, screen.right + w, screen.bottom + h);
                r.moveInside(screen);
                p = r.getTopLeft();
            }
        } else {
            URect inner(screen);
            inner.inset(50);
            if (!r.overlaps(inner)) {
                inner = URect(inner.left - w, inner.top - h, inner.right + w, inner.bottom + h);
                r.moveInside(inner);
                p = r.getTopLeft();
            }
        }
        p.x = std::max(p.x, screen.left);
        p.y = std::max(p.y, screen.top);
    }
    URect placed(normalRect_);
    placed.moveTo(p);
    normalRect_ = placed;
    updateSize();
    moved();
    return true;
}

void UWindow::getPosition(UPoint& out)
{
    out = (hwnd_ && (state_ & (kMinimized | kMaximized))) ? normalRect_.getTopLeft() : getSize().getTopLeft();
}

bool UWindow::setClientSize(const UPoint& size)
{
    if (!hwnd_)
        return false;
    const int32_t w = std::max(std::min(size.x, sizeLimits_.right), sizeLimits_.left);
    const int32_t h = std::max(std::min(size.y, sizeLimits_.bottom), sizeLimits_.top);
    UPoint current;
    getClientSize(current);
    if (w == current.x && h == current.y)
        return true;
    const UPoint frame = frameSize();
    URect rect(normalRect_);
    rect.right = rect.left + w + frame.x;
    rect.bottom = rect.top + h + frame.y;
    placeLayerWindow(rect);
    return true;
}

void UWindow::getClientSize(UPoint& out)
{
    if (hwnd_ && (state_ & (kMinimized | kMaximized))) {
        const UPoint frame = frameSize();
        out = UPoint(normalRect_.getWidth() - frame.x, normalRect_.getHeight() - frame.y);
    } else {
        out = UPoint(getClientRect().getWidth(), getClientRect().getHeight());
    }
}

bool UWindow::setSize(const URect& frame, bool)
{
    if (frame.isEqual(getSize()))
        return true;
    const UPoint border(getSize().getWidth() - getClientRect().getWidth(),
                        getSize().getHeight() - getClientRect().getHeight());
    const UPoint position = frame.getTopLeft();
    const UPoint client(frame.getWidth() - border.x, frame.getHeight() - border.y);
    if (!hwnd_)
        return UView::setSize(frame, false);
    if (position.x != getSize().left || position.y != getSize().top)
        setPosition(position);
    if (client.x != getClientRect().getWidth() || client.y != getClientRect().getHeight())
        setClientSize(client);
    return true;
}

bool UWindow::setSizeLimits(const URect& limits)
{
    sizeLimits_ = limits;
    UPoint size;
    getClientSize(size);
    UPoint clamped(std::max(std::min(size.x, limits.right), limits.left),
                   std::max(std::min(size.y, limits.bottom), limits.top));
    if (clamped.x != size.x || clamped.y != size.y)
        setClientSize(clamped);
    return true;
}

bool UWindow::moved()
{
    updateSize();
    return true;
}

bool UWindow::center()
{
    UDesktop* desktop = UDesktop::get();
    if (!desktop)
        return false;
    URect rect(getSize());
    desktop->centerRect(rect);
    return setPosition(rect.getTopLeft());
}

bool UWindow::minimize(bool minimized)
{
    if (!hwnd_ || minimized == isMinimized())
        return false;
    if (style_ & kMinimizeBox) {
        if (!isVisible())
            return onMinimized(minimized);
        if (!minimized && isMaximized())
            return false;
        if (!minimized)
            state_ &= ~kMinimized; // restored: the layer shows the normal rectangle again
        return onMinimized(minimized);
    }
    if (minimized)
        hide();
    else {
        state_ &= ~kMinimized;
        show();
    }
    return onMinimized(minimized);
}

bool UWindow::maximize(bool maximized)
{
    if (!hwnd_ || maximized == isMaximized())
        return false;
    if (!isVisible()) {
        state_ = maximized ? (state_ | kMaximized) : (state_ & ~kMaximized);
        return true;
    }
    if (isMinimized())
        return false;
    return onMaximized(maximized);
}

bool UWindow::onMinimized(bool minimized)
{
    state_ = minimized ? (state_ | kMinimized) : (state_ & ~kMinimized);
    UDesktop* desktop = UDesktop::get();
    if (minimized) {
        if (desktop && desktop->getFrontNormalWindow() == this)
            desktop->getNormalPlane()->sendViewToBack(this);
        state_ &= ~kMaximized;
    } else {
        updateSize();
        updateClientRect();
    }
    syncLayerWindow();
    if (isVisible() && !minimized)
        for (UWindow* child : std::vector<UWindow*>(childWindows_))
            if (!(child->getStyle() & kMinimizeBox))
                child->minimize(false);
    return true;
}

bool UWindow::onMaximized(bool maximized)
{
    state_ = maximized ? ((state_ | kMaximized) & ~kMinimized) : (state_ & ~kMaximized);
    const URect oldClient = getClientRect();
    updateSize();
    updateClientRect();
    if (oldClient.getWidth() != getClientRect().getWidth() || oldClient.getHeight() != getClientRect().getHeight())
        sizeChanged(oldClient);
    FRef<FMessage> notice = FRef<FMessage>::adopt(new FMessage(FMessageId::kWindowMaximized));
    notice->setObject("Window", this, false);
    notice->setInt("state", maximized ? 1 : 0);
    if (controller_)
        controller_->handleMessage(*notice);
    return true;
}

// ---- Tiling and cascading -----------------------------------------------------------------------

std::vector<UWindow*> UWindow::arrangedWindows(const std::vector<UWindow*>* windows,
                                               const std::vector<UWindow*>* excluded) const
{
    const std::vector<UWindow*>& list = windows ? *windows : childWindows_;
    std::vector<UWindow*> result;
    if (list.empty() || list.size() > static_cast<size_t>(kMaxArranged))
        return result;
    for (UWindow* window : list)
        if (window && window->getHWND() && !contains(excluded, window) && !window->isMinimized() &&
            window->isEnabled())
            result.push_back(window);
    return result;
}

bool UWindow::tileWindows(bool horizontal, const std::vector<UWindow*>* windows, const std::vector<UWindow*>* excluded)
{
    const std::vector<UWindow*> arranged = arrangedWindows(windows, excluded);
    if (arranged.empty())
        return false;
    URect area = getArrangeArea();
    if (hwnd_) {
        area = getClientRect();
        area.offset(getSize().left, getSize().top);
    }
    // Up to three windows share one column (horizontal) or row (vertical); more form a grid whose
    // last lines take the extra windows.
    const int32_t n = static_cast<int32_t>(arranged.size());
    const int32_t lines = n <= 3 ? n : static_cast<int32_t>(std::ceil(std::sqrt(static_cast<double>(n))));
    const int32_t base = n / lines, extra = n % lines;
    int32_t index = 0;
    for (int32_t line = 0; line < lines; ++line) {
        const int32_t count = base + (line >= lines - extra ? 1 : 0);
        for (int32_t k = 0; k < count; ++k, ++index) {
            URect cell;
            if (horizontal) { // lines are rows stacked top to bottom
                const int32_t top = area.top + area.getHeight() * line / lines;
                const int32_t bottom = area.top + area.getHeight() * (line + 1) / lines;
                cell = URect(area.left + area.getWidth() * k / count, top, area.left + area.getWidth() * (k + 1) / count,
                             bottom);
            } else { // lines are columns side by side
                const int32_t left = area.left + area.getWidth() * line / lines;
                const int32_t right = area.left + area.getWidth() * (line + 1) / lines;
                cell = URect(left, area.top + area.getHeight() * k / count, right,
                             area.top + area.getHeight() * (k + 1) / count);
            }
            UWindow* window = arranged[index];
            if (window->isMaximized())
                window->maximize(false);
            window->setSize(cell, true);
        }
    }
    return true;
}

bool UWindow::cascadeWindows(const std::vector<UWindow*>* windows, const std::vector<UWindow*>* excluded)
{
    const std::vector<UWindow*> arranged = arrangedWindows(windows, excluded);
    if (arranged.empty())
        return false;
    URect area = getArrangeArea();
    if (hwnd_) {
        URect client = getClientRect();
        client.offset(getSize().left, getSize().top);
        area.left = client.left;
        area.top = client.top;
    }
    // Back-most first, each one caption lower and to the right, in three quarters of the area; a
    // window that would leave the area starts again at its top-left corner.
    URect borders;
    getFrameBorders(borders);
    const int32_t step = borders.top;
    const int32_t width = area.getWidth() * 3 / 4, height = area.getHeight() * 3 / 4;
    int32_t k = 0;
    for (auto it = arranged.rbegin(); it != arranged.rend(); ++it, ++k) {
        if (area.left + k * step + width > area.right || area.top + k * step + height > area.bottom)
            k = 0;
        UWindow* window = *it;
        if (window->isMaximized())
            window->maximize(false);
        window->setSize(URect(area.left + k * step, area.top + k * step, area.left + k * step + width,
                              area.top + k * step + height),
                        true);
    }
    return true;
}
