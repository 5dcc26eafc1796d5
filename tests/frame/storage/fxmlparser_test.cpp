// The XML parser: events for elements, attributes, text and comments; references; nested parsing;
// and the errors (with their line) for malformed and truncated input.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "frame/storage/ffiletype.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fxmlparser.h"

namespace {

// Records every event as text: [name a=v /] for an empty element, [name] and [/name], "text|",
// !comment!.
class Recorder : public FXmlParser {
public:
    explicit Recorder(FStream* stream, bool buffered = true) : FXmlParser(stream, buffered) {}

    bool startElement(const char* name, CmArray& attributes, bool isEmpty, void* context) override
    {
        log += "[";
        log += name;
        for (int32_t i = 0; i < attributes.getCount(); ++i) {
            auto* attribute = static_cast<FXmlAttribute*>(attributes.at(i));
            log.append(" ").append(attribute->name.getText()).append("=").append(attribute->value.getText());
        }
        log += isEmpty ? " /]" : "]";
        if (rejectName == name)
            return false;
        // Parse the content of this element here, as the object readers do.
        if (nestName == name && !isEmpty) {
            log += "{";
            const bool ok = parse(context);
            log += ok ? "}" : "!}";
        }
        return true;
    }
    bool endElement(const char* name, void*) override
    {
        log.append("[/").append(name).append("]");
        return true;
    }
    void characterData(const char* text, int32_t length, void*) override
    {
        if (length == 0)
            log += "|";
        else
            log.append(text, static_cast<size_t>(length));
    }
    void comment(const char* text, void*, bool isLast) override
    {
        log.append("!").append(text).append(isLast ? "!" : "");
    }

    std::string log;
    std::string rejectName;
    std::string nestName;
};

struct Parsed {
    bool ok;
    int32_t error;
    std::string log;
    int32_t lines;
};

Parsed parseText(const std::string& text, int32_t options = 0, const char* nest = "", bool buffered = true)
{
    FMemoryStream stream(text.data(), static_cast<int64_t>(text.size()));
    Recorder parser(&stream, buffered);
    parser.setOptions(options);
    parser.nestName = nest;
    const bool ok = parser.parse(nullptr);
    return {ok, parser.getError(), parser.log, parser.getLineCount()};
}

} // namespace

TEST(FXmlParser, ElementsAttributesAndText)
{
    // The one-byte buffer steps back across every refill.
    for (bool buffered : {true, false}) {
        const Parsed p = parseText("<?xml version=\"1.0\"?>\r\n<!DOCTYPE x [<!ELEMENT a \">\">]>\n"
                                   "<root a='1 &amp; 2' b = \"x\">\n\t<empty c=\"\"/>\n  some < text \n"
                                   "<![CDATA[ <ignored> ]]><n></n></root>\n",
                                   0, "", buffered);
        EXPECT_TRUE(p.ok);
        EXPECT_EQ(p.log, "[root a=1 & 2 b=x][empty c= /]some < text \n|[n][/n][/root]");
        EXPECT_EQ(p.lines, 6);
    }
}

TEST(FXmlParser, ReferencesInValues)
{
    struct Case {
        const char* value;
        const char* decoded;
    } cases[] = {
        {"&#65;&#x42;", "AB"},
        {"&unknown; &#0;", "&unknown; &#0;"},          // undecodable stays as written
        {"&lt;&gt;&quot;&apos;&nbsp;", "<>\"' "},
        {"&copy; &#xE9; &#8364; &#x1F600;", "\xC2\xA9 \xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"}, // UTF-8
        {"&#xD800; &#x110000;", "&#xD800; &#x110000;"}, // no UTF-8 form
        {"&&amp;", "&&"},
    };
    for (const Case& c : cases) {
        const Parsed p = parseText(std::string("<a v=\"") + c.value + "\"/>");
        EXPECT_TRUE(p.ok) << c.value;
        EXPECT_EQ(p.log, std::string("[a v=") + c.decoded + " /]") << c.value;
    }
    // References in text are delivered as written.
    EXPECT_EQ(parseText("<a>x &lt; y</a>").log, "[a]x &lt; y|[/a]");
}

TEST(FXmlParser, MalformedInput)
{
    struct Case {
        const char* text;
        int32_t error;
    } cases[] = {
        {"<a v=\"a & b\"/>", FXmlParser::kMalformed},                            // '&' without ';'
        {"<a v=\"1\" w/>", FXmlParser::kMalformed},                              // attribute without value
        {"<a v=1/>", FXmlParser::kMalformed},                                    // unquoted
        {"<a></b>", FXmlParser::kMalformed},                                     // wrong end tag
        {"<ab></a>", FXmlParser::kMalformed},                                    // shorter end tag
        {"<a></a >", FXmlParser::kMalformed},                                    // blank in end tag
        {"</a>", FXmlParser::kMalformed},                                        // nothing open
        {"<a v=\"1\"", FXmlParser::kMalformed},                                  // tag cut off
        {"<?xml version=\"1.0\"\n?>", FXmlParser::kMalformed},                   // instruction over two lines
        {"<!x>", FXmlParser::kMalformed},
        {"<a>text", FXmlParser::kUnexpectedEnd},                                 // text cut off
        {"<a><b/>", FXmlParser::kUnexpectedEnd},                                 // element left open
        {"<a><!-- <!-- --> ", FXmlParser::kUnexpectedEnd},                       // comment cut off
        {"<a><![CDATA[ x ]>", FXmlParser::kUnexpectedEnd},
        {"<!DOCTYPE a \">\"", FXmlParser::kUnexpectedEnd},
        {"<!", FXmlParser::kUnexpectedEnd},
    };
    for (const Case& c : cases) {
        const Parsed p = parseText(c.text);
        EXPECT_FALSE(p.ok) << c.text;
        EXPECT_EQ(p.error, c.error) << c.text;
    }
}

TEST(FXmlParser, Limits)
{
    EXPECT_TRUE(parseText("<a " + std::string(47, 'n') + "=\"v\"/>").ok);
    EXPECT_EQ(parseText("<a " + std::string(48, 'n') + "=\"v\"/>").error, FXmlParser::kMalformed);
    EXPECT_TRUE(parseText("<a v=\"" + std::string(2047, 'v') + "\"/>").ok);
    EXPECT_EQ(parseText("<a v=\"" + std::string(2048, 'v') + "\"/>").error, FXmlParser::kMalformed);
    EXPECT_EQ(parseText("<" + std::string(5000, 'n') + "/>").error, FXmlParser::kMalformed);

    // Long text crosses buffer fills and comes in several chunks that add up.
    const std::string text(10000, 't');
    const Parsed p = parseText("<a>" + text + "</a>");
    EXPECT_EQ(p.log, "[a]" + text + "|[/a]");
    // A 0xFF byte is an ordinary byte, not the end of the input.
    EXPECT_EQ(parseText("<a v=\"\xFF\">\xFF</a>").log, "[a v=\xFF]\xFF|[/a]");
}

TEST(FXmlParser, EndTagComparesTheOpenNameOnly)
{
    EXPECT_EQ(parseText("<a></abc>").log, "[a][/a]");
}

TEST(FXmlParser, Comments)
{
    const char* text = "<a><!-- one <!-- two --> three\r\n--></a>";
    EXPECT_EQ(parseText(text).log, "[a][/a]");
    const Parsed delivered = parseText(text, FXmlParser::kDeliverComments);
    EXPECT_EQ(delivered.log, "[a]! one  two  three\r![/a]");
    EXPECT_EQ(delivered.lines, 1);

    const std::string longComment(5000, 'c');
    const Parsed chunked = parseText("<!--" + longComment + "-->", FXmlParser::kDeliverComments);
    EXPECT_EQ(chunked.log, "!" + longComment.substr(0, 4094) + "!" + longComment.substr(4094) + "!");
}

TEST(FXmlParser, HandlerParsesContentAndRejects)
{
    const Parsed nested = parseText("<a><b x=\"1\"><c/></b><d/></a>", 0, "b");
    EXPECT_TRUE(nested.ok);
    EXPECT_EQ(nested.log, "[a][b x=1]{[c /][/b]}[d /][/a]");

    // A nested parse that meets the end of the input fails, and so does the whole parse.
    const Parsed cut = parseText("<a><b><c/>", 0, "b");
    EXPECT_FALSE(cut.ok);
    EXPECT_EQ(cut.log, "[a][b]{[c /]!}");

    std::string text = "<a><b/><c/></a>";
    FMemoryStream stream(text.data(), static_cast<int64_t>(text.size()));
    Recorder parser(&stream);
    parser.rejectName = "b";
    EXPECT_FALSE(parser.parse(nullptr));
    EXPECT_EQ(parser.getError(), FXmlParser::kRejected);
    EXPECT_STREQ(parser.getErrorText(), "Unexpected tag or invalid attributes!");
    EXPECT_EQ(parser.getCurrentElement().compare("a"), 0);
}

TEST(FXmlParser, ErrorLine)
{
    std::string text = "<a>\n<b>\n<!-- open";
    FMemoryStream stream(text.data(), static_cast<int64_t>(text.size()));
    Recorder parser(&stream);
    EXPECT_FALSE(parser.parse(nullptr));
    EXPECT_STREQ(parser.getErrorText(), "Unexpected end of file!");
    CmCString line;
    parser.getLineText(line);
    EXPECT_STREQ(line.getText(), "Line 3");
}

TEST(FXmlParser, XmlFileTypeIsRegistered)
{
    const FFileType* type = FFileType::findByExtension("xml");
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(type->isEqual(FXmlParser::getFileType()));
    EXPECT_STREQ(FXmlParser::getFileType().getMimeType().getText(), "text/xml");
}

// Damaged documents of every kind: each parse ends, with or without an error, and never reads or
// writes out of bounds (the sanitizers watch).
TEST(FXmlParser, SurvivesDamagedDocuments)
{
    const std::string sample = "<?xml version=\"1.0\"?><!DOCTYPE d [<!x>]><root a='1 &amp; &#x41;'>\n"
                               "<!-- c <!-- n --> --><b c=\"&lt;\">text &lt; <x/></b><![CDATA[]]>\r\n</root>";
    std::mt19937 random(1234);
    for (int round = 0; round < 600; ++round) {
        std::string text = sample;
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) {
            const size_t at = random() % text.size();
            switch (random() % 3) {
            case 0:
                text[at] = static_cast<char>(random() % 256);
                break;
            case 1:
                text.erase(at, 1 + random() % 8);
                break;
            default:
                text.resize(at);
                break;
            }
            if (text.empty())
                text = "<";
        }
        const Parsed p = parseText(text, round % 2 ? FXmlParser::kDeliverComments : 0, round % 3 ? "" : "b");
        EXPECT_TRUE(p.ok || p.error != 0);
    }
}
