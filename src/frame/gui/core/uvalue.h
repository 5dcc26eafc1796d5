// UValue, the observable datum behind a control, and the numeric values UIntValue and UFloatValue:
// ranges, normalized positions, text forms, a bound target and deferred change signals.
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

// An integer in a range. Same owner and thread as UValue.
class UIntValue : public UValue {
    OX_CLASS(UIntValue, UValue)
public:
    UIntValue() : UIntValue(0, 1) {}
    UIntValue(int32_t min, int32_t max);

    void setValue(int32_t value) override;
    int32_t getValue() const override { return value_; }
    int32_t getMin() const override { return min_; }
    void setMin(int32_t min) override;
    int32_t getMax() const override { return max_; }
    void setMax(int32_t max) override;
    float getNormalized() const override;
    void setNormalized(float position) override;
    void getText(CmCString& out) const override;
    // A number, or an operation on the current value: "2*", "3/", "5+", "5-".
    void setText(const char* text) override;

protected:
    int32_t value_;
    int32_t min_;
    int32_t max_;
};

// A real number in a range, shown with a number of decimal digits. Same owner and thread as UValue.
class UFloatValue : public UValue {
    OX_CLASS(UFloatValue, UValue)
public:
    UFloatValue() : UFloatValue(0.0f, 1.0f) {}
    UFloatValue(float min, float max);

    virtual float getFloatValue() const { return value_; }
    virtual void setFloatValue(float value);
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
    float getNormalized() const override;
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
    float value_;
    float min_;
    float max_;
    int32_t precision_ = 4;
};
