// The project browser's informer on a small project (a folder track with a part, the tempo and
// signature tracks): the tree and its texts, kinds, layouts and lists per open folder, cell texts
// and ordering, cell edits and edit operations as undo steps.
#include <gtest/gtest.h>

#include <string>

#include "engine/commands/maccessor.h"
#include "engine/mfoldertrack.h"
#include "engine/mpartevent.h"
#include "engine/mpartnode.h"
#include "engine/mroot.h"
#include "engine/msignaturetrackevent.h"
#include "engine/mtempoevent.h"
#include "engine/mtempotrackevent.h"
#include "engine/mtempotracknode.h"
#include "engine/mtracklist.h"
#include "collect/cmarray.h"
#include "frame/base/fref.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/trees/gtree.h"
#include "frame/gui/controls/ucolumnlist.h"
#include "frame/values/ustringvalue.h"
#include "frame/values/uvalue.h"
#include "project/parrbrowselink.h"
#include "project/parrinformer.h"
#include "transport/ttime.h"

namespace {

using L = PArrBrowseLink;

// "Song": the folder track "Drums" holding the part "Intro" (1 to 3 s), then the tempo and
// signature tracks.
class BrowserModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fAdopt(new MRoot(nullptr, "Song"));
        root->setFlag(MEvent::kOthersLocked, false); // as after its first activation
        root->setLength(600.0);
        auto* list = new MTrackList("Tracks");
        root->setNode(list);
        list->release();
        drums = new MFolderTrack(root.get(), "Drums");
        FRef<MAccessor>::adopt(root->getNode()->createAccessor(MAccessor::kWrite))->insert(drums);
        intro = new MPartEvent;
        intro->setName("Intro");
        intro->setStart(1.0);
        intro->setLength(2.0);
        auto* node = new MPartNode("Intro");
        intro->setNode(node);
        node->release();
        FRef<MAccessor>::adopt(drums->getNode()->createAccessor(MAccessor::kWrite))->insert(intro);

        tree = fAdopt(new GTree(nullptr, new PArrBrowseLink(nullptr, root.get(), 0), GTree::kAdoptsObjects | GTree::kSorting));
        informer = fAdopt(new PArrInformer(tree.get(), root.get(), false));
        tree->buildSubEntries(tree->getRoot());
    }
    void TearDown() override
    {
        informer.reset();
        tree.reset();
    }
    GTreeEntry* child(GTreeEntry* parent, int32_t index)
    {
        tree->buildSubEntries(parent);
        return parent->getSubEntry(index);
    }
    std::string names(GTreeEntry* parent)
    {
        tree->buildSubEntries(parent);
        std::string out;
        for (GTreeEntry* entry = parent->getFirstSubEntry(); entry; entry = entry->nextSibling()) {
            const char* text = informer->getText(entry->getDataObject());
            out += (out.empty() ? "" : ",") + std::string(text ? text : "-");
        }
        return out;
    }
    std::string cell(GTreeEntry* entry, int32_t column, bool* locked = nullptr)
    {
        std::string text;
        bool isLocked = false;
        if (!informer->getCellText(entry, informer->columnCode(entry, column), text, isLocked))
            return "<none>";
        if (locked)
            *locked = isLocked;
        return text;
    }
    int32_t undoSteps() const { return root->getActionProcessor()->getUndoStack().getCount(); }

    FRef<MRoot> root;
    MFolderTrack* drums = nullptr; // the root's
    MPartEvent* intro = nullptr;   // the folder's
    FRef<GTree> tree;
    FRef<PArrInformer> informer;
};

} // namespace

TEST_F(BrowserModel, TheTreeShowsTracksThenTempoAndSignatureTracksInModelOrder)
{
    GTreeEntry* top = tree->getRoot();
    EXPECT_EQ(names(top), "Drums,Tempo Track,Signature Track");
    GTreeEntry* folder = child(top, 0);
    EXPECT_EQ(L::classify(drums, 0), uint32_t(L::kTrack | L::kFolderTrack));
    EXPECT_EQ(PArrInformer::linkOf(child(top, 1))->getKind(), uint32_t(L::kTrack | L::kTempoTrack));
    EXPECT_EQ(names(folder), "Intro");
    EXPECT_EQ(PArrInformer::linkOf(child(folder, 0))->getKind(), uint32_t(L::kPart));
    // The tempo track lists its events without names; the time signature's kind is exactly 1.
    GTreeEntry* tempoTrack = child(top, 1);
    EXPECT_EQ(names(tempoTrack), "-");
    EXPECT_EQ(PArrInformer::linkOf(child(tempoTrack, 0))->getKind(), uint32_t(L::kTempo));
    EXPECT_EQ(PArrInformer::linkOf(child(child(top, 2), 0))->getKind(), uint32_t(L::kSignature));
    EXPECT_TRUE(PArrInformer::linkOf(folder)->isEqual(drums));
    EXPECT_TRUE(PArrInformer::linkOf(folder)->isEqual(drums->getNode()));
}

TEST_F(BrowserModel, EachOpenFolderChoosesItsLayoutInsertListAndFilter)
{
    ASSERT_TRUE(PArrInformer::registerDefaults());
    FRef<UStringListValue> insert = fAdopt(new UStringListValue);
    FRef<UStringListValue> filter = fAdopt(new UStringListValue);
    informer->setInsertValue(insert.get());
    informer->setFilterValue(filter.get());
    FRef<UColumnList> layout = fAdopt(new UColumnList); // the folder viewer's
    UColumnList& list = *layout;
    GTreeEntry* top = tree->getRoot();

    struct Case {
        GTreeEntry* folder;
        int32_t view;
        const char* firstColumns;
        int32_t insertKind;
        const char* firstInsert;
    };
    const Case cases[] = {
        {top, PArrInformer::kViewRoot, "Name", 7, nullptr},
        {child(top, 1), PArrInformer::kViewTempoTrack, "Position,Tempo,Type", 5, "Tempo"},
        {child(top, 2), PArrInformer::kViewSignatureTrack, "Position,Signature", 6, "Signature"},
        {child(child(top, 0), 0), PArrInformer::kViewDefault, "Name,Start Position,End,Length,Offset,Mute", 0, nullptr},
    };
    for (const Case& c : cases) {
        informer->updateColumns(PArrInformer::linkOf(c.folder), list, true);
        EXPECT_EQ(informer->getViewKind(), c.view);
        std::string titles;
        for (int32_t i = 0; i < list.getCount(); ++i)
            titles += (i ? "," : "") + std::string(list.getColumnAt(i)->name.getText());
        EXPECT_EQ(titles, c.firstColumns) << c.view;
        EXPECT_EQ(informer->getInsertKind(), c.insertKind);
        if (c.firstInsert) {
            EXPECT_STREQ(insert->getStringAt(0), c.firstInsert);
        }
        EXPECT_EQ(insert->isEnabled(), c.insertKind != 0);
        EXPECT_FALSE(filter->isEnabled()) << "no filter here";
        EXPECT_EQ(filter->getCount(), 0);
    }
    // The same folder again changes nothing.
    EXPECT_FALSE(informer->updateColumns(PArrInformer::linkOf(child(child(top, 0), 0)), list, true));
    EXPECT_EQ(PArrInformer::viewKindOf(nullptr, root.get()), PArrInformer::kViewAnyEvent);
}

TEST_F(BrowserModel, CellsShowTheFieldsOfEachKindAndLockTheFirstSignature)
{
    GTreeEntry* top = tree->getRoot();
    GTreeEntry* tempo = child(child(top, 1), 0);
    EXPECT_EQ(cell(tempo, 1), "120.00");
    EXPECT_EQ(cell(tempo, 2), "Jump");
    bool locked = false;
    GTreeEntry* signature = child(child(top, 2), 0);
    EXPECT_EQ(cell(signature, 0, &locked), "1");
    EXPECT_TRUE(locked) << "the first signature cannot move";
    EXPECT_EQ(cell(signature, 1), "4/4");
    GTreeEntry* part = child(child(top, 0), 0);
    EXPECT_EQ(informer->columnCode(part, 0), 5) << "the viewer draws names";
    EXPECT_EQ(cell(part, 5), "-");
    intro->setFlag(MEvent::kMuted, true);
    EXPECT_EQ(cell(part, 5), "Muted");
    EXPECT_EQ(informer->columnCode(child(top, 0), 1), 0) << "tracks show only their name";
}

TEST_F(BrowserModel, SortingByNamePutsNamedEntriesFirstThenByStart)
{
    GTreeEntry* folder = child(tree->getRoot(), 0);
    auto* second = new MPartEvent;
    second->setName("Alpha");
    second->setStart(5.0);
    second->setLength(1.0);
    FRef<MAccessor>::adopt(drums->getNode()->createAccessor(MAccessor::kWrite))->insert(second);
    tree->refreshEntry(folder);
    GTreeEntry* a = folder->getSubEntry(0);
    GTreeEntry* b = folder->getSubEntry(1);
    folder->setSortKey(1); // column 0, names
    const int32_t order = informer->compareEntries(a, b);
    const bool aIsAlpha = std::string(PArrInformer::linkOf(a)->getObject()->getName()) == "Alpha";
    EXPECT_EQ(order, aIsAlpha ? -1 : 1);
    folder->setSortKey(2); // column 1, starts
    EXPECT_EQ(informer->compareEntries(a, b), aIsAlpha ? 1 : -1);
}

TEST_F(BrowserModel, EditsAndOperationsAreUndoSteps)
{
    GTreeEntry* top = tree->getRoot();
    GTreeEntry* tempoTrack = child(top, 1);
    GTreeEntry* tempo = child(tempoTrack, 0);

    // A tempo typed into its cell.
    FRef<UFloatValue> typed = fAdopt(new UFloatValue(1.0f, 300.0f));
    typed->setFloatValue(90.0f);
    const int32_t before = undoSteps();
    ASSERT_TRUE(informer->setCellValue(tempo, 1, typed.get(), URect()));
    EXPECT_FLOAT_EQ(static_cast<MTempoEvent*>(PArrInformer::linkOf(tempo)->getObject())->getTempo(), 90.0f);
    EXPECT_EQ(undoSteps(), before + 1);
    EXPECT_FALSE(informer->setCellValue(tempo, 1, typed.get(), URect())) << "the same tempo performs nothing";
    root->getActionProcessor()->undo();
    EXPECT_FLOAT_EQ(root->getTempoTrack()->getTempo(0.0), 120.0f);

    // Renaming a track.
    GTreeEntry* folder = child(top, 0);
    EXPECT_TRUE(informer->canRename(folder->getDataObject()));
    EXPECT_FALSE(informer->canRename(tempoTrack->getDataObject()));
    ASSERT_TRUE(informer->setText(folder, "Percussion"));
    EXPECT_STREQ(drums->getName(), "Percussion");

    // A tempo inserted twice at one position is one event; the view kind must be the tempo track's.
    FRef<UColumnList> list = fAdopt(new UColumnList);
    informer->updateColumns(PArrInformer::linkOf(tempoTrack), *list, true);
    const int32_t events = root->getTempoTrack()->getTempoNode()->countEvents();
    const TTime at(TTimeDomain::seconds(), 2.0);
    EXPECT_NE(informer->insertObject(tempoTrack, at), nullptr);
    EXPECT_EQ(informer->insertObject(tempoTrack, at), nullptr);
    EXPECT_EQ(root->getTempoTrack()->getTempoNode()->countEvents(), events + 1);

    // Removing: the root and the tempo track never; the new tempo event as "Remove Tempo".
    EXPECT_FALSE(informer->canRemove(PArrInformer::linkOf(top), false));
    EXPECT_FALSE(informer->canRemove(PArrInformer::linkOf(tempoTrack), false));
    tree->refreshEntry(tempoTrack);
    GTreeEntry* added = tempoTrack->getSubEntry(1);
    ASSERT_NE(added, nullptr);
    CmArray selection;
    selection.add(added);
    EXPECT_EQ(informer->removeEntries(selection), 1);
    EXPECT_EQ(root->getTempoTrack()->getTempoNode()->countEvents(), events);
    root->getActionProcessor()->undo();
    EXPECT_EQ(root->getTempoTrack()->getTempoNode()->countEvents(), events + 1);
}

TEST_F(BrowserModel, ASignatureInsertedMidBarGoesToTheBarStartOnce)
{
    GTreeEntry* signatureTrack = child(tree->getRoot(), 2);
    FRef<UColumnList> list = fAdopt(new UColumnList);
    informer->updateColumns(PArrInformer::linkOf(signatureTrack), *list, true);
    // Bar 3 starts at tick 3840 in 4/4; tick 4000 lies inside it.
    const TTime inside(TTimeDomain(root->getTempoInterface(), root->getSignatureInterface()), 4000.0);
    MEvent* added = informer->insertObject(signatureTrack, inside);
    ASSERT_NE(added, nullptr);
    EXPECT_DOUBLE_EQ(added->getStart(), 3840.0);
    EXPECT_EQ(informer->insertObject(signatureTrack, inside), nullptr) << "that bar has its signature";
    // The wrong view kind inserts nothing.
    informer->updateColumns(PArrInformer::linkOf(child(tree->getRoot(), 1)), *list, true);
    EXPECT_EQ(informer->insertObject(signatureTrack, TTime(TTimeDomain::seconds(), 20.0)), nullptr);
}
