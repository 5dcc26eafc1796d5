// Adding and removing tracks in the project window: placement after the selected tracks, the
// engine's limits with their alerts, "Add Multiple", and each change as one undo step.
#include <vector>

#include "devices/pstudio.h"
#include "project/projectcommandsfixture.h"

namespace {

class TrackCommands : public ProjectCommandsTest {};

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
    // Every audio device leaves the studio for the test, also one that an earlier test's start-up
    // installed in this process.
    std::vector<PDevice*> removed;
    while (PDevice* device = PStudio::getInstance().findDeviceOfClass("PAudioDevice")) {
        device->retain(); // kept while out of the studio
        ASSERT_TRUE(PStudio::getInstance().removeDevice(device));
        removed.push_back(device);
    }
    EXPECT_EQ(run("AddTrack", "Audio"), -1);
    EXPECT_EQ(run("AddTrack", "Audio", true), 1) << "every kind is enabled";
    for (PDevice* device : removed)
        PStudio::getInstance().addDevice(device); // the studio takes the reference kept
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
