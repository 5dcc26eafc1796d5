// The MIDI setup's values and the projects' edit settings.
#include "midi/pmidisetup.h"

#include "engine/mevent.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fref.h"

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
