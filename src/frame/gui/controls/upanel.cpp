// The panel: its window on the screen, its place in the panel plane, its drawn frame, activation,
// and moving and sizing through the window dragger.
#include "frame/gui/controls/upanel.h"

#include <algorithm>
#include <cstring>

#include "frame/base/fclass.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uwindowdragger.h"
#include "frame/gui/core/uwindowplane.h"
#include "platform/window/windowsystem.h"

OX_REGISTER_CLASS(UPanel, 0)

namespace {

constexpr uint32_t kCaptionColor = 0x3A6EA5; // a panel's caption always shows the active look
constexpr uint32_t kPanelCaptionText = 0xFFFFFF;
constexpr uint32_t kEdgeLight = 0xFFFFFF;
constexpr uint32_t kEdgeShadow = 0x808080;
constexpr uint32_t kEdgeDark = 0x404040;
constexpr uint32_t kFace = 0xD4D0C8;

platform::WindowSystem* layer() { return UWindow::getLayer(); }

} // namespace

UPanel::UPanel() = default;

UPanel::UPanel(const URect& sizeRect, int32_t style, const char* name) : UWindow(sizeRect, style, name)
{
    if (!name || !*name)
        setName("Panel");
    // The size rectangle is the client area, relative to the frame's client area: the window grows by
    // the frame around it and stands on the screen.
    const URect insets = getFrameInsets();
    UPoint origin = UDesktop::getFrameClientOrigin();
    if (platform::WindowSystem* system = layer(); system && getLayerClient()) {
        const platform::PixelRect client = system->getWindowRect(static_cast<platform::WindowHandle>(getLayerClient()));
        origin = UPoint(client.left, client.top);
    }
    URect outer(sizeRect.left, sizeRect.top, sizeRect.right + insets.left + insets.right,
                sizeRect.bottom + insets.top + insets.bottom);
    outer.offset(origin);
    UView::setSize(outer, false);
    onBeforeCreate();
    createTopLevelLayerWindow();
    if (platform::WindowSystem* system = layer(); system && getLayerWindow())
        system->setDecorated(static_cast<platform::WindowHandle>(getLayerWindow()), false);
    if (UDesktop* desktop = UDesktop::get())
        desktop->addToPlane(UDesktop::kPanelPlane, this);
    updateSize();
    updateClientRect();
    if (!(style & kKeepBrush))
        if (UScheme* scheme = UScheme::getDefaultScheme())
            scheme->applyBackground(*this, 15);
}

UPanel::~UPanel()
{
    platform::WindowSystem* system = layer();
    destroyLayerWindow();
    // The keyboard goes back to the frame when the panel took it with it.
    if (system && getLayerClient() && !system->getFocus())
        system->setFocus(system->getTopLevel(static_cast<platform::WindowHandle>(getLayerClient())));
}

UScheme* UPanel::getScheme() { return UScheme::getDefaultScheme(); }

bool UPanel::hasCaption() const
{
    return !isToolStyle() && !isFrameless() && (getStyle() & (kCaptionSystemMenu | kCaptionNoDialogFrame | kCaption));
}

int32_t UPanel::getCaptionHeight() const
{
    if (isToolStyle())
        return kSystemCaption / 2 + kSystemBorder + kSystemFrame;
    return UWindow::getCaptionHeight();
}

URect UPanel::getFrameInsets() const
{
    if (isFrameless())
        return URect();
    if (isToolStyle()) {
        const int32_t strip = getCaptionHeight();
        return URect(strip, 2 * kSystemBorder, strip, 2 * kSystemBorder);
    }
    const int32_t border = (getStyle() & kResizable) ? kSystemFrame : 2 * kSystemBorder;
    return URect(border, border + (hasCaption() ? UWindow::getCaptionHeight() : 0), border, border);
}

void UPanel::updateClientRect()
{
    const URect insets = getFrameInsets();
    const URect& size = getSize();
    setClientRect(URect(insets.left, insets.top, insets.left + std::max(0, size.getWidth() - insets.left - insets.right),
                        insets.top + std::max(0, size.getHeight() - insets.top - insets.bottom)));
    reallocatePixels();
}

bool UPanel::setClientSize(const UPoint& size)
{
    if (!getHWND())
        return false;
    const URect insets = getFrameInsets();
    const URect& now = getSize();
    placeLayerWindow(URect(now.left, now.top, now.left + size.x + insets.left + insets.right,
                           now.top + size.y + insets.top + insets.bottom));
    invalidate();
    return true;
}

void UPanel::getScreenPosition(UPoint& out) const
{
    out = UPoint();
    if (platform::WindowSystem* system = layer(); system && getLayerWindow()) {
        const platform::PixelRect r = system->getWindowRect(static_cast<platform::WindowHandle>(getLayerWindow()));
        out = UPoint(r.left, r.top);
    }
}

bool UPanel::onActivate()
{
    UDesktop* desktop = UDesktop::get();
    if (desktop && desktop->getFrontPanelWindow() != this) {
        desktop->getPanelPlane()->bringViewToFront(this);
        if (UView* focus = checkFocusView(); focus && UController::get())
            UController::get()->setFocusView(focus);
    }
    if (platform::WindowSystem* system = layer(); system && getLayerWindow())
        system->bringToTop(static_cast<platform::WindowHandle>(getLayerWindow()));
    return UWindow::onActivate();
}

void UPanel::drawLayerFrame(platform::DrawSurface& surface)
{
    const int32_t w = surface.getWidth(), h = surface.getHeight();
    if (isFrameless() || w <= 0 || h <= 0)
        return;
    const URect insets = getFrameInsets();
    surface.fillRect({0, 0, w, insets.top}, kFace);
    surface.fillRect({0, h - insets.bottom, w, h}, kFace);
    surface.fillRect({0, 0, insets.left, h}, kFace);
    surface.fillRect({w - insets.right, 0, w, h}, kFace);
    if (isToolStyle()) {
        uint32_t strip = kCaptionColor;
        if (UScheme* scheme = UScheme::getDefaultScheme())
            strip = scheme->getColor(34).getRGB();
        surface.fillRect({0, 0, insets.left, h}, strip);
        surface.fillRect({w - insets.right, 0, w, h}, strip);
    } else if (hasCaption()) {
        const int32_t border = insets.left;
        surface.fillRect({border, border, w - border, insets.top}, kCaptionColor);
        platform::DrawFont font;
        font.family = "Liberation Sans";
        font.pixelSize = 12;
        font.bold = true;
        surface.setFont(font);
        surface.setTextColor(kPanelCaptionText);
        surface.setBackOpaque(false);
        surface.setTextAlign(platform::TextAlign::Top);
        surface.setClip({border, border, w - border, insets.top});
        surface.textOut(border + 4, border + 3, getName() ? getName() : "");
        surface.resetClip();
    }
    // The raised edge around the whole window.
    surface.fillRect({0, 0, w, 1}, kEdgeLight);
    surface.fillRect({0, 0, 1, h}, kEdgeLight);
    surface.fillRect({0, h - 1, w, h}, kEdgeDark);
    surface.fillRect({w - 1, 0, w, h}, kEdgeDark);
    if (w > 2 && h > 2) {
        surface.fillRect({1, h - 2, w - 1, h - 1}, kEdgeShadow);
        surface.fillRect({w - 2, 1, w - 1, h - 1}, kEdgeShadow);
    }
}

bool UPanel::onMouseDown(const UPoint& where)
{
    UDesktop* desktop = UDesktop::get();
    if (desktop && desktop->getFrontPanelWindow() != this)
        onActivate();
    UWindowDragger* dragger = UWindowDragger::getInstance();
    UController* controller = UController::get();
    const bool left = controller && controller->getClickButton() == platform::ButtonLeft;
    // Window coordinates: the frame lies outside the client area.
    const UPoint inWindow(where.x + getClientRect().left, where.y + getClientRect().top);
    const URect& client = getClientRect();
    // Edges first, so that views reaching the border never hide it from a resize.
    if (left && (isFrameless() || (getStyle() & kResizable))) {
        int32_t dx = 0, dy = 0;
        dragger->findZone(this, inWindow, dx, dy);
        if ((dx || dy) && ((getStyle() & kResizable)) && dragger->resizeLoop(this, dx, dy))
            return true;
    }
    // The caption and the strips move the panel.
    const bool onFrame = !isFrameless() && !URect(0, 0, client.getWidth(), client.getHeight()).pointInside(where);
    if (left && onFrame && !isMaximized()) {
        dragger->startMove(this);
        return true;
    }
    if (UWindow::onMouseDown(where))
        return true;
    return dragger->onMouseDown(this);
}

bool UPanel::onMouseMove(const UPoint& where)
{
    UWindowDragger* dragger = UWindowDragger::getInstance();
    if (dragger->isCapturing()) {
        UController* controller = UController::get();
        if (controller && controller->getMouseButtons() == 0)
            dragger->onMouseUp(this);
        else
            dragger->onMouseMove(this);
        return true;
    }
    if (!dragger->setCursorForPoint(this, UPoint(where.x + getClientRect().left, where.y + getClientRect().top)))
        return UWindow::onMouseMove(where);
    return true;
}

bool UPanel::onMouseUp(const UPoint& where)
{
    UWindowDragger* dragger = UWindowDragger::getInstance();
    if (dragger->isCapturing()) {
        dragger->onMouseUp(this);
        return true;
    }
    return UWindow::onMouseUp(where);
}
