// FHostValue: the host value object through which a plug-in owns one observable value (a switch, an
// integer, a text or a choice from a list of texts) and is told when the user changes it.
#pragma once

#include "collect/cmtlinkedlist.h"
#include "frame/base/cmhostinterfaces.h"
#include "frame/base/cmunknown.h"

class UHostValueModel;

// Created by the services' createValue (or by a subclass of another subsystem with its own value
// types) with one reference for the plug-in. Owns its value; the owner listener is not retained, the
// listeners added through the value-source interface each hold one reference. Main thread only.
class FHostValue : public CmUnknown,
                   public CmInterfaceRelease<CmValueInterface>,
                   public CmInterfaceRelease<CmValueSourceInterface> {
    OX_ABSTRACT_CLASS(FHostValue, CmUnknown)
public:
    FHostValue() = default;
    FHostValue(const FHostValue&) = delete;
    FHostValue& operator=(const FHostValue&) = delete;
    // Stops listening to the value, releases it and the listeners still listed.
    ~FHostValue() override;

    using FShared::release;
    int32_t queryInterface(const uint8_t* iid, void** object) override;
    uint32_t addRef() override { return CmUnknown::addRef(); }
    uint32_t releaseInterface() override { return CmUnknown::releaseInterface(); }

    // CmValueInterface
    int32_t getText(char* buffer) override;
    int32_t setText(const char* text) override;
    int32_t getValue() override;
    int32_t setValue(int32_t value) override;
    int32_t getMin() override;
    int32_t getMax() override;
    int32_t setListener(CmValueListenerInterface* listener, int32_t tag) override;
    int32_t createValue(int32_t type) override;
    int32_t setMin(int32_t value) override;
    int32_t setMax(int32_t value) override;
    int32_t addString(const char* text) override;
    int32_t setStrings(const char* const* texts) override;
    bool setStringAt(int32_t index, const char* text) override;
    int32_t removeAll() override;
    bool removeStringAt(int32_t index) override;
    int32_t countStrings() override;
    bool containsString(const char* text) override;

    // CmValueSourceInterface
    int32_t addListener(IUnknown* listener) override;
    int32_t removeListener(IUnknown* listener) override;

    // A change of the value (code 1 from the value) goes to the owner listener, then to the others.
    void update(CmObject* sender, int32_t code) override;

    CmValueInterface* asValue() { return static_cast<CmValueInterface*>(this); }
    CmValueSourceInterface* asSource() { return static_cast<CmValueSourceInterface*>(this); }
    UHostValueModel* getModel() const { return value_; }
    int32_t countListeners() const { return listeners_.getCount(); }

protected:
    // The value of a type, or null for a type this class does not know (the base knows 0 to 3).
    virtual UHostValueModel* makeValue(int32_t type);

private:
    // Tells the listeners of the list (and first the owner listener when asked).
    void tellListeners(bool withOwner);

    UHostValueModel* value_ = nullptr;
    CmValueListenerInterface* ownerListener_ = nullptr;
    CmTLinkedList<CmValueListenerInterface*> listeners_;
};
