// The drawn window frame: button places, finding the part under a point, drawing, and the drags that
// move and size the window.
#include "frame/gui/core/uwindowframe.h"

#include <algorithm>

#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/uwindow.h"
#include "platform/window/windowsystem.h"

namespace {
constexpr int32_t kWindowFrameButtonWidth = 16;
constexpr int32_t kButtonHeight = 14;
constexpr int32_t kButtonGap = 2;

constexpr uint32_t kFaceColor = 0xD4D0C8;
constexpr uint32_t kShadowColor = 0x404040;
constexpr uint32_t kActiveCaption = 0x1E4C8C;
constexpr uint32_t kInactiveCaption = 0x808080;
constexpr uint32_t kCaptionText = 0xFFFFFF;

constexpr UWindowFrame::Part kWindowFrameButtons[] = {UWindowFrame::kCloseButton, UWindowFrame::kMaximizeButton,
                                           UWindowFrame::kMinimizeButton};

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

void drawButtonFace(platform::DrawSurface& s, UWindowFrame::Part button, const URect& r, bool restore)
{
    s.fillRect({r.left, r.top, r.right, r.bottom}, kFaceColor);
    outline(s, r, kShadowColor);
    const int32_t cx = r.left + r.getWidth() / 2, cy = r.top + r.getHeight() / 2;
    switch (button) {
    case UWindowFrame::kCloseButton: // a cross
        for (int32_t d = -3; d <= 3; ++d) {
            s.fillRect({cx + d, cy + d, cx + d + 1, cy + d + 1}, 0);
            s.fillRect({cx + d, cy - d, cx + d + 1, cy - d + 1}, 0);
        }
        break;
    case UWindowFrame::kMaximizeButton: // a box; two boxes once maximised or minimised (restore)
        if (restore) {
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
} // namespace

URect UWindowFrame::getButtonRect(Part button, int32_t frameWidth)
{
    const URect borders = frameBorders();
    int32_t index = 0;
    switch (button) {
    case kCloseButton: index = 0; break;
    case kMaximizeButton: index = 1; break;
    case kMinimizeButton: index = 2; break;
    default: return URect();
    }
    const int32_t right = frameWidth - borders.right - kButtonGap - index * (kWindowFrameButtonWidth + kButtonGap);
    const int32_t top = borders.left + (borders.top - borders.left - kButtonHeight) / 2;
    return URect(right - kWindowFrameButtonWidth, top, right, top + kButtonHeight);
}

bool UWindowFrame::hasButton(Part button) const
{
    switch (button) {
    case kCloseButton: return closeBox_;
    case kMaximizeButton: return (window_.getStyle() & UWindow::kMaximizeBox) != 0;
    case kMinimizeButton: return (window_.getStyle() & UWindow::kMinimizeBox) != 0;
    default: return false;
    }
}

UWindowFrame::Part UWindowFrame::getPart(const UPoint& where) const
{
    if (!window_.getLayerWindow() || (window_.getStyle() & UWindow::kPopupKind))
        return kClient;
    const URect layer = window_.getLayerRect();
    const int32_t w = layer.getWidth(), h = layer.getHeight();
    // Local coordinates start at the client area; the frame's start at the window's corner.
    const UPoint p(where.x + window_.getClientRect().left, where.y + window_.getClientRect().top);
    if (p.x < 0 || p.y < 0 || p.x >= w || p.y >= h)
        return kClient;
    const URect borders = frameBorders();
    for (Part button : kWindowFrameButtons)
        if (hasButton(button) && getButtonRect(button, w).pointInside(p))
            return button;
    const bool sizable =
        (window_.getStyle() & UWindow::kResizable) && !window_.isMaximized() && !window_.isMinimized();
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
    if (p.y < borders.top || window_.isMinimized())
        return kCaption;
    const bool inFrame = p.x < borders.left || p.x >= w - borders.right || p.y >= h - borders.bottom;
    return inFrame ? kCaption : kClient; // a fixed border moves the window like the caption
}

void UWindowFrame::draw(platform::DrawSurface& s) const
{
    const int32_t w = s.getWidth(), h = s.getHeight();
    const URect borders = frameBorders();
    UDesktop* desktop = UDesktop::get();
    const bool active = desktop && desktop->getActiveWindow() == &window_;

    s.fillRect({0, 0, w, h}, kFaceColor);
    outline(s, URect(0, 0, w, h), kShadowColor);
    const URect caption(borders.left, borders.left, w - borders.right, borders.top);
    s.fillRect({caption.left, caption.top, caption.right, caption.bottom}, active ? kActiveCaption : kInactiveCaption);

    // The title, clipped before the left-most button.
    int32_t titleRight = caption.right - 2;
    for (Part button : kWindowFrameButtons)
        if (hasButton(button))
            titleRight = std::min(titleRight, getButtonRect(button, w).left - 2);
    s.setClip({caption.left + 4, caption.top, std::max(caption.left + 4, titleRight), caption.bottom});
    platform::DrawFont font;
    font.family = "Liberation Sans";
    font.pixelSize = 12;
    font.bold = true;
    s.setFont(font);
    s.setTextColor(kCaptionText);
    s.setBackOpaque(false);
    s.setTextAlign(platform::TextAlign::Top);
    s.textOut(caption.left + 4, caption.top + 3, window_.getName() ? window_.getName() : "");
    s.resetClip();

    const bool restore = window_.isMaximized() || window_.isMinimized();
    for (Part button : kWindowFrameButtons)
        if (hasButton(button))
            drawButtonFace(s, button, getButtonRect(button, w), restore);
}

// ---- Presses on the frame -----------------------------------------------------------------------

bool UWindowFrame::onMouseDown(const UPoint& where)
{
    const Part part = getPart(where);
    if (part == kClient)
        return false;
    pressed_ = part;
    UPoint screen(where);
    window_.localToScreen(screen);
    dragStart_ = screen;
    dragRect_ = window_.getSize();
    // The drag goes on while the mouse is outside the window; a move may leave the screen partly.
    if (platform::WindowSystem* layer = UWindow::getLayer())
        layer->setCapture(window_.getLayerWindow());
    if (part == kCaption && !window_.isMaximized() && !window_.isMinimized()) {
        window_.onEnterSizeMove();
        UWindow::setPositionCheckSkipped(true);
    } else if (part >= kLeftEdge) {
        window_.onEnterSizeMove();
    }
    return true;
}

bool UWindowFrame::onMouseMove(const UPoint& where)
{
    if (pressed_ == kClient)
        return false;
    UPoint screen(where);
    window_.localToScreen(screen);
    dragBy(UPoint(screen.x - dragStart_.x, screen.y - dragStart_.y));
    return true;
}

void UWindowFrame::dragBy(const UPoint& delta)
{
    if (pressed_ == kCaption) {
        if (!window_.isMaximized() && !window_.isMinimized())
            window_.setPosition(UPoint(dragRect_.left + delta.x, dragRect_.top + delta.y));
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
    const URect& size = window_.getSize();
    const URect& client = window_.getClientRect();
    const UPoint frame(size.getWidth() - client.getWidth(), size.getHeight() - client.getHeight());
    URect limits;
    window_.getSizeLimits(limits);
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
    window_.setSize(r, true);
}

UWindowFrame::Part UWindowFrame::onMouseUp()
{
    const Part part = pressed_;
    if (part == kClient)
        return kClient;
    pressed_ = kClient;
    platform::WindowSystem* layer = UWindow::getLayer();
    if (layer && layer->getCapture() == window_.getLayerWindow())
        layer->releaseCapture();
    if (part == kCaption || part >= kLeftEdge) {
        UWindow::setPositionCheckSkipped(false);
        window_.onExitSizeMove();
    }
    return part;
}
