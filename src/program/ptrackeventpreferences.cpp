// The track events' editing preferences, "Enable Record on Selected Track" and "Mixer Selection
// Follows Project", given to the preference manager at start-up.
#include "engine/mtrackevent.h"
#include "frame/base/finitializer.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/app/gprefboolvalue.h"
#include "frame/graphed/app/gpreference.h"

namespace {

UTranslatableString recordOnSelectTitle("Enable Record on Selected Track");
UTranslatableString mixerSelectionTitle("Mixer Selection Follows Project");
UTranslatableString editingPage("Editing");
constexpr int32_t kEditGroup = int32_t(mFourCC("Edit"));

// Both preferences on the "Editing" page; the stored key reads "Select" where the title reads
// "Selected".
bool registerPreferences()
{
    struct Entry {
        UTranslatableString* title;
        bool* bound;
        const char* section;
        const char* key;
    };
    const Entry entries[] = {
        {&recordOnSelectTitle, MTrackEvent::recordOnSelectSetting(), "Record", "Enable Record on Select Track"},
        {&mixerSelectionTitle, MTrackEvent::mixerSelectionSetting(), "Edit", "Mixer Selection Follows Project"},
    };
    GPreferenceManager& manager = GPreferenceManager::getInstance();
    for (const Entry& entry : entries) {
        if (manager.find(entry.section, entry.key))
            continue;
        auto* preference = new GPrefBoolValue(entry.title, entry.bound);
        preference->setStorageKey(entry.section, entry.key);
        preference->setGroup(kEditGroup);
        manager.addPreference(preference, editingPage.getText(), 0);
    }
    return true;
}

} // namespace

// Keeps the start-up name the track events always registered their preferences under.
FInitializer trackEventPreferences(registerPreferences, "MTrackEvent");
