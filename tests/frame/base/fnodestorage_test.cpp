// Trees in attribute sets and binary object archives: round trips, names kept unique whatever the
// stored data say, foreign objects among the children, and damaged data failing cleanly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/base/cmstring.h"
#include "frame/base/fclass.h"
#include "frame/base/fnode.h"
#include "frame/base/fref.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"

namespace {

FNode* addNamed(FNode& parent, const char* name)
{
    auto* child = new FNode(name, nullptr);
    EXPECT_TRUE(parent.addChild(child));
    return child;
}

// The tree as one text: "name(child,child(...))".
std::string shape(const FNode& node)
{
    std::string text = node.getName().getText();
    if (node.countChildren() == 0)
        return text;
    text += '(';
    for (int32_t i = 0; i < node.countChildren(); ++i)
        text += (i ? "," : "") + shape(*node.getChild(i));
    return text + ')';
}

FNode* makeTree()
{
    auto* root = new FNode("Studio", nullptr);
    FNode* midi = addNamed(*root, "MIDI");
    addNamed(*midi, "Port");
    addNamed(*midi, "Port");
    addNamed(*root, "Audio");
    return root;
}

std::string writeObject(CmObject* object)
{
    FMemoryStream stream;
    FObjectArchive archive(&stream, true);
    EXPECT_TRUE(archive.writeObject(object, false));
    return std::string(stream.getBuffer(), size_t(stream.getSize()));
}

FNode* readNode(const std::string& bytes, int32_t* error = nullptr)
{
    FMemoryStream stream(bytes.data(), int64_t(bytes.size()));
    FObjectArchive archive(&stream, false);
    CmObject* object = archive.readObject("FNode", false);
    if (error)
        *error = archive.error;
    return static_cast<FNode*>(object);
}

// A node that stores whatever list of children the test gives it, as damaged or foreign data
// would; it reads itself back as any node does.
class NodeStorageCraftedNode : public FNode {
    OX_CLASS(NodeStorageCraftedNode, FNode)
public:
    NodeStorageCraftedNode() = default;
    bool store(FAttributes& attributes) override
    {
        attributes.setString("Name", getName());
        for (CmObject* child : stored)
            attributes.appendObject("Children", child);
        return true;
    }
    std::vector<CmObject*> stored; // borrowed
};
OX_REGISTER_CLASS(NodeStorageCraftedNode, 0)

TEST(FNodeStorageTest, AttributeRoundTripCopiesTheTree)
{
    FRef<FNode> tree = FRef<FNode>::adopt(makeTree());
    FRef<FAttributes> set = FRef<FAttributes>::adopt(new FAttributes);
    ASSERT_TRUE(tree->store(*set));

    FRef<FNode> copy = FRef<FNode>::adopt(new FNode);
    ASSERT_TRUE(copy->restore(*set));
    EXPECT_EQ(shape(*copy), "Studio(MIDI(Port,Port 2),Audio)");
    EXPECT_EQ(copy->getChild(0)->getParent(), copy.get());
    // The stored tree still holds its own nodes.
    EXPECT_EQ(shape(*tree), "Studio(MIDI(Port,Port 2),Audio)");
    EXPECT_NE(copy->getChild(0), tree->getChild(0));
    EXPECT_EQ(tree->getChild(0)->getParent(), tree.get());
}

TEST(FNodeStorageTest, RestoredNamesNeverClashWithSiblings)
{
    FRef<FNode> tree = FRef<FNode>::adopt(makeTree());
    FRef<FAttributes> set = FRef<FAttributes>::adopt(new FAttributes);
    ASSERT_TRUE(tree->getChild(0)->store(*set)); // "MIDI" with its ports

    // Restored into a node that already has children of the same names, and that is a sibling of
    // a node already called "MIDI".
    FRef<FNode> root = FRef<FNode>::adopt(new FNode("Root", nullptr));
    addNamed(*root, "MIDI");
    FNode* target = addNamed(*root, "Target");
    addNamed(*target, "Port");
    ASSERT_TRUE(target->restore(*set));
    // "Port 2" is then taken by the restored "Port", so the restored "Port 2" is numbered again.
    EXPECT_EQ(shape(*root), "Root(MIDI,MIDI 2(Port,Port 2,Port 2 2))");

    // Without "Name" the name stays.
    FRef<FAttributes> empty = FRef<FAttributes>::adopt(new FAttributes);
    EXPECT_TRUE(target->restore(*empty));
    EXPECT_STREQ(target->getName().getText(), "MIDI 2");
}

TEST(FNodeStorageTest, ArchiveRoundTripInBothByteOrders)
{
    FRef<FNode> tree = FRef<FNode>::adopt(makeTree());
    for (int16_t swap : {0, 1}) {
        FMemoryStream stream;
        stream.swapBytes = swap;
        FObjectArchive writer(&stream, true);
        ASSERT_TRUE(writer.writeObject(tree.get(), false));
        stream.rewind();
        FObjectArchive reader(&stream, false);
        FRef<FNode> copy = FRef<FNode>::adopt(static_cast<FNode*>(reader.readObject("FNode", false)));
        ASSERT_TRUE(copy) << swap;
        EXPECT_EQ(reader.error, 0);
        EXPECT_EQ(shape(*copy), "Studio(MIDI(Port,Port 2),Audio)");
        EXPECT_EQ(copy->getChild(0)->getChild(1)->getParent(), copy->getChild(0));
    }
}

TEST(FNodeStorageTest, StoredDuplicatesAndForeignChildren)
{
    // Data that name two children alike and put a text object among them.
    FRef<NodeStorageCraftedNode> crafted = FRef<NodeStorageCraftedNode>::adopt(new NodeStorageCraftedNode);
    crafted->setName("Root");
    FRef<FNode> first = FRef<FNode>::adopt(new FNode("Port", nullptr));
    FRef<CmString> foreign = FRef<CmString>::adopt(new CmString("not a node"));
    FRef<FNode> second = FRef<FNode>::adopt(new FNode("port", nullptr));
    crafted->stored = {first.get(), foreign.get(), second.get()};

    FRef<FNode> read = FRef<FNode>::adopt(readNode(writeObject(crafted.get())));
    ASSERT_TRUE(read);
    EXPECT_EQ(shape(*read), "Root(Port,port 2)");
}

TEST(FNodeStorageTest, DamagedDataFailWithoutHarm)
{
    FRef<FNode> tree = FRef<FNode>::adopt(makeTree());
    const std::string bytes = writeObject(tree.get());
    // Cut at every length: never a crash or a leak; a tree comes back only from whole data.
    for (size_t length = 0; length < bytes.size(); ++length) {
        FRef<FNode> read = FRef<FNode>::adopt(readNode(bytes.substr(0, length)));
        EXPECT_FALSE(read) << length;
    }
    // Every byte changed in turn: whatever comes back is still a tree with unique sibling names.
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::string damaged = bytes;
        damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
        FRef<FNode> read = FRef<FNode>::adopt(readNode(damaged));
        if (read && read->countChildren() == 2) {
            EXPECT_FALSE(read->getChild(0)->hasSameName(read->getChild(1)));
        }
    }
}

} // namespace
