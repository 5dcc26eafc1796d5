// UDrawPort: the drawing target a view's drawing routine opens on the stack; it maps the view's own
// coordinates onto the device the view draws on and keeps every drawing inside the visible part of
// the view, copying an off-screen picture out when it ends.
#pragma once

#include <cstdint>
#include <optional>

#include "frame/gui/core/udrawdevice.h"
#include "frame/gui/core/utransform2d.h"

class UView;
class UOffscreen;
class UPhysicalDrawDevice;

// Made, used and destroyed in one drawing routine on the main thread; never shared. Holds one
// reference to its device while it lives. The view is not retained.
class UDrawPort : public UDrawDevice {
    OX_ABSTRACT_CLASS(UDrawPort, UDrawDevice) // a port belongs to one routine: clone traps
public:
    explicit UDrawPort(UView* view);
    // The port takes over the caller's reference to the buffer.
    UDrawPort(UView* view, UOffscreen* buffer, const URect* area, int mode);
    UDrawPort(const UDrawPort&) = delete;
    UDrawPort& operator=(const UDrawPort&) = delete;
    ~UDrawPort() override;

    void lineTo(const UPoint& to) override;
    void moveTo(const UPoint& to) override;
    void moveBy(const UPoint& delta) override;
    void drawLines(int32_t* coords, int count) override;
    void eraseRect(const URect& r) override;
    void frameRect(const URect& r) override;
    void fillRect(const URect& r) override;
    void fillRoundRect(const URect& r, int corner) override;
    void invertRect(const URect& r) override;
    void frameEllipse(const URect& r) override;
    void fillEllipse(const URect& r) override;
    void framePolygon(const UPolygon& polygon) override;
    void fillPolygon(const UPolygon& polygon) override;
    void drawPolyline(const UPolygon& polygon) override;
    void setPen(int standardColor) override;
    void setPen(const UPen& pen) override;
    UPen& getPen() override;
    void setBrush(int standardColor) override;
    void setBrush(const UBrush& brush) override;
    UBrush& getBrush() override;
    void setFont(const UFont& font) override;
    UFont& getFont() override;
    void drawText(const char* text, const UPoint& at) override;
    void drawText(const char* text, const URect& box, int align, int inset) override;
    void drawChar(char c, const UPoint& at) override;
    int32_t getTextWidth(const char* text) override;
    void getTextBounds(const char* text, URect& out) override;
    void getFontInfo(UFontInfo& out) override;
    void drawBitmap(UBitmap* bitmap, const URect& source, const URect& dest, int mode) override;
    void drawBitmapAt(UBitmap* bitmap, const UPoint& at, int mode) override;
    void scrollRect(const URect& r, const UPoint& delta) override;
    void drawBitmapBlended(UBitmap* bitmap, const URect& source, const URect& dest, uint8_t alpha,
                           int16_t mode) override;
    void setClipRect(const URect& r) override;
    void getClipRect(URect& out) override;

    virtual void leaveFrame();
    virtual void enterFrame();
    virtual UTransform2D& getTransform() { return transform; }
    virtual void scaleBy(const UPoint& factors) { transform.scaleBy(factors); }
    virtual void getScale(UPoint& out) { out = UPoint(transform.scaleX, transform.scaleY); }
    virtual void applyFont();
    virtual void applyBrush();

    UView* getView() const { return view; }
    UPhysicalDrawDevice* getDevice() const { return device; }

private:
    void takeViewDevice();
    void beginOnDevice(const UPoint& origin);

    UView* view = nullptr;
    bool inFrame = false;
    bool drawsIntoOffscreen = false;
    URect savedDeviceClip;
    URect portClip;
    UTransform2D transform;
    UPhysicalDrawDevice* device = nullptr;
    std::optional<URect> blitClip;
    int32_t blitMode = 0;
    // The shared fallback pen, brush and font of a port without a device.
    UPen nullPen_;
    UBrush nullBrush_;
    UFont nullFont_;
};
