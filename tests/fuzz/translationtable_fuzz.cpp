// Fuzz target: a translation table read for German and for Japanese, every kept text then looked up.
#include "fuzzsupport.h"

#include <string>

#include "frame/base/utranslator.h"

void fuzz::makeSeeds()
{
    const std::string languages = "<LanguageTable><language key=\"us\">American English</language>"
                                  "<language key=\"de\">Deutsch</language><language key=\"jp\">J</language>"
                                  "</LanguageTable>";
    addSeed("utf8", "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><!-- rules -->" + languages +
                        "<StringTable><String Key=\"Quit\"><de>Beenden</de><jp>\\\\q\\n</jp></String>"
                        "<String Key=\"Say \\\"x\\\"\"><de>=</de></String><String Key=\"E\"><de/></String>"
                        "</StringTable>");
    addSeed("windows-1252", "<?xml version=\"1.0\" encoding=\"windows-1252\" ?>" + languages +
                                "<StringTable><String Key=\"Delete\"><de>L\xF6schen</de><jp>\x8a\x4a</jp></String>"
                                "</StringTable>");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    for (const char* code : {"de", "jp"}) {
        UTranslator translator;
        translator.setLanguageCode(code);
        (void)translator.loadBuffer(reinterpret_cast<const char*>(data), int32_t(size));
        translator.applyLanguage();
        (void)translator.translate("Quit");
        (void)translator.findKey("Beenden");
        for (int32_t i = 0; i < translator.countLanguages(); ++i)
            (void)translator.getLanguage(i);
    }
    return 0;
}
