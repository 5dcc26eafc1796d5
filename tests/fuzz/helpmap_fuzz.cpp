// Fuzz target: a help map read from bytes, then every key and the contents resolved to an address.
#include "fuzzsupport.h"

#include <string>

#include "frame/graphed/app/uonlinehelp.h"

void fuzz::makeSeeds()
{
    addSeed("map", std::string("// topics\r\n<index>\ntoc : index.html\npreferences : preferences.html#top\n"
                               "/slash key  :  page.html#a  b\n<second>\nother:[7]x\nbroken:a:b\n"));
    addSeed("long", std::string("<m>\n") + std::string(300, 'k') + ":" + std::string(300, 't') + "\n");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    UOnlineHelp help;
    (void)help.readMap(reinterpret_cast<const char*>(data), size);
    for (const auto& [key, target] : help.getMap())
        (void)help.resolve(key.c_str());
    (void)help.resolve("toc");
    (void)help.resolve("index");
    return 0;
}
