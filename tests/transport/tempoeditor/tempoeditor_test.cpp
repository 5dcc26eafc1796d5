// The tempo track editor window: what it opens with, tempo events inserted, drawn, selected,
// retyped and erased with the mouse and the tool bar values (each one undo step), the master switch
// and rehearsal mode, the drag constraint of the first event, and the filtered undo history.
#include <gtest/gtest.h>

#include "collect/cmlinkedlist.h"
#include "engine/commands/minsertcommand.h"
#include "engine/mlistnode.h"
#include "engine/mtempocommands.h"
#include "frame/graphed/actions/gfilteredactionprocessor.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/gui/core/udragpack.h"
#include "frame/gui/core/uscrollview.h"
#include "frame/values/urationalvalue.h"
#include "frame/values/ustringvalue.h"
#include "tempoeditorfixture.h"
#include "tools/perasetool.h"
#include "transport/tempoeditor/ptemposcale.h"

using namespace tempotest;

TEST_F(TempoEditorTest, TheWindowOpensWithItsLanesRulerValuesAndMasterSwitch)
{
    EXPECT_TRUE(isTempoTrackEditorWindow(window));
    EXPECT_STREQ(window->getName(), "Tempo Track");
    EXPECT_NE(controller->getOptions() & 0x400, 0u);
    EXPECT_NE(fCast<GFilteredActionProcessor>(controller->getActionProcessor()), nullptr);

    // The lanes: signatures above the tempo lane, the ruler left of it, as high as it and scrolled
    // by the same value.
    URect laneFrame = lane->getScrollView()->getSize();
    EXPECT_LT(signatureLane->getHeight(), 21);
    PTempoScale* ruler = lane->getTempoScale();
    ASSERT_NE(ruler, nullptr);
    EXPECT_EQ(ruler->getHeight(), lane->getHeight());
    auto* laneArea = fCast<UScrollView>(lane->getScrollView());
    auto* rulerArea = fCast<UScrollView>(ruler->getScrollView());
    ASSERT_TRUE(laneArea && rulerArea);
    EXPECT_EQ(laneArea->getVerticalScrollValue(), rulerArea->getVerticalScrollValue());
    EXPECT_GT(laneFrame.getHeight(), 100);

    // The first tempo event and the first signature start selected.
    EXPECT_TRUE(tempoEvent(0)->isSelected());
    EXPECT_TRUE(signatureLane->getSelection()->contains(signature(0)));

    // Values by name: each made once; both kind lists are Jump, Ramp; unknown names answer null.
    for (const char* name : {"tempoKind", "newTempoKind", "tempo", "mouseBPM", "selectedBar", "masterOnOff"}) {
        UValue* value = unit->getValue(name);
        ASSERT_NE(value, nullptr) << name;
        EXPECT_EQ(unit->getValue(name), value) << name;
    }
    for (const char* name : {"tempoKind", "newTempoKind"}) {
        auto* kinds = fCast<UStringListValue>(unit->getValue(name));
        ASSERT_NE(kinds, nullptr);
        EXPECT_STREQ(kinds->getStringAt(0), "Jump");
        EXPECT_STREQ(kinds->getStringAt(1), "Ramp");
    }
    EXPECT_EQ(unit->getValue("autoScrollButton"), controller->getSwitchValue());
    EXPECT_EQ(unit->getValue("snapOnOff"), controller->getSnapState());
    EXPECT_EQ(unit->getValue("TEMPO"), nullptr);
    EXPECT_EQ(unit->getValue("bogus"), nullptr);
    EXPECT_EQ(unit->getValue("masterOnOff")->getValue(), 1);

    // The desktop finds the open editor by its tracks.
    FMessage compare("ModelCompare");
    compare.setObject("Model", track, false);
    EXPECT_EQ(unit->handleMessage(compare), 1);
    compare.setObject("Model", root.get(), false);
    EXPECT_EQ(unit->handleMessage(compare), 0);
}

TEST_F(TempoEditorTest, AnAltClickInsertsOneTempoEventThatCanBeUndone)
{
    useTool(lane, new GSelectTool);
    const int32_t depth = undoDepth();
    const UPoint point = at(1.0, 90.0);
    drag(lane, point, {}, 2);
    const Tempi after = tempi();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_NEAR(std::get<0>(after[1]), 960.0, 12.0); // one second at 120 BPM, to the pixel
    EXPECT_NEAR(std::get<1>(after[1]), lane->yToTempo(point.y), 1e-3);
    EXPECT_EQ(std::get<2>(after[1]), PTempoViewer::kJump);
    EXPECT_TRUE(tempoEvent(1)->isSelected());
    EXPECT_FALSE(tempoEvent(0)->isSelected());
    EXPECT_EQ(undoDepth(), depth + 1);
    EXPECT_EQ(lastUndoTitle(), "Insert Tempo");

    // With "newTempoKind" at Ramp the next one ramps; a click on an event inserts nothing.
    unit->getValue("newTempoKind")->setValue(PTempoViewer::kRamp);
    drag(lane, at(2.0, 150.0), {}, 2);
    ASSERT_EQ(tempi().size(), 3u);
    EXPECT_EQ(std::get<2>(tempi()[2]), PTempoViewer::kRamp);
    URect handle;
    ASSERT_TRUE(lane->getEventRect(tempoEvent(1), lane->getContext(), handle));
    drag(lane, UPoint(handle.left + 4, handle.top + 4), {}, 2);
    EXPECT_EQ(tempi().size(), 3u);

    root->getActionProcessor()->undo();
    root->getActionProcessor()->undo();
    FDependencies::flushDeferred();
    EXPECT_EQ(tempi().size(), 1u);
}

TEST_F(TempoEditorTest, ADrawGestureLeavesOneInsertTempiStepAndReplacesWhatItPassesBackOver)
{
    useTool(lane, new GDrawTool);
    const int32_t depth = undoDepth();
    drag(lane, at(1.0, 100.0), {at(1.5, 130.0), at(2.0, 160.0), at(2.5, 190.0)});
    Tempi drawn = tempi();
    ASSERT_EQ(drawn.size(), 5u) << "the first event and one per step";
    EXPECT_NEAR(std::get<1>(drawn[4]), 190.0, 1.0);
    EXPECT_EQ(undoDepth(), depth + 1);
    EXPECT_EQ(lastUndoTitle(), "Insert Tempi");
    root->getActionProcessor()->undo();
    FDependencies::flushDeferred();
    EXPECT_EQ(tempi().size(), 1u);

    // Moving on by less than 7 pixels replaces the last insertion rather than adding one.
    UPoint start = at(1.0, 100.0);
    drag(lane, start, {UPoint(start.x + 3, start.y - 20), UPoint(start.x + 6, start.y - 40)});
    drawn = tempi();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_NEAR(std::get<1>(drawn[1]), lane->yToTempo(start.y - 40), 1e-3);
    EXPECT_EQ(undoDepth(), depth + 1);

    // The first tempo event is never drawn away.
    drag(lane, at(0.0, 200.0), {at(0.2, 200.0)});
    EXPECT_EQ(std::get<0>(tempi()[0]), 0.0);
    EXPECT_FLOAT_EQ(std::get<1>(tempi()[0]), 120.0f);
}

TEST_F(TempoEditorTest, AClickOnTheLineSelectsItsSegmentWhoseKindTheToolBarSets)
{
    ASSERT_TRUE(track->setTempo(1920.0, 90.0f, PTempoViewer::kJump)); // a jump at two seconds
    ASSERT_TRUE(track->setTempo(3840.0, 150.0f, PTempoViewer::kJump));
    FDependencies::flushDeferred();
    useTool(lane, new GSelectTool);
    auto* kind = fCast<UStringListValue>(unit->getValue("tempoKind"));

    // On the line between the first two events.
    drag(lane, at(1.0, 120.0), {});
    EXPECT_TRUE(tempoEvent(0)->isSelected());
    EXPECT_TRUE(tempoEvent(1)->isSelected());
    EXPECT_FALSE(tempoEvent(2)->isSelected());
    lane->updateValueControls();
    EXPECT_TRUE(kind->isEnabled());
    EXPECT_EQ(kind->getValue(), PTempoViewer::kJump);

    // Ramp: the segment's end ramps, as one undo step, and new events ramp from now on.
    const int32_t depth = undoDepth();
    kind->setUserValue(PTempoViewer::kRamp);
    EXPECT_EQ(std::get<2>(tempi()[1]), PTempoViewer::kRamp);
    EXPECT_EQ(std::get<2>(tempi()[2]), PTempoViewer::kJump);
    EXPECT_EQ(undoDepth(), depth + 1);
    EXPECT_EQ(lastUndoTitle(), "Set Tempo Kind");
    EXPECT_EQ(unit->getValue("newTempoKind")->getValue(), PTempoViewer::kRamp);

    // On the vertical step of the jump at the third event: the two events around it.
    int32_t x = 0;
    lane->timeToX(TTime(TTimeDomain::seconds(), track->getInterface().musicalToSeconds(3840.0)), x);
    drag(lane, UPoint(x, lane->tempoToY(120.0)), {});
    EXPECT_FALSE(tempoEvent(0)->isSelected());
    EXPECT_TRUE(tempoEvent(1)->isSelected());
    EXPECT_TRUE(tempoEvent(2)->isSelected());

    // A single selected event leaves the kind disabled and shows its tempo, which can be typed.
    URect handle;
    ASSERT_TRUE(lane->getEventRect(tempoEvent(1), lane->getContext(), handle));
    drag(lane, UPoint(handle.left + 4, handle.top + 4), {});
    lane->updateValueControls();
    EXPECT_FALSE(kind->isEnabled());
    auto* tempo = fCast<UFloatValue>(unit->getValue("tempo"));
    ASSERT_TRUE(tempo->isEnabled());
    EXPECT_FLOAT_EQ(tempo->getFloatValue(), 90.0f);
    tempo->setUserFloatValue(100.0f);
    EXPECT_FLOAT_EQ(std::get<1>(tempi()[1]), 100.0f);
    EXPECT_EQ(lastUndoTitle(), "Set Tempo");
}

TEST_F(TempoEditorTest, TheEraseToolRemovesEventsButNeverTheFirst)
{
    ASSERT_TRUE(track->setTempo(1920.0, 90.0f, PTempoViewer::kJump));
    FDependencies::flushDeferred();
    useTool(lane, new PEraseTool);
    const int32_t depth = undoDepth();
    URect handle;
    ASSERT_TRUE(lane->getEventRect(tempoEvent(1), lane->getContext(), handle));
    drag(lane, UPoint(handle.left + 4, handle.top + 4), {});
    EXPECT_EQ(tempi().size(), 1u);
    EXPECT_EQ(undoDepth(), depth + 1);
    ASSERT_TRUE(lane->getEventRect(tempoEvent(0), lane->getContext(), handle));
    drag(lane, UPoint(handle.left + 4, handle.top + 4), {});
    EXPECT_EQ(tempi().size(), 1u);
    EXPECT_EQ(undoDepth(), depth + 1);
    root->getActionProcessor()->undo();
    FDependencies::flushDeferred();
    EXPECT_EQ(tempi().size(), 2u);
}

TEST_F(TempoEditorTest, TheMasterSwitchAndTheRehearsalModeFollowEachOther)
{
    UValue* master = unit->getValue("masterOnOff");
    master->setUserValue(0);
    EXPECT_TRUE(track->isRehearsalMode());
    // In rehearsal mode a drag with the select tool sets the rehearsal tempo, and "tempo" shows it.
    useTool(lane, new GSelectTool);
    drag(lane, at(1.0, 150.0), {at(1.2, 140.0)});
    EXPECT_NEAR(track->getRehearsalTempo(), lane->yToTempo(at(1.2, 140.0).y), 1e-3);
    EXPECT_EQ(tempi().size(), 1u);
    lane->updateValueControls();
    auto* tempo = fCast<UFloatValue>(unit->getValue("tempo"));
    EXPECT_TRUE(tempo->isEnabled());
    EXPECT_NEAR(tempo->getFloatValue(), track->getRehearsalTempo(), 1e-3);
    tempo->setUserFloatValue(133.0f);
    EXPECT_FLOAT_EQ(track->getRehearsalTempo(), 133.0f);
    // Leaving the mode elsewhere turns the switch back on.
    track->setRehearsalMode(false);
    FDependencies::flushDeferred();
    EXPECT_EQ(master->getValue(), 1);
    master->setUserValue(1);
    EXPECT_FALSE(track->isRehearsalMode());
}

TEST_F(TempoEditorTest, TheFirstEventStaysAtZeroWhileASelectionHoldingItIsDragged)
{
    ASSERT_TRUE(track->setTempo(1920.0, 90.0f, PTempoViewer::kJump));
    FDependencies::flushDeferred();
    GSelection* selection = lane->getSelection();
    selection->add(tempoEvent(0));
    selection->add(tempoEvent(1));
    FRef<UDragPack> pack = FRef<UDragPack>::adopt(new UDragPack(nullptr, lane, 0));
    UPoint point(300, 50);
    EXPECT_TRUE(lane->snapPoint(point, pack.get()));
    EXPECT_EQ(point.x, at(0.0, 120.0).x);
    selection->remove(tempoEvent(0));
    point = UPoint(-30, 50);
    EXPECT_TRUE(lane->snapPoint(point, pack.get()));
    EXPECT_EQ(point.x, 0);
}

TEST_F(TempoEditorTest, TheHistoryShowsOnlyTempoAndSignatureActions)
{
    PMasterTrackActionFilter filter(root.get());
    auto actionWith = [](MCommand* command) {
        auto* action = new GAction("Edit", "Command");
        if (command) {
            command->attachToAction(action, "x", nullptr);
            command->release();
        }
        return FRef<GAction>::adopt(action);
    };
    FRef<MListNode> other = fAdopt(new MListNode("Other"));
    EXPECT_TRUE(filter.accept(actionWith(new MSetTempoCommand(tempoEvent(0), track->getTempoNode(), 90.0f)).get()));
    EXPECT_TRUE(filter.accept(actionWith(new MRemoveCommand(signature(0), signatures->getNode())).get()));
    EXPECT_FALSE(filter.accept(actionWith(new MRemoveCommand(tempoEvent(0), other.get())).get()));
    EXPECT_FALSE(filter.accept(actionWith(nullptr).get()));
    // A tempo edit inside a compound action counts.
    FRef<GAction> outer = actionWith(nullptr);
    FRef<GAction> inner = actionWith(new MSetTempoCommand(tempoEvent(0), track->getTempoNode(), 90.0f));
    inner->retain();
    outer->addSubAction(inner.get());
    EXPECT_TRUE(filter.accept(outer.get()));

    // Through the window: a tempo change is in its history.
    ASSERT_TRUE(track->setTempo(960.0, 80.0f, PTempoViewer::kJump));
    GAction* top = controller->getActionProcessor()->getUndoAction();
    ASSERT_NE(top, nullptr);
    EXPECT_STREQ(top->getTitle().getText(), "Set Tempo");
}

TEST_F(TempoEditorTest, TheWindowLeavesRoomOnALargeScreenAndTakesASmallOneWhole)
{
    // 1024 x 768: the window (client inside its borders) is about 200 narrower and 300 lower.
    const URect large = window->getSize();
    EXPECT_GT(large.getWidth(), 800);
    EXPECT_LE(large.getWidth(), 824);
    EXPECT_GT(large.getHeight(), 400);
    EXPECT_LE(large.getHeight(), 468);
    // 300 x 400: about the whole screen at the same place, but never below the editor's minimum.
    UDesktop::setMonitors({{URect(0, 0, 300, 400), URect(0, 0, 300, 400), true}});
    UWindow* small = openTempoTrackEditor(root.get(), nullptr);
    ASSERT_NE(small, nullptr);
    const URect size = small->getSize();
    EXPECT_EQ(std::make_tuple(size.left, size.top), std::make_tuple(large.left, large.top));
    EXPECT_GE(size.getWidth(), 355);
    EXPECT_LT(size.getWidth(), 400);
    EXPECT_GE(size.getHeight(), 295);
    EXPECT_LE(size.getHeight(), 400);
}
