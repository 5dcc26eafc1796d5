// CmString, the string object: creation by name, equality and order against strings and other
// objects, the hash, dump, clone, archive form, and splitting a text into string objects.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "collect/cmlinkedlist.h"

#include "frame/base/cmstring.h"
#include "frame/base/fclass.h"
#include "frame/base/fclassregistry.h"
#include "frame/base/fref.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fmemorystream.h"

namespace {

class StringStreamOnlyArchive : public FArchive {
public:
    StringStreamOnlyArchive(FStream* stream, bool writing) : FArchive(stream, writing) {}
    bool writeObject(CmObject*, bool) override { return false; }
    CmObject* readObject(const char*, bool) override { return nullptr; }
    bool writeString(const CmCString&) override { return false; }
    bool writeEmbedded(CmObject&) override { return false; }
    bool readString(CmCString&) override { return false; }
    bool readEmbedded(CmObject&) override { return false; }
};

} // namespace

TEST(CmString, IsRegisteredAndMadeEmptyByName)
{
    const FClass* found = FClassRegistry::get()->find("CmString");
    ASSERT_NE(found, nullptr);
    ASSERT_NE(found->getParent(), nullptr);
    EXPECT_STREQ(found->getParent()->getName(), "FShared");
    FRef<CmObject> made = FRef<CmObject>::adopt(FClassRegistry::get()->createObject("CmString"));
    ASSERT_TRUE(made);
    auto* string = static_cast<CmString*>(made.get());
    EXPECT_EQ(string->getString().getBuffer(), nullptr);
    EXPECT_EQ(string->getRetainCount(), 1);
}

TEST(CmString, EqualityAndOrderFollowTheTextAndTheFlag)
{
    CmString abc("abc");
    CmString upper("ABC");
    CmString abd("abd");
    CmString empty;
    CmString emptyBlock("");
    FShared other;
    EXPECT_FALSE(abc.isEqual(&upper));
    EXPECT_TRUE(abc.isEqual(&abc));
    EXPECT_TRUE(empty.isEqual(&emptyBlock));
    EXPECT_GT(abc.compare(&upper), 0);
    EXPECT_LT(abc.compare(&abd), 0);
    EXPECT_FALSE(abc.isEqual(&other)); // anything else: identity
    EXPECT_FALSE(abc.isEqual(nullptr));
    EXPECT_EQ(abc.compare(&other), -other.compare(&abc)); // and address order

    setStringCaseSensitive(false);
    EXPECT_TRUE(abc.isEqual(&upper));
    EXPECT_EQ(abc.compare(&upper), 0);
    setStringCaseSensitive(true);
}

TEST(CmString, HashIsSixtyFourTimesPlusSignedByteModuloSize)
{
    EXPECT_EQ(CmString("").hash(7), 0);
    EXPECT_EQ(CmString("a").hash(1000), 97);
    EXPECT_EQ(CmString("ab").hash(1000), (64 * 97 + 98) % 1000);
    EXPECT_EQ(CmString("\xFF").hash(10), 9); // the byte counts as -1
    EXPECT_EQ(CmString("abc").hash(0), 0);

    // Against an independent computation with a mathematical modulo, for bytes of both signs.
    const char text[] = "\x80\xFFz\x01\xC3\xA9";
    for (int32_t size : {1, 2, 31, 2048, 65521}) {
        int64_t h = 0;
        for (const char* p = text; *p; ++p)
            h = (((64 * h + static_cast<signed char>(*p)) % size) + size) % size;
        EXPECT_EQ(CmString(text).hash(size), h) << size;
    }
}

TEST(CmString, DumpCloneAndArchiveForm)
{
    CmString name("name");
    std::ostringstream out;
    name.dump(out);
    EXPECT_EQ(out.str(), "name");

    name.retain();
    FRef<CmObject> copy = FRef<CmObject>::adopt(name.clone());
    name.release();
    EXPECT_EQ(copy->getRetainCount(), 1);
    EXPECT_TRUE(copy->isEqual(&name));
    EXPECT_NE(static_cast<CmString*>(copy.get())->getText(), name.getText());

    FMemoryStream stream;
    StringStreamOnlyArchive writer(&stream, true);
    ASSERT_TRUE(name.writeTo(writer));
    EXPECT_EQ(stream.getSize(), 9);
    stream.rewind();
    StringStreamOnlyArchive reader(&stream, false);
    CmString back;
    ASSERT_TRUE(back.readFrom(reader));
    EXPECT_STREQ(back.getText(), "name");
    EXPECT_FALSE(back.readFrom(reader));
    EXPECT_STREQ(back.getText(), "name");
}

TEST(CmString, SplitAddsTrimmedNonEmptyPieces)
{
    struct Case {
        const char* text;
        char separator;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {" a, ,b ,", ',', {"a", "b"}},
        {"one", ',', {"one"}},
        {"", ',', {}},
        {" , ,", ',', {}},
        {"C:\\Program Files\\\\x ", '\\', {"C:", "Program Files", "x"}},
        {"aXbxc", 'x', {"aXb", "c"}},
    };
    for (const Case& c : cases) {
        CmLinkedList list;
        list.ownership = CmOwnership::kOwns;
        list.add(new CmString("already there"));
        EXPECT_EQ(CmCString(c.text).split(list, c.separator), static_cast<int32_t>(c.pieces.size()) + 1) << c.text;
        std::vector<std::string> got;
        CmAutoPtr<CmIterator> walk(list.createIterator());
        walk->next();
        while (!walk->isDone())
            got.emplace_back(static_cast<CmString*>(walk->next())->getText());
        EXPECT_EQ(got, c.pieces) << c.text;
    }

    setStringCaseSensitive(false);
    CmLinkedList list;
    list.ownership = CmOwnership::kOwns;
    EXPECT_EQ(CmCString("aXbxc").split(list, 'x'), 3); // the separator follows the case flag too
    setStringCaseSensitive(true);
}
