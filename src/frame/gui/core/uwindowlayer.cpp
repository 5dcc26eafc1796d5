// UWindow on the window layer: a document window's child window in the frame's client area, kept in
// step with the window's rectangle, visibility and stacking, showing the drawn frame and the pixels.
#include <algorithm>

#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/uwindow.h"
#include "platform/window/windowsystem.h"

namespace {
platform::WindowSystem* gLayer = nullptr;
intptr_t gLayerClient = 0;
// Windows with a layer child, oldest first: minimised ones line up in this order.
std::vector<const UWindow*> gLayerWindows;

constexpr int32_t kMinimizedWidth = 160;

platform::PixelRect windowLayerToPixels(const URect& r) { return platform::PixelRect{r.left, r.top, r.right, r.bottom}; }

} // namespace

void UWindow::createTopLevelLayerWindow()
{
    layerTopLevel_ = true;
    createLayerWindow(true);
}

void UWindow::setLayer(platform::WindowSystem* system, intptr_t clientWindow)
{
    gLayer = system;
    gLayerClient = system ? clientWindow : 0;
}

platform::WindowSystem* UWindow::getLayer() { return gLayer; }
intptr_t UWindow::getLayerClient() { return gLayerClient; }

void UWindow::layerClientChanged()
{
    for (const UWindow* listed : std::vector<const UWindow*>(gLayerWindows)) {
        auto* window = const_cast<UWindow*>(listed);
        if (window->isMaximized() && !window->isMinimized()) {
            const URect old = window->getClientRect();
            window->updateSize();
            window->updateClientRect();
            if (old.getWidth() != window->getClientRect().getWidth() ||
                old.getHeight() != window->getClientRect().getHeight())
                window->sizeChanged(old);
        } else if (window->isMinimized()) {
            window->syncLayerWindow();
        }
    }
}

void UWindow::attachToLayer()
{
    // In single-window mode document windows stand on the screen by themselves; no frame holds them.
    if (layerWindow_ || !gLayer || !gLayerClient || !gLayer->isWindow(gLayerClient) || UDesktop::isSingleWindowMode())
        return;
    platform::WindowDesc desc;
    desc.kind = platform::WindowKind::Child;
    desc.parent = gLayerClient;
    desc.rect = windowLayerToPixels(getLayerRect());
    if (layerTopLevel_) { // owned by the frame, standing on the screen by itself (screen coordinates)
        desc.kind = platform::WindowKind::TopLevel;
        desc.parent = gLayer->getTopLevel(static_cast<platform::WindowHandle>(gLayerClient));
    }
    desc.title = getName() ? getName() : "";
    const platform::WindowHandle child = gLayer->createWindow(desc);
    if (!child)
        return; // the window still works; only the layer does not show it
    layer_ = gLayer;
    layerWindow_ = child;
    // The layer keeps our handle, never our address: a late event finds nothing once we are gone.
    layer_->setUserData(child, static_cast<uintptr_t>(hwnd_));
    gLayerWindows.push_back(this);
}

void UWindow::destroyLayerWindow()
{
    gLayerWindows.erase(std::remove(gLayerWindows.begin(), gLayerWindows.end(), this), gLayerWindows.end());
    if (layerWindow_ && layer_ == gLayer && layer_->isWindow(layerWindow_))
        layer_->destroyWindow(layerWindow_);
    layerWindow_ = 0;
    layer_ = nullptr;
}

URect UWindow::getLayerRect() const
{
    if (!(state_ & kMinimized))
        return getSize();
    // Minimised: a caption bar, side by side with the others along the bottom of the client area.
    URect borders;
    getFrameBorders(borders);
    const int32_t height = borders.top + borders.bottom;
    const URect area = getArrangeArea();
    int32_t slot = 0;
    for (const UWindow* other : gLayerWindows) {
        if (other == this)
            break;
        if (other->state_ & kMinimized)
            ++slot;
    }
    const int32_t perRow = std::max(1, area.getWidth() / kMinimizedWidth);
    const int32_t left = area.left + (slot % perRow) * kMinimizedWidth;
    const int32_t bottom = area.bottom - (slot / perRow) * height;
    return URect(left, bottom - height, left + kMinimizedWidth, bottom);
}

void UWindow::syncLayerWindow()
{
    if (!layerWindow_ || layer_ != gLayer || !layer_->isWindow(layerWindow_))
        return;
    layer_->moveWindow(layerWindow_, windowLayerToPixels(getLayerRect()));
    const bool shown = layerShown_ && isVisible();
    if (shown != layer_->isVisible(layerWindow_) || shown) {
        layer_->showWindow(layerWindow_, shown);
        if (shown && isFrontWindow())
            layer_->bringToTop(layerWindow_);
    }
    // Other minimised windows may have moved up a slot.
    if (state_ & kMinimized || !shown)
        for (const UWindow* other : gLayerWindows)
            if (other != this && (other->state_ & kMinimized) && other->layer_ == gLayer)
                gLayer->moveWindow(other->layerWindow_, windowLayerToPixels(other->getLayerRect()));
}

UPoint UWindow::getScreenOrigin() const
{
    if (!layerWindow_ || layer_ != gLayer)
        return UPoint();
    int32_t x = 0, y = 0;
    layer_->clientToScreen(layerWindow_, x, y);
    return UPoint(x + getClientRect().left, y + getClientRect().top);
}

void UWindow::paintForLayer()
{
    if (!layerWindow_) {
        paint(false);
        return;
    }
    URect all;
    getBounds(all);
    updateRect_ = all; // not through invalidate: the layer already knows
    setDeferDrawing(false);
    if (!(state_ & kMinimized))
        paint(false);
    presentToLayer();
}

void UWindow::presentToLayer()
{
    if (!layerWindow_ || layer_ != gLayer)
        return;
    platform::DrawSurface* surface = layer_->getSurface(layerWindow_);
    if (!surface)
        return;
    surface->resetClip();
    drawLayerFrame(*surface);
    if (state_ & kMinimized)
        return;
    platform::DrawSurface* source = pixels_ ? pixels_->getHandle() : nullptr;
    if (!source)
        return;
    const URect& client = getClientRect();
    surface->bitBlt(windowLayerToPixels(client), *source, 0, 0, platform::BlitRop::SrcCopy);
}
