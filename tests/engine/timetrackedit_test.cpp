// Range edits on the tempo and signature tracks: the commands each edit gathers, the maps after the
// edit, and undo back to the maps as they were.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "collect/cmlinkedlist.h"
#include "engine/commands/maccessor.h"
#include "engine/commands/mcommandbuilder.h"
#include "engine/commands/minsertcommand.h"
#include "engine/commands/mmacrocommand.h"
#include "engine/commands/mmovecommand.h"
#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/meventeditmethods.h"
#include "engine/mroot.h"
#include "engine/msignaturecommands.h"
#include "engine/msignaturetrackevent.h"
#include "engine/mtempoevent.h"
#include "engine/mtempotrackevent.h"
#include "engine/mtimesignatureevent.h"
#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "frame/graphed/actions/gactionprocessor.h"

namespace {

std::string tempoText(const MTempoEvent& event)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.5f=%g%s", event.getStart(), double(event.getTempo()),
                  event.getFunction() == mtempo::kRamp ? "r" : "");
    return text;
}

// The tempo map as "position=bpm" (r for a ramp).
std::string tempoMap(MRoot* root)
{
    std::string out;
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(root->getTempoTrack()->getNode()->createAccessor(MAccessor::kRead));
    while (MEvent* event = accessor->getNext())
        out += tempoText(*static_cast<MTempoEvent*>(event)) + " ";
    return out;
}

// The signatures as "position=n/d".
std::string signatures(MRoot* root)
{
    std::string out;
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(root->getSignatureTrack()->getNode()->createAccessor(MAccessor::kRead));
    while (MEvent* event = accessor->getNext()) {
        auto* s = static_cast<MTimeSignatureEvent*>(event);
        out += std::to_string(s->getPosition()) + "=" + std::to_string(s->getNumerator()) + "/" +
               std::to_string(s->getDenominator()) + " ";
    }
    return out;
}

// The gathered tempo commands: "+event" inserted, "-position" removed, "position>target" moved.
std::string tempoCommands(MCommandBuilder& builder)
{
    std::string out;
    MMacroCommand* macro = builder.getMacro();
    for (int32_t i = 0; macro && i < macro->countCommands(); ++i) {
        MCommand* command = macro->getCommandAt(i);
        CmLinkedList events;
        command->collectObjects(nullptr, &events);
        auto* event = static_cast<MEvent*>(events.at(0));
        char text[64];
        if (auto* insert = dynamic_cast<MInsertCommand*>(command))
            out += "+" + tempoText(*static_cast<MTempoEvent*>(insert->getEvent()));
        else if (auto* move = dynamic_cast<MMoveInsideCommand*>(command)) {
            std::snprintf(text, sizeof text, "%g>%g", event->getStart(), move->getStartValue());
            out += text;
        } else if (command->isKindOf("MRemoveCommand")) {
            std::snprintf(text, sizeof text, "-%g", event->getStart());
            out += text;
        } else
            out += command->getClass().getName();
        out += " ";
    }
    return out;
}

class TimeTrackEditTest : public ::testing::Test {
protected:
    TimeTrackEditTest() { fresh(); }
    ~TimeTrackEditTest() override { rootContext.reset(); }

    // A new project; a context never outlives its root.
    void fresh()
    {
        rootContext.reset();
        root = fAdopt(new MRoot(nullptr, "Song"));
        root->setLength(300.0);
        rootContext = fAdopt(new MContext(root.get()));
    }

    void addTempo(double position, float bpm, int32_t function)
    {
        FRef<MAccessor>::adopt(root->getTempoTrack()->getNode()->createAccessor(MAccessor::kWrite))
            ->insert(new MTempoEvent(position, bpm, function));
    }

    // The edit over ticks from..to on the track, through its own edit methods; commits it when the
    // builder got anything.
    using Edit = bool (MEventEditMethods::*)(MCommandBuilder&, MContext*, double, double, bool, bool, MAccessor*);
    bool edit(MEvent* track, Edit operation, double fromTicks, double toTicks, bool test, std::string* gathered)
    {
        FRef<MContext> context = FRef<MContext>::adopt(new MContext(rootContext.get(), track));
        const double from = context->toSeconds(fromTicks);
        const double length = context->toSeconds(toTicks) - from;
        MCommandBuilder builder(root.get(), nullptr, false);
        const bool answer = (track->getEditMethods()->*operation)(builder, context.get(), from, length, test, false,
                                                                  nullptr);
        if (gathered)
            *gathered = tempoCommands(builder);
        if (test) {
            EXPECT_TRUE(builder.isEmpty()) << "test mode gathers nothing";
        } else if (!builder.isEmpty()) {
            EXPECT_TRUE(builder.commit("Edit"));
        }
        return answer;
    }

    void undo() { root->getActionProcessor()->undo(); }

    FRef<MRoot> root;
    FRef<MContext> rootContext;
};

TEST_F(TimeTrackEditTest, TempoInsertSilenceRepeatsTheCurveAndBridgesTheEnd)
{
    MEvent* tempo = root->getTempoTrack();
    addTempo(1920.0, 90.0f, mtempo::kJump);
    addTempo(3840.0, 60.0f, mtempo::kJump);
    const std::string before = tempoMap(root.get());
    EXPECT_TRUE(edit(tempo, &MEventEditMethods::insertSilence, 1000.0, 3000.0, true, nullptr));
    EXPECT_FALSE(edit(tempo, &MEventEditMethods::insertSilence, 4000.0, 5000.0, true, nullptr))
        << "nothing after the point";

    std::string gathered;
    ASSERT_TRUE(edit(tempo, &MEventEditMethods::insertSilence, 1000.0, 3000.0, false, &gathered));
    EXPECT_EQ(gathered, "+1920.00000=90 1920>3920 3840>5840 +2999.99999=90 +3000.00001=120 ");
    EXPECT_EQ(tempoMap(root.get()),
              "0.00000=120 1920.00000=90 2999.99999=90 3000.00001=120 3920.00000=90 5840.00000=60 ");
    undo();
    EXPECT_EQ(tempoMap(root.get()), before);
}

TEST_F(TimeTrackEditTest, TempoDeleteTimeJoinsTheTempoAtTheStart)
{
    struct Case {
        int32_t function; // of the event at the start
        const char* gathered;
        const char* after;
    };
    const Case cases[] = {
        {mtempo::kJump, "-1920 -3840 +1920.00000=60 ", "0.00000=120 1920.00000=60 "},
        // A ramp led into the span: it finishes just before the join.
        {mtempo::kRamp, "-1920 -3840 +1919.99990=90r +1920.00010=60 ",
         "0.00000=120 1919.99990=90r 1920.00010=60 "},
    };
    for (const Case& c : cases) {
        fresh();
        addTempo(1920.0, 90.0f, c.function);
        addTempo(3840.0, 60.0f, mtempo::kJump);
        const std::string before = tempoMap(root.get());
        std::string gathered;
        ASSERT_TRUE(edit(root->getTempoTrack(), &MEventEditMethods::deleteTime, 1920.0, 3840.0, false, &gathered));
        EXPECT_EQ(gathered, c.gathered);
        EXPECT_EQ(tempoMap(root.get()), c.after);
        undo();
        EXPECT_EQ(tempoMap(root.get()), before);
    }
}

TEST_F(TimeTrackEditTest, TempoMapWithItsFirstEventOnlyIsLeftAlone)
{
    MEvent* tempo = root->getTempoTrack();
    std::string gathered;
    EXPECT_TRUE(edit(tempo, &MEventEditMethods::insertSilence, 1000.0, 3000.0, false, &gathered));
    EXPECT_EQ(gathered, "");
    EXPECT_FALSE(edit(tempo, &MEventEditMethods::insertSilence, 1000.0, 3000.0, true, nullptr));
    EXPECT_FALSE(edit(tempo, &MEventEditMethods::deleteTime, 1000.0, 3000.0, true, nullptr));
    EXPECT_FALSE(edit(tempo, &MEventEditMethods::insertSilence, 1000.0, 1000.0, false, nullptr)) << "no length";
    EXPECT_FALSE(tempo->getEditMethods()->deleteOverlaps());
}

TEST_F(TimeTrackEditTest, SignatureEditsMoveByWholeBarsAndUndoExactly)
{
    struct Case {
        const char* name;
        bool insert;
        double from, to;
        const char* after;
    };
    // 4/4 at 0, 3/4 at 3840 (bar 2), 6/8 at 5280 (bar 3), 4/4 at 6720 (bar 4).
    const Case cases[] = {
        {"insert one bar", true, 1920, 3840, "0=4/4 5760=3/4 7200=6/8 8640=4/4 "},
        {"insert, both ends snap", true, 2000, 3900, "0=4/4 5760=3/4 7200=6/8 8640=4/4 "},
        {"insert less than half a bar", true, 1920, 2500, "0=4/4 3840=3/4 5280=6/8 6720=4/4 "},
        // Bars 1 and 2 go; the 6/8 that stood at the end now starts bar 1.
        {"delete across a signature", false, 1920, 5280, "0=4/4 1920=6/8 3360=4/4 "},
        // The signature in force at the end (3/4) takes over at bar 1.
        {"delete into a bar", false, 1920, 4000, "0=4/4 1920=3/4 3360=6/8 4800=4/4 "},
        {"delete before every signature", false, 0, 1920, "0=4/4 1920=3/4 3360=6/8 4800=4/4 "},
        // From the start: the first signature stays and takes on the one in force at the end.
        {"delete from the start into a bar", false, 0, 4000, "0=3/4 1440=6/8 2880=4/4 "},
        {"delete from the start to a signature", false, 0, 5280, "0=6/8 1440=4/4 "},
    };
    for (const Case& c : cases) {
        fresh();
        MSignatureTrackEvent* track = root->getSignatureTrack();
        track->setSignature(3840, 3, 4);
        track->setSignature(5280, 6, 8);
        track->setSignature(6720, 4, 4);
        const std::string before = signatures(root.get());
        ASSERT_EQ(before, "0=4/4 3840=3/4 5280=6/8 6720=4/4 ");
        auto operation = c.insert ? &MEventEditMethods::insertSilence : &MEventEditMethods::deleteTime;
        EXPECT_TRUE(edit(track, operation, c.from, c.to, true, nullptr)) << c.name;
        EXPECT_TRUE(edit(track, operation, c.from, c.to, false, nullptr)) << c.name;
        EXPECT_EQ(signatures(root.get()), c.after) << c.name;
        undo();
        EXPECT_EQ(signatures(root.get()), before) << c.name;
        root->getActionProcessor()->redo();
        EXPECT_EQ(signatures(root.get()), c.after) << c.name << " redone";
    }
}

TEST_F(TimeTrackEditTest, SignatureEditsRefuseGivenAccessorsAndNoLength)
{
    MSignatureTrackEvent* track = root->getSignatureTrack();
    FRef<MContext> context = FRef<MContext>::adopt(new MContext(rootContext.get(), track));
    MEventEditMethods* methods = track->getEditMethods();
    MCommandBuilder builder(root.get(), nullptr, false);
    // Only the first signature: nothing to move.
    EXPECT_TRUE(methods->insertSilence(builder, context.get(), 1.0, 2.0, false, false, nullptr));
    EXPECT_FALSE(methods->insertSilence(builder, context.get(), 1.0, 2.0, true, false, nullptr));
    EXPECT_TRUE(methods->deleteTime(builder, context.get(), 1.0, 2.0, false, false, nullptr));
    EXPECT_FALSE(methods->deleteTime(builder, context.get(), 1.0, 0.0, false, false, nullptr));
    // A given accessor is released and refused.
    EXPECT_FALSE(methods->insertSilence(builder, context.get(), 1.0, 2.0, false, false,
                                        track->getNode()->createAccessor(MAccessor::kRead)));
    EXPECT_TRUE(builder.isEmpty());
    EXPECT_FALSE(methods->deleteOverlaps());
}

} // namespace
