// XML written and parsed by a plug-in through the host's wrappers, on streams the host gave it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/base/fhostclasses.h"
#include "frame/base/fhostinterfaces.h"
#include "frame/base/fref.h"
#include "frame/storage/fmemorystream.h"

namespace {

void ensureHostClasses()
{
    if (!FHostClassEntry::createInstance(kCmLanguageIID.data()))
        registerFHostClasses();
}

template <class Interface>
Interface* hostXmlCreate(const CmIID& id)
{
    ensureHostClasses();
    IUnknown* unknown = FHostClassEntry::createInstance(id.data());
    if (!unknown)
        return nullptr;
    void* object = nullptr;
    unknown->queryInterface(id.data(), &object);
    unknown->release();
    return static_cast<Interface*>(object);
}

// The host hands a plug-in one of its streams through the stream provider.
CmStreamInterface* wrap(FMemoryStream* memory)
{
    ensureHostClasses();
    IUnknown* unknown = FHostClassEntry::createInterfaceFor(memory);
    void* object = nullptr;
    unknown->queryInterface(kCmStreamIID.data(), &object);
    unknown->release();
    return static_cast<CmStreamInterface*>(object);
}

std::string hostXmlTextOf(FMemoryStream& memory)
{
    return std::string(memory.getBuffer() ? memory.getBuffer() : "", static_cast<size_t>(memory.getSize()));
}

// Records the document as "<name a=v>", "</name>" and text pieces; can stop or refuse on a name.
struct HostXmlRecorder : CmXmlHandler {
    bool startElement(CmXmlParserInterface* cookie, const char* name, int32_t count, const char* const* names,
                      const char* const* values, bool isEmpty, int32_t user) override
    {
        cookies.push_back(cookie);
        users.push_back(user);
        std::string line = std::string("<") + name;
        for (int32_t i = 0; i < count; ++i)
            line += std::string(" ") + names[i] + "=" + values[i];
        events.push_back(line + (isEmpty ? "/>" : ">"));
        const char* current = nullptr;
        cookie->getCurrentElement(&current);
        currents.push_back(current);
        if (stopAt == name)
            cookie->stop(1);
        return refuseAt != name;
    }
    bool endElement(CmXmlParserInterface*, const char* name, int32_t) override
    {
        events.push_back(std::string("</") + name + ">");
        return true;
    }
    void characters(CmXmlParserInterface*, const char* text, int32_t length, int32_t) override
    {
        if (length > 0)
            events.push_back(std::string(text, static_cast<size_t>(length)));
    }

    std::vector<std::string> events;
    std::vector<std::string> currents;
    std::vector<CmXmlParserInterface*> cookies;
    std::vector<int32_t> users;
    std::string stopAt, refuseAt;
};

int32_t parseText(const std::string& text, HostXmlRecorder& handler, CmXmlParserInterface** kept = nullptr)
{
    FRef<FMemoryStream> memory = FRef<FMemoryStream>::adopt(new FMemoryStream);
    memory->write(text.data(), static_cast<int32_t>(text.size()));
    memory->rewind();
    CmStreamInterface* stream = wrap(memory.get());
    auto* parser = hostXmlCreate<CmXmlParserInterface>(kCmXmlParserIID);
    EXPECT_EQ(parser->attach(stream, &handler), cmresult::kOk);
    const int32_t result = parser->parse(77);
    stream->release();
    if (kept)
        *kept = parser;
    else
        parser->release();
    return result;
}

} // namespace

TEST(FHostXmlWriter, WritesElementsAndTextLines)
{
    FRef<FMemoryStream> memory = FRef<FMemoryStream>::adopt(new FMemoryStream);
    CmStreamInterface* stream = wrap(memory.get());
    auto* writer = hostXmlCreate<CmXmlWriterInterface>(kCmXmlWriterIID);
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(writer->startElement("Preset", 0, nullptr, nullptr, 0), cmresult::kNotAttached);
    EXPECT_EQ(writer->endElement("Preset"), cmresult::kNotAttached);
    EXPECT_EQ(writer->writeText("x\n", 0), cmresult::kNotAttached);
    EXPECT_EQ(writer->attach(nullptr), cmresult::kOk); // nothing attached
    struct ForeignStream : CmStreamInterface {
        int32_t queryInterface(const uint8_t*, void** object) override { *object = nullptr; return cmresult::kNoInterface; }
        uint32_t addRef() override { return 1; }
        uint32_t release() override { return 1; }
        int32_t read(void*, int32_t, int32_t*) override { return 0; }
        int32_t write(const void*, int32_t, int32_t*) override { return 0; }
        int32_t seek(int64_t, int32_t, int64_t*) override { return 0; }
        int32_t tell(int64_t*) override { return 0; }
    } foreign;
    EXPECT_EQ(writer->attach(&foreign), cmresult::kInvalidArgument); // a plug-in's own stream
    EXPECT_EQ(writer->startElement("Preset", 0, nullptr, nullptr, 0), cmresult::kNotAttached);

    ASSERT_EQ(writer->attach(stream), cmresult::kOk);
    EXPECT_EQ(writer->attach(stream), cmresult::kFalse);
    const char* names[] = {"name", "note"};
    const char* values[] = {"Warm & \"soft\"", "<b>"};
    EXPECT_EQ(writer->startElement("Preset", 2, names, values, 0), cmresult::kOk);
    EXPECT_EQ(writer->startElement("Knob", 1, names, values, 0x100 | 1), cmresult::kOk);
    EXPECT_EQ(writer->writeText("first\n\nsecond\nunfinished", 0), cmresult::kOk);
    EXPECT_EQ(writer->endElement("Other"), cmresult::kOk); // not the open element: nothing
    EXPECT_EQ(writer->endElement("Preset"), cmresult::kOk);
    EXPECT_EQ(writer->startElement("Bad", 1, nullptr, values, 0), cmresult::kInvalidArgument);
    EXPECT_EQ(writer->startElement("Bad", -1, names, values, 0), cmresult::kInvalidArgument);
    EXPECT_EQ(writer->startElement(nullptr, 0, names, values, 0), cmresult::kInvalidArgument);
    stream->release();
    writer->release();

    EXPECT_EQ(hostXmlTextOf(*memory), "<Preset name=\"Warm &amp; &quot;soft&quot;\" note=\"&lt;b&gt;\">\r\n"
                               "\t<Knob name=\"Warm &amp; &quot;soft&quot;\"/>\r\n"
                               "\tfirst\r\n"
                               "\tsecond\r\n"
                               "</Preset>\r\n");
}

TEST(FHostXmlWriter, AllAttributesReachTheWriter)
{
    FRef<FMemoryStream> memory = FRef<FMemoryStream>::adopt(new FMemoryStream);
    CmStreamInterface* stream = wrap(memory.get());
    auto* writer = hostXmlCreate<CmXmlWriterInterface>(kCmXmlWriterIID);
    writer->attach(stream);
    std::vector<std::string> names, values;
    for (int i = 0; i < 65; ++i) {
        names.push_back("a" + std::to_string(i));
        values.push_back(std::to_string(i));
    }
    std::vector<const char*> namePointers, valuePointers;
    for (int i = 0; i < 65; ++i) {
        namePointers.push_back(names[i].c_str());
        valuePointers.push_back(values[i].c_str());
    }
    EXPECT_EQ(writer->startElement("Many", 65, namePointers.data(), valuePointers.data(), 1), cmresult::kOk);
    stream->release();
    writer->release();
    EXPECT_NE(hostXmlTextOf(*memory).find("a64=\"64\"/>"), std::string::npos);

    HostXmlRecorder handler;
    EXPECT_EQ(parseText(hostXmlTextOf(*memory), handler), cmresult::kFalse);
    EXPECT_TRUE(handler.events.empty());
}

TEST(FHostXmlParser, CallsTheHandlerWithCookieAndUserValue)
{
    HostXmlRecorder handler;
    CmXmlParserInterface* parser = nullptr;
    EXPECT_EQ(parseText("<Bank id=\"1\"><Patch name=\"A&amp;B\"/>Text</Bank>", handler, &parser), cmresult::kOk);
    EXPECT_EQ(handler.events,
              (std::vector<std::string>{"<Bank id=1>", "<Patch name=A&B/>", "Text", "</Bank>"}));
    EXPECT_EQ(handler.cookies[0], parser);
    EXPECT_EQ(handler.users[0], 77);
    EXPECT_EQ(handler.currents[0], "Bank");
    const char* current = nullptr;
    EXPECT_EQ(parser->getCurrentElement(&current), cmresult::kOk);
    EXPECT_STREQ(current, "");
    EXPECT_EQ(parser->getCurrentElement(nullptr), cmresult::kInvalidArgument);
    parser->release();
}

TEST(FHostXmlParser, StopsRefusalsAndBadDocuments)
{
    struct Case {
        const char* text;
        const char* stopAt;
        const char* refuseAt;
        int32_t result;
        size_t events;
    } cases[] = {
        {"<a><b/><c/></a>", "b", "", cmresult::kFalse, 2}, // ends after the callback that stopped
        {"<a><b/><c/></a>", "", "b", cmresult::kFalse, 2},
        {"<a><b></a>", "", "", cmresult::kFalse, 2},      // mismatched end tag
        {"<a><b/></a>", "", "", cmresult::kOk, 3},
    };
    for (const Case& c : cases) {
        HostXmlRecorder handler;
        handler.stopAt = c.stopAt;
        handler.refuseAt = c.refuseAt;
        EXPECT_EQ(parseText(c.text, handler), c.result) << c.text;
        EXPECT_EQ(handler.events.size(), c.events) << c.text;
    }
}

TEST(FHostXmlParser, AttachRules)
{
    auto* parser = hostXmlCreate<CmXmlParserInterface>(kCmXmlParserIID);
    ASSERT_NE(parser, nullptr);
    EXPECT_EQ(parser->parse(0), cmresult::kNotAttached);
    EXPECT_EQ(parser->stop(1), cmresult::kNotAttached);
    const char* current = nullptr;
    EXPECT_EQ(parser->getCurrentElement(&current), cmresult::kNotAttached);
    HostXmlRecorder handler;
    FRef<FMemoryStream> memory = FRef<FMemoryStream>::adopt(new FMemoryStream);
    CmStreamInterface* stream = wrap(memory.get());
    EXPECT_EQ(parser->attach(nullptr, &handler), cmresult::kInvalidArgument);
    EXPECT_EQ(parser->attach(stream, nullptr), cmresult::kInvalidArgument);
    EXPECT_EQ(parser->attach(stream, &handler), cmresult::kOk);
    EXPECT_EQ(parser->attach(stream, &handler), cmresult::kFalse);
    // Stopped before it starts: nothing is read.
    EXPECT_EQ(parser->stop(0), cmresult::kOk);
    EXPECT_EQ(parser->parse(0), cmresult::kFalse);
    stream->release();
    parser->release();
}
