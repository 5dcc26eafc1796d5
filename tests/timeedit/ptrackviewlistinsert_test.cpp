// Inserting transfer matrices into the event area: overlaps under the new material, automation
// lanes that take the copied curve in place of their own, folder rows that fill the folder's
// tracks, and material that keeps its musical or linear place across domains.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/commands/mmacrocommand.h"
#include "engine/meditcontext.h"
#include "engine/meventeditmethods.h"
#include "engine/mfolderdatatrack.h"
#include "engine/mtempotrackevent.h"
#include "engine/mtransfermatrix.h"
#include "engine/mtransfertrack.h"
#include "eventviewfixture.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/rows/ptracklistentry.h"
#include "timeedit/rows/ptrackview.h"
#include "timeedit/rows/ptrackviewlist.h"
#include "timeedit/tracklistfixture.h"

namespace {

// Edit methods that take any event, as the tracks of real material do for theirs.
class TakingMethods : public MEventEditMethods {
public:
    bool acceptsObject(CmObject* object) override { return object && object->isKindOf<MEvent>(); }
};

class TakingTrack : public MTrackEvent {
public:
    TakingTrack(MDataNode* node, MTrack* track) : MTrackEvent(node, track) {}
    MEventEditMethods* getEditMethods() override
    {
        static TakingMethods methods;
        return &methods;
    }
};

class EventAreaInsertTest : public ::testing::Test, public TrackListProject {
protected:
    EventAreaInsertTest()
        : context(fAdopt<MContext>(new MEditContext(root.get()))),
          scale(fAdopt(new PTimeScale(TTimeDomain::seconds(), 0.0, 100.0, 1.0)))
    {
        a = addTrack("A");
        root->setLength(100.0);
    }
    ~EventAreaInsertTest() override
    {
        MEventEditMethods::attachDeleteOverlaps(nullptr);
        if (area)
            area->release();
    }
    static NoteEvent* addNote(MTrackEvent* track, double start, double length, bool point = false)
    {
        auto* note = new NoteEvent(start, length, 60, point);
        append(track->getNode(), note);
        return note;
    }
    PTrackViewList& make()
    {
        list().rebuild();
        area = new PTrackViewList(&list(), context.get());
        area->setTimeScale(scale.get());
        return *area;
    }
    MContext* rowContextOf(const MTrackEvent* track) const
    {
        for (int32_t i = 0; i < area->countRows(); ++i)
            if (area->getRowAt(i)->getTrack() == track)
                return area->getRowAt(i)->getContext();
        return nullptr;
    }
    int32_t rowOf(const MTrackEvent* track) const
    {
        // A folder's row shows the folder's data track; its list entry names the folder.
        for (int32_t i = 0; i < area->countRows(); ++i) {
            PTrackView* row = area->getRowAt(i);
            PTrackListEntry* entry = row->getTrackEntry();
            if (row->getTrack() == track || (entry && entry->getTrack() == track))
                return i;
        }
        return -1;
    }
    // A matrix of one row copied from the track, holding notes (start, length in the track's
    // domain, relative to the origin 0).
    static FRef<MTransferMatrix> matrixOf(MTransferTrack* row, double length)
    {
        FRef<MTransferMatrix> matrix = fAdopt(new MTransferMatrix);
        matrix->setLength(length);
        matrix->addTrack(row);
        return matrix;
    }
    static MTransferTrack* rowWith(MContext* source, int32_t index, std::initializer_list<std::pair<double, double>> notes,
                                   bool points = false)
    {
        auto* row = new MTransferTrack(source, index);
        for (const auto& [start, length] : notes)
            row->addEvent(new NoteEvent(start, length, 60, points));
        return row;
    }
    // "start-end" (or "start" for a point) of every event of the track, in seconds.
    std::string picture(MTrackEvent* track)
    {
        FDependencies::flushDeferred();
        MContext* row = rowContextOf(track);
        std::string out;
        FRef<MAccessor> accessor = fAdopt(track->getNode()->createAccessor(MAccessor::kRead));
        while (MEvent* event = accessor->getNext()) {
            char text[48];
            if (event->isPointEvent())
                std::snprintf(text, sizeof text, "%g", row->getStartSeconds(event));
            else
                std::snprintf(text, sizeof text, "%g-%g", row->getStartSeconds(event), row->getEndSeconds(event));
            out += (out.empty() ? "" : " ") + std::string(text);
        }
        return out;
    }
    std::string savedForm()
    {
        FMemoryStream stream;
        {
            FObjectArchive writer(&stream, true);
            if (!writer.writeObject(root->getNode(), true))
                return "write failed";
        }
        return std::string(stream.getBuffer(), size_t(stream.getSize()));
    }
    int32_t undoSteps() { return root->getActionProcessor()->getUndoStack().getCount(); }
    bool insert(MTransferMatrix& matrix, double time, int32_t row, uint32_t flags = 0)
    {
        FRef<MMacroCommand> macro = fAdopt(new MMacroCommand);
        const bool done = area->insertTransferMatrix(matrix, time, macro.get(), row, flags, nullptr);
        FRef<GAction> action = fAdopt(new GAction("Edit", "Paste"));
        macro->executeWithActionIfNotEmpty(action.get(), "Paste", root.get());
        return done;
    }
    // Inserts as one undo step, and checks that undoing it gives back the saved project.
    void insertAndUndo(MTransferMatrix& matrix, double time, int32_t row, std::string& afterInsert)
    {
        const std::string before = savedForm();
        const int32_t steps = undoSteps();
        ASSERT_TRUE(insert(matrix, time, row));
        ASSERT_EQ(undoSteps(), steps + 1);
        afterInsert = savedForm();
        root->getActionProcessor()->undo();
        EXPECT_EQ(savedForm(), before);
        root->getActionProcessor()->redo();
        EXPECT_EQ(savedForm(), afterInsert);
    }

    FRef<MContext> context;
    FRef<PTimeScale> scale;
    MTrackEvent* a = nullptr;
    PTrackViewList* area = nullptr;
};

TEST_F(EventAreaInsertTest, MaterialClearsTheGroundUnderItOnlyWhenOverlapsAreDeleted)
{
    struct Case {
        bool deleteOverlaps;
        MTrackEvent* track;
        const char* after;
    };
    const Case cases[] = {{false, a, "10-14 11-13 12-12.5"}, {true, addTrack("B"), "10-11 11-13 12-12.5 13-14"}};
    for (const Case& c : cases)
        addNote(c.track, 10.0, 4.0);
    make();
    static bool deleteOverlaps;
    MEventEditMethods::attachDeleteOverlaps(&deleteOverlaps);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deleteOverlaps);
        deleteOverlaps = c.deleteOverlaps;
        // One row of two notes over the old note; the new notes keep each other.
        FRef<MTransferMatrix> matrix =
            matrixOf(rowWith(rowContextOf(c.track), 0, {{0.0, 2.0}, {1.0, 0.5}}), 2.0);
        std::string after;
        insertAndUndo(*matrix, 11.0, rowOf(c.track), after);
        EXPECT_EQ(picture(c.track), c.after);
    }
}

TEST_F(EventAreaInsertTest, AnAutomationLaneTakesTheCopiedCurveInPlaceOfItsOwnOverTheSpan)
{
    MAutomationTrackEvent* lane = addAutomation(a, "Volume", true);
    a->getAutomationNode()->setExpanded(true);
    for (double at : {1.0, 2.0, 3.0, 8.0})
        addNote(lane, at, 0.0, true);
    make();
    ASSERT_GE(rowOf(lane), 0);
    ASSERT_TRUE(lane->getTrackFlags() & 0x1) << "automation replaces what it lands on";

    FRef<MTransferMatrix> matrix = matrixOf(rowWith(rowContextOf(lane), 0, {{0.0, 0.0}, {1.5, 0.0}}, true), 2.0);
    std::string after;
    insertAndUndo(*matrix, 1.0, rowOf(lane), after);
    EXPECT_EQ(picture(lane), "1 2.5 3 8") << "the points inside the span gave way; the one at its end stays";
}

TEST_F(EventAreaInsertTest, AFolderRowFillsTheFolderTracksAndNeedsAFolderUnderIt)
{
    MFolderTrack* folder = addFolder("F");
    auto* inner = new TakingTrack(FRef<MListNode>::adopt(new MListNode("In")).get(),
                                  FRef<MTrack>::adopt(new MTrack).get());
    append(folder->getNode(), inner);
    FRef<MEditContext> rootContext = fAdopt(new MEditContext(root.get()));
    FRef<MEditContext> folderContext = fAdopt(new MEditContext(rootContext.get(), folder));
    FRef<MFolderDataTrack> folderLane = fAdopt(new MFolderDataTrack(folderContext.get()));
    FRef<MEditContext> laneContext = fAdopt(new MEditContext(rootContext.get(), folderLane.get()));
    FRef<MEditContext> innerContext = fAdopt(new MEditContext(folderContext.get(), inner));
    make();
    ASSERT_GE(rowOf(folder), 0);

    auto* folderRow = new MTransferFolder(laneContext.get(), 0);
    folderRow->addChild(rowWith(innerContext.get(), 0, {{0.0, 1.0}}));
    FRef<MTransferMatrix> matrix = matrixOf(folderRow, 2.0);
    std::string after;
    insertAndUndo(*matrix, 5.0, rowOf(folder), after);
    EXPECT_EQ(picture(inner), "5-6");

    const std::string before = savedForm();
    EXPECT_FALSE(insert(*matrix, 5.0, rowOf(a))) << "a folder row over a plain track";
    EXPECT_EQ(savedForm(), before);
}

TEST_F(EventAreaInsertTest, MusicalAndLinearMaterialKeepTheirPlaceInTheDestinationDomainAcrossATempoChange)
{
    MTrackEvent* musical = addTrack("M");
    musical->setDomain(TTimeDomain(root->getTempoInterface(), root->getSignatureInterface()));
    make();
    MContext* linearRow = rowContextOf(a);
    MContext* musicalRow = rowContextOf(musical);
    ASSERT_TRUE(musicalRow->getDomain().isMusical());

    // At 120 bpm a beat is 480 ticks and half a second: the musical note starts 1 s in.
    FRef<MTransferMatrix> fromMusical = matrixOf(rowWith(musicalRow, 0, {{960.0, 480.0}}), 4.0);
    FRef<MTransferMatrix> fromLinear = matrixOf(rowWith(linearRow, 0, {{1.0, 0.5}}), 4.0);
    std::string after;
    insertAndUndo(*fromMusical, 10.0, rowOf(a), after);
    insertAndUndo(*fromLinear, 10.0, rowOf(musical), after);
    EXPECT_EQ(picture(a), "11-11.5");
    EXPECT_EQ(picture(musical), "11-11.5");

    // Half the tempo: the linear copy stays in seconds, the musical one on its beat.
    ASSERT_TRUE(root->getTempoTrack()->setTempo(0.0, 60.0f, 0));
    EXPECT_EQ(picture(a), "11-11.5");
    EXPECT_EQ(picture(musical), "22-23");
}

} // namespace
