// Node references: their byte layout, finding nodes again (in copies of the reference, in a tree
// read back from an archive, in either byte order, under a translated name), the tree base, and
// references that do not match or are damaged.
#include <gtest/gtest.h>

#include <string>

#include "frame/base/fclassregistry.h"
#include "frame/base/fnode.h"
#include "frame/base/fnodeid.h"
#include "frame/base/fref.h"
#include "frame/base/ftree.h"
#include "frame/base/utranslator.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"

namespace {

FNode* nodeReferenceAddNamed(FNode& parent, const char* name)
{
    auto* child = new FNode(name, nullptr);
    EXPECT_TRUE(parent.addChild(child));
    return child;
}

std::string bytesOf(const FMemoryStream& stream)
{
    return std::string(stream.getBuffer() ? stream.getBuffer() : "", size_t(stream.getSize()));
}

// A big-endian name as a reference holds it.
std::string nameBytes(const std::string& name)
{
    const auto length = static_cast<uint32_t>(name.size() + 1);
    std::string bytes;
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += static_cast<char>((length >> shift) & 0xFF);
    return bytes + name + '\0';
}

// A tree of its own (a plain subclass, never made by name): Studio > MIDI > Port, Port 2; Studio > Audio.
class NodeReferenceTree : public FTree {
public:
    NodeReferenceTree() : root_(new FNode("Studio", nullptr))
    {
        FNode* midi = nodeReferenceAddNamed(*root_, "MIDI");
        nodeReferenceAddNamed(*midi, "Port");
        nodeReferenceAddNamed(*midi, "Port");
        nodeReferenceAddNamed(*root_, "Audio");
    }
    NodeReferenceTree(const NodeReferenceTree&) = delete;
    ~NodeReferenceTree() override { root_->release(); }
    FNode* getRoot() override { return root_; }

private:
    FNode* root_;
};

TEST(FNodeReferenceTest, ReferenceLayout)
{
    NodeReferenceTree tree;
    FNode* port = tree.getRoot()->getChild(0)->getChild(1);
    FRef<FNodeID> id = FRef<FNodeID>::adopt(new FNodeID);
    EXPECT_TRUE(port->writeReference(*id));
    EXPECT_EQ(bytesOf(*id), "CONT" + nameBytes("Studio") + "CONT" + nameBytes("MIDI") + "CONT" +
                                nameBytes("Port 2") + "END ");

    // The root alone; rewriting over a longer reference starts again at position 0.
    EXPECT_TRUE(tree.getRoot()->writeReference(*id));
    const std::string rootOnly = "CONT" + nameBytes("Studio") + "END ";
    EXPECT_EQ(bytesOf(*id).substr(0, rootOnly.size()), rootOnly);
    EXPECT_EQ(tree.getRoot()->resolveReference(*id), tree.getRoot());
}

TEST(FNodeReferenceTest, NodesAreFoundAgain)
{
    NodeReferenceTree tree;
    FNode* root = tree.getRoot();
    for (FNode* node : {root, root->getChild(0), root->getChild(0)->getChild(1), root->getChild(1)}) {
        FRef<FNodeID> id = FRef<FNodeID>::adopt(new FNodeID);
        ASSERT_TRUE(node->writeReference(*id));
        EXPECT_EQ(root->resolveReference(*id), node);
        // A copy holds the whole reference, wherever the original stands.
        FRef<FNodeID> copy = FRef<FNodeID>::adopt(static_cast<FNodeID*>(id->clone()));
        EXPECT_EQ(copy->getSize(), id->getSize());
        EXPECT_EQ(root->resolveReference(*copy), node);
        EXPECT_EQ(root->resolveReference(*id), node); // resolving again starts at position 0
    }
}

TEST(FNodeReferenceTest, ReferencesFindTheSameNodeInATreeReadBack)
{
    NodeReferenceTree tree;
    FRef<FNodeID> id = FRef<FNodeID>::adopt(new FNodeID);
    ASSERT_TRUE(tree.getRoot()->getChild(0)->getChild(1)->writeReference(*id));

    FMemoryStream stream;
    FObjectArchive writer(&stream, true);
    ASSERT_TRUE(writer.writeObject(tree.getRoot(), false));
    ASSERT_TRUE(writer.writeObject(id.get(), false));
    stream.rewind();
    FObjectArchive reader(&stream, false);
    FRef<FNode> root = FRef<FNode>::adopt(static_cast<FNode*>(reader.readObject("FNode", false)));
    FRef<CmObject> idRead = FRef<CmObject>::adopt(reader.readObject("FNodeID", false));
    ASSERT_TRUE(root && idRead);
    ASSERT_TRUE(idRead->isKindOf("FNodeID"));
    FNode* found = root->resolveReference(*static_cast<FNodeID*>(idRead.get()));
    EXPECT_EQ(found, root->getChild(0)->getChild(1));
}

TEST(FNodeReferenceTest, EitherByteOrderResolves)
{
    NodeReferenceTree tree;
    FNode* port = tree.getRoot()->getChild(0)->getChild(0);
    FMemoryStream big;
    ASSERT_TRUE(port->writeReference(big));

    // The same reference written by a machine of the other order: every 32-bit word reversed.
    FMemoryStream little;
    EXPECT_TRUE(little.writeLong(FNode::kTagContinue));
    EXPECT_TRUE(little.writeString("Studio"));
    EXPECT_TRUE(little.writeLong(FNode::kTagContinue));
    EXPECT_TRUE(little.writeString("MIDI"));
    EXPECT_TRUE(little.writeLong(FNode::kTagContinue));
    EXPECT_TRUE(little.writeString("Port"));
    EXPECT_TRUE(little.writeLong(FNode::kTagEnd));

    for (FMemoryStream* stream : {&big, &little})
        for (int16_t swap : {0, 1}) {
            stream->swapBytes = swap;
            EXPECT_EQ(tree.getRoot()->resolveReference(*stream), port) << swap;
        }
}

TEST(FNodeReferenceTest, TranslatedNamesLeadToTheirNodes)
{
    FRef<FNode> root = FRef<FNode>::adopt(new FNode("Root", nullptr));
    FNode* node = nodeReferenceAddNamed(*root, "NodeReferenceTest Drums");
    UTranslator::get().addTranslation("NodeReferenceTest Drums", "NodeReferenceTest Schlagzeug");

    FMemoryStream stream;
    stream.swapBytes = 1;
    EXPECT_TRUE(stream.writeLong(FNode::kTagContinue));
    EXPECT_TRUE(stream.writeString("Root"));
    EXPECT_TRUE(stream.writeLong(FNode::kTagContinue));
    EXPECT_TRUE(stream.writeString("NodeReferenceTest Schlagzeug"));
    EXPECT_TRUE(stream.writeLong(FNode::kTagEnd));
    EXPECT_EQ(root->resolveReference(stream), node);
}

TEST(FNodeReferenceTest, MismatchedAndDamagedReferencesFindNothing)
{
    NodeReferenceTree tree;
    FNode* root = tree.getRoot();
    const std::string good = "CONT" + nameBytes("Studio") + "CONT" + nameBytes("MIDI") + "END ";
    const std::string cases[] = {
        "CONT" + nameBytes("Other") + "END ",                           // another root
        "CONT" + nameBytes("Studio") + "CONT" + nameBytes("Video") + "END ", // no such child
        "CONT" + nameBytes("Studio") + "NEXT" + nameBytes("MIDI") + "END ",  // unknown tag
        "STOP" + nameBytes("Studio") + "END ",                          // unknown first tag
        std::string("CONT\x7F\xFF\xFF\xFF", 8) + "Studio",             // a length the data cannot hold
        "",
    };
    for (const std::string& bytes : cases) {
        FMemoryStream stream(bytes.data(), int64_t(bytes.size()));
        EXPECT_EQ(root->resolveReference(stream), nullptr) << bytes;
    }
    for (size_t length = 0; length < good.size(); ++length) {
        const std::string cut = good.substr(0, length);
        FMemoryStream stream(cut.data(), int64_t(cut.size()));
        EXPECT_EQ(root->resolveReference(stream), nullptr) << length;
    }
    FMemoryStream stream(good.data(), int64_t(good.size()));
    EXPECT_EQ(root->resolveReference(stream), root->getChild(0));
}

TEST(FNodeReferenceTest, ClassesOfTreesAndReferences)
{
    FRef<CmObject> tree = FRef<CmObject>::adopt(FClassRegistry::get()->createObject("FTree"));
    ASSERT_TRUE(tree);
    EXPECT_EQ(static_cast<FTree*>(tree.get())->getRoot(), nullptr);
    FRef<CmObject> id = FRef<CmObject>::adopt(FClassRegistry::get()->createObject("FNodeID"));
    ASSERT_TRUE(id);
    for (const char* name : {"FNodeID", "FMemoryStream", "FStream", "FShared", "CmObject"})
        EXPECT_TRUE(id->isKindOf(name)) << name;
}

} // namespace
