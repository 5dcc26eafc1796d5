// The XML tokenizer: what it accepts, its messages, character references and the nesting bound.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frame/base/uxmltokenizer.h"

namespace {

// The document's bytes, kept before the tokenizer over them is made.
struct XmlTokenizerBytes {
    std::string text;
};

// Records what the walk hands out and reads every element's content.
class XmlTokenizerRecorder : private XmlTokenizerBytes, public UXmlTokenizer {
public:
    explicit XmlTokenizerRecorder(const std::string& text)
        : XmlTokenizerBytes{text}, UXmlTokenizer(XmlTokenizerBytes::text.data(), int32_t(XmlTokenizerBytes::text.size()))
    {
    }
    bool parse() { return parseContent(nullptr); }
    std::vector<std::string> seen;

protected:
    bool onText(const char* text) override
    {
        seen.push_back(std::string("text:") + text);
        return true;
    }
    bool onComment(const char* text) override
    {
        seen.push_back(std::string("comment:") + text);
        return true;
    }
    bool onElement(const char* name, bool empty, int32_t count, const char* const* names,
                   const char* const* values) override
    {
        std::string entry = std::string("element:") + name;
        for (int32_t i = 0; i < count; ++i)
            entry += std::string(" ") + names[i] + "=" + values[i];
        seen.push_back(entry);
        return empty || parseContent(name);
    }
};

std::string attributes(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += " a" + std::to_string(i) + "=\"v\"";
    return text;
}

} // namespace

TEST(UXmlTokenizer, AcceptsDocumentsAndFailsWithTheirMessages)
{
    const struct {
        std::string text;
        bool ok;
        const char* message; // null: none
    } cases[] = {
        {"", true, nullptr},
        {" \n\t<?xml version=\"1.0\"?><!-- note -->  ", true, nullptr},
        {"<a><b/></a>", true, nullptr},
        {"<1a/>", true, nullptr}, // digits may start a name
        {"<-a/>", false, "Name is not legal"},
        {"<a></b>", false, "Non expected end tag"},
        {"</a>", false, "Non expected end tag"},
        {"<a></a x>", false, "syntax error at end tag"},
        {"<!DOCTYPE a>", false, "Non supported '<!' tag"},
        {"<!-- open", false, "Non closed comment"},
        {"<?pi open", false, "Non closed processing instruction ( '<? ... ?>')"},
        {"<a" + attributes(64) + "/>", true, nullptr},
        {"<a" + attributes(65) + "/>", false, "Too many attribute/value pairs"},
        {"<a b/>", false, "Attribute field not valid"},
        {"<a b=c/>", false, "Attribute value invalid"},
        {"<a>&#X6A;</a>", false, "Bad token encountered"},
        {"<a>&amp</a>", false, "Bad token encountered"},
        {"<a>", false, nullptr}, // the data ends inside an element
        {"<a>]]></a>", false, "Bad token encountered"},
        {"plain text at the top", true, nullptr},
    };
    for (const auto& c : cases) {
        XmlTokenizerRecorder reader(c.text);
        EXPECT_EQ(reader.parse(), c.ok) << c.text;
        if (c.message)
            EXPECT_STREQ(reader.getMessage(), c.message) << c.text;
        else
            EXPECT_EQ(reader.getMessage(), nullptr) << c.text;
    }
}

TEST(UXmlTokenizer, HandsOutTextsReferencesAndAttributes)
{
    XmlTokenizerRecorder reader("<r k='1' m=\"&lt;&#x6A;&#x6a;&#106;\">  &eacute;&nosuch; x <!--c--></r>\0<ignored/>");
    // A zero byte ends the document; the constructor's length 0 means up to it.
    XmlTokenizerRecorder upToZero(std::string("<r/>\0<x", 7));
    ASSERT_TRUE(reader.parse());
    const std::vector<std::string> expected = {"element:r k=1 m=<jjj", "text:  \xC3\xA9? x ", "comment:c"};
    EXPECT_EQ(reader.seen, expected);
    EXPECT_TRUE(upToZero.parse());
}

TEST(UXmlTokenizer, NestingDeeperThanTheBoundFailsInsteadOfRunningTheStackOut)
{
    std::string ok, deep;
    for (int i = 0; i < UXmlTokenizer::kMaxDepth - 1; ++i)
        ok += "<e>";
    for (int i = 0; i < UXmlTokenizer::kMaxDepth - 1; ++i)
        ok += "</e>";
    for (int i = 0; i < 10000; ++i)
        deep += "<e>";
    XmlTokenizerRecorder fits(ok);
    EXPECT_TRUE(fits.parse()) << fits.getMessage();
    XmlTokenizerRecorder tooDeep(deep);
    EXPECT_FALSE(tooDeep.parse());
    EXPECT_STREQ(tooDeep.getMessage(), "Elements nested too deeply");
}

TEST(UXmlTokenizer, NamedCharacterTableHoldsItsEntriesInOrder)
{
    int32_t count = 0;
    const UXmlNamedCharacter* table = xmlNamedCharacters(&count);
    ASSERT_EQ(count, 128);
    EXPECT_STREQ(table[0].name, "excl");
    EXPECT_EQ(table[0].code, 0x21);
    EXPECT_STREQ(table[26].name, "horbar");
    EXPECT_EQ(table[26].code, '_');
    EXPECT_STREQ(table[32].name, "nbsp");
    EXPECT_EQ(table[32].code, 0xA0);
    EXPECT_STREQ(table[127].name, "yuml");
    EXPECT_EQ(table[127].code, 0xFF);
    for (int32_t i = 1; i < count; ++i) {
        if (std::strcmp(table[i].name, "half") == 0) {
            EXPECT_STREQ(table[i - 1].name, "frac12");
        }
    }
}
