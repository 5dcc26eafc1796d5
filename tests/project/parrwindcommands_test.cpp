// The project window's commands: MIDI import and export guards, the mixdown's locators, track
// colours, used automation lanes, companion windows and the named messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/paudiodevice.h"
#include "devices/pstudio.h"
#include "engine/mcontext.h"
#include "engine/mfoldertrack.h"
#include "engine/mproject.h"
#include "engine/mroot.h"
#include "frame/base/fcast.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/fmessenger.h"
#include "frame/base/fref.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/gui/controls/ualert.h"
#include "frame/gui/controls/uvaluebox.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/uwindow.h"
#include "frame/gui/core/windowtestsupport.h"
#include "frame/gui/skinned/uoptionmenu.h"
#include "frame/storage/findexedarchive.h"
#include "frame/storage/fmemorystream.h"
#include "midi/mmiditrackevent.h"
#include "automation/mautomationnode.h"
#include "automation/mautomationtrackevent.h"
#include "engine/mlistnode.h"
#include "project/parrange.h"
#include "project/parrwind.h"
#include "project/parrwindow.h"
#include "timeedit/prangeselecttool.h"
#include "timeedit/ptimerange.h"
#include "timeedit/pinspectorinfoview.h"
#include "timeedit/ptracklist.h"
#include "timeedit/ptracklistentry.h"
#include "timeedit/tracklistfixture.h"
#include "transport/tgtransport.h"
#include "zrtmixer/zrtmixerdevice.h"

namespace {

// A transport whose recording state the test sets.
struct TestTransport : TGTransport {
    bool recording = false;
    bool isRecording() const override { return recording; }
};

PArrangeController::DeckState deck;
PArrangeController::DeckState testDeck(MRoot*) { return deck; }

// What the "Add Multiple" dialog answers: confirmed with an item and a count, or cancelled.
struct DialogAnswer {
    bool confirm = true;
    int32_t item = 0;
    int32_t count = 1;
};
DialogAnswer dialogAnswer;
void answerDialog(PAddMultipleTracksDialog& dialog)
{
    dialog.getTypeMenu()->getValueObject()->setValue(dialogAnswer.item);
    dialog.getCountBox()->getValueObject()->setValue(dialogAnswer.count);
    UValue button;
    button.setTag(dialogAnswer.confirm ? 1 : -1);
    button.setValue(1);
    dialog.update(&button, 0);
}

class WindowCommands : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        MProject::setInstance(projects_);
        ASSERT_TRUE(UOffscreen::createSharedBuffer(1024, 768));
        document = FRef<PArrangement>::adopt(new PArrangement(nullptr));
        root = document->getRoot();
        root->setFlag(MEvent::kOthersLocked, false);
        ASSERT_TRUE(MMidiTrackEvent::registerComponent());
        for (const char* name : {"Vocals", "Bass", "Pads"})
            tracks.push_back(addTrack(name, root->getNode()));
        folder = new MFolderTrack(root, "Strings");
        TrackListProject::append(root->getNode(), folder);
        for (const char* name : {"Violins", "Cellos"})
            tracks.push_back(addTrack(name, folder->getNode()));
        FDependencies::flushDeferred();
        window = fCast<UWindow>(openProjectWindow(*document, 0));
        ASSERT_NE(window, nullptr);
        unit = findArrangeController(window);
        ASSERT_NE(unit, nullptr);
        audio->retain();
        PStudio::getInstance().addDevice(audio);
        deck = {false, 96, 128};
        PArrangeController::setDeckQuery(testDeck);
        PAddMultipleTracksDialog::setRunner(answerDialog);
        list().deselectAll();
        UAlert::clearShownTexts();
    }
    void TearDown() override
    {
        PAddMultipleTracksDialog::setRunner(nullptr);
        PArrangeController::setDeckQuery(nullptr);
        (void)PStudio::getInstance().removeDevice(audio);
        audio->release();
        UAlert::clearShownTexts();
        WindowTest::TearDown();
        FDependencies::flushDeferred();
        FMessenger::dispatchMessages();
        document = FRef<PArrangement>();
        MProject::setInstance(nullptr);
        projects_->release();
        mixer_->release();
        delete transport_;
        PStudio::getInstance().clearModified();
        UOffscreen::deleteSharedBuffer();
    }

    MTrackEvent* addTrack(const char* name, MDataNode* node, MTrackEvent* event = nullptr)
    {
        if (!event) {
            auto* content = new MListNode(name);
            event = new MTrackEvent(content, new MTrack);
            content->release();
            event->getTrack()->release();
        }
        event->setName(name);
        TrackListProject::append(node, event);
        return event;
    }
    void addMidiTracks(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
            (void)addTrack("Keys", root->getNode(), new MMidiTrackEvent(root, "Keys"));
        FDependencies::flushDeferred();
    }
    int32_t run(const char* category, const char* name, bool query = false)
    {
        FRef<GAction> action = FRef<GAction>::adopt(new GAction(category, name));
        FMessage message(query ? FMessageId::kActionQueryState : FMessageId::kActionExecute);
        (void)message.setObject("Action", action.get(), false);
        const int32_t answer = unit->handleMessage(message);
        FDependencies::flushDeferred();
        return answer;
    }
    void select(std::initializer_list<MTrackEvent*> selected)
    {
        list().deselectAll();
        for (MTrackEvent* track : selected)
            list().setTrackSelected(track, true);
    }
    PTrackList& list() const { return *unit->getTrackList(); }
    std::vector<std::string> names(MDataNode* node) const
    {
        std::vector<std::string> out;
        for (int32_t i = 0; i < node->countEvents(); ++i)
            out.emplace_back(node->getEventAt(i)->getName());
        return out;
    }
    std::vector<std::string> selectedNames() const
    {
        std::vector<std::string> out;
        for (int32_t i = 0; i < list().count(); ++i)
            if (MTrackEvent* track = list().getTrackAt(i); track->isSelected())
                out.emplace_back(track->getName());
        return out;
    }
    // The project as saved, selection aside (it is no undoable change).
    std::string savedBytes() const
    {
        std::vector<MTrackEvent*> selected;
        for (int32_t i = 0; i < list().count(); ++i)
            if (MTrackEvent* track = list().getTrackAt(i); track->isSelected())
                selected.push_back(track);
        list().deselectAll();
        FMemoryStream stream;
        {
            FIndexedArchive writer(&stream, true);
            EXPECT_TRUE(writer.writeObject(root, true));
        }
        for (MTrackEvent* track : selected)
            list().setTrackSelected(track, true);
        return std::string(stream.getBuffer(), size_t(stream.getSize()));
    }
    int32_t undoCount() const { return root->getActionProcessor()->getUndoStack().getCount(); }

    TestTransport* transport_ = new TestTransport;
    ZRTMixerDevice* mixer_ = new ZRTMixerDevice;
    MProject* projects_ = new MProject;
    PAudioDevice* audio = new PAudioDevice;
    FRef<PArrangement> document;
    MRoot* root = nullptr;
    MFolderTrack* folder = nullptr;
    std::vector<MTrackEvent*> tracks; // Vocals, Bass, Pads, Violins, Cellos
    UWindow* window = nullptr;
    PArrangeController* unit = nullptr;
};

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
