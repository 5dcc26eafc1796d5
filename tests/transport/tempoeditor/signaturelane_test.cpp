// The signature lane in the tempo track editor: signatures added at the nearest bar, dragged to
// other bars (or left where they were), modified through "selectedBar" and deleted, the first one
// fixed; each change one undo step.
#include <gtest/gtest.h>

#include "frame/graphed/edit/gselection.h"
#include "frame/values/urationalvalue.h"
#include "tempoeditorfixture.h"

using namespace tempotest;

namespace {

using Bars = std::vector<std::tuple<double, int32_t, int32_t>>;
constexpr double kBar = 1920.0; // a 4/4 bar in ticks

} // namespace

TEST_F(TempoEditorTest, TheDrawToolAddsAFourFourSignatureAtTheNearestBarAndSelectsIt)
{
    useTool(signatureLane, new GDrawTool);
    const int32_t depth = undoDepth();
    drag(signatureLane, barPoint(2 * kBar + 0.3 * kBar), {});
    EXPECT_EQ(bars(), (Bars{{0.0, 4, 4}, {2 * kBar, 4, 4}}));
    EXPECT_EQ(undoDepth(), depth + 1);
    EXPECT_EQ(lastUndoTitle(), "Add Signature");
    GSelection* selection = signatureLane->getSelection();
    ASSERT_EQ(selection->getCount(), 1);
    EXPECT_EQ(selection->at(0), signature(1));
    // The tool bar shows the selected signature; a new fraction there modifies it.
    signatureLane->redraw();
    auto* fraction = fCast<URationalValue>(unit->getValue("selectedBar"));
    ASSERT_NE(fraction, nullptr);
    EXPECT_TRUE(fraction->isEnabled());
    fraction->setUserRational(3, 4);
    FDependencies::flushDeferred();
    EXPECT_EQ(std::get<1>(bars()[1]), 3);
    EXPECT_EQ(lastUndoTitle(), "Modify Signature");
    // With two signatures selected, the fraction changes nothing.
    selection->add(signature(0));
    fraction->setUserRational(5, 4);
    FDependencies::flushDeferred();
    EXPECT_EQ(bars(), (Bars{{0.0, 4, 4}, {2 * kBar, 3, 4}}));
}

TEST_F(TempoEditorTest, ADraggedSignatureLandsOnABarAndTheFirstOneNeverMoves)
{
    ASSERT_TRUE(signatures->setSignature(int32_t(2 * kBar), 4, 4));
    FDependencies::flushDeferred();
    useTool(signatureLane, new GSelectTool);
    const int32_t depth = undoDepth();

    // To the fifth bar, let go a little past its start.
    drag(signatureLane, barPoint(2 * kBar), {barPoint(3 * kBar), barPoint(4 * kBar + 0.2 * kBar)});
    EXPECT_EQ(bars(), (Bars{{0.0, 4, 4}, {4 * kBar, 4, 4}}));
    EXPECT_EQ(undoDepth(), depth + 1);
    EXPECT_EQ(lastUndoTitle(), "Move Signature");
    EXPECT_TRUE(signatureLane->getSelection()->contains(signature(1)));

    // Less than half a bar away: it stays, and nothing is recorded.
    drag(signatureLane, barPoint(4 * kBar), {barPoint(4 * kBar + 0.2 * kBar), barPoint(4 * kBar + 0.4 * kBar)});
    EXPECT_EQ(bars(), (Bars{{0.0, 4, 4}, {4 * kBar, 4, 4}}));
    EXPECT_EQ(undoDepth(), depth + 1);

    // The first signature is selected by a click but not dragged.
    drag(signatureLane, barPoint(0.0), {barPoint(kBar), barPoint(2 * kBar)});
    EXPECT_EQ(std::get<0>(bars()[0]), 0.0);
    EXPECT_TRUE(signatureLane->getSelection()->contains(signature(0)));
    EXPECT_EQ(undoDepth(), depth + 1);

    root->getActionProcessor()->undo();
    FDependencies::flushDeferred();
    EXPECT_EQ(bars(), (Bars{{0.0, 4, 4}, {2 * kBar, 4, 4}}));
}

TEST_F(TempoEditorTest, DeleteRemovesTheSelectedSignaturesButKeepsTheFirst)
{
    ASSERT_TRUE(signatures->setSignature(int32_t(2 * kBar), 3, 4));
    ASSERT_TRUE(signatures->setSignature(int32_t(2 * kBar + 3 * 480), 4, 4));
    FDependencies::flushDeferred();
    ASSERT_EQ(bars().size(), 3u);

    // Only the first selected: nothing to delete, the action is refused.
    EXPECT_EQ(sendEdit(signatureLane, "Select None"), 2);
    signatureLane->getSelection()->add(signature(0));
    const int32_t depth = undoDepth();
    EXPECT_EQ(sendEdit(signatureLane, "Delete"), 0);
    EXPECT_EQ(bars().size(), 3u);

    // All of them: the others go in one step.
    EXPECT_EQ(sendEdit(signatureLane, "Select All"), 2);
    EXPECT_EQ(signatureLane->getSelection()->getCount(), 3);
    EXPECT_EQ(sendEdit(signatureLane, "Delete"), 1);
    EXPECT_EQ(bars(), (Bars{{0.0, 4, 4}}));
    EXPECT_EQ(undoDepth(), depth + 1);
    EXPECT_EQ(lastUndoTitle(), "Delete Signatures");
    root->getActionProcessor()->undo();
    FDependencies::flushDeferred();
    EXPECT_EQ(bars().size(), 3u);
}
