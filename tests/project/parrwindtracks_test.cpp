// Adding and removing tracks in the project window: placement after the selected tracks, the
// engine's limits with their alerts, "Add Multiple", and each change as one undo step.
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
#include "project/parrange.h"
#include "project/parrwind.h"
#include "project/parrwindow.h"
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

class TrackCommands : public WindowTest {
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

TEST_F(TrackCommands, AMidiTrackGoesAfterTheLastSelectedTrackOfItsFolderAsOneUndoStep)
{
    select({tracks[3], tracks[4]});
    const std::string before = savedBytes();
    const int32_t undos = undoCount();
    EXPECT_EQ(run("AddTrack", "MIDI", true), 1);
    ASSERT_EQ(run("AddTrack", "MIDI"), 1);
    EXPECT_EQ(names(folder->getNode()), (std::vector<std::string>{"Violins", "Cellos", "MIDI 01"}));
    auto* added = fCast<MMidiTrackEvent>(folder->getNode()->getEventAt(2));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->getAttributes().indexOf(MMidiTrackEvent::kNewTrackId) >= 0, true) << "marked new";
    EXPECT_EQ(selectedNames(), (std::vector<std::string>{"MIDI 01"}));
    EXPECT_EQ(undoCount(), undos + 1);

    root->getActionProcessor()->undo();
    FDependencies::flushDeferred();
    EXPECT_EQ(names(folder->getNode()), (std::vector<std::string>{"Violins", "Cellos"}));
    EXPECT_TRUE(savedBytes() == before) << "undo restores the project as it was saved";
}

TEST_F(TrackCommands, DefaultTakesTheSelectedTracksKindAndAppendsAtTheTop)
{
    addMidiTracks(1);
    MTrackEvent* keys = list().getTrackAt(list().count() - 1);
    const auto lastIsNewMidiTrack = [&] {
        MDataNode* top = root->getNode();
        MEvent* last = top->getEventAt(top->countEvents() - 1);
        return last != keys && fCast<MMidiTrackEvent>(last) && std::string(last->getName()).rfind("MIDI ", 0) == 0;
    };
    select({tracks[1]});
    ASSERT_EQ(run("AddTrack", "Default"), 1);
    EXPECT_TRUE(lastIsNewMidiTrack()) << "no MIDI or audio track selected: a MIDI track";
    select({keys, tracks[0]});
    ASSERT_EQ(run("AddTrack", "Default"), 1);
    EXPECT_TRUE(lastIsNewMidiTrack()) << "the selected MIDI track's kind, at the end of the top level";
    EXPECT_EQ(names(root->getNode())[1], "Bass") << "not after the selected track";
}

struct LimitCase {
    const char* what;
    int32_t midiTracks;
    bool deckRecording;
    int32_t freeAudio;
    const char* kind;
    const char* alert; // none: one track was added
};

class TrackLimits : public TrackCommands, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(TrackLimits, AreCheckedFirstAndOnlyAnAlertReportsThem)
{
    const LimitCase& c = GetParam();
    addMidiTracks(c.midiTracks);
    deck.recording = c.deckRecording;
    deck.freeAudioChannels = c.freeAudio;
    const std::string before = savedBytes();
    const int32_t rows = list().count();
    EXPECT_EQ(run("AddTrack", c.kind), 1);
    FDependencies::flushDeferred();
    if (c.alert) {
        EXPECT_EQ(UAlert::getShownTexts(), (std::vector<std::string>{c.alert}));
        EXPECT_EQ(list().count(), rows);
        EXPECT_TRUE(savedBytes() == before) << "the project is unchanged";
    } else {
        EXPECT_TRUE(UAlert::getShownTexts().empty());
        EXPECT_EQ(list().count(), rows + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TrackLimits,
    ::testing::Values(
        LimitCase{"MidiBelowTheLimit", 63, false, 96, "MIDI", nullptr},
        LimitCase{"MidiAtTheLimit", 64, false, 96, "MIDI",
                  "Can not add more tracks. The MIDI track count is at the limit."},
        LimitCase{"AudioWhileTheDeckRecords", 0, true, 96, "Audio", "Can not add tracks while recording."},
        LimitCase{"AudioWithoutAFreeChannel", 0, false, 0, "Audio",
                  "Can not add more tracks. The audio track count is at the limit."}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.what); });

TEST_F(TrackCommands, TheMarkerTrackIsAddedOnce)
{
    const int32_t rows = list().count();
    ASSERT_EQ(run("AddTrack", "Marker"), 1);
    EXPECT_EQ(list().count(), rows + 1);
    select({tracks[0]});
    ASSERT_EQ(run("AddTrack", "Marker"), 1);
    EXPECT_EQ(UAlert::getShownTexts(), (std::vector<std::string>{"This project already contains a marker track!"}));
    EXPECT_EQ(list().count(), rows + 1);
    EXPECT_EQ(selectedNames(), (std::vector<std::string>{"Marker"})) << "the existing one alone is selected";
}

TEST_F(TrackCommands, AudioNeedsAnAudioDevice)
{
    (void)PStudio::getInstance().removeDevice(audio);
    EXPECT_EQ(run("AddTrack", "Audio"), -1);
    EXPECT_EQ(run("AddTrack", "Audio", true), 1) << "every kind is enabled";
    audio->retain(); // the studio takes one reference
    PStudio::getInstance().addDevice(audio);
}

TEST_F(TrackCommands, AddMultipleIsCutToTheLimitAndCancellingChangesNothing)
{
    addMidiTracks(61);
    const int32_t rows = list().count();
    dialogAnswer = {false, 0, 5};
    EXPECT_EQ(run("AddTrack", "Multiple"), 1);
    EXPECT_EQ(list().count(), rows) << "cancelled";

    const int32_t undos = undoCount();
    select({tracks[0]});
    dialogAnswer = {true, 0, 5};
    EXPECT_EQ(run("AddTrack", "Multiple"), 1);
    EXPECT_EQ(list().count(), rows + 3) << "64 MIDI tracks at most";
    EXPECT_EQ(undoCount(), undos + 1);
    const std::vector<std::string> all = names(root->getNode());
    // After the selected track, in order, numbered after the MIDI tracks there are.
    EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + 5),
              (std::vector<std::string>{"Vocals", "MIDI 62", "MIDI 63", "MIDI 64", "Bass"}));

    EXPECT_EQ(run("AddTrack", "Multiple"), 1);
    EXPECT_EQ(UAlert::getShownTexts(),
              (std::vector<std::string>{"Can not add more tracks. The MIDI track count is at the limit."}));
    root->getActionProcessor()->undo();
    FDependencies::flushDeferred();
    EXPECT_EQ(list().count(), rows) << "the three come back out as one step";
}

TEST_F(TrackCommands, RemovingTakesTheFirstFolderOnlyAndSelectsTheRowAbove)
{
    EXPECT_EQ(run("Project", "Remove Track", true), -1) << "nothing selected";
    select({tracks[1], tracks[2], tracks[3]});
    const std::string before = savedBytes();
    EXPECT_EQ(run("Project", "Remove Track", true), 1);
    ASSERT_EQ(run("Project", "Remove Track"), 1);
    EXPECT_EQ(names(root->getNode()), (std::vector<std::string>{"Vocals", "Strings"}));
    EXPECT_EQ(names(folder->getNode()), (std::vector<std::string>{"Violins", "Cellos"})) << "another folder";
    EXPECT_EQ(selectedNames(), (std::vector<std::string>{"Vocals", "Violins"})) << "the skipped one stays selected";

    root->getActionProcessor()->undo();
    FDependencies::flushDeferred();
    EXPECT_EQ(names(root->getNode()), (std::vector<std::string>{"Vocals", "Bass", "Pads", "Strings"}));
    EXPECT_TRUE(savedBytes() == before);

    transport_->recording = true;
    EXPECT_EQ(run("Project", "Remove Track", true), -1) << "not while recording";
    transport_->recording = false;
}

} // namespace
