// The MIDI setup's values and the projects' edit settings.
#include "midi/pmidisetup.h"

#include "engine/mevent.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"
#include "frame/base/finitializer.h"
#include "frame/base/fref.h"
#include "frame/storage/fattributes.h"

OX_REGISTER_CLASS(PMidiEditSettings, 0)

namespace {
constexpr uint32_t kEditSettingsId = mFourCC("MiEd");

uint16_t filterBit(uint8_t status) { return status >= 0x80 ? uint16_t(1u << ((status >> 4) & 0x7)) : 0; }
} // namespace

PMidiSetup& PMidiSetup::get()
{
    static PMidiSetup setup;
    return setup;
}

void PMidiSetup::reset() { *this = PMidiSetup(); }

bool PMidiSetup::isFiltered(uint8_t status) const { return filtered_ & filterBit(status); }

void PMidiSetup::setFiltered(uint8_t status, bool filtered)
{
    filtered_ = filtered ? uint16_t(filtered_ | filterBit(status)) : uint16_t(filtered_ & ~filterBit(status));
}

PMidiEditSettings* PMidiSetup::getEditSettings(MEvent* root)
{
    if (!root)
        return nullptr;
    if (const FIntIDAttribute* entry = root->getAttributes().find(kEditSettingsId))
        if (auto* settings = fCast<PMidiEditSettings>(entry->getObject()))
            return settings;
    FRef<PMidiEditSettings> made = FRef<PMidiEditSettings>::adopt(new PMidiEditSettings);
    (void)root->getAttributes().setObject(kEditSettingsId, made.get(), FIntIDAttributeTable::kShared, true);
    return made.get();
}

namespace {
constexpr const char* kSettingsSection = "PMidiSetup";
constexpr const char* kSettingsKey = "Settings";

// From the program's start-up on, the setup's copy follows the settings store: read when the store
// is loaded, written before it is saved.
bool settingsActive = false;
void loadSetupSettings()
{
    if (settingsActive)
        PMidiSetup::get().loadSettings();
}
void saveSetupSettings()
{
    if (settingsActive)
        PMidiSetup::get().saveSettings();
}
[[maybe_unused]] const bool settingsHooked =
    (FDefaultPool::addLoadHook(&loadSetupSettings), FDefaultPool::addSaveHook(&saveSetupSettings), true);
FInitializer initializer(
    [] {
        settingsActive = true;
        loadSetupSettings();
        return true;
    },
    "PMidiSetup");

// A sub-set of attributes stored from an object; false when it could not be kept.
bool storeNested(FAttributes& attributes, const char* name, CmObject& object)
{
    auto* nested = new FAttributes;
    if (!object.store(*nested) || !attributes.setAttributes(name, nested)) {
        nested->release();
        return false;
    }
    return true;
}
} // namespace

bool PMidiSetup::store(FAttributes& attributes)
{
    return attributes.setInt64("legatoOverlap", legatoOverlap_) &&
           attributes.setInt64("quantizeSwing", quantizeSwing) && attributes.setInt64("nonQuantize", nonQuantize_) &&
           attributes.setInt64("lengthCorrection", lengthCorrection) &&
           attributes.setInt64("playParameterDelay", playParameterDelay) && attributes.setInt64("states", states) &&
           storeNested(attributes, "Filters", filters) && storeNested(attributes, "chaseFilters", chaseFilters);
}

bool PMidiSetup::restore(FAttributes& attributes)
{
    (void)attributes.getInt32("legatoOverlap", &legatoOverlap_);
    (void)attributes.getInt32("quantizeSwing", &quantizeSwing);
    (void)attributes.getInt32("nonQuantize", &nonQuantize_);
    (void)attributes.getInt32("lengthCorrection", &lengthCorrection);
    (void)attributes.getInt32("playParameterDelay", &playParameterDelay);
    (void)attributes.getUInt32("states", &states);
    if (FAttributes* nested = attributes.getAttributes("Filters"))
        (void)filters.restore(*nested);
    if (FAttributes* nested = attributes.getAttributes("chaseFilters"))
        (void)chaseFilters.restore(*nested);
    return true;
}

void PMidiSetup::saveSettings()
{
    FDefaultPool* pool = FDefaultPool::get();
    FDefaults* section = pool ? pool->getSection(kSettingsSection, 0, true) : nullptr;
    auto* attributes = new FAttributes;
    if (!section || !store(*attributes)) {
        attributes->release();
        return;
    }
    (void)section->setObject(kSettingsKey, attributes);
}

void PMidiSetup::loadSettings()
{
    FDefaultPool* pool = FDefaultPool::get();
    FDefaults* section = pool ? pool->getSection(kSettingsSection, 0, true) : nullptr;
    if (auto* attributes = fCast<FAttributes>(section ? section->getObject(kSettingsKey, "FAttributes") : nullptr))
        (void)restore(*attributes);
}
