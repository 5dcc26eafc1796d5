// The time edit controller on a test editor: zoom steps of 1.2 (the "Zoom In" and "Zoom Out"
// commands), zoom to a range, scrolling and the visible range, the snap switch command, the snap
// length request, the clamped time value, and the note view's hit tests.
#include <gtest/gtest.h>

#include "collect/cmarray.h"
#include "frame/base/fdefaults.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/commands/gcommandmanager.h"
#include "frame/storage/fattributes.h"
#include "frame/values/uscrollvalue.h"
#include "frame/values/uvalue.h"
#include "timeedit/editors/ptimescalesnapvalue.h"
#include "timeedit/editors/ptimesnapper.h"
#include "timeviewfixture.h"
#include "transport/ttimevalue.h"

namespace {

int32_t timeEditControllerCommand(PTimeEditController& controller, const char* category, const char* name, bool query = false)
{
    FRef<GAction> action = fAdopt(new GAction(category, name));
    FMessage message(query ? FMessageId::kActionQueryState : FMessageId::kActionExecute);
    message.setObject("Action", action.get(), false);
    return controller.handleMessage(message);
}

double timeEditControllerSeconds(const TTime& time) { return time.getSeconds(); }

} // namespace

TEST(PTimeEditController, ZoomCommandsStepByOnePointTwo)
{
    TestTimeEditor editor;
    PTimeScale* scale = editor.controller->getTimeScale();
    EXPECT_EQ(timeEditControllerCommand(*editor.controller, "Zoom", "Zoom Out", true), 1);
    EXPECT_DOUBLE_EQ(scale->getZoom(), 0.01); // a query changes nothing
    EXPECT_EQ(timeEditControllerCommand(*editor.controller, "Zoom", "Zoom Out"), 1);
    EXPECT_NEAR(scale->getZoom(), 0.012, 1e-8);
    EXPECT_EQ(timeEditControllerCommand(*editor.controller, "Zoom", "Zoom In"), 1);
    EXPECT_EQ(timeEditControllerCommand(*editor.controller, "Zoom", "Zoom In"), 1);
    EXPECT_NEAR(scale->getZoom(), 0.01 / 1.2, 1e-8);
}

TEST(PTimeEditController, ZoomToARangeFillsTheVisibleWidthAndScrollsThere)
{
    TestTimeEditor editor;
    ASSERT_TRUE(editor.controller->zoomToRange(TTime(TTimeDomain::seconds(), 2.0), TTime(TTimeDomain::seconds(), 6.0),
                                               true, false));
    PTimeScale* scale = editor.controller->getTimeScale();
    EXPECT_NEAR(scale->getZoom(), 0.01, 1e-7); // 4 s over 400 pixels
    TTime start;
    TTime end;
    ASSERT_TRUE(editor.controller->getVisibleRange(start, end));
    EXPECT_NEAR(timeEditControllerSeconds(start), 2.0, 0.011);
    EXPECT_NEAR(timeEditControllerSeconds(end), 6.0, 0.011);
    EXPECT_NEAR(timeEditControllerSeconds(editor.controller->getVisibleStartValue()->getTime()), 2.0, 0.011);
    // An empty range zooms nowhere.
    EXPECT_FALSE(editor.controller->zoomToRange(start, start, true, false));
    // Scrolling by the shared value moves the visible range with it.
    editor.controller->getScrollValue()->setUserValue(300);
    ASSERT_TRUE(editor.controller->getVisibleRange(start, end));
    EXPECT_NEAR(timeEditControllerSeconds(start), 3.0, 0.011);
}

TEST(PTimeEditController, SnapCommandTogglesTheSwitchAndTheBaseStillHears)
{
    TestTimeEditor editor;
    EXPECT_FALSE(editor.controller->isSnapOn());
    timeEditControllerCommand(*editor.controller, "Edit", "Snap On/Off", true);
    EXPECT_FALSE(editor.controller->isSnapOn());
    timeEditControllerCommand(*editor.controller, "Edit", "Snap On/Off");
    EXPECT_TRUE(editor.controller->isSnapOn());
    timeEditControllerCommand(*editor.controller, "Edit", "Snap On/Off");
    EXPECT_FALSE(editor.controller->isSnapOn());

    // The snap length goes out only while snapping is on.
    FRef<TTimeValue> result = fAdopt(new TTimeValue(TTimeDomain::seconds()));
    FMessage ask("GetSnapRange");
    ask.setObject("Result", result.get(), false);
    EXPECT_EQ(editor.controller->handleMessage(ask), -1);
    editor.controller->getSnapState()->setValue(1);
    editor.controller->getTimeScale()->getSnapValue()->setValue(2); // 100 ms
    EXPECT_EQ(editor.controller->handleMessage(ask), 1);
    EXPECT_NEAR(timeEditControllerSeconds(result->getTime()), 0.1, 1e-12);

    // A view snaps a released click to the entry; times before 0 land on 0.
    editor.view->onMouseUp(UPoint(123, 10));
    EXPECT_NEAR(timeEditControllerSeconds(editor.controller->getCursorTime()), 1.2, 1e-9);
}

TEST(PTimeEditController, TimeValueStaysInTheEditRange)
{
    TestTimeEditor editor;
    editor.controller->enableTimeValue(true);
    EXPECT_FALSE(editor.controller->getSwitchValue()->isEnabled());
    editor.controller->setTimeValueTime(TTime(TTimeDomain::seconds(), 25.0));
    EXPECT_DOUBLE_EQ(timeEditControllerSeconds(editor.controller->getTimeValueTime()), 10.0);
    editor.controller->setTimeValueTime(TTime(TTimeDomain::seconds(), -3.0));
    EXPECT_DOUBLE_EQ(timeEditControllerSeconds(editor.controller->getTimeValueTime()), 0.0);
}

TEST(MTimeView, FindsTheEventUnderThePointAndInARectangle)
{
    TestTimeEditor editor;
    TestNote* a = editor.addNote(1.0, 1.0, 60);
    TestNote* b = editor.addNote(1.5, 1.0, 60); // overlaps a, starts later: on top
    TestNote* c = editor.addNote(3.0, 0.5, 62);
    const int32_t y60 = (127 - 60) * TestNoteView::kRow + 1;
    MEvent* found = nullptr;
    MContext* context = nullptr;
    ASSERT_TRUE(editor.view->findEventAt(UPoint(170, y60), found, context));
    EXPECT_EQ(found, b);
    EXPECT_EQ(context, editor.context.get());
    ASSERT_TRUE(editor.view->findEventAt(UPoint(120, y60), found, context));
    EXPECT_EQ(found, a);
    EXPECT_FALSE(editor.view->findEventAt(UPoint(320, y60), found, context));

    // Value-ordered: the highest value drawn last wins where notes of two pitches meet.
    editor.view->setViewerFlag(MTimeView::kValueOrdered, true);
    ASSERT_TRUE(editor.view->findEventAt(UPoint(170, y60), found, context));
    EXPECT_EQ(found, b);
    editor.view->setViewerFlag(MTimeView::kValueOrdered, false);

    CmArray inside;
    EXPECT_TRUE(editor.view->findObjectsInRect(URect(250, 0, 400, 512), inside));
    ASSERT_EQ(inside.getCount(), 2);
    EXPECT_EQ(inside.at(1), c);

    TTime start;
    TTime end;
    ASSERT_TRUE(editor.view->getDataRange(start, end));
    EXPECT_DOUBLE_EQ(timeEditControllerSeconds(start), 1.0);
    EXPECT_DOUBLE_EQ(timeEditControllerSeconds(end), 3.5);
}

// Editor settings come back on reopen; values from a file outside their range are ignored.
TEST(PTimeEditController, SettingsComeBackAndBadValuesAreIgnored)
{
    FDefaults settings("Test Time Editor", 1);
    PTimeEditController::registerDefaults(&settings, 1);
    {
        TestTimeEditor editor;
        editor.controller->getTimeScale()->setDisplayKind(TTimeDomain::kFrames25);
        editor.controller->getTimeScale()->getSnapValue()->setValue(1);
        editor.controller->getSnapState()->setValue(1);
        editor.controller->getTimeScale()->setZoom(0.02);
        editor.controller->storeLayout(&settings);
    }
    {
        TestTimeEditor editor;
        editor.controller->getTimeScale()->getSnapValue();
        editor.controller->restoreLayout(&settings);
        PTimeScale* scale = editor.controller->getTimeScale();
        EXPECT_EQ(scale->getDisplayKind(), TTimeDomain::kFrames25);
        EXPECT_EQ(scale->getSnapIndex(), 1);
        EXPECT_TRUE(editor.controller->isSnapOn());
        EXPECT_NEAR(scale->getZoom(), 0.02, 1e-12);
    }
    for (int32_t format : {11, -7, 1 << 30}) {
        settings.setInt("Display Format", format);
        settings.setInt("Tool Selected", 1000);
        settings.setInt("Tool Option Selected", -5);
        TestTimeEditor editor;
        editor.controller->restoreLayout(&settings);
        EXPECT_EQ(editor.controller->getTimeScale()->getDisplayKind(), TTimeDomain::kSeconds) << format;
    }
}

// A snapper that keeps answering a point to the right of every x: the walk left stops after one
// grid step instead of running towards the smallest integer.
class RightwardSnapper : public PTimeSnapper {
public:
    using PTimeSnapper::PTimeSnapper;
    bool snapX(double& x, int32_t) override
    {
        ++asked;
        x += 1000.0;
        return true;
    }
    int asked = 0;
};

TEST(PTimeView, WalkingLeftForASnapPointEnds)
{
    TestTimeEditor editor;
    auto snapper = fAdopt(new RightwardSnapper(editor.unit));
    editor.controller->setSnapper(snapper.get());
    int32_t x = 0;
    EXPECT_FALSE(editor.view->snapAtOrLeftOf(300, x));
    EXPECT_EQ(x, 300);
    EXPECT_LE(snapper->asked, 101); // the grid step at 0.01 s a pixel is 100 pixels
    snapper->asked = 0;
    EXPECT_FALSE(editor.view->snapAtOrLeftOf(3, x));
    EXPECT_EQ(snapper->asked, 4); // 3, 2, 1, 0: the left edge
}

TEST(PTimeEditController, WindowLayoutAttributesOutsideTheirRangeAreIgnored)
{
    TestTimeEditor editor;
    PTimeScale* scale = editor.controller->getTimeScale();
    scale->getSnapValue()->setValue(2);
    FRef<FAttributes> attributes = fAdopt(new FAttributes);
    editor.controller->storeTimeLine(*attributes);
    attributes->setInt64("DisplayDomain", 42);
    attributes->setInt64("SnapMode", 17);
    scale->getSnapValue()->setValue(1);
    editor.controller->restoreTimeLine(*attributes);
    EXPECT_EQ(scale->getDisplayKind(), TTimeDomain::kSeconds);
    EXPECT_EQ(scale->getSnapIndex(), 1);
    attributes->setInt64("DisplayDomain", TTimeDomain::kFrames30);
    attributes->setInt64("SnapMode", 4);
    editor.controller->restoreTimeLine(*attributes);
    EXPECT_EQ(scale->getDisplayKind(), TTimeDomain::kFrames30);
    EXPECT_EQ(scale->getSnapIndex(), 4);
}

TEST(PTimeEditController, DefaultKeysOfTheTimeLineCommands)
{
    FRef<GCommandManager> commands = fAdopt(new GCommandManager);
    PTimeEditController::registerDefaultKeyCommands();
    EXPECT_EQ(commands->getShortcut("Zoom", "Zoom Out").character, 'G');
    EXPECT_EQ(commands->getShortcut("Zoom", "Zoom In").character, 'H');
    EXPECT_EQ(commands->getShortcut("Edit", "Snap On/Off").character, 'J');
    EXPECT_EQ(commands->getShortcut("Edit", "Autoscroll").character, 'F');
}
