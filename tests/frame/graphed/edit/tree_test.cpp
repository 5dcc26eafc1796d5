// The generic tree on its own: building and sorting, building on demand through an informer, the
// walk, removal and moves, the undoable tree commands, and the tree in the binary object archive,
// including damaged archives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/fref.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/graphed/edit/gtreecommand.h"
#include "frame/graphed/edit/gtreeinformer.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "frame/trees/gtree.h"

// An entry that is written like any other but can never be read back, as damaged data would be.
class UnreadableTreeEntry : public GTreeEntry {
    OX_CLASS(UnreadableTreeEntry, GTreeEntry)
public:
    UnreadableTreeEntry() = default;
    bool readFrom(FArchive&) override { return false; }
};
OX_REGISTER_CLASS(UnreadableTreeEntry, 2)

namespace {

std::string names(const GTree& tree, GTreeEntry* parent)
{
    std::string out;
    for (GTreeEntry* e = parent->getFirstSubEntry(); e; e = e->nextSibling())
        out += (out.empty() ? "" : ",") + std::string(tree.getEntryText(e) ? tree.getEntryText(e) : "?");
    return out;
}

std::string walk(const GTree& tree, int32_t flags)
{
    std::string out;
    for (GTreeIterator it(&tree, flags); !it.isDone();) {
        GTreeEntry* e = it.next();
        out += (out.empty() ? "" : ",") + std::string(tree.getEntryText(e));
    }
    return out;
}

// Numbers stand for model objects; each number n has the sub-objects n*10+1 .. n*10+3 below 100.
struct Number : CmObject {
    int value;
    std::string text;
    explicit Number(int v) : value(v), text(std::to_string(v)) {}
};

struct NumberInformer : GTreeInformer {
    std::vector<std::unique_ptr<Number>> made;
    int builds = 0;
    int hasAnswer = -1;
    NumberInformer(GTree* tree) : GTreeInformer(tree, 0) {}
    const char* getText(CmObject* object) override { return static_cast<Number*>(object)->text.c_str(); }
    bool canHaveSubEntries(CmObject* object) override { return static_cast<Number*>(object)->value < 10; }
    int32_t hasSubObjects(CmObject*, bool) override { return hasAnswer; }
    bool getSubObjects(CmObject* object, CmContainer& out, int32_t&) override
    {
        ++builds;
        const int v = static_cast<Number*>(object)->value;
        for (int i = 3; i >= 1 && v < 10; --i) {
            made.push_back(std::make_unique<Number>(v * 10 + i));
            out.add(made.back().get());
        }
        return true;
    }
};

FRef<GTree> sample()
{
    auto tree = FRef<GTree>::adopt(new GTree("Root", nullptr, 0));
    GTreeEntry* root = tree->getRoot();
    GTreeEntry* songs = tree->addEntry(root, "Songs");
    tree->addEntry(songs, "Verse");
    tree->addEntry(songs, "Chorus");
    tree->addEntry(root, "Samples");
    return tree;
}

int32_t perform(GTreeCommand* command, GActionProcessor& processor)
{
    command->perform("Step", &processor);
    command->release();
    return processor.getUndoStack().getCount();
}

} // namespace

TEST(GTree, SortingKeepsFoldersAndEditableEntriesLastAndFollowsTheKeyDirection)
{
    GTree tree("Root", nullptr, GTree::kSorting);
    GTreeEntry* root = tree.getRoot();
    CmObject object;
    tree.addEntry(root, "beta");
    tree.addEntry(root, "alpha");
    tree.addEntry(root, "Beta"); // equal names keep their arrival order
    GTreeEntry* leaf = tree.addEntry(root, &object, "leaf");
    leaf->setFlag(GTreeEntry::kFolder, false);
    leaf->setFlag(GTreeEntry::kEditable, false);
    root->resortSubEntry(&tree, leaf);
    EXPECT_EQ(root->getFirstSubEntry(), leaf); // not a folder: before the folders
    root->removeSubEntry(leaf);
    EXPECT_EQ(names(tree, root), "Beta,alpha,beta");
    root->setSortKey(-1);
    root->sortSubEntries(&tree);
    EXPECT_EQ(names(tree, root), "beta,alpha,Beta");

    // Without informer an unnamed entry for an object is appended unsorted.
    root->setSortKey(1);
    GTreeEntry* unnamed = tree.addEntry(root, &object, nullptr);
    EXPECT_EQ(root->getLastSubEntry(), unnamed);

    // More than 40 entries are sorted as an array.
    GTree big("Root", nullptr, GTree::kSorting);
    for (int i = 59; i >= 0; --i)
        big.addEntry(big.getRoot(), (i < 10 ? "0" + std::to_string(i) : std::to_string(i)).c_str());
    big.getRoot()->setSortKey(-1);
    big.getRoot()->sortSubEntries(&big);
    EXPECT_STREQ(big.getEntryText(big.getRoot()->getFirstSubEntry()), "59");
    EXPECT_STREQ(big.getEntryText(big.getRoot()->getLastSubEntry()), "00");
}

TEST(GTree, WalksPathsRemovalsAndMoves)
{
    FRef<GTree> tree = sample();
    GTreeEntry* root = tree->getRoot();
    GTreeEntry* songs = root->getFirstSubEntry();
    GTreeEntry* samples = root->getLastSubEntry();
    GTreeEntry* verse = songs->getFirstSubEntry();

    EXPECT_EQ(walk(*tree, GTreeIterator::kRecursive), "Root,Songs,Verse,Chorus,Samples");
    EXPECT_EQ(walk(*tree, GTreeIterator::kRecursive | GTreeIterator::kExpandedOnly), "Root");
    tree->setAllExpanded(true);
    tree->setAllExpanded(false);
    EXPECT_TRUE(root->hasFlag(GTreeEntry::kExpanded));
    EXPECT_FALSE(songs->hasFlag(GTreeEntry::kExpanded));

    // Backwards from the end gives the same entries in reverse.
    GTreeIterator back(tree.get(), GTreeIterator::kRecursive);
    back.last();
    std::string reversed;
    while (!back.isDone())
        reversed += std::string(tree->getEntryText(back.previous())) + ";";
    EXPECT_EQ(reversed, "Samples;Chorus;Verse;Songs;Root;");

    CmCString path;
    ASSERT_TRUE(tree->getPath(verse, path, '\\'));
    EXPECT_STREQ(path.getText(), "Root\\Songs\\Verse");
    ASSERT_TRUE(tree->getPath(root, path, '/'));
    EXPECT_STREQ(path.getText(), "Root");

    EXPECT_FALSE(tree->canMove(songs, verse)); // into its own sub-tree
    EXPECT_FALSE(tree->moveEntry(songs, verse));
    CmLinkedList mixed;
    mixed.append(verse);
    mixed.append(samples);
    EXPECT_FALSE(tree->moveEntries(mixed, root)); // different parents
    EXPECT_TRUE(tree->moveEntry(verse, samples));
    EXPECT_EQ(names(*tree, samples), "Verse");
    EXPECT_EQ(verse->getParent(), samples);

    EXPECT_FALSE(tree->removeEntry(root));
    EXPECT_TRUE(tree->removeEntry(verse));
    EXPECT_EQ(samples->getFirstSubEntry(), nullptr);
    EXPECT_EQ(samples->countSubEntries(false), 0);
}

TEST(GTree, AnInformerGrowsTheTreeOnDemandAndItsGoingDropsWhatItBuilt)
{
    Number one(1);
    auto tree = FRef<GTree>::adopt(new GTree(nullptr, &one, GTree::kSorting));
    auto* informer = new NumberInformer(tree.get());
    GTreeEntry* root = tree->getRoot();

    EXPECT_TRUE(tree->hasSubEntries(root, false)); // -1: built to find out
    EXPECT_EQ(informer->builds, 1);
    EXPECT_EQ(names(*tree, root), "11,12,13");
    EXPECT_TRUE(root->hasFlag(GTreeEntry::kBuilt));
    EXPECT_FALSE(tree->isModified()); // built entries mirror the model

    informer->hasAnswer = 0;
    GTreeEntry* eleven = root->getFirstSubEntry();
    EXPECT_FALSE(eleven->hasFlag(GTreeEntry::kFolder)); // the informer refused sub-entries for it
    EXPECT_FALSE(tree->hasSubEntries(eleven, false));
    EXPECT_EQ(informer->builds, 1);

    tree->setExpanded(root, true);
    informer->release();
    EXPECT_EQ(tree->getInformer(), nullptr);
    EXPECT_EQ(root->countSubEntries(false), 0);
    EXPECT_FALSE(root->hasFlag(GTreeEntry::kExpanded));
}

TEST(GTreeCommand, MacrosUndoInReverseAndRedoInOrderAsOneStep)
{
    FRef<GTree> tree = sample();
    GTreeEntry* root = tree->getRoot();
    GTreeEntry* songs = root->getFirstSubEntry();
    GTreeEntry* samples = root->getLastSubEntry();
    GActionProcessor processor;

    auto* macro = new GTreeMacroCommand(tree.get());
    macro->append(new GTreeInsertCommand(tree.get(), samples, nullptr, "Kick"));
    macro->append(new GTreeMoveCommand(tree.get(), songs->getFirstSubEntry(), samples));
    macro->append(new GTreeRemoveCommand(tree.get(), songs->getLastSubEntry()));
    EXPECT_EQ(perform(macro, processor), 1);
    EXPECT_EQ(names(*tree, samples), "Kick,Verse");
    EXPECT_EQ(songs->countSubEntries(false), 0);

    processor.undo();
    // In reverse: Chorus comes back first, then Verse is moved back after it.
    EXPECT_EQ(names(*tree, songs), "Chorus,Verse");
    EXPECT_EQ(samples->countSubEntries(false), 0);
    processor.redo();
    EXPECT_EQ(names(*tree, samples), "Kick,Verse");
    processor.undo();
    processor.clear(); // the undone insert releases the entry it held, once
}

TEST(GTreeCommand, MovesSwapAndChangesBelowBuiltEntriesAreNotRecorded)
{
    FRef<GTree> tree = sample();
    GTreeEntry* songs = tree->getRoot()->getFirstSubEntry();
    GTreeEntry* samples = tree->getRoot()->getLastSubEntry();
    GTreeEntry* verse = songs->getFirstSubEntry();
    auto* move = new GTreeMoveCommand(tree.get(), verse, samples);
    move->doIt();
    move->doIt();
    EXPECT_EQ(verse->getParent(), songs);
    move->doIt();
    EXPECT_EQ(verse->getParent(), samples);
    EXPECT_TRUE(move->isAffected(samples->getDataObject() ? samples->getDataObject() : songs));
    move->release();

    auto* insert = new GTreeInsertCommand(tree.get(), songs, nullptr, "X");
    FRef<FMessage> test = FRef<FMessage>::adopt(new FMessage("TestAffected"));
    test->setObject("Object", songs, false);
    EXPECT_EQ(insert->handleMessage(*test), 1);
    auto* remove = new GTreeRemoveCommand(tree.get(), verse);
    EXPECT_EQ(remove->handleMessage(*test), 0);
    remove->release();
    insert->release();

    Number one(1);
    auto built = FRef<GTree>::adopt(new GTree(nullptr, &one, 0));
    auto* informer = new NumberInformer(built.get());
    built->buildSubEntries(built->getRoot());
    GActionProcessor processor;
    auto* macro = new GTreeMacroCommand(built.get());
    macro->append(new GTreeRemoveCommand(built.get(), built->getRoot()->getFirstSubEntry()));
    EXPECT_EQ(perform(macro, processor), 0);
    EXPECT_EQ(built->getRoot()->countSubEntries(false), 2);
    informer->release();
}

namespace {

FMemoryStream written(CmObject* object)
{
    FMemoryStream stream;
    FObjectArchive writer(&stream, true);
    EXPECT_TRUE(writer.writeObject(object, true));
    return stream;
}

GTree* readBack(FMemoryStream& stream, int32_t* error = nullptr)
{
    stream.rewind();
    FObjectArchive reader(&stream, false);
    CmObject* object = reader.readObject("GTree", true);
    if (error)
        *error = reader.error;
    return static_cast<GTree*>(object);
}

} // namespace

TEST(GTreeArchive, RoundTripsNamesFlagsAndOrderButNotBuiltEntries)
{
    FRef<GTree> tree = sample();
    GTreeEntry* songs = tree->getRoot()->getFirstSubEntry();
    tree->setExpanded(songs, true);
    songs->getLastSubEntry()->setFlag(GTreeEntry::kEditable, false);
    GTreeEntry* samples = tree->getRoot()->getLastSubEntry();
    tree->addEntry(samples, "Loop");
    samples->setFlag(GTreeEntry::kBuilt | GTreeEntry::kExpanded, true);
    EXPECT_TRUE(tree->isModified());

    FMemoryStream stream = written(tree.get());
    EXPECT_FALSE(tree->isModified());
    FRef<GTree> copy = FRef<GTree>::adopt(readBack(stream));
    ASSERT_TRUE(copy);
    EXPECT_EQ(walk(*copy, GTreeIterator::kRecursive), "Root,Songs,Verse,Chorus,Samples");
    GTreeEntry* copied = copy->getRoot()->getFirstSubEntry();
    EXPECT_TRUE(copied->hasFlag(GTreeEntry::kExpanded));
    EXPECT_FALSE(copied->getLastSubEntry()->hasFlag(GTreeEntry::kEditable));
    EXPECT_EQ(copied->getFirstSubEntry()->getParent(), copied);
    GTreeEntry* copiedSamples = copy->getRoot()->getLastSubEntry();
    EXPECT_FALSE(copiedSamples->hasFlag(GTreeEntry::kBuilt)); // stored as built: back empty and collapsed
    EXPECT_FALSE(copiedSamples->hasFlag(GTreeEntry::kExpanded));
    EXPECT_EQ(copiedSamples->countSubEntries(false), 0);
}

TEST(GTreeArchive, DamagedEntriesAreSteppedOverAndDeepNestingIsRefused)
{
    FRef<GTree> tree = sample();
    GTreeEntry* songs = tree->getRoot()->getFirstSubEntry();
    auto* bad = new UnreadableTreeEntry;
    bad->setName("Bad");
    ASSERT_TRUE(tree->insertEntry(songs, bad));
    tree->addEntry(songs, "Bridge");
    FMemoryStream stream = written(tree.get());
    FRef<GTree> copy = FRef<GTree>::adopt(readBack(stream));
    ASSERT_TRUE(copy);
    GTreeEntry* copiedSongs = copy->getRoot()->getFirstSubEntry();
    EXPECT_EQ(names(*copy, copiedSongs), "Verse,Chorus,Bridge"); // no hole, no null
    EXPECT_EQ(copiedSongs->countSubEntries(false), 3);

    FRef<GTree> deep = FRef<GTree>::adopt(new GTree("Root", nullptr, 0));
    GTreeEntry* at = deep->getRoot();
    for (int i = 0; i < GTreeEntry::kMaxStoredDepth + 20; ++i)
        at = deep->addEntry(at, "Level");
    FMemoryStream deepStream = written(deep.get());
    int32_t error = 0;
    GTree* refused = readBack(deepStream, &error);
    if (refused)
        refused->release();
    EXPECT_TRUE(refused == nullptr || error != 0);
}
