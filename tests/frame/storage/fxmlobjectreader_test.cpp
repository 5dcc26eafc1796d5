// Reading XML object files: every member kind back as written, object graphs with shared and
// cyclic objects, placeholders and what they may make, root-objects documents, and damaged files.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <string>
#include <vector>

#include "collect/cmlinkedlist.h"
#include "frame/base/cmstring.h"
#include "frame/base/fref.h"
#include "frame/storage/fattributelists.h"
#include "frame/storage/fattributeplaceholders.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fxmlobjectarchive.h"
#include "frame/storage/fxmlplaceholders.h"
#include "xmltestnode.h"

namespace {

FMemoryStream* streamOf(const std::string& text)
{
    auto* stream = new FMemoryStream;
    stream->write(text.data(), static_cast<int32_t>(text.size()));
    stream->rewind();
    return stream;
}

std::string written(FAttributes& set)
{
    FRef<FMemoryStream> stream = FRef<FMemoryStream>::adopt(new FMemoryStream);
    FXmlObjectArchive archive(stream.get(), true);
    EXPECT_TRUE(archive.writeDocument("Doc", set));
    return std::string(stream->getBuffer() ? stream->getBuffer() : "", size_t(stream->getSize()));
}

// A reading archive over a text, alive for the test's scope so that placeholders resolve.
struct Reading {
    explicit Reading(const std::string& text) : stream(fAdopt(streamOf(text))), archive(stream.get(), false) {}
    bool read(FAttributes& set, const char* documentName = "Doc") { return archive.readDocument(documentName, set); }

    FRef<FMemoryStream> stream;
    FXmlObjectArchive archive;
};

template <class T>
T* objectAs(FAttributes& set, const char* name)
{
    CmObject* object = set.getTable().find(name) ? set.getTable().find(name)->getObject() : nullptr;
    return object && object->isClass(T::kClassName) ? static_cast<T*>(object) : nullptr;
}

TEST(FXmlObjectReaderTest, EveryMemberKindReadsBack)
{
    FAttributes set;
    set.setInt64("q\"<>&'", -42);
    set.setString("title", CmCString("a\"b<c>d&e'f \xC3\xA9\t"));
    set.setString("longest", CmCString('x', 2047)); // the longest value the reader takes
    set.appendInt("ints", INT64_MIN);
    set.appendInt("ints", 0);
    set.getTable().setObject("none", new FIntList, FAttributeTable::kOwned);
    set.appendAttributes("items", new FAttributes);
    auto* item = new FAttributes;
    item->setInt64("n", 3);
    set.appendAttributes("items", item);
    std::vector<unsigned char> bytes(100);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 37);
    set.setBinary("data", bytes.data(), 100);
    set.setBinary("empty", "", 0);
    set.appendString("names", "x&y");
    set.appendString("names", "");
    auto* nested = new FAttributes;
    nested->setInt64("deep", 7);
    set.setAttributes("nested", nested);
    set.appendFloat("floats", 0.25);
    const double doubles[] = {0.1, 1.0 / 3.0, 1e300, 5e-324, -0.0, DBL_MAX, -123456.789};
    for (size_t i = 0; i < std::size(doubles); ++i)
        set.setFloat(("d" + std::to_string(i)).c_str(), doubles[i]);

    Reading reading(written(set));
    FAttributes back;
    ASSERT_TRUE(reading.read(back));
    EXPECT_EQ(back.getInt64Value("q\"<>&'"), -42);
    CmCString text;
    ASSERT_TRUE(back.getString("title", text));
    EXPECT_STREQ(text.getText(), "a\"b<c>d&e'f \xC3\xA9\t");
    ASSERT_TRUE(back.getString("longest", text));
    EXPECT_EQ(text.getLength(), 2047);
    for (size_t i = 0; i < std::size(doubles); ++i) {
        double value = 1.0;
        ASSERT_TRUE(back.getDouble(("d" + std::to_string(i)).c_str(), &value));
        EXPECT_EQ(std::memcmp(&value, &doubles[i], sizeof value), 0) << doubles[i];
    }

    // Integer, float and sub lists keep their classes.
    ASSERT_NE(objectAs<FIntList>(back, "ints"), nullptr);
    int64_t n = 1;
    ASSERT_TRUE(back.getNextInt("ints", &n));
    EXPECT_EQ(n, INT64_MIN);
    ASSERT_TRUE(back.getNextInt("ints", &n));
    EXPECT_EQ(n, 0);
    ASSERT_NE(objectAs<FIntList>(back, "none"), nullptr);
    EXPECT_EQ(objectAs<FIntList>(back, "none")->items.getCount(), 0);
    double f = 0;
    ASSERT_TRUE(back.getNextFloat("floats", &f));
    EXPECT_EQ(f, 0.25);
    ASSERT_NE(objectAs<FSubList>(back, "items"), nullptr);
    FRef<FAttributes> first = FRef<FAttributes>::adopt(back.getNextAttributes("items"));
    FRef<FAttributes> second = FRef<FAttributes>::adopt(back.getNextAttributes("items"));
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(first->contains("n"));
    EXPECT_EQ(second->getInt64Value("n"), 3);
    ASSERT_NE(back.getAttributes("nested"), nullptr);
    EXPECT_EQ(back.getAttributes("nested")->getInt64Value("deep"), 7);

    // Byte blocks come back as memory streams, texts as a list of string objects.
    auto* data = objectAs<FMemoryStream>(back, "data");
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->getSize(), 100);
    EXPECT_EQ(data->getPosition(), 0);
    EXPECT_EQ(std::memcmp(data->getBuffer(), bytes.data(), 100), 0);
    ASSERT_NE(objectAs<FMemoryStream>(back, "empty"), nullptr);
    EXPECT_EQ(objectAs<FMemoryStream>(back, "empty")->getSize(), 0);
    ASSERT_NE(objectAs<CmLinkedList>(back, "names"), nullptr);
    EXPECT_TRUE(objectAs<CmLinkedList>(back, "names")->at(0)->isClass("CmString"));
    ASSERT_TRUE(back.getNextString("names", text));
    EXPECT_STREQ(text.getText(), "x&y");
    ASSERT_TRUE(back.getNextString("names", text));
    EXPECT_STREQ(text.getText(), "");
    EXPECT_FALSE(back.getNextString("names", text));
}

TEST(FXmlObjectReaderTest, SharedAndCyclicObjectsComeBackShared)
{
    // a -> peer b -> peer a; a's children: b, c, a itself; c holds a chain deeper than the inline levels.
    auto* a = new XmlTestNode(1);
    auto* b = new XmlTestNode(2);
    auto* c = new XmlTestNode(3);
    a->label = "first";
    b->retain();
    a->setPeer(b);
    a->retain();
    b->setPeer(a);
    b->retain();
    a->addChild(b);
    a->addChild(c);
    a->retain();
    a->addChild(a);
    XmlTestNode* link = c;
    for (int i = 0; i < 20; ++i) {
        auto* next = new XmlTestNode(100 + i);
        link->setPeer(next);
        link = next;
    }
    FAttributes set;
    set.setObject("root", a);
    set.setObject("again", b);
    const std::string text = written(set);
    a->clearLinks();
    b->clearLinks();
    a->release();
    b->release();

    const int32_t madeBefore = XmlTestNode::made;
    Reading reading(text);
    FAttributes back;
    ASSERT_TRUE(reading.read(back));
    EXPECT_EQ(XmlTestNode::made, madeBefore); // reading makes no object by itself
    FRef<XmlTestNode> root = FRef<XmlTestNode>::adopt(static_cast<XmlTestNode*>(back.getObject("root", "XmlTestNode")));
    FRef<XmlTestNode> again = FRef<XmlTestNode>::adopt(static_cast<XmlTestNode*>(back.getObject("again", "XmlTestNode")));
    ASSERT_TRUE(root && again);
    EXPECT_EQ(root->value, 1);
    EXPECT_STREQ(root->label.getText(), "first");
    EXPECT_EQ(root->peer, again.get());
    EXPECT_EQ(again->peer, root.get());
    ASSERT_EQ(root->children.size(), 3u);
    EXPECT_EQ(root->children[0], again.get());
    EXPECT_EQ(root->children[1]->value, 3);
    EXPECT_EQ(root->children[2], root.get());
    const XmlTestNode* chain = root->children[1];
    for (int i = 0; i < 20; ++i) {
        ASSERT_NE(chain->peer, nullptr) << i;
        chain = chain->peer;
        EXPECT_EQ(chain->value, 100 + i);
    }
    EXPECT_EQ(XmlTestNode::made, madeBefore + 23);
    root->clearLinks();
    again->clearLinks();
}

TEST(FXmlObjectReaderTest, PlaceholdersResolveOnceAndSafely)
{
    const std::string text = "<Doc>\n"
                             "   <obj name=\"early\" ID=\"7\"/>\n"
                             "   <obj class=\"XmlTestNode\" ID=\"7\" name=\"node\">\n"
                             "      <int name=\"value\" value=\"3\"/>\n"
                             "   </obj>\n"
                             "   <obj class=\"XmlTestOther\" ID=\"8\" name=\"other\">\n"
                             "   </obj>\n"
                             "   <obj class=\"NoSuchClass\" ID=\"9\" name=\"unknown\">\n"
                             "   </obj>\n"
                             "   <obj class=\"FXmlReference\" ID=\"10\" name=\"planted\">\n"
                             "   </obj>\n"
                             "   <obj class=\"XmlTestNode\" ID=\"11\" name=\"refuses\">\n"
                             "      <int name=\"value\" value=\"-1\"/>\n"
                             "   </obj>\n"
                             "   <obj class=\"Attributes\" ID=\"12\" name=\"alias\">\n"
                             "      <int name=\"inside\" value=\"5\"/>\n"
                             "   </obj>\n"
                             "   <obj name=\"dangling\" ID=\"99\"/>\n"
                             "   <obj name=\"negative\" ID=\"-57\"/>\n"
                             "   <obj class=\"XmlTestNode\" ID=\"-57\">\n"
                             "      <int name=\"value\" value=\"8\"/>\n"
                             "   </obj>\n"
                             "</Doc>\n";
    FAttributes back;
    FRef<XmlTestNode> node;
    {
        Reading reading(text);
        ASSERT_TRUE(reading.read(back));
        EXPECT_EQ(FXmlObjectArchive::getCurrentReader(), &reading.archive);

        // A reference met before its object resolves to it; a second request gets the same object
        // with a reference of its own.
        node = fAdopt(static_cast<XmlTestNode*>(back.getObject("early", "XmlTestNode")));
        ASSERT_TRUE(node);
        EXPECT_EQ(node->value, 3);
        CmObject* again = back.getObject("node");
        EXPECT_EQ(again, node.get());
        EXPECT_EQ(node->getRetainCount(), 3); // ours, again's, the placeholder's
        again->release();

        // A class of another kind than asked for is not made at all.
        const int32_t othersBefore = XmlTestOther::made;
        EXPECT_EQ(back.getObject("other", "XmlTestNode"), nullptr);
        EXPECT_EQ(XmlTestOther::made, othersBefore);
        FRef<CmObject> other = FRef<CmObject>::adopt(back.getObject("other"));
        EXPECT_TRUE(other && other->isClass("XmlTestOther"));
        EXPECT_EQ(XmlTestOther::made, othersBefore + 1);
        // The first caller's reference may go: the placeholder keeps the object for the next.
        other.reset();
        FRef<CmObject> otherAgain = FRef<CmObject>::adopt(back.getObject("other"));
        EXPECT_TRUE(otherAgain && otherAgain->isClass("XmlTestOther"));
        EXPECT_EQ(XmlTestOther::made, othersBefore + 1);

        EXPECT_EQ(back.getObject("unknown"), nullptr);
        EXPECT_EQ(back.getObject("planted"), nullptr);
        EXPECT_EQ(back.getObject("refuses"), nullptr);
        EXPECT_EQ(back.getObject("refuses"), nullptr);
        EXPECT_EQ(back.getObject("dangling"), nullptr);
        FRef<XmlTestNode> negative = FRef<XmlTestNode>::adopt(static_cast<XmlTestNode*>(back.getObject("negative", "XmlTestNode")));
        ASSERT_TRUE(negative);
        EXPECT_EQ(negative->value, 8);
        FRef<CmObject> alias = FRef<CmObject>::adopt(back.getObject("alias", "FAttributes"));
        ASSERT_TRUE(alias);
        EXPECT_EQ(static_cast<FAttributes*>(alias.get())->getInt64Value("inside"), 5);
    }
    EXPECT_EQ(FXmlObjectArchive::getCurrentReader(), nullptr);

    // After the archive: a reference no longer resolves, an object placeholder still does, and the
    // made object outlives both.
    EXPECT_EQ(back.getObject("early"), nullptr);
    FRef<CmObject> later = FRef<CmObject>::adopt(back.getObject("node"));
    EXPECT_EQ(later.get(), node.get());
    FAttributes copy(back);
    FXmlReference loose(7);
    EXPECT_EQ(resolveXmlReference(&loose), nullptr);
    back.removeAll();
    copy.removeAll();
    EXPECT_EQ(node->value, 3);
}

TEST(FXmlObjectReaderTest, ValuesAsTheFileStatesThem)
{
    const std::string text = "<Doc>\n"
                             "   <int name=\"a\" name=\"b\" value=\"2.9\"/>\n"
                             "   <int value=\"5\"/>\n"
                             "   <int name=\"junk\" value=\"abc\"/>\n"
                             "   <float name=\"f\" value=\"1e3\"/>\n"
                             "   <string name=\"nbsp\" value=\"x&nbsp;&#233;&copy;\"/>\n"
                             "   <bin name=\"bytes\">\n"
                             "\t\t0a 0B\n"
                             "\t\tff1\n"
                             "   </bin>\n"
                             "   <list name=\"ints\" type=\"int\">\n"
                             "      <item value=\"0\"/>\n"
                             "   </list>\n"
                             "   <list name=\"texts\" type=\"string\">\n"
                             "      <item value=\"one\" value=\"two\"/>\n"
                             "   </list>\n"
                             "   <list name=\"odd\" type=\"mystery\">\n"
                             "      <item value=\"1\"/>\n"
                             "   </list>\n"
                             "</Doc>\n";
    Reading reading(text);
    FAttributes back;
    ASSERT_TRUE(reading.read(back));
    EXPECT_FALSE(back.contains("a"));
    EXPECT_EQ(back.getInt64Value("b"), 2);
    EXPECT_EQ(back.getInt64Value("junk"), 0);
    EXPECT_EQ(back.getDoubleValue("f"), 1000.0);
    EXPECT_STREQ(back.getCString("nbsp"), "x \xC3\xA9\xC2\xA9");
    auto* bytes = objectAs<FMemoryStream>(back, "bytes");
    ASSERT_NE(bytes, nullptr);
    ASSERT_EQ(bytes->getSize(), 3);
    EXPECT_EQ(std::memcmp(bytes->getBuffer(), "\x0A\x0B\xFF", 3), 0);
    int64_t n = 1;
    ASSERT_TRUE(back.getNextInt("ints", &n));
    EXPECT_EQ(n, 0);
    CmCString text1, text2;
    ASSERT_TRUE(back.getNextString("texts", text1));
    ASSERT_TRUE(back.getNextString("texts", text2));
    EXPECT_STREQ(text1.getText(), "one");
    EXPECT_STREQ(text2.getText(), "two");
    EXPECT_FALSE(back.contains("odd"));
    EXPECT_EQ(back.getItems()->getCount(), 7);
}

TEST(FXmlObjectReaderTest, RootObjectsDocument)
{
    FRef<XmlTestNode> inlineRoot = FRef<XmlTestNode>::adopt(new XmlTestNode(1));
    FRef<XmlTestNode> shared = FRef<XmlTestNode>::adopt(new XmlTestNode(2));
    FRef<XmlTestNode> alone = FRef<XmlTestNode>::adopt(new XmlTestNode(3));
    shared->retain();
    inlineRoot->setPeer(shared.get());
    FRef<FMemoryStream> stream = FRef<FMemoryStream>::adopt(new FMemoryStream);
    {
        FXmlObjectArchive archive(stream.get(), true);
        archive.addRootReference("shared", shared.get());
        archive.addRootReference("alone", alone.get());
        archive.addRoot("inline", inlineRoot.get());
        ASSERT_TRUE(archive.writeRootObjects("Pool"));
        EXPECT_FALSE(archive.readRootObjects("Pool")); // a writer does not read
    }
    stream->rewind();

    FXmlObjectArchive archive(stream.get(), false);
    ASSERT_TRUE(archive.readRootObjects("Pool"));
    const int32_t nodesBefore = XmlTestNode::made;
    EXPECT_EQ(archive.getRootObject("alone", "XmlTestOther"), nullptr);
    EXPECT_EQ(archive.getRootObject("missing"), nullptr);
    EXPECT_EQ(XmlTestNode::made, nodesBefore);
    FRef<XmlTestNode> sharedBack = FRef<XmlTestNode>::adopt(static_cast<XmlTestNode*>(archive.getRootObject("shared", "XmlTestNode")));
    FRef<XmlTestNode> aloneBack = FRef<XmlTestNode>::adopt(static_cast<XmlTestNode*>(archive.getRootObject("alone", "XmlTestNode")));
    ASSERT_TRUE(sharedBack && aloneBack);
    EXPECT_EQ(sharedBack->value, 2);
    EXPECT_EQ(aloneBack->value, 3);

    FRef<XmlTestNode> inlineBack = FRef<XmlTestNode>::adopt(new XmlTestNode);
    ASSERT_TRUE(archive.restoreRoot("inline", *inlineBack));
    EXPECT_EQ(inlineBack->value, 1);
    EXPECT_EQ(inlineBack->peer, sharedBack.get());
    EXPECT_FALSE(archive.restoreRoot("inline", *inlineBack)); // taken
    inlineRoot->clearLinks();
}

TEST(FXmlObjectReaderTest, DeferredObjectsAreReleasedWithTheNextArchive)
{
    FRef<XmlTestNode> node = FRef<XmlTestNode>::adopt(new XmlTestNode(1));
    node->retain();
    deferXmlRelease(node.get());
    EXPECT_EQ(node->getRetainCount(), 2);
    { FXmlObjectArchive archive(nullptr, false); }
    EXPECT_EQ(node->getRetainCount(), 1);
}

// Files that must be refused as a whole. Reading never makes an object, so nothing of any class
// is made either.
TEST(FXmlObjectReaderTest, RootsStandOnlyAtTheTopOfTheFile)
{
    // A root inside another element would replace a root whose content is still being read.
    const struct {
        const char* what;
        const char* text;
    } cases[] = {
        {"root inside a root", "<Doc><root name=\"\"><root name=\"\"></root><i>"},
        {"root inside a root, closed", "<Doc><root name=\"r\"><root name=\"r\"></root><int name=\"a\" value=\"1\"/>"
                                       "</root></Doc>"},
        {"root inside a byte block", "<Doc><root name=\"\"><bin name=\"b\"><root name=\"\"></root>00</bin></root></Doc>"},
        {"root inside a member", "<Doc><root name=\"r\"><member name=\"m\"><root name=\"r\" ID=\"2\"/></member></root>"
                                 "</Doc>"},
    };
    for (const auto& c : cases) {
        FRef<FMemoryStream> stream = FRef<FMemoryStream>::adopt(streamOf(c.text));
        FXmlObjectArchive archive(stream.get(), false);
        EXPECT_FALSE(archive.readRootObjects("Doc")) << c.what;
    }
    FRef<FMemoryStream> stream = FRef<FMemoryStream>::adopt(streamOf("<Doc><rootObjects><root name=\"r\"><int name=\"a\" value=\"1\"/></root>"
                                              "</rootObjects><root name=\"s\" ID=\"3\"/></Doc>"));
    FXmlObjectArchive archive(stream.get(), false);
    EXPECT_TRUE(archive.readRootObjects("Doc")) << "roots at the top, in their list or not";
}

TEST(FXmlObjectReaderTest, DamagedFilesAreRefused)
{
    const std::string deep = [] {
        std::string text = "<Doc>\n";
        for (int i = 0; i < 100000; ++i)
            text += "<member name=\"m\">";
        for (int i = 0; i < 100000; ++i)
            text += "</member>";
        return text + "</Doc>\n";
    }();
    const struct {
        const char* what;
        std::string text;
        const char* documentName;
    } cases[] = {
        {"empty file", "", "Doc"},
        {"other document element", "<Other>\n</Other>\n", "Doc"},
        {"document name like an element", "<foo>\n</foo>\n", "foo"},
        {"document named as an element", "<list>\n</list>\n", "list"},
        {"cut off", "<Doc>\n   <int name=\"a\" value=\"1\"/>\n", "Doc"},
        {"unknown element", "<Doc>\n<unknown/>\n</Doc>\n", "Doc"},
        {"unknown element with a known letter", "<Doc>\n<object/>\n</Doc>\n", "Doc"},
        {"object with ID 0", "<Doc>\n<obj class=\"XmlTestNode\" ID=\"0\" name=\"a\">\n</obj>\n</Doc>\n", "Doc"},
        {"object ID beyond 32 bits", "<Doc>\n<obj class=\"X\" ID=\"4294967297\" name=\"a\">\n</obj>\n</Doc>\n", "Doc"},
        {"object without end tag", "<Doc>\n<obj class=\"XmlTestNode\" ID=\"1\" name=\"a\"/>\n</Doc>\n", "Doc"},
        {"reference without name", "<Doc>\n<obj ID=\"1\"/>\n</Doc>\n", "Doc"},
        {"object list item 0", "<Doc><list name=\"l\" type=\"obj\"><item value=\"0\"/></list></Doc>", "Doc"},
        {"empty sub-list item", "<Doc><list name=\"l\" type=\"list\"><item/></list></Doc>", "Doc"},
        {"integer item with content", "<Doc><list name=\"l\" type=\"int\"><item value=\"1\"></item></list></Doc>",
         "Doc"},
        {"list without type", "<Doc><list name=\"l\"></list></Doc>", "Doc"},
        {"empty list", "<Doc><list name=\"l\" type=\"int\"/></Doc>", "Doc"},
        {"member without name", "<Doc><member></member></Doc>", "Doc"},
        {"empty member", "<Doc><member name=\"m\"/></Doc>", "Doc"},
        {"root in a plain document", "<Doc><root name=\"r\" ID=\"1\"/></Doc>", "Doc"},
        {"mismatched end tag", "<Doc>\n<member name=\"a\">\n</Doc>\n", "Doc"},
        {"element before the document", "<int name=\"a\" value=\"1\"/><Doc></Doc>", "Doc"},
        {"second document", "<Doc></Doc><Doc></Doc>", "Doc"},
        {"unterminated value", "<Doc><int name=\"a\" value=\"1/></Doc>", "Doc"},
        {"nested far too deep", deep, "Doc"},
    };
    const int32_t nodesBefore = XmlTestNode::made;
    const int32_t othersBefore = XmlTestOther::made;
    for (const auto& c : cases) {
        Reading reading(c.text);
        FAttributes back;
        EXPECT_FALSE(reading.read(back, c.documentName)) << c.what;
    }
    EXPECT_EQ(XmlTestNode::made, nodesBefore);
    EXPECT_EQ(XmlTestOther::made, othersBefore);

    // Nesting as deep as real data goes still reads.
    std::string nested = "<Doc>\n";
    for (int i = 0; i < 150; ++i)
        nested += "<member name=\"m\">";
    for (int i = 0; i < 150; ++i)
        nested += "</member>";
    nested += "\n</Doc>\n";
    Reading reading(nested);
    FAttributes back;
    EXPECT_TRUE(reading.read(back));
    FAttributes empty;
    Reading emptyDocument("<Doc/>");
    EXPECT_TRUE(emptyDocument.read(empty));
}

// Every cut of a written file short of its last tag is refused, whatever it cuts through.
TEST(FXmlObjectReaderTest, EveryTruncationIsRefused)
{
    FRef<XmlTestNode> node = FRef<XmlTestNode>::adopt(new XmlTestNode(4));
    node->label = "n";
    FAttributes set;
    set.setObject("node", node.get());
    set.setBinary("data", "\x01\x02\x03", 3);
    set.appendInt("ints", 1);
    set.appendString("texts", "t");
    set.appendAttributes("sub", new FAttributes);
    const std::string text = written(set);
    const size_t complete = text.rfind('>') + 1;
    for (size_t length = 0; length < complete; ++length) {
        Reading reading(text.substr(0, length));
        FAttributes back;
        EXPECT_FALSE(reading.read(back)) << "cut at " << length;
    }
    Reading reading(text.substr(0, complete));
    FAttributes back;
    EXPECT_TRUE(reading.read(back));
}

} // namespace
