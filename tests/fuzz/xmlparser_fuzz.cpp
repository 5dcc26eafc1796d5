// Fuzz target: the XML parser, reading nested content from inside its handlers as the object
// readers do.
#include "fuzzsupport.h"

#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fxmlobjectarchive.h"
#include "frame/storage/fxmlparser.h"

namespace {

class NestingParser : public FXmlParser {
public:
    using FXmlParser::FXmlParser;
    bool startElement(const char* name, CmArray&, bool isEmpty, void* context) override
    {
        // Every element whose name starts with 'n' has its content parsed here.
        if (!isEmpty && name[0] == 'n')
            return parse(context);
        return true;
    }
};

} // namespace

void fuzz::makeSeeds()
{
    auto* set = new FAttributes;
    set->setCString("name", "a <b> & \"c\"");
    set->setInt64("count", 3);
    auto* inner = new FAttributes;
    inner->setFloat("gain", 0.25);
    set->setAttributes("nest", inner);
    FMemoryStream stream;
    {
        FXmlObjectArchive writer(&stream, true);
        writer.writeDocument("Doc", *set);
    }
    addSeed("document", stream);
    addSeed("markup", "<?xml version=\"1.0\"?>\n<!DOCTYPE x [<!ELEMENT a \">\">]>\n<!-- c -->"
                      "<nest a=\"&lt;&#65;&#x42;\"><![CDATA[x]]>t<e/></nest>");
    set->release();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    FMemoryStream* stream = new FMemoryStream(data + 1, static_cast<int64_t>(size - 1));
    {
        NestingParser parser(stream, (data[0] & 1) != 0);
        parser.setOptions(data[0] >> 1);
        parser.parse(nullptr);
    }
    stream->release();
    return 0;
}
