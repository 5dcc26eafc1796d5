// The XML line writer and the tokenizer; what the writer writes reads back through the parser.
#include <gtest/gtest.h>

#include <string>

#include "collect/cmarray.h"
#include "frame/storage/cmtokens.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fxmlparser.h"
#include "frame/storage/fxmlwriter.h"

namespace {

std::string xmlWriterContents(FMemoryStream& stream)
{
    return std::string(stream.getBuffer() ? stream.getBuffer() : "", static_cast<size_t>(stream.getSize()));
}

// Refuses every write after the first `room` bytes.
class XmlWriterFullStream : public FMemoryStream {
public:
    explicit XmlWriterFullStream(int32_t room) : room_(room) {}
    int32_t write(const void* buffer, int32_t count) override
    {
        const int32_t n = count < room_ ? count : room_;
        room_ -= n;
        return n > 0 ? FMemoryStream::write(buffer, n) : 0;
    }

private:
    int32_t room_;
};

class ValueReader : public FXmlParser {
public:
    using FXmlParser::FXmlParser;
    bool startElement(const char*, CmArray& attributes, bool, void*) override
    {
        if (attributes.getCount() > 0)
            value = static_cast<FXmlAttribute*>(attributes.at(0))->value.getText();
        return true;
    }
    std::string value;
};

} // namespace

TEST(FXmlWriter, LinesAndIndentation)
{
    FMemoryStream stream;
    FXmlWriter writer(&stream, FXmlWriter::kSkipEmptyValues | FXmlWriter::kEscapeValues);
    CmArray attributes(0, 10);
    attributes.ownership = CmOwnership::kOwns;
    attributes.add(new FXmlAttribute("name", "a \"b\" & <c>"));
    attributes.add(new FXmlAttribute("empty", ""));
    EXPECT_TRUE(writer.startElement("root", &attributes, false));
    EXPECT_TRUE(writer.writeText("one\ntwo"));
    EXPECT_TRUE(writer.writeComment("  note \n"));
    EXPECT_TRUE(writer.writeComment("   "));
    EXPECT_TRUE(writer.startElement("leaf", nullptr, true));
    EXPECT_FALSE(writer.endElement("other"));
    EXPECT_TRUE(writer.endElement("root"));
    EXPECT_FALSE(writer.endElement("root"));
    EXPECT_EQ(xmlWriterContents(stream), "<root name=\"a &quot;b&quot; &amp; &lt;c&gt;\">\r\n"
                                "\tone\r\n\ttwo\r\n\t<!-- note -->\r\n\t<leaf/>\r\n</root>\r\n");

    // The escaped value reads back as it was.
    stream.rewind();
    ValueReader reader(&stream, true);
    EXPECT_TRUE(reader.parse(nullptr));
    EXPECT_EQ(reader.value, "a \"b\" & <c>");

    // Without flags: empty values stay, nothing is escaped.
    FMemoryStream plain;
    FXmlWriter plainWriter(&plain, 0);
    EXPECT_TRUE(plainWriter.startElement("e", &attributes, true));
    EXPECT_EQ(xmlWriterContents(plain), "<e name=\"a \"b\" & <c>\" empty=\"\"/>\r\n");
}

TEST(FXmlWriter, ShortWriteIsAFailure)
{
    XmlWriterFullStream stream(5);
    FXmlWriter writer(&stream, 0);
    EXPECT_FALSE(writer.startElement("element", nullptr, true));
}

TEST(CmTokens, SplitsAtDelimiters)
{
    CmTokens tokens("a;;b;");
    EXPECT_EQ(tokens.getDelimiter(), 10);
    EXPECT_STREQ(tokens.next(";"), "a");
    EXPECT_EQ(tokens.getDelimiter(), ';');
    EXPECT_STREQ(tokens.next(";"), "b");
    EXPECT_EQ(tokens.getDelimiter(), ';');
    EXPECT_EQ(tokens.getOffset(), 4);
    EXPECT_STREQ(tokens.next(";"), "");
    EXPECT_EQ(tokens.getDelimiter(), ';');
    EXPECT_STREQ(tokens.next(";"), "");
    EXPECT_EQ(tokens.getDelimiter(), 0);

    CmTokens copy(tokens);
    EXPECT_STREQ(copy.next(",;"), "a");
    EXPECT_TRUE(copy.isEqual(&tokens));
    copy.reset("x, y");
    EXPECT_STREQ(copy.next(", "), "x");
    EXPECT_STREQ(copy.next(", "), "y");
    EXPECT_EQ(copy.getDelimiter(), 0);
    EXPECT_FALSE(copy.isEqual(&tokens));
}
