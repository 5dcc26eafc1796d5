// The control base: binding to a value, following its changes, and the mouse wheel.
#include "frame/gui/core/ucontrol.h"

#include <ostream>

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/uwindow.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(UControl, 0)

namespace {
constexpr int32_t kChanged = 1;
constexpr int32_t kDestroyed = 2;
// The base on/off style has no steps; style 4 values run the other way under the wheel.
constexpr int32_t kOnOffStyle = 1;
constexpr int32_t kReversedStyle = 4;
// Ranges at least this wide slide; narrower ones step.
constexpr int32_t kSlidingRange = 150;
constexpr int32_t kShift = 0x01;
} // namespace

UValue* UControl::newDefaultValue() { return new UIntValue(0, 100); }

UControl::UControl() : value_(FRef<UValue>::adopt(newDefaultValue())) {}

UControl::UControl(const URect& rect, const char* name, UValue* value) : UView(rect, name)
{
    follow(value ? FRef<UValue>::retain(value) : FRef<UValue>::adopt(newDefaultValue()));
}

UControl::UControl(const URect& rect, const char* name, int32_t initial, int32_t min, int32_t max)
    : UView(rect, name)
{
    FRef<UValue> value = FRef<UValue>::adopt(new UIntValue(min, max));
    value->setValue(initial);
    follow(std::move(value));
}

UControl::UControl(const UControl& other) : UView(other), value_(other.value_)
{
    value_->addDependent(this);
}

UControl::~UControl()
{
    if (value_)
        value_->removeDependent(this);
}

void UControl::follow(FRef<UValue> value)
{
    value_ = std::move(value);
    value_->addDependent(this);
    UView::enable(value_->isEnabled());
}

void UControl::dump(std::ostream& out) const
{
    UView::dump(out);
    if (value_)
        value_->dump(out);
    out << '\n';
    out.flush();
}

void UControl::setValueObject(UValue* value)
{
    // The new value is taken before the old one goes, so passing the value held keeps it alive.
    if (value_)
        value_->removeDependent(this);
    value_ = value ? FRef<UValue>::retain(value) : FRef<UValue>::adopt(newDefaultValue());
    value_->addDependent(this);
    value_->changed(kChanged);
}

void UControl::update(CmObject* sender, int32_t code)
{
    if (!sender || sender != value_.get())
        return;
    if (code == kChanged) {
        const bool enabled = value_->isEnabled();
        UView::enable(enabled);
        if (!enabled)
            if (auto* window = fCast<UWindow>(getWindow()))
                if (window->checkFocusView() == this)
                    window->setFocusView(nullptr);
        UView::redraw(URect(0, 0, getWidth(), getHeight()));
    } else if (code == kDestroyed) {
        // The dying value keeps no reference of ours: it is going whatever we do.
        value_->removeDependent(this);
        (void)value_.release(); // not released: the value is being deleted already
        value_ = FRef<UValue>::adopt(newDefaultValue());
        value_->addDependent(this);
    }
}

int32_t UControl::handleMessage(FMessage& message)
{
    if (!message.isName("Wheel"))
        return 0;
    if (!value_->isEnabled() || value_->getStyle() == kOnOffStyle)
        return 0;
    int32_t distance = message.getInt("Distance");
    // A partial notch arrives as 0: it is taken, but moves nothing (it has no direction).
    if (distance == 0)
        return 1;
    if (value_->getStyle() == kReversedStyle)
        distance = -distance;
    if (!value_->isFlag8000() && value_->getMax() - value_->getMin() >= kSlidingRange) {
        UController* controller = UController::get();
        const bool fine = controller && (controller->getModifiers() & kShift);
        const float step = fine ? 0.002f : 0.01f;
        float x = value_->getNormalized() + static_cast<float>(distance) * step;
        if (x > 1.0f)
            x = 1.0f;
        if (x < 0.0f)
            x = 0.0f;
        value_->setNormalized(x);
        if (CmObject* target = value_->getTarget())
            target->update(value_.get(), kChanged);
        return 1;
    }
    if (distance < 0)
        value_->decrement();
    else
        value_->increment();
    return 1;
}

void UControl::setValue(int32_t value) { value_->setValue(value); }
int32_t UControl::getValue() { return value_->getValue(); }
int32_t UControl::getMin() { return value_->getMin(); }
void UControl::setMin(int32_t min) { value_->setMin(min); }
int32_t UControl::getMax() { return value_->getMax(); }
void UControl::setMax(int32_t max) { value_->setMax(max); }
int32_t UControl::clamp(int32_t value) { return value_->clamp(value); }

void UControl::setEnabled(bool enabled)
{
    value_->setEnabled(enabled);
    UView::enable(enabled);
}

bool UControl::isEnabled() { return value_->isEnabled(); }
void UControl::setTarget(CmObject* target, int32_t tag) { value_->setTarget(target, tag); }
void UControl::setTag(int32_t tag) { value_->setTag(tag); }
int32_t UControl::getTag() { return value_->getTag(); }

UControl* UControl::findByTag(UView* view, int32_t tag)
{
    if (!view)
        return nullptr;
    for (UView* child = view->getFirstView(); child; child = view->getNextView(child)) {
        if (UControl* control = fCast<UControl>(child); control && control->getTag() == tag)
            return control;
        if (child->getViewCount() > 0)
            if (UControl* found = findByTag(child, tag))
                return found;
    }
    return nullptr;
}
