// The popup slider: its window, its slider, and where it puts the pointer.
#include "frame/gui/controls/upopupslider.h"

#include <algorithm>

#include "frame/base/fclass.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/core/ucontrol.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uscheme.h"
#include "frame/values/uvalue.h"
#include "platform/window/windowsystem.h"

OX_REGISTER_CLASS(UPopupSlider, 0)

namespace {
constexpr int32_t kLength = 150, kThickness = 20, kInset = 3;

// The slider of the popup: a track and a handle; a press runs the drag until release. Main thread.
class PopupSliderBar : public UControl {
public:
    PopupSliderBar(const URect& rect, UValue* value, bool vertical) : UControl(rect, "popupSlider", value), vertical_(vertical)
    {
    }
    int32_t length() const { return vertical_ ? getHeight() : getWidth(); }
    bool drawFrame(const URect&) override
    {
        UScheme* scheme = getScheme();
        UDrawPort port(this);
        port.enterFrame();
        const URect r(0, 0, getSize().getWidth(), getSize().getHeight());
        port.setBrush(scheme->getBrush(14));
        port.fillRect(r);
        const int32_t h = UPopupSlider::kHandleSize;
        const int32_t d = static_cast<int32_t>(static_cast<float>(length() - h) * getValueObject()->getNormalized());
        URect track = vertical_ ? URect(r.getWidth() / 2 - 2, 0, r.getWidth() / 2 + 2, r.bottom)
                                : URect(0, r.getHeight() / 2 - 2, r.right, r.getHeight() / 2 + 2);
        scheme->drawFrame(port, track, 5, nullptr);
        const URect handle = vertical_ ? URect(0, r.bottom - d - h, r.right, r.bottom - d) : URect(d, 0, d + h, r.bottom);
        port.setBrush(scheme->getBrush(0));
        port.fillRect(handle);
        scheme->drawFrame(port, handle, 4, nullptr);
        return true;
    }
    // The position under the pointer becomes the value as a user change, until release.
    bool onMouseDown(const UPoint&) override
    {
        UController* controller = UController::get();
        do {
            UPoint p;
            getMousePosition(p);
            const int32_t h = UPopupSlider::kHandleSize;
            const float d = vertical_ ? static_cast<float>(length() - 1 - h / 2 - p.y) : static_cast<float>(p.x + 1 - h / 2);
            const float n = std::clamp(d / static_cast<float>(std::max(1, length() - h)), 0.0f, 1.0f);
            UValue* value = getValueObject();
            if (n != value->getNormalized()) {
                value->setNormalized(n);
                if (CmObject* target = value->getTarget())
                    target->update(value, 1);
                invalidate(URect(0, 0, getWidth(), getHeight()));
            }
            controller->flushPaintAndTimers();
        } while (controller->getMouseButtons() != 0 && controller->processMessage());
        return true;
    }

private:
    bool vertical_;
};

platform::WindowSystem* popupSliderLayer() { return UWindow::getLayer(); }
} // namespace

UPopupSlider::UPopupSlider(const UPoint& screen, UValue* value, const char* name, int32_t style)
    : UWindow((style & kVertical) ? URect(0, 0, kThickness, kLength) : URect(0, 0, kLength, kThickness), kPopupKind,
              name),
      value_(FRef<UValue>::retain(value))
{
    URect limits;
    getSizeLimits(limits);
    limits.left = limits.top = 20;
    setSizeLimits(limits);
    const bool vertical = style & kVertical;
    const URect sliderRect = vertical ? URect(kInset, kInset, kThickness - kInset, kLength - kInset)
                                      : URect(kInset, kInset, kLength - kInset, kThickness - kInset);
    // The skin's templates for this popup come with the skin factory; until then the built-in
    // slider in a frame is shown.
    slider_ = new PopupSliderBar(sliderRect, value_.get(), vertical);
    addView(slider_);
    addView(new UFrame(URect(0, 0, getSize().getWidth(), getSize().getHeight()), 2, nullptr));
    createLayerWindow(true);
    if (UDesktop* desktop = UDesktop::get())
        desktop->addToPlane(UDesktop::kPopupPlane, this);
    // The layer places child windows inside the frame's client area.
    UPoint place(screen);
    if (platform::WindowSystem* system = popupSliderLayer()) {
        const platform::PixelRect client = system->getWindowRect(static_cast<platform::WindowHandle>(getLayerClient()));
        place.x -= client.left;
        place.y -= client.top;
    }
    setPositionCheckSkipped(true);
    setPosition(place);
    setPositionCheckSkipped(false);
    placeMouse(style);
}

UPopupSlider::UPopupSlider(const UPopupSlider& other) : UWindow(other), value_(other.value_)
{
}

UPopupSlider::~UPopupSlider()
{
    if (platform::WindowSystem* system = popupSliderLayer(); system && (savedMouse_.x || savedMouse_.y))
        system->setPointer(savedMouse_.x, savedMouse_.y);
}

void UPopupSlider::placeMouse(int32_t style)
{
    platform::WindowSystem* system = popupSliderLayer();
    if (!slider_ || !value_ || !system)
        return;
    int32_t x = 0, y = 0;
    system->getPointer(x, y);
    savedMouse_ = UPoint(x, y);
    const URect& s = slider_->getSize();
    const bool vertical = style & kVertical;
    const int32_t length = vertical ? s.getHeight() : s.getWidth();
    const int32_t h = kHandleSize;
    const int32_t d = static_cast<int32_t>(static_cast<float>(length - h) * value_->getNormalized());
    UPoint target(x, y);
    if (vertical) {
        target = UPoint(s.left + s.getWidth() / 2, s.bottom - (d + 1 + h / 2));
    } else {
        target = UPoint(s.left - 1 + d + h / 2, s.top + s.getHeight() / 2);
    }
    localToScreen(target);
    system->setPointer(target.x, target.y);
}

void UPopupSlider::track()
{
    if (!slider_)
        return;
    UPoint p;
    slider_->getMousePosition(p);
    slider_->onMouseDown(p);
}

void UPopupSlider::update(CmObject* sender, int32_t code)
{
    if (sender && sender->isKindOf<UValue>() && static_cast<UValue*>(sender)->getTag() == 1) {
        changed(2);
        close();
        return;
    }
    UWindow::update(sender, code);
}
