// The studio's setup between runs: which device classes to create at start-up, kept in the settings
// store, and the settings access devices use.
#include "devices/pstudio.h"

#include <algorithm>

#include "devices/pdevice.h"
#include "devices/pstudiosetup.h"
#include "frame/base/fcast.h"
#include "frame/base/fcomponentregistry.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"
#include "frame/base/fref.h"

namespace {
constexpr int32_t kShiftOnly = 1;
constexpr const char* kDeviceCategory = "Device Class";

// The section object reads its keys from the store as they are asked for: it is made to read too.
FDefaults* section(const char* name)
{
    FDefaultPool* pool = FDefaultPool::get();
    return pool && name ? pool->getSection(name, 0, true) : nullptr;
}
} // namespace

bool PStudio::restoreSetup(int32_t modifiers)
{
    // Shift alone is the way out of a setup whose device hangs the program at start-up.
    if (modifiers == kShiftOnly)
        return false;
    auto* setup = fCast<PStudioSetup>(getSettingObject(PStudioSetup::kSection, PStudioSetup::kKey, "PStudioSetup"));
    if (!setup || setup->earlierForm)
        return false;
    return applySetup(*setup);
}

bool PStudio::applySetup(PStudioSetup& setup)
{
    const bool wasActive = active_;
    (void)deactivate();
    // The devices of the setup go; fixed ones, and those that start-up code makes outside the setup,
    // stay with the code that owns them.
    for (int32_t i = countDevices() - 1; i >= 0; --i)
        if (!(devices_[size_t(i)]->flags & (PDeviceDescription::kFixed | PDeviceDescription::kNotInSetup)))
            (void)removeDevice(getDeviceAt(i));
    std::vector<std::string> missing;
    FComponentRegistry* registry = FComponentRegistry::get();
    for (const std::string& name : setup.items) {
        CmObject* made = registry ? registry->createInstance(this, kDeviceCategory, name.c_str()) : nullptr;
        if (auto* device = dynamic_cast<PDevice*>(made))
            (void)addDevice(device, 0);
        else {
            if (made)
                made->release();
            missing.push_back(name);
        }
    }
    for (const std::string& name : missing)
        setup.items.erase(std::find(setup.items.begin(), setup.items.end(), name));
    if (wasActive)
        (void)activate();
    return true;
}

bool PStudio::storeSetup()
{
    for (PDeviceDescription* entry : std::vector<PDeviceDescription*>(devices_))
        entry->device->storeSettings();
    auto* setup = new PStudioSetup;
    setup->collect();
    return setSettingObject(PStudioSetup::kSection, PStudioSetup::kKey, setup);
}

bool PStudio::setSettingObject(const char* name, const char* key, CmObject* object)
{
    FDefaults* defaults = section(name);
    if (!defaults) {
        if (object)
            object->release();
        return false;
    }
    return defaults->setObject(key, object);
}

CmObject* PStudio::getSettingObject(const char* name, const char* key, const char* className)
{
    FDefaults* defaults = section(name);
    return defaults ? defaults->getObject(key, className) : nullptr;
}

bool PStudio::setSettingValue(const char* name, const char* key, int32_t value)
{
    FDefaults* defaults = section(name);
    return defaults && defaults->setInt(key, value);
}

bool PStudio::getSettingValue(const char* name, const char* key, int32_t& out)
{
    FDefaults* defaults = section(name);
    return defaults && defaults->findInt(key, &out);
}
