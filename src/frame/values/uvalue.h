// UValue, the observable datum behind a control, and the numbers in a range (URangedValue) as
// UIntValue and UFloatValue: ranges, normalized positions, text forms, a bound target and deferred
// change signals.
#pragma once

#include <cstdint>

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"

// Shared by reference counting between the control that shows it and the owner that made it
// (created with one reference). Lives on the main thread. The target is not retained: whoever
// binds it unbinds it before the target dies.
//
// Two channels tell the outside of a change: dependents hear every change through `changed`
// (deferred to the idle step unless immediate), the target hears user changes at once.
class UValue : public FShared {
    OX_CLASS(UValue, FShared)
public:
    static constexpr uint32_t kStyleMask = 0x0f;
    static constexpr uint32_t kHeldBack = 0x10;     // no change signals until a dependent is added
    static constexpr uint32_t kBoolean = 0x100;     // the base class's own value
    static constexpr uint32_t kEnabled = 0x200;
    static constexpr uint32_t kEditing = 0x400;     // the user is changing it: updateValue is dropped
    static constexpr uint32_t kSilent = 0x800;      // changed sends nothing
    static constexpr uint32_t kImmediate = 0x1000;  // dependents hear at once, not in the idle step
    static constexpr uint32_t kEditBracket = 0x2000;
    static constexpr uint32_t kOwnerFlag = 0x4000; // free for the owner (a device: group-linked)
    static constexpr uint32_t kWholeSteps = 0x8000;

    UValue() = default;
    UValue(const UValue&) = default; // a copy has no dependents of its own
    UValue& operator=(const UValue&) = delete;
    // Dependents hear code 2 at once; changes still queued are dropped.
    ~UValue() override;

    virtual void setTarget(CmObject* target, int32_t tag);
    virtual void setTag(int32_t tag);
    virtual void setValue(int32_t value);
    virtual int32_t getValue() const;
    virtual int32_t getMin() const;
    virtual void setMin(int32_t min);
    virtual int32_t getMax() const;
    virtual void setMax(int32_t max);
    virtual int32_t clamp(int32_t value) const;
    virtual float getNormalized() const;
    virtual void setNormalized(float position);
    virtual void setEnabled(bool enabled);
    virtual bool isEnabled() const;
    virtual void setNotifying(bool notifying);
    virtual void setImmediateNotify(bool immediate);
    virtual void decrement();
    virtual void increment();
    virtual void copyValue(UValue* other);
    virtual void setUserValue(int32_t value);
    virtual void beginEdit();
    virtual void endEdit();
    virtual bool isFlag2000() const;
    virtual void setFlag2000(bool on);
    virtual bool isFlag8000() const;
    virtual void setFlag8000(bool on);
    virtual void updateValue(int32_t value);
    virtual bool isEditing() const;
    virtual void setEditing(bool editing);
    virtual void getTextForNormalized(float position, CmCString& out);
    virtual void getTextForValue(int32_t value, CmCString& out);
    virtual void getText(CmCString& out) const;
    virtual void getShortText(CmCString& out) const;
    virtual void setText(const char* text);
    virtual void setStyle(int32_t style);
    virtual int32_t getStyle() const;

    void changed(int32_t code) override;
    void addDependent(CmObject* dependent) override;
    void dump(std::ostream& out) const override;
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;

    bool isFlag4000() const { return (flags_ & kOwnerFlag) != 0; }
    void setFlag4000(bool on) { setFlag(kOwnerFlag, on); }
    CmObject* getTarget() const { return target_; }
    int32_t getTag() const { return tag_; }
    uint32_t getFlags() const { return flags_; }

protected:
    // Tells the bound target of a user change, at once.
    void tellTarget();
    void setFlag(uint32_t flag, bool on) { flags_ = on ? (flags_ | flag) : (flags_ & ~flag); }
    // Runs `show` with notifications off unless they already were; the value is put back by
    // the caller inside `show`.
    template <class Show>
    void silently(Show show)
    {
        const bool wasNotifying = (flags_ & kSilent) == 0;
        if (wasNotifying)
            setNotifying(false);
        show();
        if (wasNotifying)
            setNotifying(true);
    }

    uint32_t flags_ = kEnabled | 1;

private:
    int32_t tag_ = 0;
    CmObject* target_ = nullptr;
};

// A number between two bounds: what the integer and the real values share. The bounds stay in
// order (a lower bound raised above the upper one takes it along) and a bound that moves past the
// value takes the value along. Same owner and thread as UValue.
template <class Number>
class URangedValue : public UValue {
public:
    URangedValue(Number min, Number max) : value_(min), min_(min), max_(max) { flags_ = kEnabled | 2; }

protected:
    // Keeps a value already held to the range; dependents hear only of a change.
    void assign(Number value)
    {
        if (value == value_)
            return;
        value_ = value;
        changed(1);
    }
    // Move a bound; a value left outside goes to the bound through `set`, else dependents hear change 1.
    template <class Set>
    void moveMin(Number min, Set set)
    {
        if (min == min_)
            return;
        min_ = min;
        if (max_ < min_)
            max_ = min_;
        if (value_ < min_)
            set(min_);
        else
            changed(1);
    }
    template <class Set>
    void moveMax(Number max, Set set)
    {
        if (max == max_)
            return;
        max_ = max;
        if (value_ > max_)
            set(max_);
        else
            changed(1);
    }
    // The value's place from the lower (0) to the upper bound (1); 0 when the bounds are equal.
    float position() const;
    // The number typed into a field, or the result of an operation it names on the current value:
    // "2*", "3/", "5+", "5-". A whole-number value adds and subtracts whole numbers only.
    double entered(const char* text) const;

    Number value_;
    Number min_;
    Number max_;
};

// An integer in a range. Same owner and thread as UValue.
class UIntValue : public URangedValue<int32_t> {
    OX_CLASS(UIntValue, URangedValue<int32_t>)
public:
    UIntValue() : UIntValue(0, 1) {}
    UIntValue(int32_t min, int32_t max) : URangedValue(min, max) {}

    void setValue(int32_t value) override { assign(clamp(value)); }
    int32_t getValue() const override { return value_; }
    int32_t getMin() const override { return min_; }
    void setMin(int32_t min) override;
    int32_t getMax() const override { return max_; }
    void setMax(int32_t max) override;
    float getNormalized() const override { return position(); }
    void setNormalized(float position) override;
    void getText(CmCString& out) const override;
    // A number, or an operation on the current value: "2*", "3/", "5+", "5-".
    void setText(const char* text) override;
};

// A real number in a range, shown with a number of decimal digits. Same owner and thread as UValue.
class UFloatValue : public URangedValue<float> {
    OX_CLASS(UFloatValue, URangedValue<float>)
public:
    UFloatValue() : UFloatValue(0.0f, 1.0f) {}
    UFloatValue(float min, float max) : URangedValue(min, max) {}

    virtual float getFloatValue() const { return value_; }
    virtual void setFloatValue(float value) { assign(clampFloat(value)); }
    virtual float getFloatMin() const { return min_; }
    virtual void setFloatMin(float min);
    virtual float getFloatMax() const { return max_; }
    virtual void setFloatMax(float max);
    virtual float clampFloat(float value) const;
    virtual void setUserFloatValue(float value);

    // Decimal digits of the text form; 0 selects the trimmed two-digit form.
    void setPrecision(int32_t precision) { precision_ = precision; }
    int32_t getPrecision() const { return precision_; }

    void setValue(int32_t value) override { setFloatValue(static_cast<float>(value)); }
    int32_t getValue() const override;
    int32_t getMin() const override;
    void setMin(int32_t min) override { setFloatMin(static_cast<float>(min)); }
    int32_t getMax() const override;
    void setMax(int32_t max) override { setFloatMax(static_cast<float>(max)); }
    float getNormalized() const override { return position(); }
    void setNormalized(float position) override;
    void decrement() override { setUserFloatValue(value_ - 1.0f); }
    void increment() override { setUserFloatValue(value_ + 1.0f); }
    void copyValue(UValue* other) override;
    void getTextForNormalized(float position, CmCString& out) override;
    void getTextForValue(int32_t value, CmCString& out) override;
    void getText(CmCString& out) const override;
    void setText(const char* text) override;

    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;

private:
    int32_t precision_ = 4;
};

extern template class URangedValue<int32_t>;
extern template class URangedValue<float>;
