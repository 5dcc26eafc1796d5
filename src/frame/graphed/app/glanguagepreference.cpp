// The user-interface language option and its registration at start-up.
#include "frame/graphed/app/glanguagepreference.h"

#include "frame/base/fclass.h"
#include "frame/base/finitializer.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/app/uapplication.h"
#include "frame/gui/controls/ualert.h"

OX_REGISTER_CLASS(GLanguagePreference, 0)

namespace {
UTranslatableString gLanguagePreferenceUserInterface("User Interface");
UTranslatableString gLanguage("Language");
UTranslatableString gBuiltIn("American English (built-in)");
UTranslatableString gRestart("You must restart the application for the language switch to take effect.");

FInitializer gRegistration(registerLanguagePreference, "UTranslator");

const char* applicationName()
{
    UApplication* application = UApplication::get();
    return application ? application->getName().getText() : "";
}
} // namespace

GLanguagePreference::GLanguagePreference() : GPreference(&gLanguage) {}

std::vector<std::string> GLanguagePreference::getChoices() const
{
    std::vector<std::string> choices;
    const UTranslator& translator = UTranslator::get();
    for (int32_t i = 0; i < translator.countLanguages(); ++i)
        choices.emplace_back(translator.getLanguage(i)->value ? translator.getLanguage(i)->value : "");
    if (choices.empty())
        choices.emplace_back(gBuiltIn.getText());
    return choices;
}

int32_t GLanguagePreference::getIndex() const { return UTranslator::get().getLanguageIndex(); }

bool GLanguagePreference::choose(int32_t index)
{
    if (!UTranslator::get().setLanguageIndex(index, applicationName()))
        return false;
    UAlert::show(gRestart.getText());
    return true;
}

bool GLanguagePreference::languageChanged(int32_t tag, int32_t& index, int32_t flag)
{
    if (tag != UTranslator::kPreferenceTag)
        return false;
    if (flag == 1)
        choose(index);
    else
        index = getIndex();
    return true;
}

bool registerLanguagePreference()
{
    GPreferenceManager::getInstance().addPreference(new GLanguagePreference, gLanguagePreferenceUserInterface.getText(), 0);
    return true;
}
