// A folder's row in the event area: the miniatures of the parts inside its blocks, and the size,
// split, glue, drop and open edits that the row passes on to those parts, each one undo step.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/commands/maccessor.h"
#include "engine/meditcontext.h"
#include "engine/mfolderdataevent.h"
#include "engine/mfolderdatatrack.h"
#include "engine/mpartevent.h"
#include "engine/mpartnode.h"
#include "frame/base/fcast.h"
#include "frame/base/fcomponentregistry.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/graphed/edit/gsizemanipulator.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/udragpack.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/values/ucolor.h"
#include "platform/draw/drawsurface.h"
#include "timeedit/editors/meventimage.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/rows/mfolderdataimage.h"
#include "timeedit/rows/mfoldereditorconstructor.h"
#include "timeedit/rows/pfoldertrackview.h"
#include "timeedit/rows/ptrackviewlist.h"
#include "timeedit/tracklistfixture.h"
#include "tools/pcurvetool.h"
#include "tools/pgluetool.h"

namespace {

// 20 pixels to the second.
constexpr double kPixelsPerSecond = 20.0;
int32_t xAt(double seconds) { return int32_t(seconds * kPixelsPerSecond); }

// A size drag that ended at a given rectangle.
class EndedSize : public GSizeManipulator {
public:
    EndedSize(GViewer* viewer, int32_t edges, const URect& from, const URect& to, CmObject* target)
        : GSizeManipulator(viewer, UPoint(), edges, from, URect(), target), to_(to)
    {
    }
    void getNewSize(URect& out) const override { out = to_; }

private:
    URect to_;
};

// Takes the parts it is offered and remembers them.
class PartCatcher : public MEditorConstructor {
public:
    bool canEdit(MEvent* event) override { return event && event->isKindOf<MPartEvent>(); }
    bool createEditor(const MContextList& contexts, MWindowList&) override
    {
        for (MContext* context : contexts)
            caught.push_back(context->getEvent());
        return false;
    }
    std::vector<MEvent*> caught;
};

class FolderRowTest : public ::testing::Test, public TrackListProject {
protected:
    FolderRowTest()
        : context(fAdopt<MContext>(new MEditContext(root.get()))),
          scale(fAdopt(new PTimeScale(TTimeDomain::seconds(), 0.0, kPixelsPerSecond, 1.0)))
    {
        static const bool registered = PFolderTrackView::registerComponents();
        EXPECT_TRUE(registered);
        root->setLength(100.0);
        folder = addFolder("Band");
        a = addTrack("A", folder->getNode());
        b = addTrack("B", folder->getNode());
        c = addTrack("C", folder->getNode());
    }
    ~FolderRowTest() override
    {
        if (area)
            area->release();
    }
    MPartEvent* part(MTrackEvent* track, double start, double end)
    {
        auto* made = new MPartEvent;
        made->setStart(start);
        made->setLength(end - start);
        auto* node = new MPartNode("Part");
        made->setNode(node);
        node->release();
        append(track->getNode(), made);
        return made;
    }
    // The event area over the project; the folder's row.
    PFolderTrackView& make()
    {
        list().rebuild();
        area = new PTrackViewList(&list(), context.get());
        area->setTimeScale(scale.get());
        area->setSize(URect(0, 0, 400, 200), false);
        selection = area->createSelection();
        area->setSelection(selection);
        FDependencies::flushDeferred();
        for (int32_t i = 0; i < area->countRows(); ++i)
            if (auto* row = fCast<PFolderTrackView>(area->getRowAt(i)))
                folderRow = row;
        EXPECT_NE(folderRow, nullptr) << "the folder's row is a folder row";
        return *folderRow;
    }
    // The changes delivered, the blocks made anew and the root's change told to the area, as in
    // an active project.
    void settle() const
    {
        FDependencies::flushDeferred();
        folderRow->getDataTrack()->rebuild(true);
        area->update(root.get(), 1);
    }
    std::vector<MFolderDataEvent*> blocks() const
    {
        std::vector<MFolderDataEvent*> out;
        FRef<MAccessor> accessor = fAdopt(folderRow->getDataTrack()->getNode()->createAccessor(MAccessor::kRead));
        while (MEvent* event = accessor->getNext())
            if (auto* block = fCast<MFolderDataEvent>(event))
                out.push_back(block);
        return out;
    }
    // The spans of the track's parts in order, as "1-3 4-5".
    static std::string spans(MTrackEvent* track)
    {
        std::string out;
        FRef<MAccessor> accessor = fAdopt(track->getNode()->createAccessor(MAccessor::kRead));
        while (MEvent* event = accessor->getNext()) {
            char text[64];
            std::snprintf(text, sizeof text, "%s%g-%g", out.empty() ? "" : " ", event->getStart(),
                          event->getStart() + event->getLength());
            out += text;
        }
        return out;
    }
    std::string all() const { return spans(a) + " | " + spans(b) + " | " + spans(c); }
    int32_t undoSteps() { return root->getActionProcessor()->getUndoStack().getCount(); }
    MFolderDataImage& image() { return *fCast<MFolderDataImage>(folderRow->getEventImage()); }
    // A point in the middle of the row at the time.
    UPoint at(double seconds) const { return UPoint(xAt(seconds), folderRow->getHeight() / 2); }

    FRef<MContext> context;
    FRef<PTimeScale> scale;
    MFolderTrack* folder = nullptr;
    MTrackEvent* a = nullptr;
    MTrackEvent* b = nullptr;
    MTrackEvent* c = nullptr;
    PTrackViewList* area = nullptr;
    PFolderTrackView* folderRow = nullptr;
    GSelection* selection = nullptr;
};

} // namespace

TEST_F(FolderRowTest, DrawsEachPartAsABoxInItsTracksRow)
{
    part(a, 1.0, 3.0);
    part(b, 5.0, 7.0)->getAttributes().setInt64(MEventImage::kColorId, 0x3366CC);
    part(c, 1.5, 3.5);
    PFolderTrackView& row = make();
    ASSERT_EQ(blocks().size(), 2u);
    URect box;
    ASSERT_TRUE(row.getEventRect(blocks()[0], row.getContext(), box));

    auto* bitmap = new UBitmap(UPoint(row.getWidth(), row.getHeight()));
    {
        UDrawPort port(&row, new UOffscreen(bitmap), nullptr, 0);
        port.setBrush(1);
        port.fillRect(URect(0, 0, row.getWidth(), row.getHeight()));
        row.drawEvents(port, URect(0, 0, row.getWidth(), row.getHeight()));
    }
    const auto pixel = [bitmap](int32_t x, int32_t y) { return bitmap->getHandle()->getPixel(x, y) & 0xFFFFFF; };
    const double third = box.getHeight() / 3.0;
    const auto rowMiddle = [&](int r) { return int32_t(box.top + third * r + third / 2); };
    const unsigned gray20 = UColor(4).getRGB() & 0xFFFFFF;
    // A's part in the top third, C's in the bottom one, both in the default colour: Gray 20.
    EXPECT_EQ(pixel(xAt(2.0), rowMiddle(0)), gray20);
    EXPECT_NE(pixel(xAt(2.0), rowMiddle(1)), gray20) << "B has nothing there";
    EXPECT_EQ(pixel(xAt(3.25), rowMiddle(2)), gray20);
    EXPECT_NE(pixel(xAt(3.25), rowMiddle(0)), gray20) << "A ends at 3 s";
    // B's coloured part in its own colour, in the middle third.
    EXPECT_EQ(pixel(xAt(6.0), rowMiddle(1)), 0x3366CCu);
    EXPECT_NE(pixel(xAt(6.0), rowMiddle(0)), 0x3366CCu);
    bitmap->release();
}

TEST_F(FolderRowTest, SizingABlockSizesTheOutermostPartsInOneUndoStep)
{
    part(a, 1.0, 3.0);
    part(a, 3.2, 3.4);
    part(b, 1.5, 3.5);
    make();
    ASSERT_EQ(blocks().size(), 1u);
    MFolderDataEvent* block = blocks()[0];
    const URect from(xAt(1.0), 0, xAt(3.5), 30);
    const int32_t steps = undoSteps();

    // The start a second later: the earliest part of every track starts a second later.
    {
        EndedSize drag(folderRow, GSizeManipulator::kLeft, from, URect(xAt(2.0), 0, xAt(3.5), 30), block);
        EXPECT_TRUE(image().finishSize(&drag));
    }
    settle();
    EXPECT_EQ(all(), "2-3 3.2-3.4 | 2.5-3.5 | ");
    EXPECT_EQ(undoSteps(), steps + 1);
    root->getActionProcessor()->undo();
    settle();
    EXPECT_EQ(all(), "1-3 3.2-3.4 | 1.5-3.5 | ");

    // The end half a second earlier: the latest part of every track; A's last part has no room left
    // and goes.
    block = blocks()[0];
    {
        EndedSize drag(folderRow, GSizeManipulator::kRight, from, URect(xAt(1.0), 0, xAt(3.0), 30), block);
        EXPECT_TRUE(image().finishSize(&drag));
    }
    settle();
    EXPECT_EQ(all(), "1-3 | 1.5-3 | ");

    // A drag that is no block's is left to the manipulator.
    EndedSize other(folderRow, GSizeManipulator::kRight, from, from, a);
    EXPECT_FALSE(image().finishSize(&other));
}

TEST_F(FolderRowTest, SplitCutsOnlyThePartsTheTimeLiesInside)
{
    struct Case {
        double at;
        const char* result;
    };
    for (const Case& test : {Case{2.5, "1-2.5 2.5-3 | 1.5-2.5 2.5-3.5 | "}, Case{3.0, "1-3 | 1.5-3 3-3.5 | "}}) {
        SCOPED_TRACE(test.at);
        FRef<MAccessor>::adopt(a->getNode()->createAccessor(MAccessor::kWrite))->removeAll();
        FRef<MAccessor>::adopt(b->getNode()->createAccessor(MAccessor::kWrite))->removeAll();
        part(a, 1.0, 3.0);
        part(b, 1.5, 3.5);
        if (!area)
            make();
        settle();
        EXPECT_TRUE(image().splitAt(at(test.at)));
        settle();
        EXPECT_EQ(all(), test.result);
    }
    EXPECT_FALSE(image().splitAt(at(20.0))) << "no block there";
}

TEST_F(FolderRowTest, GlueJoinsTheLastPartOfEachTrackWithTheNeighboursFirst)
{
    part(a, 1.0, 2.0);
    part(a, 2.2, 3.0);
    part(b, 1.2, 2.9);
    part(a, 5.0, 6.0);
    part(b, 5.2, 6.2);
    make();
    ASSERT_EQ(blocks().size(), 2u);
    const int32_t steps = undoSteps();
    EXPECT_TRUE(image().glueAt(at(2.0)));
    settle();
    EXPECT_EQ(all(), "1-2 2.2-6 | 1.2-6.2 | ");
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_FALSE(image().glueAt(at(20.0))) << "no block there";
}

TEST_F(FolderRowTest, DroppingBlocksMovesOrCopiesTheirParts)
{
    part(a, 1.0, 3.0);
    part(b, 1.5, 3.5);
    part(c, 8.0, 9.0);
    PFolderTrackView& row = make();
    ASSERT_EQ(blocks().size(), 2u);
    // A drag of the first block, selected, from the event area (the blocks are made anew after
    // each edit, unselected).
    const auto dropBy = [&](double seconds, int32_t keys) {
        MFolderDataEvent* block = blocks()[0];
        block->setSelected(true);
        block->retain(); // the pack takes over a reference
        FRef<UDragPack> pack = fAdopt(new UDragPack(block, area, 0));
        const int32_t answer =
            row.dropFolderData(UPoint(pack->getStartPoint().x + xAt(seconds), 5), pack.get(), keys);
        settle();
        return answer;
    };

    EXPECT_EQ(dropBy(0.0, 0), PFolderTrackView::kNothingDropped) << "no horizontal movement";
    const int32_t steps = undoSteps();
    EXPECT_EQ(dropBy(2.0, 0), PFolderTrackView::kMoved);
    settle();
    EXPECT_EQ(all(), "3-5 | 3.5-5.5 | 8-9") << "the unselected block's parts stay";
    EXPECT_EQ(undoSteps(), steps + 1);

    // Farther left than the earliest start: it stops at 0.
    EXPECT_EQ(dropBy(-10.0, 0), PFolderTrackView::kMoved);
    settle();
    EXPECT_EQ(all(), "0-2 | 0.5-2.5 | 8-9");

    // With the copy key the parts are copied into their own tracks.
    EXPECT_EQ(dropBy(4.0, 2), PFolderTrackView::kCopied);
    settle();
    EXPECT_EQ(all(), "0-2 4-6 | 0.5-2.5 4.5-6.5 | 8-9");

    // A folder with an edit lock takes no drops.
    folder->setFlag(MEvent::kPositionLocked, true);
    EXPECT_EQ(dropBy(1.0, 0), PFolderTrackView::kNothingDropped);
    folder->setFlag(MEvent::kPositionLocked, false);
    // Nor a pack from elsewhere.
    blocks()[0]->retain();
    FRef<UDragPack> foreign = fAdopt(new UDragPack(blocks()[0], &row, 0));
    EXPECT_EQ(row.dropFolderData(UPoint(foreign->getStartPoint().x + 40, 5), foreign.get(), 0),
              PFolderTrackView::kNothingDropped);
}

TEST_F(FolderRowTest, OpeningABlockOffersThePartsInsideIt)
{
    MPartEvent* first = part(a, 1.0, 3.0);
    MPartEvent* second = part(b, 1.5, 3.5);
    part(c, 8.0, 9.0);
    PFolderTrackView& row = make();
    FRef<PartCatcher> catcher = fAdopt(new PartCatcher);
    ASSERT_TRUE(MEditorConstructor::registerConstructor(catcher.get()));
    MFolderEditorConstructor constructor;
    FRef<MContext> blockContext = fAdopt<MContext>(new MEditContext(row.getContext(), blocks()[0]));
    EXPECT_TRUE(constructor.canEdit(blocks()[0]));
    EXPECT_FALSE(constructor.canEdit(first));
    MWindowList windows;
    constructor.createEditor({blockContext.get()}, windows);
    EXPECT_EQ(catcher->caught, (std::vector<MEvent*>{first, second})) << "the parts, not the folder";
    EXPECT_TRUE(MEditorConstructor::unregisterConstructor(catcher.get()));
}

TEST_F(FolderRowTest, RowSnapsWithoutVerticalPosition)
{
    PFolderTrackView& row = make();
    UPoint point(33, 17);
    row.snapPoint(point, nullptr);
    EXPECT_EQ(point.y, 0);
    EXPECT_TRUE(row.hasViewerFlag(MTimeView::kValueOrdered));
    EXPECT_TRUE(fCast<MFolderDataImage>(row.getEventImage()) != nullptr);
    EXPECT_EQ(PFolderTrackView::createTrackView(a, context.get()), nullptr) << "only for folders";
    EXPECT_EQ(PFolderTrackView::createTrackView(folder, nullptr), nullptr) << "only over an edit context";
}

TEST_F(FolderRowTest, ToolClicksOnABlock)
{
    part(a, 1.0, 3.0);
    part(b, 1.5, 3.5);
    part(a, 5.0, 6.0);
    part(b, 5.2, 6.2);
    PFolderTrackView& row = make();
    PCurveTool curve(&row);
    FRef<GManipulator> made = fAdopt(image().createManipulator(&curve, at(2.0)));
    ASSERT_TRUE(made.get() != nullptr);
    EXPECT_TRUE(made->isKindOf<GNullManipulator>()) << "curves are not drawn on blocks";
    EXPECT_FALSE(made->finish());

    // The glue tool glues at once and holds the press.
    PGlueTool glue(&row);
    made = fAdopt(image().createManipulator(&glue, at(2.0)));
    ASSERT_TRUE(made.get() != nullptr);
    EXPECT_TRUE(made->finish());
    settle();
    EXPECT_EQ(all(), "1-6 | 1.5-6.2 | ");

    // A locked folder's blocks take no tool at all.
    folder->setFlag(MEvent::kSizeLocked, true);
    GSelectTool select(&row);
    made = fAdopt(image().createManipulator(&select, at(2.0)));
    ASSERT_TRUE(made.get() != nullptr);
    EXPECT_TRUE(made->isKindOf<GNullManipulator>());
    EXPECT_FALSE(made->finish());
}
