// The event area's command dispatch: which operation each Edit command reaches for each selection
// kind (and so whether it is enabled), the empty-selection Delete, the named messages, and the rows'
// share of a command joined to it as one undo step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collect/cmlinkedlist.h"
#include "engine/meditcontext.h"
#include "eventviewfixture.h"
#include "frame/base/fclass.h"
#include "frame/base/fcomponentregistry.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/graphed/edit/geditctrler.h"
#include "frame/graphed/edit/gtool.h"
#include "timeedit/editors/prangeselection.h"
#include "timeedit/rows/ptrackview.h"
#include "timeedit/rows/ptrackviewlist.h"
#include "timeedit/tracklistfixture.h"
#include "transport/tgtransport.h"

namespace {

using Op = PTrackViewList::AreaOperation;

// A track whose rows prepare their share of any "Audio" command.
class ShareTrack : public MTrackEvent {
    OX_CLASS(ShareTrack, MTrackEvent)
public:
    ShareTrack() = default;
    ShareTrack(MDataNode* node, MTrack* track) : MTrackEvent(node, track) {}
    ShareTrack(const ShareTrack& other) = default;
};

// The work a row leaves in an action: counts being performed and undone.
class RowWork : public CmObject {
public:
    int32_t handleMessage(FMessage& message) override
    {
        if (message.isId(kActionDo)) {
            // Done work is marked undoable, as every target does.
            if (auto* action = fCast<GAction>(message.getObject("Action")))
                action->setReversible(true);
            ++performed;
        }
        else if (message.isId(kActionUndo))
            ++undone;
        return 1;
    }
    int performed = 0;
    int undone = 0;
};

RowWork gWork;

class ShareRow : public PTrackView {
public:
    using PTrackView::PTrackView;
    int32_t handleMessage(FMessage& message) override
    {
        auto* action = fCast<GAction>(message.getObject("Action"));
        if (!action || std::string(action->getCategory().getText() ? action->getCategory().getText() : "") != "Audio")
            return PTrackView::handleMessage(message);
        if (message.isId(kActionQueryState))
            return 1;
        action->setTarget(&gWork);
        return 2;
    }
};

const bool gShareRows = FComponentRegistry::get()->addViewComponent(
    "ShareTrack", PTrackViewList::kRowCategory, "Share Rows", [](CmObject* model, void* argument) -> CmObject* {
        return new ShareRow(fCast<MTrackEvent>(model), static_cast<MContext*>(argument));
    });

class Controller : public GEditController {};

// Records the operations reached; answers 1 for every one.
class RecordingArea : public PTrackViewList {
public:
    using PTrackViewList::PTrackViewList;
    int32_t runAreaOperation(Op operation, GAction*, bool query, CmObject*) override
    {
        reached.push_back(operation);
        queried = query;
        return 1;
    }
    GEditController* getEditController() const override { return controller; }

    std::vector<Op> reached;
    bool queried = false;
    GEditController* controller = nullptr;
};

class TrackViewListCommandsRangeTool : public GTool {
public:
    uint32_t getSelectionMask() const override { return GSelection::kRangeKind; }
};

class AreaCommandsTest : public ::testing::Test, public TrackListProject {
protected:
    AreaCommandsTest() : context(fAdopt<MContext>(new MEditContext(root.get()))) {}
    ~AreaCommandsTest() override
    {
        if (area)
            area->release();
    }
    RecordingArea& make(bool rangeSelection)
    {
        list().rebuild();
        area = new RecordingArea(&list(), context.get());
        if (rangeSelection) {
            auto tool = fAdopt(new TrackViewListCommandsRangeTool);
            area->setTool(tool.get());
        }
        return *area;
    }
    // The answer to message id (2000 or 2001) with the action.
    int32_t send(int32_t id, GAction& action)
    {
        FMessage message(id);
        (void)message.setObject("Action", &action, false);
        return area->handleMessage(message);
    }

    FRef<MContext> context;
    RecordingArea* area = nullptr;
};

TEST_F(AreaCommandsTest, EditCommandsReachTheOperationOfTheSelectionKind)
{
    struct Case {
        const char* command;
        bool range;
        bool destination;
        bool enabled;
        Op operation;
    };
    const Case cases[] = {
        {"Select All", false, false, true, Op::SelectAll},
        {"Select All", true, false, true, Op::SelectAll},
        {"Paste Time at Origin", true, false, true, Op::PasteTimeAtOrigin},
        {"Mute/Unmute Objects", false, false, true, Op::ToggleMuteObjects},
        {"Insert Silence", false, false, true, Op::InsertSilence},
        {"Cut", false, false, true, Op::CutObjects},
        {"Cut", true, false, true, Op::CutRange},
        {"Copy", false, false, true, Op::CopyObjects},
        {"Copy", true, false, true, Op::CopyRange},
        {"Delete", false, false, true, Op::DeleteObjects},
        {"Delete", true, false, true, Op::DeleteRange},
        {"Move", false, false, true, Op::MoveObjects},
        {"Move", true, false, true, Op::MoveRange},
        {"Duplicate", false, false, true, Op::DuplicateObjects},
        {"Duplicate", true, false, true, Op::DuplicateRange},
        // A duplicate carrying a destination is a copy drag: the move operation makes the copies.
        {"Duplicate", false, true, true, Op::MoveObjects},
        {"Duplicate", true, true, true, Op::MoveRange},
        {"Repeat", true, false, true, Op::RepeatRange},
        {"Move to Back", false, false, true, Op::MoveToBack},
        // Object-only and range-only commands are off for the other kind.
        {"Size", false, false, true, Op::SizeObjects},
        {"Size", true, false, false, Op::SizeObjects},
        {"To Real Copy", true, false, false, Op::ToRealCopies},
        {"Crop Range", true, false, true, Op::CropRange},
        {"Crop Range", false, false, false, Op::CropRange},
        {"Cut Time", false, false, false, Op::CutTime},
    };
    addTrack("A");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + (c.range ? " / range" : " / objects") +
                     (c.destination ? " with destination" : ""));
        if (area)
            area->release();
        make(c.range);
        ASSERT_EQ(area->getSelection()->getKind(), c.range ? GSelection::kRangeKind : GSelection::kObjectKind);
        GAction action("Edit", c.command);
        if (c.destination)
            (void)action.setObject("Destination", area, false);
        const int32_t answer = send(kActionQueryState, action);
        EXPECT_EQ(answer > 0, c.enabled);
        if (c.enabled) {
            ASSERT_EQ(area->reached.size(), 1u);
            EXPECT_EQ(area->reached[0], c.operation);
            EXPECT_TRUE(area->queried) << "a query only asks the operation";
        } else {
            EXPECT_TRUE(area->reached.empty());
        }
    }
}

TEST_F(AreaCommandsTest, DeleteWithNothingSelectedRemovesTheSelectedTracksButItsQueryAsksTheOperation)
{
    addTrack("A");
    make(false);
    GAction remove("Edit", "Delete");
    EXPECT_EQ(send(kActionQueryState, remove), 1);
    EXPECT_EQ(send(kActionExecute, remove), 1);
    ASSERT_EQ(area->reached.size(), 2u);
    EXPECT_EQ(area->reached[0], Op::DeleteObjects);
    EXPECT_EQ(area->reached[1], Op::RemoveSelectedTracks);

    // An action that names its object deletes that object.
    area->reached.clear();
    GAction named("Edit", "Delete");
    (void)named.setObject("Object", area, false);
    EXPECT_EQ(send(kActionExecute, named), 1);
    ASSERT_EQ(area->reached.size(), 1u);
    EXPECT_EQ(area->reached[0], Op::DeleteObjects);
}

TEST_F(AreaCommandsTest, AnEmptyObjectSelectionDisablesWhatNoOperationTakesWithoutAskingTheRows)
{
    auto* track = new ShareTrack(new MListNode("S"), new MTrack);
    track->getNode()->release();
    track->getTrack()->release();
    append(root->getNode(), track);
    make(false);
    ASSERT_NE(dynamic_cast<ShareRow*>(area->getRowAt(0)), nullptr);
    GAction reverse("Audio", "Reverse");
    EXPECT_EQ(send(kActionQueryState, reverse), 0);
    // A registered command handler is asked before that rule.
    area->setCommandHandler([](GAction& action, bool query) { return query && action.getCategory().getText() ? 1 : 0; });
    EXPECT_EQ(send(kActionQueryState, reverse), 1);
    area->setCommandHandler(nullptr);

    // Nudging and navigating an object selection reach the area's operations.
    GAction nudge("Nudge", "Left");
    EXPECT_EQ(send(kActionQueryState, nudge), 1);
    GAction navigate("Navigate", "Down");
    EXPECT_EQ(send(kActionExecute, navigate), 1);
    ASSERT_EQ(area->reached.size(), 2u);
    EXPECT_EQ(area->reached[0], Op::NudgeObjects);
    EXPECT_EQ(area->reached[1], Op::Navigate);
}

TEST_F(AreaCommandsTest, TheRowsShareOfACommandIsOneUndoStep)
{
    for (const char* name : {"S1", "plain", "S2"}) {
        MTrackEvent* track = std::string(name) == "plain" ? addTrack(name) : nullptr;
        if (!track) {
            auto* share = new ShareTrack(new MListNode(name), new MTrack);
            share->getNode()->release();
            share->getTrack()->release();
            append(root->getNode(), share);
        }
    }
    make(true);
    auto* range = fCast<PRangeSelection>(area->getSelection());
    ASSERT_NE(range, nullptr);
    range->setRange(TTime(TTimeDomain::seconds(), 0.5), TTime(TTimeDomain::seconds(), 1.5), 0, 2);
    auto controller = fAdopt(new Controller);
    auto* processor = new GActionProcessor;
    controller->setActionProcessor(processor);
    area->controller = controller.get();
    gWork.performed = gWork.undone = 0;

    auto action = fAdopt(new GAction("Audio", "Reverse"));
    EXPECT_EQ(send(kActionQueryState, *action), 1) << "a row that can take its share enables the command";
    EXPECT_EQ(send(kActionExecute, *action), 1);
    EXPECT_EQ(action->countSubActions(false), 2) << "one share from each of the two rows that prepared one";
    EXPECT_EQ(gWork.performed, 2);
    EXPECT_EQ(processor->getUndoAction(), action.get()) << "the command with its shares is one undo step";
    EXPECT_STREQ(action->getTitle().getText(), "Reverse");
    processor->undo();
    EXPECT_EQ(gWork.undone, 2);

    // Without any row's share the command is not performed.
    auto none = fAdopt(new GAction("MIDI", "Legato"));
    EXPECT_EQ(send(kActionExecute, *none), 0);
    EXPECT_EQ(processor->getRedoAction(), action.get());
}

TEST_F(AreaCommandsTest, NamedMessagesAnswerOrRefuseWithoutTheirObject)
{
    addTrack("A");
    make(true);
    auto ask = [&](const char* name, const char* key, CmObject* object) {
        FMessage message(name);
        if (object)
            (void)message.setObject(key, object, false);
        return area->handleMessage(message);
    };
    EXPECT_EQ(ask("Select Objects", "List", nullptr), -1);
    EXPECT_EQ(ask("Record Snap", "Time", nullptr), -1);
    EXPECT_EQ(ask("Prepare Move", nullptr, nullptr), 1);
    auto stray = fAdopt(new NoteEvent(0.0, 1.0, -1));
    EXPECT_EQ(ask("Get Object Times", "Object", stray.get()), 0) << "no row holds it: another window may";
    CmLinkedList objects;
    EXPECT_EQ(ask("Select Objects", "List", &objects), 1);
    ASSERT_EQ(area->reached.size(), 1u);
    EXPECT_EQ(area->reached[0], Op::SelectObjects);
}

TEST_F(AreaCommandsTest, PlaySelectionRangeOfAPointStartsThereOrStopsARunningTransport)
{
    TGTransport transport;
    TGTransport* previous = TGTransport::get();
    TGTransport::set(&transport);
    addTrack("A");
    make(true);
    auto* range = fCast<PRangeSelection>(area->getSelection());
    range->setRange(TTime(TTimeDomain::seconds(), 2.0), TTime(TTimeDomain::seconds(), 2.0), 0, 0);
    GAction play("Transport", "Play Selection Range");
    play.setCategory("Edit"); // reaches the rows' tail like any other command the table leaves
    EXPECT_EQ(send(kActionQueryState, play), 1);
    EXPECT_EQ(send(kActionExecute, play), 1);
    EXPECT_EQ(transport.getRequestedState(), TGTransport::kRunning);
    EXPECT_DOUBLE_EQ(transport.getLocateTarget(), 2.0);
    EXPECT_EQ(send(kActionExecute, play), 1);
    EXPECT_EQ(transport.getRequestedState(), TGTransport::kStopped) << "pressed again, it stops";
    TGTransport::set(previous);
}

} // namespace

OX_REGISTER_CLASS(ShareTrack, 0)
