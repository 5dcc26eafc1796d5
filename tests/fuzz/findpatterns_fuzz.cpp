// Fuzz target: a text file read through the text filter, a stored wildcard pattern read from an
// object archive, and the pattern (stored, or typed as the text's first line) matched against it.
#include "fuzzsupport.h"

#include <string>

#include "frame/base/cmstring.h"
#include "frame/gui/controls/cmregularexpression.h"
#include "frame/gui/controls/utextfilter.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"

void fuzz::makeSeeds()
{
    addSeed("text", std::string("*mix?\nFinal Mix.wav"));
    addSeed("escapes", std::string("a\\**b**\\\nab**"));
    CmRegularExpression pattern("*Final?Mix*", false);
    FMemoryStream stream;
    {
        FObjectArchive writer(&stream, true);
        (void)pattern.writeTo(writer);
    }
    addSeed("pattern", stream);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FMemoryStream stream(data, static_cast<int64_t>(size));
    UTextFilter filter;
    filter.setOwner(&stream);
    CmString text;
    (void)filter.readObject(&text);

    const std::string all = text.getText();
    const size_t lineEnd = all.find('\n');
    CmRegularExpression typed(all.substr(0, lineEnd).c_str(), (size & 1) != 0);
    const std::string subject = lineEnd == std::string::npos ? std::string() : all.substr(lineEnd + 1);
    (void)typed.matches(subject.c_str());

    FMemoryStream again(data, static_cast<int64_t>(size));
    CmRegularExpression stored;
    {
        FObjectArchive reader(&again, false);
        if (stored.readFrom(reader))
            (void)stored.matches(subject.c_str());
    }
    return 0;
}
