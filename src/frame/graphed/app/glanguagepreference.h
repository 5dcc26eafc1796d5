// GLanguagePreference: the user-interface language option, an option menu of the languages the
// translation tables declare; a change is stored for the next start and the user is told to restart.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame/graphed/app/gpreference.h"

// Owned by the preference manager once registered (the start-up initialiser "UTranslator" does so
// on the page "User Interface"). Main thread.
class GLanguagePreference : public GPreference {
    OX_CLASS(GLanguagePreference, GPreference)
public:
    GLanguagePreference();

    // The option menu's entries: every declared language's name, or "American English (built-in)"
    // alone when no table declared any.
    std::vector<std::string> getChoices() const;
    // The option menu's current entry: the active language's place in the list.
    int32_t getIndex() const;
    // The user picked an entry: another language is stored for the next start and the restart alert
    // shown; the active one, or an entry of the built-in list alone, changes nothing. True when stored.
    bool choose(int32_t index);
    // The value callback of a preference with the tag: flag 0 fills `index` with the current entry,
    // flag 1 puts `index` into effect. Values of another tag are ignored (false).
    bool languageChanged(int32_t tag, int32_t& index, int32_t flag);
};

// Registers the language option with the preference manager; true (also when there is nothing to do).
bool registerLanguagePreference();
