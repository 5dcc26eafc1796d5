// Lane headers of multi-part editors: the part's name (or "Part"), the mute switch showing and
// changing the part's muted state outside the undo history, locks respected, solo doing nothing.
#include <gtest/gtest.h>

#include "editorfixture.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/skinned/uswitch.h"
#include "timeedit/editors/mlanecontrolview.h"

using namespace editortest;

namespace {

struct Lane {
    Lane(MContext* context)
    {
        controller = fAdopt(new MTimeEditController);
        unit = context ? new MEditUnitController(context) : new MEditUnitController(MContextList{});
        controller->addUnit(unit);
        view = fAdopt<MLaneControlView>(fCast<MLaneControlView>(unit->createLaneControlView(URect(0, 0, 300, 24))));
    }
    std::string label() const
    {
        for (UView* child = view->getFirstView(); child; child = view->getNextView(child))
            if (child->isKindOf<ULabel>())
                return child->getName();
        return "";
    }
    int32_t switches() const
    {
        int32_t count = 0;
        for (UView* child = view->getFirstView(); child; child = view->getNextView(child))
            count += child->isKindOf<USwitch>() ? 1 : 0;
        return count;
    }
    FRef<MTimeEditController> controller;
    MEditUnitController* unit; // the controller's
    FRef<MLaneControlView> view;
};

} // namespace

TEST_F(EditorTest, ALaneHeaderNamesItsPartAndCarriesSoloAndMute)
{
    Project project;
    Lane part(project.contexts["Intro"].get());
    ASSERT_NE(part.view.get(), nullptr);
    EXPECT_EQ(part.label(), "Intro");
    EXPECT_EQ(part.switches(), 2);
    EXPECT_EQ(part.view->getMuteValue()->getValue(), 0);
    EXPECT_EQ(part.view->getSoloValue()->getValue(), 0);

    Lane empty(nullptr);
    EXPECT_EQ(empty.label(), "Part");
    // Soloing one lane has no meaning yet: nothing changes, nothing breaks.
    empty.view->getSoloValue()->setUserValue(1);
    empty.view->getMuteValue()->setUserValue(1);
}

TEST_F(EditorTest, TheMuteSwitchMutesThePartUnlessItOrItsTrackIsLocked)
{
    const struct {
        const char* what;
        uint16_t partFlags;
        uint16_t trackFlags;
        bool mutedAfter;
    } cases[] = {
        {"free part", 0, 0, true},
        {"others locked", MEvent::kOthersLocked, 0, false},
        {"track position locked", 0, MEvent::kPositionLocked, false},
    };
    for (const auto& each : cases) {
        Project project;
        MPartEvent* intro = project.parts["Intro"];
        intro->setFlag(each.partFlags, true);
        project.contexts["Keys"]->getEvent()->setFlag(each.trackFlags, true);
        Lane lane(project.contexts["Intro"].get());
        lane.view->getMuteValue()->setUserValue(1);
        EXPECT_EQ(intro->isMuted(), each.mutedAfter) << each.what;
        if (GActionProcessor* history = project.root->getActionProcessor()) {
            EXPECT_EQ(history->getUndoAction(), nullptr) << each.what; // outside the undo history
        }
    }
}

TEST_F(EditorTest, AMutedPartShowsItsMuteSwitchOnAndSwitchingItOffUnmutes)
{
    Project project;
    MPartEvent* line = project.parts["Line"];
    line->setMuted(true);
    Lane lane(project.contexts["Line"].get());
    EXPECT_EQ(lane.view->getMuteValue()->getValue(), 1);
    lane.view->getMuteValue()->setUserValue(0);
    EXPECT_FALSE(line->isMuted());
}
