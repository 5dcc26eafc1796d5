// The marker controller and the renumbering command: values by marker kind, renumbering with
// swaps and refusals as one undo step, and clamped ends of cycle markers.
#include <gtest/gtest.h>

#include "engine/commands/minsertcommand.h"
#include "engine/mcontext.h"
#include "frame/values/ustringvalue.h"
#include "marker/mmarkeridcommand.h"
#include "marker/ui/markerfixture.h"
#include "marker/ui/mmarkereventcontroller.h"
#include "transport/ttimevalue.h"

namespace {

class MarkerControllerTest : public ::testing::Test {
protected:
    MarkerControllerTest() : context(fAdopt(new MContext(song.root.get(), song.node()))) {}

    FRef<MMarkerEventController> controllerFor(MMarkerEvent* marker)
    {
        auto controller = fAdopt(new MMarkerEventController(marker));
        controller->setKind(reinterpret_cast<intptr_t>(context.get()));
        return controller;
    }
    void typeId(MMarkerEventController& controller, int32_t id)
    {
        UValue* value = controller.getValue("id");
        value->setValue(id);
        controller.update(value, 1);
    }
    MRangeMarkerEvent* addRange(int32_t id, double start, double length)
    {
        auto* range = new MRangeMarkerEvent;
        range->setId(id);
        range->setStart(start);
        range->setLength(length);
        auto* command = new MInsertCommand(range, song.node());
        command->execute("Insert Marker", song.root.get());
        command->release();
        return range;
    }

    MarkerSong song;
    FRef<MContext> context;
};

TEST_F(MarkerControllerTest, PointMarkersHaveThreeValuesRangesFive)
{
    MMarkerEvent* marker = song.insertAt(2.0);
    auto point = controllerFor(marker);
    EXPECT_EQ(point->countParameters(), 3);
    EXPECT_EQ(point->getValueObject("end"), nullptr);
    EXPECT_EQ(point->getValueObject("length"), nullptr);
    EXPECT_EQ(point->getValue("id")->getValue(), 3);
    EXPECT_NEAR(fCast<TTimeValue>(point->getValueObject("start"))->getSeconds(), 2.0, 1e-9);

    auto range = controllerFor(addRange(1, 0.0, 960.0));
    EXPECT_EQ(range->countParameters(), 5);
    EXPECT_STREQ(range->getParameterTitle(4), "Length");
    EXPECT_NE(range->getValueObject("end"), nullptr);
    EXPECT_EQ(range->getParameterTitle(5), nullptr);
}

TEST_F(MarkerControllerTest, RenumberingSwapsWithAnEditableMarkerAndRefusesLocators)
{
    MMarkerEvent* third = song.insertAt(1.0);
    MMarkerEvent* fifth = song.insertAt(2.0);
    fifth->setId(5);
    const int32_t before = song.undoSteps();
    auto controller = controllerFor(third);

    typeId(*controller, 5);
    EXPECT_EQ(third->getId(), 5);
    EXPECT_EQ(fifth->getId(), 3) << "the numbers swap";
    EXPECT_EQ(song.undoSteps(), before + 1);
    EXPECT_EQ(song.lastTitle(), "Set ID");
    song.undo();
    EXPECT_EQ(third->getId(), 3);
    EXPECT_EQ(fifth->getId(), 5);
    song.redo();
    EXPECT_EQ(third->getId(), 5);
    song.undo();

    for (int32_t locator : {1, 2}) {
        typeId(*controller, locator);
        EXPECT_EQ(third->getId(), 3) << locator;
        EXPECT_EQ(controller->getValue("id")->getValue(), 3) << "the field shows the old number again";
    }
    EXPECT_EQ(song.undoSteps(), before) << "refused numbers leave no step";

    typeId(*controller, 7); // free
    EXPECT_EQ(third->getId(), 7);
}

TEST_F(MarkerControllerTest, RangeMarkersNumberApartFromPositionMarkers)
{
    MMarkerEvent* marker = song.insertAt(1.0); // number 3
    MRangeMarkerEvent* first = addRange(1, 0.0, 480.0);
    MRangeMarkerEvent* second = addRange(2, 0.0, 480.0);
    FRef<MMarkerIdCommand> command = fAdopt(new MMarkerIdCommand(second, song.device, 3));
    command->execute("Set ID", song.root.get());
    EXPECT_EQ(second->getId(), 3) << "a position marker's number is free for a range";
    EXPECT_EQ(marker->getId(), 3);
    FRef<MMarkerIdCommand> swap = fAdopt(new MMarkerIdCommand(first, song.device, 3));
    swap->execute("Set ID", song.root.get());
    EXPECT_EQ(first->getId(), 3);
    EXPECT_EQ(second->getId(), 1);
    EXPECT_EQ(marker->getId(), 3);
}

TEST_F(MarkerControllerTest, EditsBecomeCommandsAndEndsAreClamped)
{
    MRangeMarkerEvent* range = addRange(1, 0.0, 960.0);
    auto controller = controllerFor(range);
    auto* end = fCast<TTimeValue>(controller->getValueObject("end"));
    end->setSeconds(100000.0);
    controller->update(end, 1);
    EXPECT_NEAR(context->getEndSeconds(range), 86400.0, 1e-6);
    EXPECT_EQ(song.lastTitle(), "Size Events");

    end->setSeconds(-1.0);
    controller->update(end, 1);
    EXPECT_NEAR(context->getEndSeconds(range), context->getStartSeconds(range) + 0.0001, 1e-6);

    auto* start = fCast<TTimeValue>(controller->getValueObject("start"));
    const int32_t steps = song.undoSteps();
    start->setSeconds(context->getStartSeconds(range));
    controller->update(start, 1);
    EXPECT_EQ(song.undoSteps(), steps) << "an unchanged start issues no command";
    start->setSeconds(3.0);
    controller->update(start, 1);
    EXPECT_NEAR(context->getStartSeconds(range), 3.0, 1e-6);
    EXPECT_EQ(song.lastTitle(), "Move Events");

    auto* name = static_cast<UStringValue*>(controller->getValue("name"));
    name->setString("Bridge");
    controller->update(name, 1);
    EXPECT_STREQ(range->getName(), "Bridge");
    name->setString("");
    controller->update(name, 1);
    EXPECT_STREQ(range->getName(), "");
}

} // namespace
