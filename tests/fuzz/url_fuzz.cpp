// Fuzz target: a URL text parsed and printed, its file escaped and decoded again.
#include "fuzzsupport.h"

#include <string>

#include "frame/graphed/net/furl.h"

void fuzz::makeSeeds()
{
    addSeed("full", std::string("http://ann:se:cret@example.org:8080/a/b%20c"));
    addSeed("escapes", std::string("stmp://10.1.2.3/%41%4%%zz%"));
    addSeed("controls", std::string("http://h/x\r\nX: y"));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto url = FRef<FUrl>::adopt(new FUrl(text.c_str()));
    (void)url->getText();
    CmCString file(url->file);
    unescapeUrlText(file);
    escapeUrlText(file);
    unescapeUrlText(file);
    url->setFileEscaped(text.c_str());
    (void)url->getText();
    return 0;
}
