// The time edit controller on a test editor: zoom steps of 1.2 (the "Zoom In" and "Zoom Out"
// commands), zoom to a range, scrolling and the visible range, the snap switch command, the snap
// length request, the clamped time value, and the note view's hit tests.
#include <gtest/gtest.h>

#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/gui/core/uscrollvalue.h"
#include "frame/gui/core/uvalue.h"
#include "timeedit/ptimescalesnapvalue.h"
#include "collect/cmarray.h"
#include "timeviewfixture.h"
#include "transport/tvalue.h"

namespace {

int32_t command(PTimeEditController& controller, const char* category, const char* name, bool query = false)
{
    FRef<GAction> action = fAdopt(new GAction(category, name));
    FMessage message(query ? FMessageId::kActionQueryState : FMessageId::kActionExecute);
    message.setObject("Action", action.get(), false);
    return controller.handleMessage(message);
}

double seconds(const TTime& time) { return time.getSeconds(); }

} // namespace

TEST(PTimeEditController, ZoomCommandsStepByOnePointTwo)
{
    TestTimeEditor editor;
    PTimeScale* scale = editor.controller->getTimeScale();
    EXPECT_EQ(command(*editor.controller, "Zoom", "Zoom Out", true), 1);
    EXPECT_DOUBLE_EQ(scale->getZoom(), 0.01); // a query changes nothing
    EXPECT_EQ(command(*editor.controller, "Zoom", "Zoom Out"), 1);
    EXPECT_NEAR(scale->getZoom(), 0.012, 1e-8);
    EXPECT_EQ(command(*editor.controller, "Zoom", "Zoom In"), 1);
    EXPECT_EQ(command(*editor.controller, "Zoom", "Zoom In"), 1);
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
    EXPECT_NEAR(seconds(start), 2.0, 0.011);
    EXPECT_NEAR(seconds(end), 6.0, 0.011);
    EXPECT_NEAR(seconds(editor.controller->getVisibleStartValue()->getTime()), 2.0, 0.011);
    // An empty range zooms nowhere.
    EXPECT_FALSE(editor.controller->zoomToRange(start, start, true, false));
    // Scrolling by the shared value moves the visible range with it.
    editor.controller->getScrollValue()->setUserValue(300);
    ASSERT_TRUE(editor.controller->getVisibleRange(start, end));
    EXPECT_NEAR(seconds(start), 3.0, 0.011);
}

TEST(PTimeEditController, SnapCommandTogglesTheSwitchAndTheBaseStillHears)
{
    TestTimeEditor editor;
    EXPECT_FALSE(editor.controller->isSnapOn());
    command(*editor.controller, "Edit", "Snap On/Off", true);
    EXPECT_FALSE(editor.controller->isSnapOn());
    command(*editor.controller, "Edit", "Snap On/Off");
    EXPECT_TRUE(editor.controller->isSnapOn());
    command(*editor.controller, "Edit", "Snap On/Off");
    EXPECT_FALSE(editor.controller->isSnapOn());

    // The snap length goes out only while snapping is on.
    FRef<TTimeValue> result = fAdopt(new TTimeValue(TTimeDomain::seconds()));
    FMessage ask("GetSnapRange");
    ask.setObject("Result", result.get(), false);
    EXPECT_EQ(editor.controller->handleMessage(ask), -1);
    editor.controller->getSnapState()->setValue(1);
    editor.controller->getTimeScale()->getSnapValue()->setValue(2); // 100 ms
    EXPECT_EQ(editor.controller->handleMessage(ask), 1);
    EXPECT_NEAR(seconds(result->getTime()), 0.1, 1e-12);

    // A view snaps a released click to the entry; times before 0 land on 0.
    editor.view->onMouseUp(UPoint(123, 10));
    EXPECT_NEAR(seconds(editor.controller->getCursorTime()), 1.2, 1e-9);
}

TEST(PTimeEditController, TimeValueStaysInTheEditRange)
{
    TestTimeEditor editor;
    editor.controller->enableTimeValue(true);
    EXPECT_FALSE(editor.controller->getSwitchValue()->isEnabled());
    editor.controller->setTimeValueTime(TTime(TTimeDomain::seconds(), 25.0));
    EXPECT_DOUBLE_EQ(seconds(editor.controller->getTimeValueTime()), 10.0);
    editor.controller->setTimeValueTime(TTime(TTimeDomain::seconds(), -3.0));
    EXPECT_DOUBLE_EQ(seconds(editor.controller->getTimeValueTime()), 0.0);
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
    EXPECT_DOUBLE_EQ(seconds(start), 1.0);
    EXPECT_DOUBLE_EQ(seconds(end), 3.5);
}
