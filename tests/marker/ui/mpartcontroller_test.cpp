// The part controller: its values, edits from the info line as undoable commands (mute as a
// direct switch), refused edits showing the real value again, and values disabled by locks.
#include <gtest/gtest.h>

#include "engine/mcontext.h"
#include "engine/mlistnode.h"
#include "engine/mpartevent.h"
#include "engine/mpartnode.h"
#include "engine/mtrackevent.h"
#include "frame/gui/core/uview.h"
#include "frame/values/ustringvalue.h"
#include "marker/ui/markerfixture.h"
#include "marker/ui/mpartcontroller.h"
#include "timeedit/editors/mlockvalue.h"
#include "timeedit/editors/mrelativetimevalue.h"
#include "transport/ttimevalue.h"

namespace {

// A part from 2 s to 6 s in a lane counting seconds, with its controller bound in the lane's context.
class PartControllerTest : public ::testing::Test {
protected:
    PartControllerTest()
        : lane(fAdopt(new MListNode("Keys"))), context(fAdopt(new MContext(song.root.get(), lane.get())))
    {
        part = new MPartEvent;
        auto* content = new MPartNode("Verse");
        part->setNode(content);
        content->release();
        part->setStart(2.0);
        part->setLength(4.0);
        lane->insertEvent(part);
        controller = fAdopt(new MPartController(part));
        controller->setKind(reinterpret_cast<intptr_t>(context.get()));
    }

    TTimeValue* time(const char* name) { return fCast<TTimeValue>(controller->getValueObject(name)); }
    // The user types a time in seconds into the start or end field.
    void typeTime(const char* name, double seconds)
    {
        time(name)->setSeconds(seconds);
        controller->update(time(name), 1);
    }
    void typeRaw(const char* name, double value)
    {
        auto* relative = fCast<MRelativeTimeValue>(controller->getValue(name));
        relative->setRawValue(value);
        controller->update(relative, 1);
    }
    void choose(const char* name, int32_t index)
    {
        UValue* value = controller->getValue(name);
        value->setValue(index);
        controller->update(value, 1);
    }

    MarkerSong song;
    FRef<MListNode> lane;
    FRef<MContext> context;
    MPartEvent* part; // the lane's
    FRef<MPartController> controller;
};

TEST_F(PartControllerTest, PublishesSevenValuesByTheirExactNames)
{
    EXPECT_EQ(controller->countParameters(), 7);
    EXPECT_STREQ(controller->getParameterTitle(1), "Start Position");
    EXPECT_EQ(controller->getParameterTitle(7), nullptr);
    EXPECT_EQ(controller->getValueObject("Name"), nullptr) << "names are compared exactly";
    EXPECT_STREQ(static_cast<UStringValue*>(controller->getValue("name"))->getString().getText(), "Verse");
    EXPECT_DOUBLE_EQ(time("start")->getSeconds(), 2.0);
    EXPECT_DOUBLE_EQ(time("end")->getSeconds(), 6.0);
    EXPECT_DOUBLE_EQ(fCast<MRelativeTimeValue>(controller->getValue("length"))->getRawValue(), 4.0);
    EXPECT_EQ(controller->getValue("start"), nullptr) << "a time value is no UValue";
    EXPECT_EQ(controller->getValueObject("start"), controller->getValueObject("start")) << "made once";
    for (int32_t i = 0; i < 7; ++i) {
        FRef<UView> view = fAdopt(controller->createParameterView(i));
        EXPECT_NE(view.get(), nullptr) << i;
    }
    EXPECT_EQ(controller->createParameterView(-1), nullptr);
}

TEST_F(PartControllerTest, EachEditIsOneUndoStepAndMuteIsNone)
{
    typeTime("start", -3.0);
    EXPECT_DOUBLE_EQ(part->getStart(), 0.0) << "a negative start moves the part to 0";
    EXPECT_EQ(song.undoSteps(), 1);
    EXPECT_EQ(song.lastTitle(), "Move Events");

    typeRaw("length", 100000.0);
    EXPECT_NEAR(part->getLength(), 86400.0, 1e-6) << "no part ends after a day";
    EXPECT_EQ(song.lastTitle(), "Size Events");

    choose("locked", MLockValue::kSize);
    EXPECT_TRUE(part->getFlags() & MEvent::kSizeLocked);
    EXPECT_EQ(song.lastTitle(), "Lock Event");
    choose("locked", 0);
    EXPECT_FALSE(part->getFlags() & MEvent::kSizeLocked);
    EXPECT_EQ(song.lastTitle(), "Unlock Event");
    EXPECT_EQ(song.undoSteps(), 4);

    choose("muted", 1);
    EXPECT_TRUE(part->isMuted());
    choose("muted", 0);
    EXPECT_FALSE(part->isMuted());
    EXPECT_EQ(song.undoSteps(), 4) << "muting stays out of the history";

    auto* name = static_cast<UStringValue*>(controller->getValue("name"));
    name->setString("Chorus");
    controller->update(name, 1);
    EXPECT_STREQ(part->getName(), "Chorus");

    for (int32_t i = 0; i < 4; ++i)
        song.undo();
    EXPECT_DOUBLE_EQ(part->getStart(), 2.0);
    EXPECT_DOUBLE_EQ(part->getLength(), 4.0);
}

TEST_F(PartControllerTest, RefusedEditsShowTheRealValueAgain)
{
    typeTime("end", 1.0); // before the start
    EXPECT_NEAR(part->getLength(), 0.0001, 1e-9) << "the part ends just after its start";
    EXPECT_EQ(song.undoSteps(), 1);
    song.undo();
    EXPECT_DOUBLE_EQ(part->getLength(), 4.0);

    typeTime("end", 6.0); // unchanged
    typeTime("start", 2.0);
    typeRaw("length", 0.0); // would end the part at its start
    EXPECT_EQ(song.undoSteps(), 0) << "refused edits leave no step";
    EXPECT_DOUBLE_EQ(part->getLength(), 4.0);
    EXPECT_DOUBLE_EQ(fCast<MRelativeTimeValue>(controller->getValue("length"))->getRawValue(), 4.0)
        << "the field shows the real length again";
}

TEST_F(PartControllerTest, LocksDisableTheirValues)
{
    for (const char* name : {"name", "length", "offset", "muted", "locked"})
        controller->getValueObject(name);
    part->setFlag(MEvent::kPositionLocked, true);
    controller->refresh(MPartController::kRefreshAll);
    EXPECT_FALSE(controller->getValue("offset")->isEnabled());
    EXPECT_TRUE(controller->getValue("length")->isEnabled());
    EXPECT_TRUE(controller->getValue("name")->isEnabled());
    EXPECT_TRUE(controller->getValue("locked")->isEnabled());
    EXPECT_EQ(controller->getValue("locked")->getValue(), MLockValue::kPosition);
}

} // namespace
