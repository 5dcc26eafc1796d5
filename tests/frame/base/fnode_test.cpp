// Tree nodes: unique names among siblings (adding, renaming, made with a parent), the child list
// (insertion places, refused additions, removal), destruction and copies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/base/fclass.h"
#include "frame/base/fclassregistry.h"
#include "frame/base/fnode.h"
#include "frame/base/fref.h"

namespace {

// The names of a node's children, in order.
std::vector<std::string> childNames(const FNode& node)
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < node.countChildren(); ++i)
        names.emplace_back(node.getChild(i)->getName().getText());
    return names;
}

FNode* nodeAddNamed(FNode& parent, const char* name)
{
    auto* child = new FNode(name, nullptr);
    EXPECT_TRUE(parent.addChild(child));
    return child;
}

TEST(FNodeTest, SiblingsAreNumberedWhenTheirNamesClash)
{
    FRef<FNode> root = FRef<FNode>::adopt(new FNode("Root", nullptr));
    for (const char* name : {"Track", "Track", "Track", "track", "Bass", "Track 2"})
        nodeAddNamed(*root, name);
    // The second pass of the search ignores case, so "track" is taken by "Track"; "Track 2" by
    // the second child, so it becomes "Track 2 2".
    EXPECT_EQ(childNames(*root),
              (std::vector<std::string>{"Track", "Track 2", "Track 3", "track 4", "Bass", "Track 2 2"}));
    EXPECT_EQ(root->findChild("TRACK 3"), root->getChild(2));
    EXPECT_EQ(root->findChild("Track 3"), root->getChild(2));
    EXPECT_EQ(root->findChild("Drums"), nullptr);
    EXPECT_EQ(root->getChild(0)->getParent(), root.get());
}

TEST(FNodeTest, RenamingKeepsNamesUnique)
{
    FRef<FNode> root = FRef<FNode>::adopt(new FNode("Root", nullptr));
    FNode* track = nodeAddNamed(*root, "Track");
    FNode* second = nodeAddNamed(*root, "Track");
    FNode* bass = nodeAddNamed(*root, "Bass");

    second->setName("Track 2"); // its own name
    EXPECT_STREQ(second->getName().getText(), "Track 2");
    second->setName("Track"); // "Track 2", the first number tried, is already this node
    EXPECT_STREQ(second->getName().getText(), "Track 2");
    bass->setName("track");
    EXPECT_STREQ(bass->getName().getText(), "track 3");
    track->setName("Drums");
    EXPECT_STREQ(track->getName().getText(), "Drums");
    bass->setName(nullptr);
    EXPECT_STREQ(bass->getName().getText(), "");

    // A detached node: an empty text keeps the old name, null empties it.
    FRef<FNode> lone = FRef<FNode>::adopt(new FNode("Lone", nullptr));
    lone->setName("");
    EXPECT_STREQ(lone->getName().getText(), "Lone");
    lone->setName(nullptr);
    EXPECT_TRUE(lone->getName().isEmpty());
}

TEST(FNodeTest, LongNamesStillGetTheirNumbers)
{
    FRef<FNode> root = FRef<FNode>::adopt(new FNode("Root", nullptr));
    const std::string name(3000, 'x');
    for (int i = 0; i < 3; ++i)
        nodeAddNamed(*root, name.c_str());
    EXPECT_EQ(childNames(*root), (std::vector<std::string>{name, name + " 2", name + " 3"}));
}

TEST(FNodeTest, ManyChildrenOfOneNameAreNumberedQuickly)
{
    // Stored data can hold thousands of children of one name; each gets the first free number
    // without trying every number against every sibling.
    FRef<FNode> root = FRef<FNode>::adopt(new FNode("Root", nullptr));
    nodeAddNamed(*root, "Port 3"); // a number taken early is passed over
    constexpr int32_t kCount = 1000;
    for (int32_t i = 0; i < kCount; ++i)
        nodeAddNamed(*root, "port");
    EXPECT_STREQ(root->getChild(1)->getName().getText(), "port");
    EXPECT_STREQ(root->getChild(2)->getName().getText(), "port 2");
    EXPECT_STREQ(root->getChild(3)->getName().getText(), "port 4");
    EXPECT_STREQ(root->getChild(kCount)->getName().getText(), "port 1001");
    // Renaming a numbered child to its stem keeps its number.
    FNode* fourth = root->getChild(3);
    fourth->setName("PORT");
    EXPECT_STREQ(fourth->getName().getText(), "port 4");
}

TEST(FNodeTest, NodeMadeWithAParentTakesAFreeNameButIsNotAdded)
{
    FRef<FNode> root = FRef<FNode>::adopt(new FNode("Root", nullptr));
    nodeAddNamed(*root, "Track");
    auto* made = new FNode("Track", root.get());
    EXPECT_STREQ(made->getName().getText(), "Track 2");
    EXPECT_EQ(made->getParent(), root.get());
    EXPECT_EQ(root->countChildren(), 1);
    EXPECT_TRUE(root->addChild(made));
    EXPECT_EQ(childNames(*root), (std::vector<std::string>{"Track", "Track 2"}));
}

TEST(FNodeTest, InsertionPlacesAndRefusals)
{
    FRef<FNode> root = FRef<FNode>::adopt(new FNode("Root", nullptr));
    FNode* a = nodeAddNamed(*root, "A");
    nodeAddNamed(*root, "C");
    EXPECT_TRUE(root->insertChild(new FNode("B", nullptr), 1));
    EXPECT_TRUE(root->insertChild(new FNode("D", nullptr), -1));
    EXPECT_TRUE(root->insertChild(new FNode("Start", nullptr), 0));
    EXPECT_EQ(childNames(*root), (std::vector<std::string>{"Start", "A", "B", "C", "D"}));

    // Refused without changing the child: a place past the end, a child already listed, the node
    // itself, an ancestor, null.
    FRef<FNode> outside = FRef<FNode>::adopt(new FNode("A", nullptr));
    EXPECT_FALSE(root->insertChild(outside.get(), 6));
    EXPECT_STREQ(outside->getName().getText(), "A");
    EXPECT_EQ(outside->getParent(), nullptr);
    EXPECT_FALSE(root->addChild(a));
    EXPECT_FALSE(root->addChild(root.get()));
    EXPECT_FALSE(a->addChild(root.get()));
    EXPECT_FALSE(root->addChild(nullptr));
    EXPECT_EQ(root->countChildren(), 5);
    EXPECT_EQ(root->indexOfChild(a), 1);
    EXPECT_EQ(root->getChild(5), nullptr);
    EXPECT_EQ(root->getChild(-1), nullptr);
}

TEST(FNodeTest, RemovalHandsTheReferenceBackAndCutsOnlyItsOwnLink)
{
    FRef<FNode> root = FRef<FNode>::adopt(new FNode("Root", nullptr));
    FNode* a = nodeAddNamed(*root, "A");
    EXPECT_TRUE(root->removeChild(a));
    FRef<FNode> removed = FRef<FNode>::adopt(a);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(a->getRetainCount(), 1);
    EXPECT_EQ(root->indexOfChild(a), -1);
    EXPECT_FALSE(root->removeChild(a));
    EXPECT_FALSE(root->removeChild(nullptr));

    // Made with root as its parent but never added: not removed, the link is cleared.
    FRef<FNode> linked = FRef<FNode>::adopt(new FNode("Linked", root.get()));
    EXPECT_FALSE(root->removeChild(linked.get()));
    EXPECT_EQ(linked->getParent(), nullptr);

    // The child of another node keeps its parent.
    FRef<FNode> other = FRef<FNode>::adopt(new FNode("Other", nullptr));
    FNode* theirs = nodeAddNamed(*other, "Theirs");
    EXPECT_FALSE(root->removeChild(theirs));
    EXPECT_EQ(theirs->getParent(), other.get());
}

TEST(FNodeTest, ChildOutlivingItsParentLosesTheLink)
{
    auto* root = new FNode("Root", nullptr);
    FNode* child = nodeAddNamed(*root, "Child");
    nodeAddNamed(*child, "Grandchild");
    child->retain();
    root->release();
    FRef<FNode> kept = FRef<FNode>::adopt(child);
    EXPECT_EQ(kept->getParent(), nullptr);
    EXPECT_EQ(kept->countChildren(), 1);
}

TEST(FNodeTest, CopiesHaveTheirOwnChildren)
{
    FRef<FNode> root = FRef<FNode>::adopt(new FNode("Root", nullptr));
    FNode* a = nodeAddNamed(*root, "A");
    nodeAddNamed(*a, "A1");
    nodeAddNamed(*root, "B");

    FRef<FNode> copy = FRef<FNode>::adopt(static_cast<FNode*>(a->clone()));
    EXPECT_STREQ(copy->getName().getText(), "A");
    EXPECT_EQ(copy->getParent(), root.get()); // the link, not a place in the list
    EXPECT_EQ(root->countChildren(), 2);
    ASSERT_EQ(copy->countChildren(), 1);
    EXPECT_NE(copy->getChild(0), a->getChild(0));
    EXPECT_EQ(copy->getChild(0)->getParent(), copy.get());
    EXPECT_STREQ(copy->getChild(0)->getName().getText(), "A1");
}

TEST(FNodeTest, MadeByClassNameWithoutNameOrChildren)
{
    FRef<CmObject> object = FRef<CmObject>::adopt(FClassRegistry::get()->createObject("FNode"));
    ASSERT_TRUE(object);
    ASSERT_TRUE(object->isKindOf("FNode") && object->isKindOf("FShared") && object->isKindOf("CmObject"));
    auto* node = static_cast<FNode*>(object.get());
    EXPECT_TRUE(node->getName().isEmpty());
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(node->countChildren(), 0);
    EXPECT_EQ(node->getChild(0), nullptr);
    EXPECT_EQ(node->indexOfChild(node), -1);
    EXPECT_TRUE(node->hasSameName(FRef<FNode>::adopt(new FNode).get()));
    EXPECT_FALSE(node->hasSameName(nullptr));
}

} // namespace
