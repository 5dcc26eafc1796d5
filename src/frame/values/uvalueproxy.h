// UValueProxy: a value that stands for another value, which its owner can exchange while the
// controls bound to the proxy stay bound.
#pragma once

#include "frame/base/fref.h"
#include "frame/values/uvalue.h"
#include "frame/values/uvalue.h"

// Reference counted like every value; main thread only. Holds one reference to the value it stands
// for and is that value's dependent; its own fields serve only its target, tag, dependents and
// count. Without a value the readers answer neutrally and the writers do nothing.
class UValueProxy : public UValue {
    OX_CLASS(UValueProxy, UValue)
public:
    explicit UValueProxy(UValue* value = nullptr);
    UValueProxy(const UValueProxy& other);
    ~UValueProxy() override;

    // Stands for the value from now on (null: for none); the dependents hear change 1.
    virtual void setValueObject(UValue* value);
    virtual UValue* getValueObject() const { return value_.get(); }

    void update(CmObject* sender, int32_t code) override;

    void setTarget(CmObject* target, int32_t tag) override;
    void setTag(int32_t tag) override;
    void setValue(int32_t value) override;
    int32_t getValue() const override;
    int32_t getMin() const override;
    void setMin(int32_t min) override;
    int32_t getMax() const override;
    void setMax(int32_t max) override;
    int32_t clamp(int32_t value) const override;
    float getNormalized() const override;
    void setNormalized(float position) override;
    void setEnabled(bool enabled) override;
    bool isEnabled() const override;
    void setNotifying(bool notifying) override;
    void setImmediateNotify(bool immediate) override;
    void decrement() override;
    void increment() override;
    void copyValue(UValue* other) override;
    void setUserValue(int32_t value) override;
    void beginEdit() override;
    void endEdit() override;
    bool isFlag2000() const override;
    void setFlag2000(bool on) override;
    bool isFlag8000() const override;
    void setFlag8000(bool on) override;
    void updateValue(int32_t value) override;
    bool isEditing() const override;
    void setEditing(bool editing) override;
    void getText(CmCString& out) const override;
    void getShortText(CmCString& out) const override;
    void setText(const char* text) override;
    void setStyle(int32_t style) override;
    int32_t getStyle() const override;

private:
    FRef<UValue> value_; // while held
};
