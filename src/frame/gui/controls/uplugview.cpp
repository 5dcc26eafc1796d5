// The plug-in's own editor view and its native child window.
#include "frame/gui/controls/uplugview.h"

#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/uwindow.h"
#include "platform/window/windowsystem.h"

OX_REGISTER_CLASS(UPlugView, 0)

UPlugView::UPlugView(const URect& rect, const char* name, CmPlugViewInterface* plugView)
    : UView(rect, name), plugView_(plugView)
{
    setWantsFocus(true);
}

UPlugView::UPlugView(const UPlugView& other) : UView(other), plugView_(other.plugView_)
{
    if (plugView_)
        plugView_->addRef();
}

UPlugView::~UPlugView()
{
    // A view destroyed with its window may not have heard `removed`: nothing may point at it.
    if (UController* controller = UController::get())
        controller->removeIdleListener(this);
    if (child_.id) {
        if (plugView_)
            plugView_->removed();
        if (platform::WindowSystem* layer = UWindow::getLayer())
            layer->backend().destroyEmbedded(child_);
    }
    if (plugView_)
        plugView_->release();
}

bool UPlugView::placeInTopLevel(platform::PixelRect& rect, uint32_t& topLevel)
{
    auto* window = dynamic_cast<UWindow*>(getWindow());
    platform::WindowSystem* layer = UWindow::getLayer();
    if (!window || !layer || !window->getLayerWindow())
        return false;
    const auto handle = static_cast<platform::WindowHandle>(window->getLayerWindow());
    topLevel = layer->getTopLevel(handle);
    if (!topLevel)
        return false;
    UPoint at(getSize().left, getSize().top);
    if (UView* parent = getParent())
        parent->localToWindow(at);
    // The window may itself be a child region of the top-level window.
    const platform::PixelRect inWindow = layer->getWindowRect(handle);
    const platform::PixelRect top = layer->getWindowRect(topLevel);
    rect.left = at.x + inWindow.left - top.left;
    rect.top = at.y + inWindow.top - top.top;
    rect.right = rect.left + getSize().getWidth();
    rect.bottom = rect.top + getSize().getHeight();
    return true;
}

void UPlugView::attached(UView* parent)
{
    platform::PixelRect rect;
    uint32_t topLevel = 0;
    if (!child_.id && placeInTopLevel(rect, topLevel)) {
        if (UWindow::getLayer()->backend().createEmbedded(topLevel, rect, child_))
            placed_ = rect;
        else
            child_ = {};
    }
    if (plugView_ && child_.id) {
        const CmPlugWindow handle{child_.display, child_.id};
        plugView_->attached(&handle);
    }
    if (UController* controller = UController::get())
        controller->addIdleListener(this);
    UView::attached(parent);
}

void UPlugView::removed(UView* parent)
{
    if (UController* controller = UController::get())
        controller->removeIdleListener(this);
    if (plugView_)
        plugView_->removed();
    if (child_.id) {
        if (platform::WindowSystem* layer = UWindow::getLayer())
            layer->backend().destroyEmbedded(child_);
        child_ = {};
    }
    UView::removed(parent);
}

void UPlugView::sizeChanged(const URect& oldClientRect)
{
    UView::sizeChanged(oldClientRect);
    platform::PixelRect rect;
    uint32_t topLevel = 0;
    if (child_.id && placeInTopLevel(rect, topLevel)) {
        UWindow::getLayer()->backend().moveEmbedded(child_, rect);
        placed_ = rect;
    }
    if (plugView_) {
        const URect& size = getSize();
        const int32_t bounds[4] = {size.left, size.top, size.right, size.bottom};
        plugView_->onSize(bounds);
    }
}

int32_t UPlugView::handleMessage(FMessage& message)
{
    if (message.isId(FMessageId::kIdle)) {
        followPlace();
        if (plugView_)
            plugView_->onIdle();
        return 1;
    }
    if (message.isName("Wheel")) {
        if (plugView_)
            plugView_->onWheel(static_cast<float>(message.getInt("Distance")));
        return 1;
    }
    return 0;
}

bool UPlugView::onKeyDown(const UKeyCode& key)
{
    return plugView_ && plugView_->onKeyDown(key.character, key.code, key.modifiers) == 0;
}

// The layer moves windows that live inside the frame without telling their views: the native child
// window follows on the next idle tick.
void UPlugView::followPlace()
{
    platform::PixelRect rect;
    uint32_t topLevel = 0;
    if (!child_.id || !placeInTopLevel(rect, topLevel))
        return;
    if (rect.left == placed_.left && rect.top == placed_.top && rect.right == placed_.right &&
        rect.bottom == placed_.bottom)
        return;
    UWindow::getLayer()->backend().moveEmbedded(child_, rect);
    placed_ = rect;
}

void UPlugView::childMoved(int32_t x, int32_t y)
{
    const URect& size = getSize();
    if (size.left == x && size.top == y)
        return;
    setSize(URect(x, y, x + size.getWidth(), y + size.getHeight()), true);
}

void UPlugView::childSized(int32_t width, int32_t height)
{
    const URect& size = getSize();
    if (size.getWidth() == width && size.getHeight() == height)
        return;
    setSize(URect(size.left, size.top, size.left + width, size.top + height), true);
}

void UPlugView::childButtonDown(int32_t)
{
    UController* controller = UController::get();
    if (!controller)
        return;
    controller->setTextEditView(nullptr);
    controller->setFocusView(this);
}
