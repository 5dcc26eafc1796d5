// Start-up loading of the user-interface language.
#include "frame/gui/skins/ulanguage.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "frame/base/fentry.h"
#include "frame/base/utranslator.h"
#include "frame/gui/skins/uiwizard.h"
#include "frame/storage/fspecialfolders.h"

int32_t getSystemLanguageIndex()
{
    const char* locale = nullptr;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            locale = value;
            break;
        }
    }
    if (!locale)
        return 0;
    struct Entry {
        const char* prefix;
        int32_t index;
    };
    static const Entry kLanguages[] = {{"de", 1}, {"fr", 2}, {"ja", 3}, {"es", 4}, {"it", 5}};
    for (const Entry& entry : kLanguages)
        if (std::strncmp(locale, entry.prefix, 2) == 0 && (locale[2] == 0 || locale[2] == '_' || locale[2] == '.'))
            return entry.index;
    return 0;
}

void loadLanguage(const char* applicationName)
{
    UTranslator& translator = UTranslator::get();
    translator.setSystemLanguage(getSystemLanguageIndex());
    translator.readLanguageSetting(applicationName);

    // "<program>.xml" in the program's folder, else the built-in table. A file that fails part-way
    // keeps what it added; the built-in table then only adds the keys it lacked.
    std::string program = FEntry::argument(0) ? FEntry::argument(0) : "";
    if (const size_t slash = program.rfind('/'); slash != std::string::npos)
        program.erase(0, slash + 1);
    const std::string folder = getSpecialFolder(3).getText();
    const bool fromFile = !program.empty() && !folder.empty() && translator.loadFile((folder + program + ".xml").c_str());
    if (!fromFile)
        (void)translator.loadResource(kBuiltInTranslationId);

    translator.applyLanguage();
    UIWizard::getInstance()->define((std::string("Language:") + translator.getLanguageCode()).c_str());
}
