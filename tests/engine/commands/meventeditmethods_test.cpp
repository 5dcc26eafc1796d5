// The default edit methods: inserting silence and splitting ranges build undoable commands (and
// nothing in test mode); copying events is all or nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editmodel.h"
#include "engine/commands/maccessor.h"
#include "engine/commands/mcommandbuilder.h"
#include "engine/commands/mmacrocommand.h"
#include "engine/mcontext.h"
#include "engine/meventeditmethods.h"
#include "frame/base/fref.h"

namespace {

// Start, length and offset of lane A's events.
std::string spans(const EditModel& model)
{
    std::string out;
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(model.laneA->createAccessor(MAccessor::kRead));
    while (MEvent* event = accessor->getNext()) {
        char text[64];
        std::snprintf(text, sizeof text, "%g+%g/%g ", event->getStart(), event->getLength(), event->getOffset());
        out += text;
    }
    return out;
}

} // namespace

TEST(MEventEditMethods, RangeEditsBuildUndoableCommands)
{
    using Edit = bool (*)(MEventEditMethods&, MCommandBuilder&, MContext*, bool);
    struct Case {
        const char* name;
        Edit edit;
        std::string after;
    };
    const Case cases[] = {
        {"silence inside an event", [](MEventEditMethods& m, MCommandBuilder& b, MContext* c, bool test) {
             return m.insertSilence(b, c, 2.5, 1.0, test, false, nullptr);
         }, "0+1/0 2+0.5/0 3.5+0.5/0.5 5+1/0 7+1/0 "},
        // At an event's start the event moves whole.
        {"silence at a start", [](MEventEditMethods& m, MCommandBuilder& b, MContext* c, bool test) {
             return m.insertSilence(b, c, 4.0, 2.0, test, true, nullptr);
         }, "0+1/0 2+1/0 6+1/0 8+1/0 "},
        // Covered exactly: removed; straddling both ends: head and tail joined at from.
        {"delete an event's time", [](MEventEditMethods& m, MCommandBuilder& b, MContext* c, bool test) {
             return m.deleteTime(b, c, 2.0, 1.0, test, false, nullptr);
         }, "0+1/0 3+1/0 5+1/0 "},
        {"delete time inside one event", [](MEventEditMethods& m, MCommandBuilder& b, MContext* c, bool test) {
             return m.deleteTime(b, c, 4.25, 0.5, test, false, nullptr);
         }, "0+1/0 2+1/0 4+0.25/0 4.25+0.25/0.75 5.5+1/0 "},
        {"delete time inside events", [](MEventEditMethods& m, MCommandBuilder& b, MContext* c, bool test) {
             return m.deleteTime(b, c, 4.5, 2.0, test, true, nullptr);
         }, "0+1/0 2+1/0 4+0.5/0 4.5+0.5/0.5 "},
        // A gap stays where the range was.
        {"delete a range", [](MEventEditMethods& m, MCommandBuilder& b, MContext* c, bool test) {
             return m.deleteRange(b, c, 2.5, 4.0, test, nullptr, false);
         }, "0+1/0 2+0.5/0 6.5+0.5/0.5 "},
        // Crossing events are cut back to the range; the one inside stays.
        {"crop a range", [](MEventEditMethods& m, MCommandBuilder& b, MContext* c, bool test) {
             return m.cropRange(b, c, 2.5, 4.0, test, nullptr);
         }, "0+1/0 2.5+0.5/0.5 4+1/0 6+0.5/0 "},
        {"split at one point", [](MEventEditMethods& m, MCommandBuilder& b, MContext* c, bool test) {
             return m.splitRange(b, c, 4.5, 0.0, test, false, nullptr);
         }, "0+1/0 2+1/0 4+0.5/0 4.5+0.5/0.5 6+1/0 "},
        // An event covering the whole range is split twice.
        {"split inside an event", [](MEventEditMethods& m, MCommandBuilder& b, MContext* c, bool test) {
             return m.splitRange(b, c, 4.25, 0.5, test, false, nullptr);
         }, "0+1/0 2+1/0 4+0.25/0 4.25+0.5/0.25 4.75+0.25/0.75 6+1/0 "},
        // An event starting inside the range is split at its end.
        {"split a range", [](MEventEditMethods& m, MCommandBuilder& b, MContext* c, bool test) {
             return m.splitRange(b, c, 4.25, 2.5, test, false, nullptr);
         }, "0+1/0 2+1/0 4+0.25/0 4.25+0.75/0.25 6+0.75/0 6.75+0.25/0.75 "},
    };
    for (const Case& c : cases) {
        EditModel model;
        const std::string before = spans(model);
        FRef<MContext> context = FRef<MContext>::adopt(new MContext(model.root, model.laneA));
        MEventEditMethods& methods = MEventEditMethods::getDefault();
        {
            MCommandBuilder builder(model.root, nullptr, false);
            EXPECT_TRUE(c.edit(methods, builder, context.get(), true)) << c.name;
            EXPECT_TRUE(builder.isEmpty()) << c.name;
        }
        {
            MCommandBuilder builder(model.root, nullptr, false);
            EXPECT_TRUE(c.edit(methods, builder, context.get(), false)) << c.name;
            EXPECT_TRUE(builder.commit(c.name)) << c.name;
        }
        EXPECT_EQ(spans(model), c.after) << c.name;
        model.undo();
        EXPECT_EQ(spans(model), before) << c.name;
    }
}

TEST(MEventEditMethods, RefusalsLeaveTheBuilderEmpty)
{
    EditModel model;
    FRef<MContext> context = FRef<MContext>::adopt(new MContext(model.root, model.laneA));
    MEventEditMethods& methods = MEventEditMethods::getDefault();
    MCommandBuilder builder(model.root, nullptr, false);
    EXPECT_FALSE(methods.insertSilence(builder, context.get(), 1.0, 0.0, false, false, nullptr));
    EXPECT_FALSE(methods.splitRange(builder, context.get(), 1.0, -1.0, false, false, nullptr));
    // Nothing after the last event: test mode answers false.
    EXPECT_FALSE(methods.insertSilence(builder, context.get(), 9.0, 1.0, true, false, nullptr));
    model.events[1]->setFlag(MEvent::kOthersLocked, true);
    EXPECT_FALSE(methods.insertSilence(builder, context.get(), 2.5, 1.0, false, false, nullptr));
    EXPECT_TRUE(builder.isEmpty());
}

TEST(MEventEditMethods, CopyingIsAllOrNothingAndMutingIsDirect)
{
    EditModel model;
    MEventEditMethods& methods = *model.events[0]->getEditMethods();
    std::vector<MEvent*> output;
    ASSERT_TRUE(methods.copyEvents(model.root, {model.events[0], model.events[1]}, output, 0));
    ASSERT_EQ(output.size(), 2u);
    EXPECT_EQ(output[1]->getStart(), 2.0);
    for (MEvent* copy : output)
        copy->release();
    output.clear();
    EXPECT_FALSE(methods.copyEvents(model.root, {model.events[0], nullptr}, output, 0));
    EXPECT_TRUE(output.empty());

    FRef<MContext> context = FRef<MContext>::adopt(new MContext(model.root, model.laneA));
    EXPECT_TRUE(methods.setMuted(context.get(), model.events[2], true));
    EXPECT_TRUE(model.events[2]->isMuted());
    EXPECT_EQ(model.undoCount(), 0);
    EXPECT_EQ(methods.moveTo(context.get(), model.events[3], 7.5), model.events[3]);
}
