// Containers of strings written through the binary object archive and read back, in both byte orders.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "collect/cmbtree.h"
#include "collect/cmlinkedlist.h"
#include "frame/base/cmstring.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"

namespace {

std::vector<uint8_t> bytesOf(const FMemoryStream& stream)
{
    const auto* data = reinterpret_cast<const uint8_t*>(stream.getBuffer());
    return {data, data + stream.getSize()};
}

} // namespace

TEST(ContainerObjectArchive, ListOfStringsRoundTripsInBothByteOrders)
{
    for (int16_t swap : {0, 1}) {
        auto* shared = new CmString("shared");
        CmLinkedList list;
        list.ownership = CmOwnership::kShared;
        list.add(new CmString("first"));
        list.at(0)->release(); // mode 2 retained it; the list keeps the only reference
        list.add(shared);
        list.add(shared); // the same object twice: written once, then as a reference
        shared->release();

        FMemoryStream stream;
        stream.swapBytes = swap;
        {
            FObjectArchive writer(&stream, true);
            ASSERT_TRUE(writer.writeObject(&list, true));
            ASSERT_EQ(writer.error, 0);
        }
        const std::vector<uint8_t> bytes = bytesOf(stream);
        // The slot opens with an ancestor declaration (-2) of "CmContainer", words in the stream's order.
        ASSERT_GE(bytes.size(), 8u);
        const std::vector<uint8_t> marker = swap ? std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFE} : std::vector<uint8_t>{0xFE, 0xFF, 0xFF, 0xFF};
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), marker);
        const std::vector<uint8_t> nameLength = swap ? std::vector<uint8_t>{0, 0, 0, 12} : std::vector<uint8_t>{12, 0, 0, 0};
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 4, bytes.begin() + 8), nameLength);
        EXPECT_EQ(std::memcmp(bytes.data() + 8, "CmContainer", 12), 0);

        stream.rewind();
        FObjectArchive reader(&stream, false);
        CmObject* object = reader.readObject("CmContainer", true);
        ASSERT_NE(object, nullptr) << "error " << reader.error;
        ASSERT_TRUE(object->isClass("CmLinkedList"));
        auto* back = static_cast<CmLinkedList*>(object);
        EXPECT_EQ(back->ownership, CmOwnership::kShared);
        ASSERT_EQ(back->getCount(), 3);
        EXPECT_STREQ(static_cast<CmString*>(back->at(0))->getText(), "first");
        EXPECT_STREQ(static_cast<CmString*>(back->at(1))->getText(), "shared");
        EXPECT_EQ(back->at(1), back->at(2)) << "a shared object comes back as one object";
        object->release();
    }
}

TEST(ContainerObjectArchive, SortedTreeOfStringsKeepsItsOrder)
{
    CmBTree tree(3);
    tree.ownership = CmOwnership::kOwns;
    for (const char* text : {"delta", "alpha", "charlie", "bravo", "echo"})
        tree.add(new CmString(text));

    FMemoryStream stream;
    {
        FObjectArchive writer(&stream, true);
        ASSERT_TRUE(writer.writeObject(&tree, false));
    }
    stream.rewind();
    FObjectArchive reader(&stream, false);
    CmObject* object = reader.readObject("CmBTree", false);
    ASSERT_NE(object, nullptr) << "error " << reader.error;
    auto* back = static_cast<CmBTree*>(object);
    ASSERT_EQ(back->getCount(), 5);
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_STREQ(static_cast<CmString*>(back->at(i))->getText(), static_cast<CmString*>(tree.at(i))->getText());
    object->release();
}

TEST(ContainerObjectArchive, ReadingAListAsTheWrongKindCreatesNothing)
{
    CmLinkedList list;
    FMemoryStream stream;
    {
        FObjectArchive writer(&stream, true);
        ASSERT_TRUE(writer.writeObject(&list, false));
    }
    stream.rewind();
    FObjectArchive reader(&stream, false);
    EXPECT_EQ(reader.readObject("CmString", false), nullptr);
    EXPECT_EQ(reader.error, -100);
}
