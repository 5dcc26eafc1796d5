// FHostAttributes: the attribute-list wrapper through which a plug-in keeps named integers, floats and
// texts in an attribute set of the host.
#pragma once

#include "frame/base/cmhostwrapper.h"
#include "frame/storage/fattributes.h"

// Made empty by class id with one reference for the plug-in. Main thread only.
class FHostAttributes : public CmHostWrapper<CmAttributesInterface, kCmAttributesIID> {
    using Base = CmHostWrapper<CmAttributesInterface, kCmAttributesIID>;
    OX_ABSTRACT_CLASS(FHostAttributes, Base)
public:
    FHostAttributes() = default;
    FHostAttributes(const FHostAttributes&) = delete;
    FHostAttributes& operator=(const FHostAttributes&) = delete;

    bool setInt(const char* name, int64_t value) override;
    bool getInt(const char* name, int64_t* value) override;
    int64_t getIntValue(const char* name) override;
    bool setFloat(const char* name, double value) override;
    bool getFloat(const char* name, double* value) override;
    double getFloatValue(const char* name) override;
    bool setString(const char* name, const char* text) override;
    const char* getString(const char* name) override;
    bool contains(const char* name) override;
    bool remove(const char* name) override;
    bool isEmpty() override;
    int32_t copyTo(CmAttributesInterface* other) override;

    FAttributes& getAttributes() { return attributes_; }

private:
    // The attribute of that name when it holds that kind; else null.
    FAttributeValue* entryOfKind(const char* name, uint16_t kind);

    FAttributes attributes_;
};
