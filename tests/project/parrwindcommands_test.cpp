// The project window's commands: MIDI import and export guards, the mixdown's locators, track
// colours, used automation lanes, companion windows and the named messages.
#include "engine/mautomationnode.h"
#include "engine/mautomationtrackevent.h"
#include "engine/mlistnode.h"
#include "project/projectcommandsfixture.h"
#include "timeedit/editors/pinspectorinfoview.h"
#include "timeedit/editors/prangeselection.h"
#include "timeedit/editors/prangeselecttool.h"

namespace {

class WindowCommands : public ProjectCommandsTest {};

TEST_F(WindowCommands, MidiFileCommandsAndTheMixdownRefuseWhatTheyCannotDo)
{
    FMessage bare(FMessageId::kActionExecute);
    EXPECT_EQ(unit->handleMessage(bare), -1) << "a command without its action";

    EXPECT_EQ(run("File", "Export MIDI File", true), 0) << "no MIDI track";
    EXPECT_EQ(run("File", "Export MIDI File"), -1);
    EXPECT_EQ(run("File", "Export Audio Mixdown"), -1) << "both locators at 0";
    UAlert::queueAnswer(1); // "Create": the application makes a new project of the file
    EXPECT_EQ(run("File", "Import MIDI File"), 0);
    UAlert::queueAnswer(3);
    EXPECT_EQ(run("File", "Import MIDI File"), -1) << "cancelled";
    EXPECT_EQ(UAlert::getShownTexts(),
              (std::vector<std::string>{"This project contains no MIDI track!", "The left and right locators must be set!",
                                        "Do you want to create a new project?", "Do you want to create a new project?"}));
    addMidiTracks(1);
    EXPECT_EQ(run("File", "Export MIDI File", true), 1);
}

TEST_F(WindowCommands, ShowUsedAutomationOpensTheFirstUsedLaneOnly)
{
    auto lane = [&](const char* name, bool used) {
        if (!tracks[3]->getAutomationNode()) {
            auto* node = new MAutomationNode(root);
            tracks[3]->setAutomationNode(node);
            node->release();
        }
        auto* content = new MListNode(name);
        auto* event = new MAutomationTrackEvent(content, nullptr);
        content->release();
        event->setName(name);
        tracks[3]->getAutomationNode()->addAutomationTrack(event);
        event->release();
        if (used)
            (void)TrackListProject::addPart(event, 0.0, 1.0);
        return event;
    };
    MAutomationTrackEvent* empty = lane("Volume", false);
    MAutomationTrackEvent* first = lane("Pan", true);
    MAutomationTrackEvent* second = lane("Send", true);
    empty->setOpen(true);
    second->setOpen(true);
    folder->setExpanded(false);
    EXPECT_EQ(run("Project", "Show Used Automation"), 1);
    EXPECT_TRUE(first->isShown());
    EXPECT_FALSE(second->isShown());
    EXPECT_FALSE(empty->isShown());
    EXPECT_TRUE(tracks[3]->getAutomationNode()->isExpanded());
    EXPECT_TRUE(folder->isExpanded()) << "the folder around the track opens";

    EXPECT_EQ(run("Project", "Hide All Automation"), 1);
    EXPECT_FALSE(first->isShown());
    EXPECT_FALSE(tracks[3]->getAutomationNode()->isExpanded());
}

TEST_F(WindowCommands, NamedMessages)
{
    FMessage compare("ModelCompare");
    (void)compare.setObject("Model", document.get(), false);
    EXPECT_EQ(unit->handleMessage(compare), 1);
    (void)compare.setObject("Model", root, false);
    EXPECT_EQ(unit->handleMessage(compare), 0);
    EXPECT_EQ(run("Editors", "Show/Hide Inspector"), 1);
    EXPECT_GE(unit->getInspectorShown().getValue(), 1);
    EXPECT_EQ(run("Editors", "Show/Hide Inspector"), 1);
    EXPECT_EQ(unit->getInspectorShown().getValue(), 0);
    EXPECT_EQ(run("Export", "Anything", true), -1) << "no project filters installed";
    select({tracks[0]});
    EXPECT_EQ(run("Project", "TrackColor", true), 1);
}

TEST_F(WindowCommands, InspectorFollowsSelectionAndDocumentActivation)
{
    (void)projects_->setActiveRoot(root);
    unit->getInspectorShown().setUserValue(1);
    ASSERT_NE(unit->getInspector(), nullptr);
    select({tracks[1]});
    FMessage changed("Selection Changed");
    (void)changed.setObject("Model", root, false);
    (void)changed.setObject("Initiator", &list(), false);
    (void)unit->handleMessage(changed);
    EXPECT_EQ(unit->getInspector()->getObject(), tracks[1]);

    FMessage deactivation("Document Deactivation");
    EXPECT_EQ(unit->handleMessage(deactivation), 1);
    EXPECT_EQ(unit->getInspector()->getObject(), nullptr);
    FMessage activation("Document Activation");
    EXPECT_EQ(unit->handleMessage(activation), 1);
    EXPECT_EQ(unit->getInspector()->getObject(), tracks[1]);
    unit->getInspectorShown().setUserValue(0);
}

TEST_F(WindowCommands, ToolAndPoolCommandsNeedTheirToolAndClips)
{
    EXPECT_EQ(run("Audio", "Find Selected in Pool", true), -1) << "no selected audio";
    EXPECT_EQ(run("Audio", "Find Selected in Pool"), -1);
    EXPECT_EQ(run("Tool", "Toggle Range Selection", true), 0) << "the selection tool is current";
    EXPECT_EQ(run("Tool", "Toggle Range Selection"), 0);

    // The range tool's option swaps in the stored range only when the option differs.
    FRef<GTool> prototype = FRef<GTool>::adopt(new PRangeSelectTool);
    FMessage configure("ToolConfigure");
    (void)configure.setObject("Tool", prototype.get(), false);
    (void)configure.setInt("OptionTag", 0);
    EXPECT_EQ(unit->handleMessage(configure), 1);
    FMessage other("ToolConfigure");
    EXPECT_EQ(unit->handleMessage(other), 0) << "no tool";
}

TEST_F(WindowCommands, RecordStatusIsRefreshedOnTheIdleTickWhenDue)
{
    PArrangeController::resetRecordInfoClock();
    FMessage idle(FMessageId::kIdle);
    (void)unit->handleMessage(idle);
    EXPECT_FALSE(unit->isRecordInfoDue()) << "nothing changed and nothing records";
    unit->update(root, 0);
    EXPECT_TRUE(unit->isRecordInfoDue());
    (void)unit->handleMessage(idle);
    EXPECT_TRUE(unit->isRecordInfoDue()) << "refreshed, and kept due for the next period";
}

} // namespace
