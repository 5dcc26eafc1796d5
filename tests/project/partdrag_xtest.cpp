// The project window on a real X server (Xvfb), driven by another program (xdotool): a part is
// dragged to another track and a later time, which ends as one undo step; the window is written as
// a PNG screenshot for a person to look at.
#include <gtest/gtest.h>

#include <string>

#include "engine/commands/maccessor.h"
#include "engine/mcontext.h"
#include "engine/meventeditmethods.h"
#include "engine/mpartevent.h"
#include "engine/mpartnode.h"
#include "engine/mroot.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fref.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/graphed/edit/gtool.h"
#include "frame/gui/core/uwindow.h"
#include "project/parrange.h"
#include "project/parrwind.h"
#include "project/parrwindow.h"
#include "project/projectstudio.h"
#include "support/x11frametest.h"
#include "support/xdotool.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/rows/ptrackviewlist.h"
#include "timeedit/tracklistfixture.h"

namespace {

// A track taking parts, as the program's MIDI and audio tracks do.
class TakesParts : public MEventEditMethods {
public:
    bool acceptsObject(CmObject* object) override { return object && object->isKindOf<MPartEvent>(); }
};

TakesParts gTakesParts;

class PartTrack : public MTrackEvent {
    OX_CLASS(PartTrack, MTrackEvent)
public:
    PartTrack() = default;
    PartTrack(MDataNode* node, MTrack* track) : MTrackEvent(node, track) {}
    PartTrack(const PartTrack& other) = default;
    MEventEditMethods* getEditMethods() override { return &gTakesParts; }
};

MEvent* addPart(MTrackEvent* track, const char* name, double start, double length)
{
    auto* part = new MPartEvent;
    part->setName(name);
    part->setStart(start);
    part->setLength(length);
    auto* node = new MPartNode(name);
    part->setNode(node);
    node->release();
    TrackListProject::append(track->getNode(), part);
    return part;
}

MTrackEvent* partDragAddTrack(MRoot* root, const char* name)
{
    auto* content = new MListNode(name);
    auto* track = new PartTrack(content, new MTrack);
    content->release();
    track->getTrack()->release();
    track->setName(name);
    TrackListProject::append(root->getNode(), track);
    return track;
}

bool holds(MTrackEvent* track, MEvent* event)
{
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(track->getNode()->createAccessor(MAccessor::kRead));
    while (MEvent* each = accessor->getNext())
        if (each == event)
            return true;
    return false;
}

class PartDragOnX11 : public xtest::X11ShownFrameTest {
protected:
    PartDragOnX11() : X11ShownFrameTest("Part Drag X11 Tests", "OxbeamXPartDrag") {}
    void SetUp() override
    {
        XTEST_REQUIRE_DISPLAY();
        XTEST_REQUIRE_XDOTOOL();
        X11ShownFrameTest::SetUp();
    }
    void xdotool(const std::string& arguments)
    {
        EXPECT_EQ(xtest::runXdotool(controller, arguments), 0) << arguments;
        run(200);
    }
    // The screen point of a time on a row of the event area, a few pixels below the row's top.
    static std::string at(PTrackViewList& area, double seconds, int32_t row)
    {
        int32_t x = 0, top = 0, bottom = 0;
        (void)area.getTimeScale()->timeToX(TTime(TTimeDomain::seconds(), seconds), x);
        (void)area.getRowSpan(row, top, bottom);
        UPoint p(x, (top + bottom) / 2);
        area.localToScreen(p);
        return std::to_string(p.x) + " " + std::to_string(p.y);
    }
};

TEST_F(PartDragOnX11, APartDraggedToAnotherTrackIsOneUndoStep)
{
    ProjectStudio studio;
    {
        FRef<PArrangement> document = FRef<PArrangement>::adopt(new PArrangement(nullptr));
        MRoot* root = document->getRoot();
        root->setFlag(MEvent::kOthersLocked, false);
        root->setLength(20.0);
        MTrackEvent* vocals = partDragAddTrack(root, "Vocals");
        MTrackEvent* drums = partDragAddTrack(root, "Drums");
        MTrackEvent* bass = partDragAddTrack(root, "Bass");
        MEvent* verse = addPart(vocals, "Verse", 2.0, 4.0);
        addPart(drums, "Beat", 0.0, 16.0);
        addPart(bass, "Line", 1.0, 5.0);
        FDependencies::flushDeferred();
        document->clearModified();

        auto* window = fCast<UWindow>(openProjectWindow(*document, 0));
        ASSERT_NE(window, nullptr);
        PArrangeController* unit = findArrangeController(window);
        ASSERT_NE(unit, nullptr);
        run(500);
        PTrackViewList* area = unit->getTrackViewList();
        ASSERT_NE(area, nullptr);
        ASSERT_EQ(area->countRows(), 3);
        // The object tool, as the tool bar gives it.
        GTool* tool = new GSelectTool;
        area->setTool(tool);
        tool->release();
        const int32_t steps = root->getActionProcessor()->getUndoStack().getCount();

        // Grab the verse in its middle and drop it on the bass row, 8 seconds later.
        xdotool("mousemove " + at(*area, 4.0, 0) + " sleep 0.1 mousedown 1 sleep 0.1 mousemove " +
                at(*area, 7.0, 1) + " sleep 0.1 mousemove " + at(*area, 12.0, 2) + " sleep 0.2 mouseup 1");
        FDependencies::flushDeferred();

        EXPECT_TRUE(holds(bass, verse)) << "the verse lands on the bass track";
        EXPECT_FALSE(holds(vocals, verse));
        EXPECT_NEAR(verse->getStart(), 10.0, 0.5);
        EXPECT_EQ(root->getActionProcessor()->getUndoStack().getCount(), steps + 1);
        auto* step = fCast<GAction>(root->getActionProcessor()->getUndoStack().top());
        ASSERT_NE(step, nullptr);
        EXPECT_STREQ(step->getTitle().getText(), "Move Events");
        run(200);
        EXPECT_TRUE(shoot("part-dragged-to-bass.png"));
        EXPECT_TRUE(showsDrawing(*area, 3)) << "the rows with their parts";

        root->getActionProcessor()->undo();
        FDependencies::flushDeferred();
        EXPECT_TRUE(holds(vocals, verse)) << "one undo puts it back";
        document->clearModified();
        window->close();
        run(50);
    }
}

} // namespace

OX_REGISTER_CLASS(PartTrack, 0)
