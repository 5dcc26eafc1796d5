// The snapper's seven modes over a grid, two events and the position cursor, with the 20-pixel
// magnet, the selection left out of event snapping, and the mode's grid flag and stored form.
#include <gtest/gtest.h>

#include "engine/mcontext.h"
#include "engine/mevent.h"
#include "engine/mlistnode.h"
#include "engine/mroot.h"
#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "frame/graphed/edit/geditunit.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/gui/core/udragpack.h"
#include "frame/storage/fattributes.h"
#include "frame/values/ustringvalue.h"
#include "frame/values/uvalue.h"
#include "project/psnapper.h"
#include "timeedit/editors/mtimeview.h"
#include "timeedit/editors/ptimeeditcontroller.h"
#include "timeedit/editors/ptimescale.h"

// A leaf event in seconds with a snap offset.
class SnapEvent : public MEvent {
    OX_CLASS(SnapEvent, MEvent)
public:
    SnapEvent(double start = 0.0, double length = 0.0, double snapOffset = 0.0)
        : start_(start), length_(length), snapOffset_(snapOffset)
    {
    }
    void setStart(double start) override { start_ = start; }
    double getStart() const override { return start_; }
    void setLength(double length) override { length_ = length; }
    double getLength() const override { return length_; }
    double getSnapOffset() const override { return snapOffset_; }
    MDataNode* getParentNode() const override { return parent_; }
    void setParentNode(MDataNode* node) override { parent_ = node; }

private:
    double start_, length_, snapOffset_;
    MDataNode* parent_ = nullptr;
};

OX_UNREGISTERED_CLASS(SnapEvent)

namespace {

// A controller whose transport and modifier keys the test sets.
class TestController : public PTimeEditController {
public:
    bool isTransportRunning() const override { return running; }
    int32_t getModifiersNow() const override { return modifiers; }
    bool running = false;
    int32_t modifiers = 0;
};

// 80 pixels a second, so the magnet reaches 0.25 s; the grid lies 1 s apart. Event A covers 2 to
// 2.5 s; event B covers 5 to 6 s with its snap point at 5.25 s.
struct Editor {
    Editor()
    {
        controller = fAdopt(new TestController);
        controller->setTimeScale(fAdopt(new PTimeScale(TTimeDomain::seconds(), 0.0, 80.0, 1.0)).get());
        controller->getSnapState()->setValue(1);
        unit = new GEditUnitController;
        controller->addUnit(unit);
        root = fAdopt(new MRoot);
        node = fAdopt(new MListNode("Events"));
        a = new SnapEvent(2.0, 0.5);
        b = new SnapEvent(5.0, 1.0, 0.25);
        node->insertEvent(a);
        node->insertEvent(b);
        context = fAdopt(new MContext(root.get(), node.get()));
        view = fAdopt(new MTimeView(URect(0, 0, 800, 100), nullptr));
        view->addContext(context.get());
        unit->addView(view.get());
        snapper = fAdopt(new PSnapper(unit, false));
        controller->setSnapper(snapper.get());
    }
    ~Editor() { unit->removeView(view.get()); }

    double snap(int32_t mode, double seconds, double cursor, bool* answer = nullptr)
    {
        snapper->getMode()->setValue(mode);
        controller->setCursorTime(TTime(TTimeDomain::seconds(), cursor));
        TTime time(TTimeDomain::seconds(), seconds);
        const bool snapped = snapper->snap(time, nullptr, 0);
        if (answer)
            *answer = snapped;
        return time.getValue();
    }

    FRef<TestController> controller;
    GEditUnitController* unit; // the controller's
    FRef<MRoot> root;
    FRef<MListNode> node;
    SnapEvent* a; // the node's
    SnapEvent* b; // the node's
    FRef<MContext> context;
    FRef<MTimeView> view;
    FRef<PSnapper> snapper;
};

} // namespace

TEST(PSnapper, EachModeSnapsTimesByItsRule)
{
    struct Case {
        const char* what;
        int32_t mode;
        double time, cursor;
        bool running;
        double expected;
    };
    const Case cases[] = {
        {"grid down", PSnapper::kGrid, 2.3, 9.0, false, 2.0},
        {"grid up", PSnapper::kGrid, 2.6, 9.0, false, 3.0},
        {"event end at exactly 20 px", PSnapper::kEvents, 2.75, 9.0, false, 2.5},
        {"event end 25 px away stays", PSnapper::kEvents, 2.8125, 9.0, false, 2.8125},
        {"snap point beats start and end", PSnapper::kEvents, 5.375, 9.0, false, 5.25},
        {"project start competes", PSnapper::kEvents, 0.125, 9.0, false, 0.0},
        {"shuffle leaves it", PSnapper::kShuffle, 2.3, 9.0, false, 2.3},
        {"cursor near", PSnapper::kMagneticCursor, 3.625, 3.5, false, 3.5},
        {"cursor far", PSnapper::kMagneticCursor, 3.875, 3.5, false, 3.875},
        {"cursor while playing", PSnapper::kMagneticCursor, 3.625, 3.5, true, 3.625},
        {"grid wins a tie with the cursor", PSnapper::kGridCursor, 3.75, 3.5, false, 4.0},
        {"cursor nearer than grid", PSnapper::kGridCursor, 3.625, 3.5, false, 3.5},
        {"grid only while playing", PSnapper::kGridCursor, 3.625, 3.5, true, 4.0},
        {"cursor wins a tie with an edge", PSnapper::kEventsCursor, 2.625, 2.75, false, 2.75},
        {"edge nearer than cursor", PSnapper::kEventsCursor, 2.5625, 2.75, false, 2.5},
        {"edge while playing", PSnapper::kEventsCursor, 2.625, 2.75, true, 2.5},
        {"nothing within reach", PSnapper::kEventsCursor, 3.5, 4.5, false, 3.5},
        {"edge nearer than grid", PSnapper::kEventsGridCursor, 2.4375, 9.0, false, 2.5},
        {"edge and cursor tie: edge (as grid) wins", PSnapper::kEventsGridCursor, 2.625, 2.75, false, 2.5},
        {"cursor nearer than grid, no edge", PSnapper::kEventsGridCursor, 3.25, 3.375, false, 3.375},
        {"grid when nothing else", PSnapper::kEventsGridCursor, 3.625, 9.0, false, 4.0},
    };
    Editor editor;
    for (const Case& c : cases) {
        editor.controller->running = c.running;
        bool answer = true;
        EXPECT_DOUBLE_EQ(editor.snap(c.mode, c.time, c.cursor, &answer), c.expected) << c.what;
        EXPECT_EQ(answer, c.mode != PSnapper::kShuffle) << c.what;
    }
}

TEST(PSnapper, SnappingOffOnlyKeepsTimesFromGoingNegative)
{
    Editor editor;
    editor.controller->getSnapState()->setValue(0);
    EXPECT_DOUBLE_EQ(editor.snap(PSnapper::kGrid, -0.5, 9.0), 0.0);
    EXPECT_DOUBLE_EQ(editor.snap(PSnapper::kGrid, 3.2, 9.0), 3.2);
    EXPECT_FALSE(editor.snapper->isShuffle());
}

TEST(PSnapper, EventsWithoutAnyEventLookedAtLeaveTheTime)
{
    Editor editor;
    for (SnapEvent* event : {editor.a, editor.b}) {
        ASSERT_TRUE(editor.node->removeEvent(event));
        event->release();
    }
    // 0 s lies within reach but, with no event looked at, is not a candidate.
    EXPECT_DOUBLE_EQ(editor.snap(PSnapper::kEvents, 0.125, 9.0), 0.125);
}

TEST(PSnapper, DraggedSelectionIsNoCandidateUnlessAModifierReadmitsIt)
{
    Editor editor;
    editor.view->getSelection()->add(editor.a);
    EXPECT_DOUBLE_EQ(editor.snap(PSnapper::kEvents, 2.625, 9.0), 2.625);
    // A drag from this view keeps its selection out; one from elsewhere snaps to every event.
    TTime time(TTimeDomain::seconds(), 2.625);
    FRef<UDragPack> own = fAdopt(new UDragPack(new UIntValue, editor.view.get(), 0));
    editor.snapper->snap(time, own.get(), 0);
    EXPECT_DOUBLE_EQ(time.getValue(), 2.625);
    MTimeView elsewhere;
    FRef<UDragPack> foreign = fAdopt(new UDragPack(new UIntValue, &elsewhere, 0));
    editor.snapper->snap(time, foreign.get(), 0);
    EXPECT_DOUBLE_EQ(time.getValue(), 2.5);

    editor.controller->modifiers = 0x2;
    EXPECT_DOUBLE_EQ(editor.snap(PSnapper::kEvents, 2.625, 9.0), 2.625) << "flag 0x8 is off";
    editor.controller->setOptions(PTimeEditController::kSnapToSelectionWithModifier);
    EXPECT_DOUBLE_EQ(editor.snap(PSnapper::kEvents, 2.625, 9.0), 2.5);
}

TEST(PSnapper, ShuffleSnapsNothingAndSaysSo)
{
    Editor editor;
    editor.snapper->getMode()->setValue(PSnapper::kShuffle);
    EXPECT_TRUE(editor.snapper->isShuffle());
    double x = 123.0;
    EXPECT_FALSE(editor.snapper->snapX(x, 0));
    EXPECT_DOUBLE_EQ(x, 123.0);
    editor.snapper->getMode()->setValue(PSnapper::kGrid);
    x = 123.0; // 1.5375 s: the grid line at 2 s lies at 160 px
    EXPECT_TRUE(editor.snapper->snapX(x, 0));
    EXPECT_DOUBLE_EQ(x, 160.0);
}

TEST(PSnapper, ModeSetsTheGridFlagAndIsStoredAsMode)
{
    Editor editor;
    PTimeScale* scale = editor.controller->getTimeScale();
    const bool grid[PSnapper::kModeCount] = {true, false, true, false, true, false, true};
    for (int32_t mode = 0; mode < PSnapper::kModeCount; ++mode) {
        editor.snapper->getMode()->setUserValue(mode);
        EXPECT_EQ((scale->getFlags() & PTimeScale::kGrid) != 0, grid[mode]) << mode;
    }

    FAttributes attributes;
    ASSERT_TRUE(editor.snapper->store(attributes));
    Editor other;
    other.snapper->getMode()->setUserValue(PSnapper::kGrid);
    ASSERT_TRUE(other.snapper->restore(attributes));
    EXPECT_EQ(other.snapper->getModeIndex(), PSnapper::kEventsGridCursor);
    EXPECT_EQ(other.controller->getTimeScale()->getFlags() & PTimeScale::kGrid, PTimeScale::kGrid);

    // A clone shares the mode value.
    FRef<PSnapper> copy = fAdopt(static_cast<PSnapper*>(editor.snapper->clone()));
    EXPECT_EQ(copy->getMode(), editor.snapper->getMode());
}

TEST(PSnapper, ZeroCrossingFollowsTheProgramWideValue)
{
    PSnapper::createZeroCrossingValue();
    UValue* value = PSnapper::getZeroCrossingValue();
    ASSERT_NE(value, nullptr);
    PSnapper snapper;
    value->setValue(1);
    EXPECT_TRUE(snapper.isZeroCrossing());
    value->setValue(0);
    EXPECT_FALSE(snapper.isZeroCrossing());
}
