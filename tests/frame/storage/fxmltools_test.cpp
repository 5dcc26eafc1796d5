// What the XML writer writes is read by an independent XML tool (xmllint), and what that tool writes
// is read by our parser. Skipped where the tool is not installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "collect/cmarray.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fxmlparser.h"
#include "frame/storage/fxmlwriter.h"
#include "support/missingtool.h"

namespace fs = std::filesystem;

namespace {

bool haveXmllint() { return std::system("xmllint --version >/dev/null 2>&1") == 0; }

// The command's standard output (the command is built from our own temporary paths only).
std::string xmlToolsRun(const std::string& command)
{
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[256];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

class FirstValue : public FXmlParser {
public:
    using FXmlParser::FXmlParser;
    bool startElement(const char* name, CmArray& attributes, bool, void*) override
    {
        if (std::string(name) == "item" && attributes.getCount() > 0)
            value = static_cast<FXmlAttribute*>(attributes.at(0))->value.getText();
        return true;
    }
    std::string value;
};

const char* const kValue = "Tom & \"Jerry\" <both> caf\xC3\xA9";

} // namespace

TEST(FXmlTools, XmllintReadsWhatWeWrite)
{
    if (!haveXmllint())
        SKIP_FOR_MISSING_TOOL() << "xmllint is not installed";
    FMemoryStream stream;
    FXmlWriter writer(&stream, FXmlWriter::kEscapeValues);
    CmArray attributes(0, 10);
    attributes.ownership = CmOwnership::kOwns;
    attributes.add(new FXmlAttribute("name", kValue));
    writer.startElement("root", nullptr, false);
    writer.writeComment("a comment");
    writer.startElement("item", &attributes, true);
    writer.endElement("root");
    const fs::path file = fs::path(std::getenv("OXBEAM_HOME")) / "written.xml";
    std::ofstream(file, std::ios::binary).write(stream.getBuffer(), stream.getSize());

    EXPECT_EQ(std::system(("xmllint --noout '" + file.string() + "' 2>/dev/null").c_str()), 0);
    EXPECT_EQ(xmlToolsRun("xmllint --xpath 'string(/root/item/@name)' '" + file.string() + "'"), std::string(kValue) + "\n");
}

TEST(FXmlTools, WeReadWhatXmllintWrites)
{
    if (!haveXmllint())
        SKIP_FOR_MISSING_TOOL() << "xmllint is not installed";
    const fs::path source = fs::path(std::getenv("OXBEAM_HOME")) / "source.xml";
    std::ofstream(source) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><item name=\"Tom &amp; &#34;Jerry&#34; "
                             "&lt;both&gt; caf&#233;\"/></root>";
    // xmllint writes it back in its own way (references of its choice).
    const std::string written = xmlToolsRun("xmllint --encode UTF-8 '" + source.string() + "'");
    ASSERT_FALSE(written.empty());
    FMemoryStream stream(written.data(), static_cast<int64_t>(written.size()));
    FirstValue parser(&stream, true);
    EXPECT_TRUE(parser.parse(nullptr));
    EXPECT_EQ(parser.value, kValue);
}
