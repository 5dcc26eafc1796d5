// The document window: creation in the normal plane, activation that brings it to the front, and its
// drawn frame: caption, buttons, and moving and sizing by dragging.
#include "frame/gui/udocwindow.h"

#include <algorithm>

#include "frame/base/fclass.h"
#include "frame/gui/uctrler.h"
#include "frame/gui/udesktop.h"
#include "frame/gui/uwindowplane.h"
#include "platform/window/windowsystem.h"

OX_REGISTER_CLASS(UDocWindow, 0)

namespace {
constexpr int32_t kButtonWidth = 16;
constexpr int32_t kButtonHeight = 14;
constexpr int32_t kButtonGap = 2;

constexpr uint32_t kFaceColor = 0xD4D0C8;
constexpr uint32_t kShadowColor = 0x404040;
constexpr uint32_t kActiveCaption = 0x1E4C8C;
constexpr uint32_t kInactiveCaption = 0x808080;
constexpr uint32_t kCaptionText = 0xFFFFFF;

URect frameBorders()
{
    URect borders;
    getFrameBorders(borders);
    return borders;
}

void outline(platform::DrawSurface& s, const URect& r, uint32_t color)
{
    s.fillRect({r.left, r.top, r.right, r.top + 1}, color);
    s.fillRect({r.left, r.bottom - 1, r.right, r.bottom}, color);
    s.fillRect({r.left, r.top, r.left + 1, r.bottom}, color);
    s.fillRect({r.right - 1, r.top, r.right, r.bottom}, color);
}
} // namespace

UDocWindow::UDocWindow(const URect& sizeRect, int32_t style, const char* name) : UWindow(sizeRect, style, name)
{
    if (sizeRect.getWidth() <= 0 || sizeRect.getHeight() <= 0)
        UView::setSize(URect(50, 50, 500, 400), false);
    onBeforeCreate();
    createNativeWindow();
    updateSize();
    updateClientRect();
    if (UDesktop* desktop = UDesktop::get())
        desktop->addToPlane(UDesktop::kNormalPlane, this);
}

bool UDocWindow::createNativeWindow()
{
    // The size rectangle is the client area; the window rectangle grows by the frame around it.
    const URect client = getSize();
    URect borders;
    getFrameBorders(borders);
    URect outer(client);
    if (!(getStyle() & kPopupKind))
        outer = URect(client.left, client.top, client.right + borders.left + borders.right,
                      client.bottom + borders.top + borders.bottom);
    UView::setSize(outer, false);
    createLayerWindow(!(getStyle() & kPopupKind));
    updateClientRect();
    return true;
}

bool UDocWindow::onActivate()
{
    UDesktop* desktop = UDesktop::get();
    if (desktop && desktop->getFrontNormalWindow() != this) {
        desktop->getNormalPlane()->bringViewToFront(this);
        if (UView* focus = checkFocusView(); focus && UController::get())
            UController::get()->setFocusView(focus);
    }
    if (getLayerWindow() && getLayer())
        getLayer()->bringToTop(getLayerWindow());
    return UWindow::onActivate();
}

// ---- The drawn frame ----------------------------------------------------------------------------

URect UDocWindow::getButtonRect(FramePart button, int32_t frameWidth)
{
    const URect borders = frameBorders();
    int32_t index = 0;
    switch (button) {
    case kCloseButton: index = 0; break;
    case kMaximizeButton: index = 1; break;
    case kMinimizeButton: index = 2; break;
    default: return URect();
    }
    const int32_t right = frameWidth - borders.right - kButtonGap - index * (kButtonWidth + kButtonGap);
    const int32_t top = borders.left + (borders.top - borders.left - kButtonHeight) / 2;
    return URect(right - kButtonWidth, top, right, top + kButtonHeight);
}

UDocWindow::FramePart UDocWindow::getFramePart(const UPoint& where) const
{
    if (!getLayerWindow() || (getStyle() & kPopupKind))
        return kClient;
    const URect layer = getLayerRect();
    const int32_t w = layer.getWidth(), h = layer.getHeight();
    // Local coordinates start at the client area; the frame's start at the window's corner.
    const UPoint p(where.x + getClientRect().left, where.y + getClientRect().top);
    if (p.x < 0 || p.y < 0 || p.x >= w || p.y >= h)
        return kClient;
    const URect borders = frameBorders();
    for (FramePart button : {kCloseButton, kMaximizeButton, kMinimizeButton})
        if (getButtonRect(button, w).pointInside(p)) {
            if (button == kCloseButton || (button == kMaximizeButton && (getStyle() & kMaximizeBox)) ||
                (button == kMinimizeButton && (getStyle() & kMinimizeBox)))
                return button;
        }
    const bool sizable = (getStyle() & kResizable) && !isMaximized() && !isMinimized();
    if (sizable) {
        const bool left = p.x < borders.left, right = p.x >= w - borders.right;
        const bool top = p.y < borders.left, bottom = p.y >= h - borders.bottom;
        if (top && left) return kTopLeftCorner;
        if (top && right) return kTopRightCorner;
        if (bottom && left) return kBottomLeftCorner;
        if (bottom && right) return kBottomRightCorner;
        if (left) return kLeftEdge;
        if (right) return kRightEdge;
        if (top) return kTopEdge;
        if (bottom) return kBottomEdge;
    }
    if (p.y < borders.top || isMinimized())
        return kCaption;
    const bool inFrame = p.x < borders.left || p.x >= w - borders.right || p.y >= h - borders.bottom;
    return inFrame ? kCaption : kClient; // a fixed border moves the window like the caption
}

void UDocWindow::drawLayerFrame(platform::DrawSurface& s)
{
    const int32_t w = s.getWidth(), h = s.getHeight();
    const URect borders = frameBorders();
    UDesktop* desktop = UDesktop::get();
    const bool active = desktop && desktop->getActiveWindow() == this;

    s.fillRect({0, 0, w, h}, kFaceColor);
    outline(s, URect(0, 0, w, h), kShadowColor);
    const URect caption(borders.left, borders.left, w - borders.right, borders.top);
    s.fillRect({caption.left, caption.top, caption.right, caption.bottom}, active ? kActiveCaption : kInactiveCaption);

    // The title, clipped before the buttons.
    const URect minimizeButton = getButtonRect(kMinimizeButton, w);
    s.setClip({caption.left + 4, caption.top, std::max(caption.left + 4, minimizeButton.left - 2), caption.bottom});
    platform::DrawFont font;
    font.family = "Liberation Sans";
    font.pixelSize = 12;
    font.bold = true;
    s.setFont(font);
    s.setTextColor(kCaptionText);
    s.setBackOpaque(false);
    s.setTextAlign(platform::TextAlign::Top);
    s.textOut(caption.left + 4, caption.top + 3, getName() ? getName() : "");
    s.resetClip();

    for (FramePart button : {kCloseButton, kMaximizeButton, kMinimizeButton}) {
        if ((button == kMaximizeButton && !(getStyle() & kMaximizeBox)) ||
            (button == kMinimizeButton && !(getStyle() & kMinimizeBox)))
            continue;
        const URect r = getButtonRect(button, w);
        s.fillRect({r.left, r.top, r.right, r.bottom}, kFaceColor);
        outline(s, r, kShadowColor);
        const int32_t cx = r.left + r.getWidth() / 2, cy = r.top + r.getHeight() / 2;
        switch (button) {
        case kCloseButton: // a cross
            for (int32_t d = -3; d <= 3; ++d) {
                s.fillRect({cx + d, cy + d, cx + d + 1, cy + d + 1}, 0);
                s.fillRect({cx + d, cy - d, cx + d + 1, cy - d + 1}, 0);
            }
            break;
        case kMaximizeButton: // a box; two boxes once maximised or minimised (restore)
            if (isMaximized() || isMinimized()) {
                outline(s, URect(cx - 2, cy - 4, cx + 5, cy + 2), 0);
                s.fillRect({cx - 5, cy - 1, cx + 2, cy + 5}, kFaceColor);
                outline(s, URect(cx - 5, cy - 1, cx + 2, cy + 5), 0);
            } else {
                outline(s, URect(cx - 4, cy - 4, cx + 5, cy + 4), 0);
                s.fillRect({cx - 4, cy - 3, cx + 5, cy - 2}, 0);
            }
            break;
        default: // minimise: a bar at the bottom
            s.fillRect({cx - 4, cy + 2, cx + 4, cy + 4}, 0);
            break;
        }
    }
    (void)h;
}

// ---- Presses on the frame -----------------------------------------------------------------------

bool UDocWindow::onMouseDown(const UPoint& where)
{
    const FramePart part = getFramePart(where);
    UDesktop* desktop = UDesktop::get();
    if (!desktop || desktop->getActiveWindow() != this || !isFrontWindow())
        bringToFront();
    if (part == kClient)
        return UWindow::onMouseDown(where);
    pressed_ = part;
    UPoint screen(where);
    localToScreen(screen);
    dragStart_ = screen;
    dragRect_ = getSize();
    // The drag goes on while the mouse is outside the window; a move may leave the screen partly.
    if (getLayer())
        getLayer()->setCapture(getLayerWindow());
    if (part == kCaption && !isMaximized() && !isMinimized()) {
        onEnterSizeMove();
        setPositionCheckSkipped(true);
    } else if (part >= kLeftEdge) {
        onEnterSizeMove();
    }
    return true;
}

bool UDocWindow::onMouseMove(const UPoint& where)
{
    if (pressed_ == kClient)
        return UWindow::onMouseMove(where);
    UPoint screen(where);
    localToScreen(screen);
    dragTo(UPoint(screen.x - dragStart_.x, screen.y - dragStart_.y));
    return true;
}

void UDocWindow::dragTo(const UPoint& delta)
{
    if (pressed_ == kCaption) {
        if (!isMaximized() && !isMinimized())
            setPosition(UPoint(dragRect_.left + delta.x, dragRect_.top + delta.y));
        return;
    }
    if (pressed_ < kLeftEdge)
        return;
    URect r(dragRect_);
    const bool left = pressed_ == kLeftEdge || pressed_ == kTopLeftCorner || pressed_ == kBottomLeftCorner;
    const bool right = pressed_ == kRightEdge || pressed_ == kTopRightCorner || pressed_ == kBottomRightCorner;
    const bool top = pressed_ == kTopEdge || pressed_ == kTopLeftCorner || pressed_ == kTopRightCorner;
    const bool bottom = pressed_ == kBottomEdge || pressed_ == kBottomLeftCorner || pressed_ == kBottomRightCorner;
    // The client size follows the limits; an edge on the left or top keeps the opposite one still.
    const UPoint frame(getSize().getWidth() - getClientRect().getWidth(), getSize().getHeight() - getClientRect().getHeight());
    URect limits;
    getSizeLimits(limits);
    const auto clampWidth = [&](int32_t width) {
        return std::clamp(width - frame.x, limits.left, std::max(limits.left, limits.right)) + frame.x;
    };
    const auto clampHeight = [&](int32_t height) {
        return std::clamp(height - frame.y, limits.top, std::max(limits.top, limits.bottom)) + frame.y;
    };
    if (right)
        r.right = r.left + clampWidth(dragRect_.getWidth() + delta.x);
    if (left)
        r.left = r.right - clampWidth(dragRect_.getWidth() - delta.x);
    if (bottom)
        r.bottom = r.top + clampHeight(dragRect_.getHeight() + delta.y);
    if (top)
        r.top = r.bottom - clampHeight(dragRect_.getHeight() - delta.y);
    setSize(r, true);
}

void UDocWindow::endDrag()
{
    const FramePart part = pressed_;
    pressed_ = kClient;
    if (getLayer() && getLayer()->getCapture() == getLayerWindow())
        getLayer()->releaseCapture();
    if (part == kCaption || part >= kLeftEdge) {
        setPositionCheckSkipped(false);
        onExitSizeMove();
    }
}

bool UDocWindow::onMouseUp(const UPoint& where)
{
    const FramePart part = pressed_;
    if (part == kClient)
        return UWindow::onMouseUp(where);
    endDrag();
    // A button acts when the press ends on it.
    if (part != getFramePart(where))
        return true;
    switch (part) {
    case kCloseButton:
        onCloseRequest(); // may close and release the window: nothing of it is used after this
        return true;
    case kMaximizeButton:
        if (isMinimized())
            minimize(false);
        else
            maximize(!isMaximized());
        return true;
    case kMinimizeButton:
        minimize(!isMinimized());
        return true;
    default:
        return true;
    }
}
