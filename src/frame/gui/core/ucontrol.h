// UControl: the base of every view that shows and edits one shared value object: following the
// value's changes and enabled state, forwarding the value's operations, and stepping it by the wheel.
#pragma once

#include <cstdint>

#include "frame/base/fref.h"
#include "frame/gui/core/uview.h"

class UValue;

// Reference counted like every view. The control holds one reference to its value, which is shared
// with whoever else binds to it, and is one of the value's dependents. Main thread.
class UControl : public UView {
    OX_CLASS(UControl, UView)
public:
    // A fresh 0..100 integer value that the control does not yet follow (creation by class name:
    // the creator then calls setValueObject).
    UControl();
    // The value is retained; without one the control makes its own 0..100 integer value.
    UControl(const URect& rect, const char* name, UValue* value);
    // Its own integer value in min..max, set to `initial`.
    UControl(const URect& rect, const char* name, int32_t initial, int32_t min, int32_t max);
    // The clone shares the value and follows it too.
    UControl(const UControl& other);
    ~UControl() override;

    void dump(std::ostream& out) const override;
    // Change 1 of the value: the enabled state follows, a disabled control loses the focus, the
    // control redraws. Change 2 (the value dies): a fresh default value takes its place.
    void update(CmObject* sender, int32_t code) override;
    // "Wheel" with "Distance" (signed notches) steps or slides the value: 1 when handled.
    int32_t handleMessage(FMessage& message) override;
    void attached(UView* parent) override { UView::attached(parent); }

    // Replaces the value (null: a fresh 0..100 value) and makes it announce change 1.
    virtual void setValueObject(UValue* value);
    // Only push buttons show being the default.
    virtual void setDefault(bool isDefault) { (void)isDefault; }
    virtual void setValue(int32_t value);
    virtual int32_t getValue();
    virtual int32_t getMin();
    virtual void setMin(int32_t min);
    virtual int32_t getMax();
    virtual void setMax(int32_t max);
    virtual int32_t clamp(int32_t value);
    virtual void setEnabled(bool enabled);
    virtual bool isEnabled();
    virtual void setTarget(CmObject* target, int32_t tag);
    virtual void setTag(int32_t tag);
    virtual int32_t getTag();

    // The value, without a reference for the caller; never null.
    UValue* getValueObject() const { return value_.get(); }

    // The first control below `view` (depth first, a view before its children) with the tag.
    static UControl* findByTag(UView* view, int32_t tag);

private:
    static UValue* newDefaultValue();
    void follow(FRef<UValue> value);

    FRef<UValue> value_;
};
