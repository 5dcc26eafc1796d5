// The XML object file as written: exact lines for every member kind, shared and self-referring
// objects, objects moved to the top level, the root-objects form, failures of the stream, and a
// check by an independent XML tool.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "frame/storage/fattributelists.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fspecialfolders.h"
#include "frame/storage/fxmlobjectarchive.h"
#include "support/missingtool.h"
#include "xmltestnode.h"

namespace {

std::string xmlObjectWriterTextOf(FMemoryStream& stream)
{
    return std::string(stream.getBuffer() ? stream.getBuffer() : "", size_t(stream.getSize()));
}

std::string writeDocument(FAttributes& set, bool* result = nullptr)
{
    FRef<FMemoryStream> stream = FRef<FMemoryStream>::adopt(new FMemoryStream);
    FXmlObjectArchive archive(stream.get(), true);
    const bool written = archive.writeDocument("Doc", set);
    if (result)
        *result = written;
    return xmlObjectWriterTextOf(*stream);
}

// Takes the first `room` bytes, then refuses, as a full disk does.
class ShortStream : public FMemoryStream {
public:
    explicit ShortStream(int32_t room) : room_(room) {}
    int32_t write(const void* buffer, int32_t count) override
    {
        const int32_t taken = count < room_ ? count : room_;
        room_ -= taken;
        return taken > 0 ? FMemoryStream::write(buffer, taken) : 0;
    }

private:
    int32_t room_;
};

// An attribute set of a derived class: written as an object, not as a nested set.
class XmlTestDerivedSet : public FAttributes {
    OX_CLASS(XmlTestDerivedSet, FAttributes)
public:
    XmlTestDerivedSet() = default;
};

TEST(FXmlObjectWriterTest, EmptySetIsTwoLines)
{
    FAttributes set;
    bool written = false;
    EXPECT_EQ(writeDocument(set, &written), "<Doc>\n</Doc>\n");
    EXPECT_TRUE(written);
}

TEST(FXmlObjectWriterTest, EveryMemberKindHasItsLines)
{
    FAttributes set;
    set.setInt64("q\"<>&'", -42);
    set.setFloat("ratio", 0.5);
    set.setString("title", CmCString("a\"b<c>d&e'f \xC3\xA9"));
    set.appendInt("ints", 1);
    set.appendInt("ints", -9223372036854775807 - 1);
    set.getTable().setObject("none", new FIntList, FAttributeTable::kOwned);
    set.appendAttributes("items", new FAttributes);
    auto* item = new FAttributes;
    item->setInt64("n", 3);
    set.appendAttributes("items", item);
    unsigned char bytes[33];
    for (int i = 0; i < 33; ++i)
        bytes[i] = static_cast<unsigned char>(i * 8);
    set.setBinary("data", bytes, 33);
    set.setBinary("empty", "", 0);
    set.appendString("names", "x&y");
    set.appendString("objects", "t", true);
    auto* nested = new FAttributes;
    nested->setInt64("deep", 7);
    set.setAttributes("nested", nested);
    set.appendFloat("floats", 0.25);

    const std::string expected = "<Doc>\n"
                                 "   <int name=\"q&quot;&lt;&gt;&amp;'\" value=\"-42\"/>\n"
                                 "   <float name=\"ratio\" value=\"0.5\"/>\n"
                                 "   <string name=\"title\" value=\"a&quot;b&lt;c&gt;d&amp;e'f \xC3\xA9\"/>\n"
                                 "   <list name=\"ints\" type=\"int\">\n"
                                 "      <item value=\"1\"/>\n"
                                 "      <item value=\"-9223372036854775808\"/>\n"
                                 "   </list>\n"
                                 "   <list name=\"none\" type=\"int\">\n"
                                 "   </list>\n"
                                 "   <list name=\"items\" type=\"list\">\n"
                                 "      <item>\n"
                                 "      </item>\n"
                                 "      <item>\n"
                                 "         <int name=\"n\" value=\"3\"/>\n"
                                 "      </item>\n"
                                 "   </list>\n"
                                 "   <bin name=\"data\">\n"
                                 "\t\t0008101820283038404850586068707880889098A0A8B0B8C0C8D0D8E0E8F0F8\n"
                                 "\t\t00\n"
                                 "   </bin>\n"
                                 "   <bin name=\"empty\">\n"
                                 "   </bin>\n"
                                 "   <list name=\"names\" type=\"string\">\n"
                                 "      <item value=\"x&amp;y\"/>\n"
                                 "   </list>\n"
                                 "   <list name=\"objects\" type=\"string\">\n"
                                 "      <item value=\"t\"/>\n"
                                 "   </list>\n"
                                 "   <member name=\"nested\">\n"
                                 "      <int name=\"deep\" value=\"7\"/>\n"
                                 "   </member>\n"
                                 "   <list name=\"floats\" type=\"float\">\n"
                                 "      <item value=\"0.25\"/>\n"
                                 "   </list>\n"
                                 "</Doc>\n";
    EXPECT_EQ(writeDocument(set), expected);
}

TEST(FXmlObjectWriterTest, SharedObjectIsWrittenOnceAndReferredToByID)
{
    FRef<XmlTestNode> node = FRef<XmlTestNode>::adopt(new XmlTestNode(1));
    node->retain();
    node->setPeer(node.get()); // holds itself
    FRef<XmlTestDerivedSet> derived = FRef<XmlTestDerivedSet>::adopt(new XmlTestDerivedSet);
    FAttributes set;
    set.setObject("first", node.get());
    set.setObject("second", node.get());
    set.setObject("derived", derived.get());

    EXPECT_EQ(writeDocument(set), "<Doc>\n"
                                  "   <obj class=\"XmlTestNode\" ID=\"1\" name=\"first\">\n"
                                  "      <int name=\"value\" value=\"1\"/>\n"
                                  "      <obj name=\"peer\" ID=\"1\"/>\n"
                                  "   </obj>\n"
                                  "   <obj name=\"second\" ID=\"1\"/>\n"
                                  "   <obj class=\"XmlTestDerivedSet\" ID=\"2\" name=\"derived\">\n"
                                  "   </obj>\n"
                                  "</Doc>\n");
    node->clearLinks();
}

TEST(FXmlObjectWriterTest, ObjectBelowLevelFiveFollowsAtTheTopLevel)
{
    FRef<XmlTestNode> node = FRef<XmlTestNode>::adopt(new XmlTestNode(5));
    FAttributes set;
    FAttributes* level = &set;
    for (int i = 1; i <= 5; ++i) {
        auto* inner = new FAttributes;
        level->setAttributes("m", inner);
        level = inner;
    }
    level->setObject("o", node.get());

    std::string expected = "<Doc>\n";
    for (int i = 1; i <= 5; ++i)
        expected += std::string(size_t(3 * i), ' ') + "<member name=\"m\">\n";
    expected += std::string(18, ' ') + "<obj name=\"o\" ID=\"1\"/>\n";
    for (int i = 5; i >= 1; --i)
        expected += std::string(size_t(3 * i), ' ') + "</member>\n";
    expected += "\n"
                "   <obj class=\"XmlTestNode\" ID=\"1\">\n"
                "      <int name=\"value\" value=\"5\"/>\n"
                "   </obj>\n"
                "\n"
                "</Doc>\n";
    EXPECT_EQ(writeDocument(set), expected);
}

TEST(FXmlObjectWriterTest, ObjectThatRefusesToStoreIsLeftOutButStillReferredTo)
{
    FRef<XmlTestNode> node = FRef<XmlTestNode>::adopt(new XmlTestNode(1));
    node->refuseStore = true;
    FAttributes set;
    set.setObject("a", node.get());
    set.setObject("b", node.get());
    bool written = false;
    EXPECT_EQ(writeDocument(set, &written), "<Doc>\n   <obj name=\"b\" ID=\"1\"/>\n</Doc>\n");
    EXPECT_TRUE(written);
}

TEST(FXmlObjectWriterTest, RootObjectsDocument)
{
    FRef<XmlTestNode> inlineRoot = FRef<XmlTestNode>::adopt(new XmlTestNode(1));
    FRef<XmlTestNode> reached = FRef<XmlTestNode>::adopt(new XmlTestNode(2));
    FRef<XmlTestNode> alone = FRef<XmlTestNode>::adopt(new XmlTestNode(3));
    reached->retain();
    inlineRoot->setPeer(reached.get());

    FRef<FMemoryStream> stream = FRef<FMemoryStream>::adopt(new FMemoryStream);
    {
        FXmlObjectArchive archive(stream.get(), true);
        archive.addRootReference("z", alone.get());
        archive.addRootReference("b", reached.get());
        archive.addRoot("a", inlineRoot.get());
        archive.addRoot("gone", inlineRoot.get());
        archive.addRoot("gone", nullptr);
        ASSERT_TRUE(archive.writeRootObjects("Pool"));
    }
    EXPECT_EQ(xmlObjectWriterTextOf(*stream), "<Pool>\n"
                               "   <rootObjects>\n"
                               "      <root name=\"b\" ID=\"1\"/>\n"
                               "      <root name=\"z\" ID=\"2\"/>\n"
                               "      <root name=\"a\">\n"
                               "         <int name=\"value\" value=\"1\"/>\n"
                               "         <obj class=\"XmlTestNode\" ID=\"1\" name=\"peer\">\n"
                               "            <int name=\"value\" value=\"2\"/>\n"
                               "         </obj>\n"
                               "      </root>\n"
                               "   </rootObjects>\n"
                               "\n"
                               "   <obj class=\"XmlTestNode\" ID=\"2\">\n"
                               "      <int name=\"value\" value=\"3\"/>\n"
                               "   </obj>\n"
                               "\n"
                               "</Pool>\n");

    // An inline root whose object refuses to store fails the document.
    inlineRoot->refuseStore = true;
    FRef<FMemoryStream> second = FRef<FMemoryStream>::adopt(new FMemoryStream);
    FXmlObjectArchive archive(second.get(), true);
    archive.addRoot("a", inlineRoot.get());
    EXPECT_FALSE(archive.writeRootObjects("Pool"));
}

// What the reader could not take back, or what the stream did not take, fails the write.
TEST(FXmlObjectWriterTest, FailuresAreReported)
{
    FAttributes set;
    for (int i = 0; i < 20; ++i)
        set.appendInt("values", i);
    FRef<ShortStream> shortStream = FRef<ShortStream>::adopt(new ShortStream(100));
    FXmlObjectArchive archive(shortStream.get(), true);
    EXPECT_FALSE(archive.writeDocument("Doc", set));

    FAttributes longText;
    longText.setString("text", CmCString('&', 500)); // 2500 bytes escaped
    bool written = true;
    writeDocument(longText, &written);
    EXPECT_FALSE(written);
    longText.setString("text", CmCString('x', 2000));
    writeDocument(longText, &written);
    EXPECT_TRUE(written);
}

TEST(FXmlObjectWriterTest, IndependentToolFindsTheFileWellFormed)
{
    if (std::system("command -v xmllint >/dev/null 2>&1") != 0)
        SKIP_FOR_MISSING_TOOL() << "xmllint is not installed";
    FRef<XmlTestNode> node = FRef<XmlTestNode>::adopt(new XmlTestNode(9));
    node->label = "<\"quoted\" & 'apostrophe'> \xE2\x82\xAC";
    FAttributes set;
    set.setObject("node", node.get());
    set.setString("text", CmCString("a<b>&\"c\""));
    set.setFloat("x", 1e-300);
    set.setBinary("data", "\x01\x02\xFF", 3);
    set.appendString("list", "&amp;");
    set.appendAttributes("sub", new FAttributes);

    const std::string path = std::string(getSpecialFolder(2).getText()) + "wellformed.xml";
    {
        std::ofstream file(path, std::ios::binary);
        file << writeDocument(set);
    }
    const std::string command = "xmllint --noout '" + path + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::remove(path.c_str());
}

} // namespace

OX_REGISTER_CLASS(XmlTestDerivedSet, 0)
