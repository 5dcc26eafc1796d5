// The "Note Name Style" preference on the page "Event Display" / "MIDI": chooses the note-name style
// and keeps it in the settings store under "MIDI" / "Note Values".
#include "frame/base/fdefaultpool.h"
#include "frame/base/finitializer.h"
#include "frame/graphed/app/gpreference.h"
#include "project/pstdstring.h"

namespace {

constexpr const char* kSection = "MIDI";
constexpr const char* kKey = "Note Values";

// The style's choice among the five texts; the value is the choice index, which is the style.
class PNoteNameStylePreference : public GPreference {
public:
    PNoteNameStylePreference() : GPreference(&stdtext::noteNameStyle) {}

    void load() override
    {
        int32_t stored = 0;
        // A stored number outside the choices (a hand-edited store) leaves the style as it is.
        if (FDefaultPool::get()->findInt(getSection().getText(), getKey().getText(), &stored) && stored >= 0 &&
            stored <= kNoteNamesClassicGerman)
            setNoteNameStyle(int16_t(stored));
    }
    void save() override { FDefaultPool::get()->setInt(getSection().getText(), getKey().getText(), getNoteNameStyle()); }
};

bool registerNoteNameStylePreference()
{
    GPreferenceManager& manager = GPreferenceManager::getInstance();
    if (manager.find(kSection, kKey))
        return true;
    auto* preference = new PNoteNameStylePreference;
    // With nothing stored yet the style in effect becomes the stored default.
    int32_t stored = 0;
    if (!FDefaultPool::get()->findInt(kSection, kKey, &stored))
        FDefaultPool::get()->setInt(kSection, kKey, getNoteNameStyle());
    preference->setStorageKey(kSection, kKey);
    manager.addPreference(preference, {stdtext::eventDisplay.getText(), stdtext::midi.getText()}, nullptr);
    return true;
}

} // namespace

FInitializer noteNameStyleInitializer(registerNoteNameStylePreference, "NoteNameStyle");
