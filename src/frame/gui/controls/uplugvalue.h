// UPlugValue: a value bound to a plug-in's parameter by name, which passes reads and writes to the
// plug-in and tells its dependents when the plug-in announces a change.
#pragma once

#include "frame/base/cmcstring.h"
#include "frame/base/cmplugviewinterfaces.h"
#include "frame/values/uvalue.h"

// Reference counted like every value; holds one reference to the plug-in's parameter and to its
// listener registration. Its listener interface is a member that lives as long as the value (the
// root object's and the interface's release cannot share one class). Main thread.
class UPlugValue : public UValue {
    OX_CLASS(UPlugValue, UValue)
public:
    UPlugValue() = default;
    // Listens to the parameter when it offers listener registration.
    UPlugValue(CmValueInterface* plugValue, const char* name);
    UPlugValue(const UPlugValue& other);
    ~UPlugValue() override;

    // Passes a clamped number that differs from the plug-in's to it and announces change 1.
    void setValue(int32_t value) override;
    int32_t getValue() const override;
    int32_t getMin() const override;
    int32_t getMax() const override;
    void getText(CmCString& out) const override;
    void setText(const char* text) override;

    const CmCString& getName() const { return name_; }
    CmValueInterface* getPlugValue() const { return plugValue_; }
    CmValueListenerInterface* getListener() { return &listener_; }

private:
    // Answers the base and listener ids; counting does nothing.
    struct Listener : CmValueListenerInterface {
        UPlugValue* owner = nullptr;
        int32_t queryInterface(const uint8_t* iid, void** object) override;
        uint32_t addRef() override { return 1; }
        uint32_t release() override { return 1; }
        int32_t findValue(const char* name, CmValueInterface** value) override;
        int32_t valueChanged(CmValueInterface* value, int32_t tag) override;
    };

    void listen();

    CmCString name_;
    CmValueInterface* plugValue_ = nullptr;
    CmValueSourceInterface* source_ = nullptr;
    Listener listener_;
};
