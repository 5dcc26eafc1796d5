// Event images: what a body, a selection, a mute, a colour and a lock look like in pixels; the size
// handles and their hit test; and what a click of a tool on an event yields.
#include <gtest/gtest.h>

#include <string>

#include "engine/meditcontext.h"
#include "eventviewfixture.h"
#include "frame/base/fcast.h"
#include "frame/base/fdefaultpool.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/graphed/edit/gsizemanipulator.h"
#include "frame/graphed/edit/gview.h"
#include "frame/graphed/edit/gtool.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/ubrush.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/values/ucolor.h"
#include "platform/draw/drawsurface.h"
#include "support/testoutput.h"
#include "timeedit/editors/meventimage.h"
#include "timeedit/editors/meventselection.h"
#include "timeedit/editors/pcolorcontroller.h"
#include "timeedit/editors/ptimeeditcontroller.h"
#include "tools/pcurvetool.h"

namespace {

unsigned rgb(int standard) { return UColor(standard).getRGB(); }

// Draws the viewer's events into a bitmap of its size.
struct Picture {
    explicit Picture(MTimeView& view) : bitmap(new UBitmap(UPoint(view.getWidth(), view.getHeight())))
    {
        UDrawPort port(&view, new UOffscreen(bitmap), nullptr, 0);
        port.setBrush(1);
        port.fillRect(URect(0, 0, view.getWidth(), view.getHeight()));
        view.drawEvents(port, URect(0, 0, view.getWidth(), view.getHeight()));
    }
    ~Picture() { bitmap->release(); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    unsigned at(int32_t x, int32_t y) const { return bitmap->getHandle()->getPixel(x, y) & 0xFFFFFF; }
    UBitmap* bitmap;
};

struct ImageFixture : EventViewFixture {
    ImageFixture() { viewer->setEventImage(new MEventImage(viewer)); }
    MEventImage& image() { return *viewer->getEventImage(); }
};

} // namespace

TEST(MEventImage, DrawsBodySelectionMuteColourAndHandles)
{
    ImageFixture f;
    // Rows of 10 pixels are too low for handles: value -1 fills the whole height.
    auto* plain = new NoteEvent(1.0, 1.0, -1);
    auto* selected = new NoteEvent(2.5, 1.0, -1);
    auto* mutedSelected = new NoteEvent(4.0, 1.0, -1);
    auto* coloured = new NoteEvent(5.5, 1.0, -1);
    auto* black = new NoteEvent(7.0, 0.5, -1);
    fillNode(*f.node, {plain, selected, mutedSelected, coloured, black});
    mutedSelected->setMuted(true);
    coloured->getAttributes().setInt64(MEventImage::kColorId, 0x3366CC);
    black->getAttributes().setInt64(MEventImage::kColorId, 0);
    GSelection* selection = f.viewer->getSelection();
    selection->add(selected);
    selection->add(mutedSelected);

    Picture picture(*f.viewer);
    struct Case {
        const char* what;
        int32_t x, y;
        unsigned expected;
    } cases[] = {
        {"plain frame", 100, 100, rgb(0)},
        {"plain body in the default colour", 150, 100, rgb(7)},
        {"plain: no handle", 103, 396, rgb(7)},
        {"selected frame", 250, 100, rgb(12)},
        {"selected start handle", 253, 396, rgb(12)},
        {"selected end handle", 346, 396, rgb(12)},
        {"muted and selected frame", 400, 100, rgb(13)},
        {"muted body", 450, 100, rgb(6)},
        {"muted handle", 403, 396, rgb(13)},
        {"own colour", 600, 100, 0x3366CCu},
        {"black own colour is drawn in the default", 720, 100, rgb(7)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(picture.at(c.x, c.y), c.expected) << c.what;
    EXPECT_TRUE(picture.bitmap->getHandle()->writePng((testsupport::outputFolder("timeedit") / "eventimages.png").string()));
}

TEST(MEventImage, NarrowEventsAreOnePixelAndTinyBodiesOnlyAFrame)
{
    ImageFixture f;
    auto* zero = new NoteEvent(1.0, 0.0, -1);
    auto* thin = new NoteEvent(2.0, 0.03, -1); // 3 pixels: a frame and no room for a body
    fillNode(*f.node, {zero, thin});
    zero->setSelected(true);
    thin->setSelected(true);
    Picture picture(*f.viewer);
    EXPECT_EQ(picture.at(100, 100), rgb(12));
    EXPECT_EQ(picture.at(101, 100), rgb(1));
    EXPECT_EQ(picture.at(200, 396), rgb(12)) << "the frame";
    EXPECT_EQ(picture.at(201, 396), rgb(1)) << "neither body nor handle inside";
}

TEST(MEventImage, LockedEventsCarryTheLockMark)
{
    ImageFixture f;
    FRef<UBitmap> lock = FRef<UBitmap>::adopt(new UBitmap(UPoint(6, 6)));
    {
        UDrawPort port(f.viewer, new UOffscreen(lock.get()), nullptr, 0);
        port.setBrush(UBrush(UColor(0x00FF00u)));
        port.fillRect(URect(0, 0, 6, 6));
    }
    MEventImage::setLockBitmap(lock.get());
    auto* locked = new NoteEvent(1.0, 1.0, -1);
    auto* free = new NoteEvent(3.0, 1.0, -1);
    locked->setFlag(MEvent::kPositionLocked, true);
    fillNode(*f.node, {locked, free});
    Picture picture(*f.viewer);
    MEventImage::setLockBitmap(nullptr);
    EXPECT_EQ(picture.at(195, 395), 0x00FF00u) << "bottom right inside the frame";
    EXPECT_EQ(picture.at(395, 395), rgb(7));
}

TEST(MEventImage, HandlesAreHitAtTheBottomCornersAndAtTheVisibleEdge)
{
    ImageFixture f;
    auto* big = new NoteEvent(1.0, 2.0, -1);      // 100..300 x 0..400
    auto* leftOut = new NoteEvent(-0.5, 1.2, -1); // starts left of the view
    auto* small = new NoteEvent(5.0, 0.1, 2);     // 500..510 x 20..30
    auto* locked = new NoteEvent(6.0, 1.0, -1);
    locked->setFlag(MEvent::kSizeLocked, true);
    fillNode(*f.node, {big, leftOut, small, locked});
    struct Case {
        MEvent* event;
        int32_t x, y, code;
    } cases[] = {
        {big, 103, 396, 1}, {big, 297, 396, 2}, {big, 200, 396, 0}, {big, 103, 300, 0},
        {leftOut, 3, 396, 5},  // the handle moved into the view: the drag starts at the real edge
        {small, 509, 25, 2}, {small, 501, 25, 1}, {small, 505, 25, 0}, {small, 509, 21, 0},
        {locked, 603, 396, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.image().getSizeHandleAt(f.context.get(), c.event, UPoint(c.x, c.y), nullptr), c.code)
            << c.event->getStart() << " at " << c.x << "," << c.y;
}

TEST(MEventImage, AClickOnAHandleSizesAndSelectsTheEvent)
{
    ImageFixture f;
    auto* event = new NoteEvent(1.0, 2.0, -1);
    auto* other = new NoteEvent(4.0, 1.0, -1);
    fillNode(*f.node, {event, other});
    other->setSelected(true);
    FRef<GSelectTool> select = FRef<GSelectTool>::adopt(new GSelectTool(f.viewer));
    FRef<GLineTool> line = FRef<GLineTool>::adopt(new GLineTool(f.viewer));

    FRef<GManipulator> sizing = FRef<GManipulator>::adopt(f.image().createManipulator(select.get(), UPoint(297, 396)));
    ASSERT_NE(fCast<GSizeManipulator>(sizing.get()), nullptr);
    EXPECT_TRUE(event->isSelected());
    EXPECT_FALSE(other->isSelected()) << "the click replaced the selection";
    EXPECT_EQ(f.image().createManipulator(select.get(), UPoint(200, 200)), nullptr) << "inside: the tool decides";
    FRef<GManipulator> nothing = FRef<GManipulator>::adopt(f.image().createManipulator(line.get(), UPoint(200, 200)));
    EXPECT_NE(fCast<GNullManipulator>(nothing.get()), nullptr);
    EXPECT_EQ(f.image().createManipulator(nullptr, UPoint(200, 200)), nullptr);
    // The curve tool's curve modes leave events alone, handles too: the press ends at once.
    FRef<PTimeCurveTool> curve = fAdopt(new PTimeCurveTool(f.viewer));
    curve->setMode(PCurveTool::kLine);
    FRef<GManipulator> passed = fAdopt(f.image().createManipulator(curve.get(), UPoint(297, 396)));
    EXPECT_NE(fCast<GNullManipulator>(passed.get()), nullptr);
}

// The project window's rows share their list's selection (objects, but no event selection of an
// editor) and its tool, whose viewer is the list: the handle still sizes, in the list's coordinates.
TEST(MEventImage, ARowOfAListSizesWithTheListsSelectionAndTool)
{
    ImageFixture f;
    auto* event = new NoteEvent(1.0, 2.0, -1); // 100..300 x 0..400 in the row
    fillNode(*f.node, {event});
    FRef<GViewer> list = fAdopt(new GViewer(URect(0, 0, 800, 500), nullptr));
    f.viewer->retain(); // the list takes this reference
    list->addView(f.viewer);
    f.viewer->setSize(URect(0, 50, 800, 450), false);
    f.viewer->setSelection(new GSelectionList(list.get()));
    FRef<GSelectTool> select = fAdopt(new GSelectTool(list.get()));

    EXPECT_TRUE(f.image().isOverSizeHandle(UPoint(297, 396)));
    FRef<GManipulator> sizing = fAdopt(f.image().createManipulator(select.get(), UPoint(297, 396)));
    auto* size = fCast<GSizeManipulator>(sizing.get());
    ASSERT_NE(size, nullptr) << "the handle's press made no sizing drag";
    EXPECT_EQ(size->getEdges() & (GSizeManipulator::kLeft | GSizeManipulator::kRight), GSizeManipulator::kRight);
    URect start;
    size->getOldSize(start);
    EXPECT_TRUE(start.isEqual(URect(100, 50, 300, 450)))
        << "the event's rectangle in the list: " << start.left << "," << start.top << " " << start.right << "," << start.bottom;
    EXPECT_TRUE(f.viewer->getSelection()->contains(event));
}

TEST(MEventImage, ColoursComeFromTheEventItsPartOrTheProjectsSet)
{
    FDefaultPool pool;
    FDefaultPool::setGlobal(&pool);
    PColorController::registerDefaults();
    ImageFixture f;
    auto* indexed = new NoteEvent(1.0, 1.0, 0);
    auto* outOfRange = new NoteEvent(2.0, 1.0, 0);
    indexed->getAttributes().setInt64(MEventImage::kColorIndexId, 4);
    outOfRange->getAttributes().setInt64(MEventImage::kColorIndexId, 16);
    fillNode(*f.node, {indexed, outOfRange});
    UColor color;
    EXPECT_TRUE(f.image().findEventColor(color, indexed, f.context.get()));
    EXPECT_EQ(color.getRGB(), 0xADD66Bu) << "the fifth colour of the project's set";
    EXPECT_FALSE(f.image().findEventColor(color, outOfRange, f.context.get()));

    // A note without a colour takes its part's.
    FRef<MListNode> partNode = FRef<MListNode>::adopt(new MListNode);
    auto* part = new NoteEvent(0.0, 4.0, 0);
    part->setNode(partNode.get());
    part->getAttributes().setInt64(MEventImage::kColorId, 0x102030);
    fillNode(*f.node, {part});
    auto* note = new NoteEvent(0.5, 0.5, 3);
    fillNode(*partNode, {note});
    FRef<MEditContext> partContext = FRef<MEditContext>::adopt(new MEditContext(f.context.get(), part));
    EXPECT_TRUE(f.image().findEventColor(color, note, partContext.get()));
    EXPECT_EQ(color.getRGB(), 0x102030u);
    EXPECT_EQ(f.image().getBodyColor(note, partContext.get()).getRGB(), 0x102030u);
    PTimeEditController::setColorizeEventBackground(false);
    EXPECT_EQ(f.image().getBodyColor(note, partContext.get()).getRGB(), UColor(7).getRGB());
    EXPECT_EQ(f.image().getContentColor(note, partContext.get()).getRGB(), 0x102030u);
    PTimeEditController::setColorizeEventBackground(true);

    PColorController::unregister();
    FDefaultPool::setGlobal(nullptr);
}
