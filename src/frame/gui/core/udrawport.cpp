// The draw port: coordinate mapping, clipping to the visible part of the view, frame coordinates and
// the copy out of an off-screen buffer when the port ends.
#include "frame/gui/core/udrawport.h"

#include "frame/base/fclass.h"
#include "frame/gui/core/udrawviewlink.h"
#include "frame/gui/core/uoffscreen.h"

OX_REGISTER_CLASS(UDrawPort, 0)

namespace {

UDrawViewLink drawViewLink;

URect visibleRect(UView* view)
{
    return view && drawViewLink.getVisibleRect ? drawViewLink.getVisibleRect(view) : URect();
}

URect clientRect(UView* view)
{
    return view && drawViewLink.getClientRect ? drawViewLink.getClientRect(view) : URect();
}

UPoint windowOffset(UView* view)
{
    return view && drawViewLink.localToWindowOffset ? drawViewLink.localToWindowOffset(view) : UPoint();
}

UPhysicalDrawDevice* viewDevice(UView* view, UPoint& offset)
{
    return view && drawViewLink.getDrawDevice ? drawViewLink.getDrawDevice(view, offset) : nullptr;
}

} // namespace

void setDrawViewLink(const UDrawViewLink& link) { drawViewLink = link; }
const UDrawViewLink& getDrawViewLink() { return drawViewLink; }

UDrawPort::UDrawPort(UView* view) : view(view)
{
    UPoint offset;
    device = viewDevice(view, offset);
    if (!device)
        return;
    // A buffer is addressed in window coordinates; any other device in the accumulated offset.
    beginOnDevice(device->isClass<UOffscreen>() ? windowOffset(view) : offset);
}

UDrawPort::UDrawPort(UView* view, UOffscreen* buffer, const URect* area, int mode) : view(view), blitMode(mode)
{
    if (area)
        blitClip = *area;
    const UPoint origin = windowOffset(view);
    if (buffer && buffer->initialize()) {
        drawsIntoOffscreen = true;
        device = buffer;
    } else {
        URect bufferRect;
        if (buffer) {
            bufferRect = buffer->getBufferRect();
            buffer->release();
        }
        UPoint ignored;
        device = viewDevice(view, ignored);
        if (!device)
            return;
        // Drawn directly, but only where the buffer would have covered.
        device->setClipRect(bufferRect);
    }
    beginOnDevice(origin);
}

void UDrawPort::beginOnDevice(const UPoint& origin)
{
    transform = UTransform2D(origin);
    device->beginDrawing();
    device->getClipRect(savedDeviceClip);
    URect deviceClip(savedDeviceClip);
    deviceClip.offset(-origin.x, -origin.y);
    portClip = visibleRect(view);
    portClip.intersect(deviceClip);
    setClipRect(portClip);
}

UDrawPort::~UDrawPort()
{
    if (!device)
        return;
    device->setClipRect(savedDeviceClip);
    if (drawsIntoOffscreen) {
        auto* buffer = static_cast<UOffscreen*>(device);
        UPhysicalDrawDevice* target = nullptr;
        UView* parent = view && drawViewLink.getParent ? drawViewLink.getParent(view) : nullptr;
        if (parent) {
            UPoint offset;
            target = viewDevice(parent, offset);
        } else if (view && drawViewLink.newScreenDevice) {
            target = drawViewLink.newScreenDevice(view);
        }
        // The parent's device may be this very buffer (its window paints through it): nothing to copy.
        if (target && target != device) {
            URect targetClip;
            target->getClipRect(targetClip);
            if (!blitClip) {
                URect clip(portClip);
                transform.apply(clip);
                target->setClipRect(clip);
                target->applyClip();
                buffer->blitTo(target, nullptr, static_cast<int16_t>(blitMode));
            } else {
                URect area(*blitClip);
                transform.apply(area);
                buffer->blitTo(target, &area, static_cast<int16_t>(blitMode));
            }
            target->setClipRect(targetClip);
        }
        if (target)
            target->release();
    }
    device->endDrawing();
    device->release();
}

// ---- frame coordinates

void UDrawPort::enterFrame()
{
    if (inFrame)
        return;
    inFrame = true;
    const URect client = clientRect(view);
    transform.translate(UPoint(-client.left, -client.top));
    portClip = view && drawViewLink.getVisibleFrameRect ? drawViewLink.getVisibleFrameRect(view) : URect();
    URect deviceClip(savedDeviceClip);
    deviceClip.offset(-transform.offsetX, -transform.offsetY);
    portClip.intersect(deviceClip);
    setClipRect(portClip);
}

void UDrawPort::leaveFrame()
{
    if (!inFrame)
        return;
    inFrame = false;
    const URect client = clientRect(view);
    transform.translate(UPoint(client.left, client.top));
    portClip = visibleRect(view);
    URect deviceClip(savedDeviceClip);
    deviceClip.offset(-transform.offsetX, -transform.offsetY);
    portClip.intersect(deviceClip);
    setClipRect(portClip);
}

// ---- clipping

void UDrawPort::setClipRect(const URect& r)
{
    if (!device)
        return;
    URect clip(r);
    clip.intersect(portClip);
    transform.apply(clip);
    device->setClipRect(clip);
}

void UDrawPort::getClipRect(URect& out)
{
    out = URect();
    if (!device)
        return;
    device->getClipRect(out);
    transform.inverse(out);
}

// ---- drawing, mapped onto the device

void UDrawPort::lineTo(const UPoint& to)
{
    if (!device)
        return;
    UPoint p(to);
    transform.apply(p);
    device->lineTo(p);
}

void UDrawPort::moveTo(const UPoint& to)
{
    if (!device)
        return;
    UPoint p(to);
    transform.apply(p);
    device->moveTo(p);
}

void UDrawPort::moveBy(const UPoint& delta)
{
    if (device)
        device->moveBy(UPoint(delta.x * transform.scaleX, delta.y * transform.scaleY));
}

void UDrawPort::drawLines(int32_t* coords, int count)
{
    if (!device || !coords)
        return;
    // Mapped in place: callers see device coordinates afterwards.
    for (int i = 0; i + 1 < count; i += 2)
        transform.apply(coords[i], coords[i + 1]);
    device->drawLines(coords, count);
}

void UDrawPort::eraseRect(const URect& r)
{
    if (!device)
        return;
    if (drawViewLink.getBackgroundBrush && view)
        device->setBrush(drawViewLink.getBackgroundBrush(view));
    fillRect(r);
}

#define OX_PORT_RECT_CALL(call)                                                                    \
    if (!device)                                                                                   \
        return;                                                                                    \
    URect mapped(r);                                                                               \
    transform.apply(mapped);                                                                       \
    device->call;

void UDrawPort::frameRect(const URect& r) { OX_PORT_RECT_CALL(frameRect(mapped)) }
void UDrawPort::fillRect(const URect& r) { OX_PORT_RECT_CALL(fillRect(mapped)) }
void UDrawPort::fillRoundRect(const URect& r, int corner) { OX_PORT_RECT_CALL(fillRoundRect(mapped, corner)) }
void UDrawPort::invertRect(const URect& r) { OX_PORT_RECT_CALL(invertRect(mapped)) }
void UDrawPort::frameEllipse(const URect& r) { OX_PORT_RECT_CALL(frameEllipse(mapped)) }
void UDrawPort::fillEllipse(const URect& r) { OX_PORT_RECT_CALL(fillEllipse(mapped)) }
void UDrawPort::drawText(const char* text, const URect& r, int align, int inset)
{
    OX_PORT_RECT_CALL(drawText(text, mapped, align, inset))
}
void UDrawPort::scrollRect(const URect& r, const UPoint& delta) { OX_PORT_RECT_CALL(scrollRect(mapped, delta)) }

#undef OX_PORT_RECT_CALL

namespace {

UPolygon mapped(const UPolygon& polygon, const UTransform2D& transform)
{
    UPolygon copy(polygon);
    int32_t* coords = copy.getCoords();
    for (int i = 0; i + 1 < copy.getCount(); i += 2)
        transform.apply(coords[i], coords[i + 1]);
    return copy;
}

} // namespace

void UDrawPort::framePolygon(const UPolygon& polygon)
{
    if (device)
        device->framePolygon(mapped(polygon, transform));
}

void UDrawPort::fillPolygon(const UPolygon& polygon)
{
    if (device)
        device->fillPolygon(mapped(polygon, transform));
}

void UDrawPort::drawPolyline(const UPolygon& polygon)
{
    if (device)
        device->drawPolyline(mapped(polygon, transform));
}

// ---- pen, brush and font act on the device's own members

void UDrawPort::setPen(int standardColor)
{
    if (device)
        device->getPen() = UPen(standardColor);
}

void UDrawPort::setPen(const UPen& pen)
{
    if (device)
        device->getPen() = pen;
}

UPen& UDrawPort::getPen() { return device ? device->getPen() : nullPen_; }

void UDrawPort::setBrush(int standardColor)
{
    if (device)
        device->getBrush().assign(UBrush(standardColor));
}

void UDrawPort::setBrush(const UBrush& brush)
{
    if (device)
        device->getBrush().assign(brush);
}

UBrush& UDrawPort::getBrush() { return device ? device->getBrush() : nullBrush_; }

void UDrawPort::setFont(const UFont& font)
{
    if (!device)
        return;
    UFont copy(font);
    if (transform.scaleY != 1)
        copy.size *= transform.scaleY;
    device->setFont(copy);
}

UFont& UDrawPort::getFont() { return device ? device->getFont() : nullFont_; }

void UDrawPort::applyFont()
{
    if (device)
        device->applyFont();
}

void UDrawPort::applyBrush()
{
    if (device)
        device->applyBrush();
}

// ---- text and bitmaps

void UDrawPort::drawText(const char* text, const UPoint& at)
{
    if (!device)
        return;
    UPoint p(at);
    transform.apply(p);
    device->drawText(text, p);
}

void UDrawPort::drawChar(char c, const UPoint& at)
{
    if (!device)
        return;
    UPoint p(at);
    transform.apply(p);
    device->drawChar(c, p);
}

int32_t UDrawPort::getTextWidth(const char* text) { return device ? device->getTextWidth(text) : 0; }

void UDrawPort::getTextBounds(const char* text, URect& out)
{
    out = URect();
    if (device)
        device->getTextBounds(text, out);
}

void UDrawPort::getFontInfo(UFontInfo& out)
{
    out = UFontInfo();
    if (device)
        device->getFontInfo(out);
}

void UDrawPort::drawBitmap(UBitmap* bitmap, const URect& source, const URect& dest, int mode)
{
    if (!device)
        return;
    URect d(dest);
    transform.apply(d);
    device->drawBitmap(bitmap, source, d, mode);
}

void UDrawPort::drawBitmapAt(UBitmap* bitmap, const UPoint& at, int mode)
{
    if (!device)
        return;
    UPoint p(at);
    transform.apply(p);
    device->drawBitmapAt(bitmap, p, mode);
}

void UDrawPort::drawBitmapBlended(UBitmap* bitmap, const URect& source, const URect& dest, uint8_t alpha,
                                  int16_t mode)
{
    if (!device)
        return;
    URect d(dest);
    transform.apply(d);
    device->drawBitmapBlended(bitmap, source, d, alpha, mode);
}
