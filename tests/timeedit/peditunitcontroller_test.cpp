// Edit units seen from the frame, headless: what a plain unit contributes, the scrolled event area
// with its bar and zoom slider, the columns following a header or right-column width change, a unit
// frame announcing its event area's new left edge, and the lane control strip's clicks and drags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/fmessenger.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/gui/skinned/scriptedloop.h"
#include "frame/gui/skinned/uslider.h"
#include "timeedit/editors/planecontrolview.h"
#include "timeframefixture.h"

namespace {

// Hears what the frame and the lane strips send before the controller handles it.
class EditUnitRecordingController : public TestFrameController {
public:
    int32_t handleMessage(FMessage& message) override
    {
        if (message.isName("WorkArea Insets"))
            insets.push_back(message.getInt("InsetLeft"));
        if (message.getId() == kActionExecute)
            if (auto* action = fCast<GAction>(message.getObject("Action")))
                actions.emplace_back(action->getName().getText());
        return TestFrameController::handleMessage(message);
    }
    void windowResized(const URect& oldSize, const URect& bounds) override
    {
        ++relayouts;
        TestFrameController::windowResized(oldSize, bounds);
    }
    std::vector<int32_t> insets;
    std::vector<std::string> actions;
    int32_t relayouts = 0;
};

// A window's worth of framed units as lanes (or one unit alone).
struct LaneEditor {
    explicit LaneEditor(int32_t lanes)
    {
        controller = fAdopt(new EditUnitRecordingController);
        for (int32_t i = 0; i < lanes; ++i) {
            units.push_back(new TestFramedUnit(notes));
            controller->addUnit(units.back());
        }
        frame = controller->createFrame(URect(0, 0, 800, 600));
    }
    ~LaneEditor()
    {
        FMessenger::cancelMessages(controller.get());
        releaseFrame(*controller, frame);
    }
    PLaneControlView* strip(size_t i) const { return fCast<PLaneControlView>(units[i]->getLaneControlView()); }
    UPoint onScreen(size_t lane, int32_t y) const
    {
        UPoint p(100, controller->getLaneRow(units[lane])->getSize().top + y);
        return controller->getLanesContainer()->localToScreen(p);
    }

    TestTimeEditor notes;
    FRef<EditUnitRecordingController> controller;
    std::vector<TestFramedUnit*> units; // the controller's
    UView* frame = nullptr;
};

UScrollView* scrollViewIn(UView* parent)
{
    for (UView* child = parent->getFirstView(); child; child = parent->getNextView(child))
        if (auto* area = fCast<UScrollView>(child))
            return area;
    return nullptr;
}

USlider* sliderIn(UView* parent)
{
    for (UView* child = parent ? parent->getFirstView() : nullptr; child; child = parent->getNextView(child))
        if (auto* slider = fCast<USlider>(child))
            return slider;
    return nullptr;
}

} // namespace

TEST(PEditUnitController, PlainUnitGivesNoColumnsAndKeepsTheTimeDomain)
{
    auto unit = fAdopt(new PEditUnitController(0));
    bool forced = true;
    EXPECT_EQ(unit->getHeaderSize(), 0);
    EXPECT_EQ(unit->getRightSize(), 0);
    EXPECT_EQ(unit->getDefaultHeight(), 100);
    EXPECT_EQ(unit->createEventViewer(URect(0, 0, 100, 100), 0, 100), nullptr);
    EXPECT_EQ(unit->createOverview(URect(0, 0, 100, 38), forced), nullptr);
    EXPECT_EQ(unit->createTopView(URect(0, 0, 10, 10)), nullptr);
    EXPECT_FALSE(unit->installTools(nullptr));
    // The default range is 0 to 10 in whatever domain the caller asks in, and adds nothing to the
    // window's edit range.
    for (const TTimeDomain& domain : {TTimeDomain::seconds(), TTimeDomain::samples(48000.0)}) {
        TTime start(domain, 5.0);
        TTime end(domain, 5.0);
        EXPECT_FALSE(unit->getRangeStart(start));
        EXPECT_FALSE(unit->getRangeEnd(end));
        EXPECT_EQ(start.getDomain().getKind(), domain.getKind());
        EXPECT_DOUBLE_EQ(start.getValue(), 0.0);
        EXPECT_DOUBLE_EQ(end.getValue(), 10.0);
    }
    FMessage bare("Editor Broadcast");
    FMessage loaded("Editor Broadcast");
    loaded.setInt("Anything", 7);
    EXPECT_EQ(unit->handleMessage(bare), 2);
    EXPECT_EQ(unit->handleMessage(loaded), 2);

    // Alone in a window without the standard layout it adds nothing: the frame holds only the
    // controller's info line.
    auto controller = fAdopt(new TestFrameController);
    controller->addUnit(unit.get());
    unit->retain();
    UView* frame = controller->createFrame(URect(0, 0, 400, 300));
    int32_t children = 0;
    for (UView* child = frame->getFirstView(); child; child = frame->getNextView(child))
        ++children;
    EXPECT_EQ(children, 1);
    EXPECT_EQ(controller->getRulerView(), nullptr);
    releaseFrame(*controller, frame);
}

TEST(PEditUnitController, EditAreaPlacesBarAndZoomSliderByOptions)
{
    struct Case {
        int32_t options;
        bool verticalBar;
        bool sliderBeside; // a child of the parent, beside a narrower area
        bool sliderInside; // a child of the scroll view, under the bar
        uint32_t attachment;
    };
    const Case cases[] = {
        {1, true, false, false, 0xF00},
        {2, false, true, false, 0xF00},
        {3, true, false, true, 0xF00},
        {4, false, false, false, UView::kAttachLeft | UView::kAttachRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        TestTimeEditor notes;
        auto controller = fAdopt(new TestFrameController);
        auto* unit = new TestNoteUnit(notes); // 10 s of range
        controller->addUnit(unit);
        auto parent = fAdopt(new UView(URect(0, 0, 500, 300), "Parent"));
        controller->getTimeScale()->setDisplayKind(TTimeDomain::kSeconds);
        controller->getTimeScale()->setZoom(0.01);
        controller->updateScaleRange();
        auto* viewer = new TestEventViewer(URect(0, 0, 50, 40), notes.context.get(), nullptr);
        viewer->setScale(fAdopt(new UScale(1.0, 0.5, 4.0)).get());
        // The rectangle reaches past the parent: it is clipped to it.
        EXPECT_TRUE(unit->buildEditArea(parent.get(), viewer, URect(100, 0, 600, 300), c.options));
        UScrollView* area = scrollViewIn(parent.get());
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->getClient(), viewer);
        EXPECT_EQ(area->getVerticalBar() != nullptr, c.verticalBar);
        EXPECT_EQ(area->getAttachment(), c.attachment);
        const int32_t bar = c.sliderBeside ? 18 : 0;
        EXPECT_EQ(area->getSize().right, 500 - bar);
        USlider* beside = sliderIn(parent.get());
        USlider* inside = sliderIn(area);
        EXPECT_EQ(beside != nullptr, c.sliderBeside);
        EXPECT_EQ(inside != nullptr, c.sliderInside);
        if (beside) {
            EXPECT_TRUE(beside->getSize().isEqual(URect(482, 220, 500, 300)));
        }
        if (inside) {
            URect barRect;
            area->getVerticalBarRect(barRect);
            EXPECT_EQ(inside->getSize().top, barRect.bottom);
            EXPECT_EQ(inside->getSize().getHeight(), PEditUnitController::kZoomSliderHeight);
        }
        // The viewer fills at least the visible height and spans the edit range, scrolls with the
        // window and joined the unit.
        URect visible;
        area->getVisibleArea(visible);
        EXPECT_GE(viewer->getSize().getHeight(), visible.getHeight());
        EXPECT_EQ(viewer->getSize().getWidth(), 1000);
        EXPECT_EQ(viewer->getTimeScale(), controller->getTimeScale());
        EXPECT_EQ(area->getHorizontalScrollValue(), controller->getScrollValue());
        EXPECT_EQ(unit->getView(0), viewer);
        unit->removeView(viewer);
    }
}

TEST(PEditUnitController, InsetChangeMovesHeaderRightAndEventColumns)
{
    TestTimeEditor notes;
    auto controller = fAdopt(new TestFrameController);
    auto* unit = new PEditUnitController;
    controller->addUnit(unit);
    auto frame = fAdopt(new PTimeEditFrame(URect(0, 0, 800, 200), unit));
    auto* viewer = new TestEventViewer(URect(0, 0, 600, 200), notes.context.get(), nullptr);
    unit->buildEditArea(frame.get(), viewer, URect(100, 0, 700, 200), 1);
    struct Case {
        URect before;
        uint32_t attachment;
        URect after; // header grows by 20, the right column by 10
    };
    const Case cases[] = {
        {URect(0, 0, 100, 20), UView::kAttachLeft, URect(0, 0, 120, 20)},      // header, follows the left edge
        {URect(40, 20, 100, 40), 0, URect(60, 20, 120, 40)},                   // header cell, moves
        {URect(700, 0, 800, 20), UView::kAttachRight, URect(690, 0, 800, 20)}, // right column, follows
        {URect(700, 20, 760, 40), 0, URect(690, 20, 750, 40)},                 // right cell, moves
        {URect(100, 0, 700, 20), 0, URect(120, 0, 690, 20)},                   // stacked on the event area
        {URect(300, 0, 400, 20), 0, URect(300, 0, 400, 20)},                   // inside it: stays
    };
    std::vector<UView*> views;
    for (const Case& c : cases) {
        views.push_back(new UView(c.before, "Cell"));
        views.back()->setAttachment(int32_t(c.attachment));
        frame->addView(views.back());
    }
    EXPECT_TRUE(unit->changeWorkAreaInsets(20, 10));
    for (size_t i = 0; i < views.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(views[i]->getSize().isEqual(cases[i].after));
    }
    EXPECT_EQ(scrollViewIn(frame.get())->getSize().left, 120);
    EXPECT_EQ(scrollViewIn(frame.get())->getSize().right, 690);
    unit->removeView(viewer);
    unit->setFrame(nullptr);
    auto lonely = fAdopt(new PEditUnitController);
    EXPECT_FALSE(lonely->changeWorkAreaInsets(5, 5));
}

TEST(PTimeEditFrame, EventAreaEdgeBecomesTheWindowsHeaderWidth)
{
    LaneEditor editor(2);
    EditUnitRecordingController& controller = *editor.controller;
    TestFramedUnit& first = *editor.units[0];
    TestFramedUnit& second = *editor.units[1];
    UView* frame = first.getFrame();
    UScrollView* area = scrollViewIn(frame);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(controller.getInsetLeft(), TestFramedUnit::kHeader);

    // A wider header cell alone: the units relayout, no new header width.
    URect header = first.header->getSize();
    header.right += 5;
    frame->setChildSize(first.header, header, false);
    EXPECT_TRUE(controller.insets.empty());
    EXPECT_EQ(controller.relayouts, 1);

    // The event area's left edge dragged to 130: the window takes it, the other lane follows.
    URect size = area->getSize();
    size.left = 130;
    frame->setChildSize(area, size, false);
    ASSERT_EQ(controller.insets, std::vector<int32_t>{130});
    EXPECT_EQ(controller.relayouts, 2);
    EXPECT_EQ(controller.getInsetLeft(), 130);
    EXPECT_EQ(second.header->getSize().right, 130);
    EXPECT_EQ(scrollViewIn(second.getFrame())->getSize().left, 130);
}

TEST(PLaneControlView, StripsShowTheActiveUnitAndDoubleClicksSendByModifiers)
{
    LaneEditor editor(3);
    ASSERT_NE(editor.strip(0), nullptr);
    ASSERT_NE(editor.strip(2), nullptr);
    editor.units[2]->updateTitle(true);
    EXPECT_TRUE(editor.strip(2)->isActive());
    editor.units[2]->updateTitle(false);
    EXPECT_FALSE(editor.strip(2)->isActive());

    struct Case {
        int32_t modifiers;
        const char* sent;   // at once
        bool laneRemoved;   // "Cut EditLane" posted and carried out
    };
    const Case cases[] = {{1, nullptr, false}, {3, nullptr, false}, {0, "OwnWindow", false}, {2, nullptr, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modifiers);
        editor.controller->actions.clear();
        const int32_t lanes = editor.controller->countLanes();
        EXPECT_EQ(editor.strip(1)->sendDoubleClickAction(c.modifiers), c.sent || c.laneRemoved);
        EXPECT_EQ(editor.controller->actions.size(), c.sent ? 1u : 0u);
        if (c.sent && !editor.controller->actions.empty()) {
            EXPECT_EQ(editor.controller->actions[0], c.sent);
        }
        FMessenger::dispatchMessages();
        EXPECT_EQ(editor.controller->countLanes(), lanes - (c.laneRemoved ? 1 : 0));
    }
}

TEST(PLaneControlView, DragMovesTheLaneOnlyWhenReleasedOverAnother)
{
    LaneEditor editor(3);
    PLaneControlView* strip = editor.strip(2);
    ASSERT_NE(strip, nullptr);
    {
        // Over its own lane and then outside every lane: nothing is sent.
        ScriptedLoop loop;
        const UPoint own = editor.onScreen(2, 40);
        loop.hold(own.x, own.y, 0, 3).hold(own.x, own.y + 5000).release(own.x, own.y + 5000);
        EXPECT_TRUE(strip->trackLaneMove());
        EXPECT_FALSE(FMessenger::hasPending(editor.controller.get()));
    }
    {
        ScriptedLoop loop;
        const UPoint own = editor.onScreen(2, 40);
        const UPoint first = editor.onScreen(0, 60);
        loop.hold(own.x, own.y, 0, 2).hold(first.x, first.y, 0, 2).release(first.x, first.y);
        EXPECT_TRUE(strip->trackLaneMove());
    }
    FMessenger::dispatchMessages();
    EXPECT_EQ(editor.controller->getLaneIndex(editor.units[2]), 0);
    EXPECT_EQ(editor.controller->getLaneIndex(editor.units[0]), 1);
    // The bar stands at the top of a lane above the dragged one, at the bottom of one below.
    EXPECT_EQ(PLaneControlView::insertionBarY(URect(0, 10, 50, 90), 0, 2), 10);
    EXPECT_EQ(PLaneControlView::insertionBarY(URect(0, 10, 50, 90), 2, 0), 90);
}
