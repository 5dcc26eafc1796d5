// TValue: the observable value behind a time-related control, as the transport layer keeps it: a
// flag word, a bound target told of user changes, integer access, and text in and out. The
// controls that show these values belong to the user interface, which binds them by these calls.
#pragma once

#include <cstdint>

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"

// Shared by reference counting between the control that shows it and the owner that made it
// (created with one reference); lives on the main thread. Dependents hear every change through
// changed; the target (not retained: whoever binds it unbinds it first) hears user changes.
class TValue : public FShared {
    OX_CLASS(TValue, FShared)
public:
    static constexpr uint32_t kStyleMask = 0x0f;
    static constexpr uint32_t kEnabled = 0x200;
    // Enabled, style number 2: the flags every time value starts with.
    static constexpr uint32_t kDefaultFlags = 0x202;

    TValue() = default;
    TValue(const TValue& other) : FShared(other), flags_(other.flags_), tag_(other.tag_) {}
    TValue& operator=(const TValue&) = delete;

    virtual void setTarget(CmObject* target, int32_t tag);
    CmObject* getTarget() const { return target_; }
    int32_t getTag() const { return tag_; }

    // Integer access in the value's own units; the base holds no number.
    virtual void setValue(int32_t value);
    virtual int32_t getValue() const { return 0; }
    virtual int32_t getMin() const { return 0; }
    virtual void setMin(int32_t min) { (void)min; }
    virtual int32_t getMax() const { return 0; }
    virtual void setMax(int32_t max) { (void)max; }
    virtual void increment() {}
    virtual void decrement() {}
    // setValue, then the target is told: a user's change.
    virtual void setUserValue(int32_t value);

    virtual void getText(CmCString& out) const { out = ""; }
    virtual void getShortText(CmCString& out) const { getText(out); }
    virtual void setText(const char* text) { (void)text; }

    uint32_t getFlags() const { return flags_; }
    bool hasFlag(uint32_t bits) const { return (flags_ & bits) == bits; }
    bool isEnabled() const { return hasFlag(kEnabled); }

protected:
    void setFlag(uint32_t bits, bool on) { flags_ = on ? (flags_ | bits) : (flags_ & ~bits); }
    // The target's update with this value and code 1, when one is bound.
    void reportToTarget();

private:
    uint32_t flags_ = kDefaultFlags;
    CmObject* target_ = nullptr; // not owned
    int32_t tag_ = 0;
};
