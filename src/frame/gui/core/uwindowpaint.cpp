// UWindow painting: the update area, the paint of the view tree through the off-screen buffer onto
// the window's pixels, and drawing outside a paint.
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/fref.h"
#include "frame/base/uskindelegate.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/uwindow.h"
#include "frame/gui/core/uwindowshape.h"
#include "platform/window/windowsystem.h"

bool UWindow::localToWindowOffset(UPoint& offset) const
{
    offset = UPoint(0, 0); // window coordinates are the window's local coordinates
    return true;
}

bool UWindow::invalidate(const URect& rect)
{
    if (!hwnd_)
        return false;
    URect area(rect);
    URect bounds;
    if (!area.intersect(getBounds(bounds)))
        return true;
    if (updateRect_.isEmpty())
        updateRect_ = area;
    else
        updateRect_.join(area);
    // The layer queues the paint; its paint draws what is invalid here.
    if (layerWindow_ && layer_ == getLayer()) {
        const URect& client = getClientRect();
        const platform::PixelRect r{area.left + client.left, area.top + client.top, area.right + client.left,
                                    area.bottom + client.top};
        layer_->invalidate(layerWindow_, &r);
    }
    return true;
}

bool UWindow::validate(const URect& rect)
{
    if (!hwnd_)
        return false;
    // The update area is one rectangle: it is cleared only when the validated one covers it.
    if (!updateRect_.isEmpty() && rect.rectInside(updateRect_))
        updateRect_ = URect();
    return true;
}

bool UWindow::drawFrame(const URect&) { return hwnd_ != 0; }

void UWindow::setHilite(bool hilite)
{
    if (hwnd_)
        UView::setHilite(hilite);
}

bool UWindow::drawWindow(const URect& update)
{
    state_ |= kDrawn;
    drawFrame(update);
    draw(update);
    return true;
}

bool UWindow::beginPaint(URect& out)
{
    out = URect();
    if (!hwnd_ || !pixels_)
        return false;
    URect bounds;
    out = updateRect_;
    out.intersect(getBounds(bounds));
    updateRect_ = URect();
    paintDevice_ = new UOffscreen(pixels_.get());
    setDrawDevice(paintDevice_);
    return true;
}

void UWindow::endPaint()
{
    if (paintDevice_) {
        setDrawDevice(nullptr);
        paintDevice_->release();
        paintDevice_ = nullptr;
    }
}

bool UWindow::paint(bool useOffscreen)
{
    if (!isVisible())
        return false;
    UDesktop* desktop = UDesktop::get();
    if (!(state_ & kDrawn) && !(style_ & kNoAutoFocus) && desktop && desktop->getFrontNormalWindow() == this) {
        if (!checkFocusView())
            focusView_ = findFirstFocusable();
        if (focusView_ && UController::get())
            UController::get()->setFocusView(focusView_);
    }
    if (isDrawingDeferred())
        return true;
    UDrawDevice* setAside = getOwnDrawDevice();
    setDrawDevice(nullptr);
    retain(); // the buffer's release below may otherwise end a window closed meanwhile
    URect r;
    if (beginPaint(r) && !r.isEmpty()) {
        auto* screen = static_cast<UOffscreen*>(paintDevice_);
        screen->setClipRect(r);
        UOffscreen* buffer = nullptr;
        if (useOffscreen) {
            buffer = new UOffscreen(this, r);
            buffer->setClipRect(r); // the buffer draws what the paint asks for and nothing more
            if (!buffer->initialize()) {
                buffer->release();
                buffer = nullptr;
                setDrawDevice(screen);
            }
        }
        if (!(style_ & kNoErase)) {
            UDrawPort port(this);
            port.setBrush(backgroundBrush_);
            port.fillRect(r);
        }
        drawWindow(r);
        if (buffer) {
            buffer->blitTo(screen, nullptr, 0);
            buffer->release(); // takes itself off the window
            setDrawDevice(screen);
        }
    }
    endPaint();
    setDrawDevice(setAside);
    presentToLayer();
    release();
    return true;
}

UDrawDevice* UWindow::getDrawDevice(UPoint& offset)
{
    if (UDrawDevice* own = getOwnDrawDevice()) {
        own->retain();
        return own;
    }
    if (!pixels_)
        return nullptr;
    (void)offset;
    return new UOffscreen(pixels_.get()); // the caller's one reference
}

void UWindow::sizeChanged(const URect& oldClientRect)
{
    updateSize();
    updateClientRect();
    if (shape_)
        shape_->windowResized(this);
    const bool deferred = isDrawingDeferred();
    setDeferDrawing(true);
    UView::sizeChanged(oldClientRect);
    setDeferDrawing(deferred);
    const int32_t style = style_;
    style_ &= ~kNoErase;
    if (!deferred && isVisible()) {
        URect all;
        invalidate(getBounds(all));
        paint(true);
    }
    style_ = style;
    FRef<FMessage> notice = FRef<FMessage>::adopt(new FMessage(FMessageId::kWindowStyleChanged));
    notice->setObject("Window", this, false);
    URect old(oldClientRect);
    notice->setObject("OldSize", &old, false);
    if (controller_)
        controller_->handleMessage(*notice);
}
