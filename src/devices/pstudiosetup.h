// The studio's small records: a device's registry entry (PDeviceDescription), the stored setup of
// which devices to create at start-up (PStudioSetup) and a persistent setting (PStudioSetupItem).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"

class PDevice;

// One per registered device, owned by the studio's device list; the device is not retained here.
class PDeviceDescription : public FShared {
    OX_CLASS(PDeviceDescription, FShared)
public:
    enum Flags : uint32_t {
        kFixed = 1,         // never removed by the user; not part of the stored setup
        kProjectDevice = 2, // its state is saved with each project
        kHiddenInSetup = 4, // not listed by Device Setup
        kNotInSetup = 8,    // not part of the stored setup
    };

    PDeviceDescription() = default;
    PDeviceDescription(PDevice* device, uint32_t flags) : device(device), flags(flags) {}

    PDevice* device = nullptr;
    uint32_t flags = 0;
};

// The class names of the devices to create at start-up, in registration order: the names the devices
// were constructed with, which are the names of their "Device Class" components. Kept in the settings
// store under "Studio"/"DeviceList". Version 1; version 0 (the earlier form, states by name) is
// recognised and read as no setup at all. Main thread.
class PStudioSetup : public FShared {
    OX_CLASS(PStudioSetup, FShared)
public:
    static constexpr const char* kSection = "Studio";
    static constexpr const char* kKey = "DeviceList";

    PStudioSetup() = default;

    // The class names of the registered devices that are neither fixed nor left out of the setup.
    void collect();

    // The list in the form of a container record: ownership mode, count, then each name as an object.
    [[nodiscard]] bool writeTo(FArchive& archive) override;
    [[nodiscard]] bool readFrom(FArchive& archive) override;

    std::vector<std::string> items;
    bool earlierForm = false; // read from a version 0 object: nothing to apply
};

// A persistent setting record: two names and an integer or an object (owned). Only archives make it.
class PStudioSetupItem : public FShared {
    OX_CLASS(PStudioSetupItem, FShared)
public:
    PStudioSetupItem() = default;
    PStudioSetupItem(const PStudioSetupItem& other);
    PStudioSetupItem& operator=(const PStudioSetupItem&) = delete;
    ~PStudioSetupItem() override;

    [[nodiscard]] bool writeTo(FArchive& archive) override;
    [[nodiscard]] bool readFrom(FArchive& archive) override;

    // Takes the object's reference (null allowed); the item becomes an object item.
    void setObject(CmObject* object);
    void setValue(int32_t value);
    CmObject* getObject() const { return isObject_ ? object_ : nullptr; }
    int32_t getValue() const { return isObject_ ? 0 : value_; }
    bool isObject() const { return isObject_; }

    CmCString firstName;
    CmCString secondName;

private:
    CmObject* object_ = nullptr;
    int32_t value_ = 0;
    bool isObject_ = true;
};
