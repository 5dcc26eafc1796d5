// Players against a transport double: registration, locate with chase, refill, the cycle (one and
// two wraps in a stretch), tracks joining during playback, strict parts and activity.
#include <gtest/gtest.h>

#include "collect/cmlinkedlist.h"
#include "engine/meditcontext.h"
#include "engine/mpartevent.h"
#include "engine/mplaycontext.h"
#include "engine/mtrackevent.h"
#include "engine/testplayer.h"
#include "frame/base/fclassregistry.h"
#include "frame/base/fref.h"
#include "transport/tgtransport.h"

namespace {

using Times = std::vector<double>;

// A song with one track "Keys" holding a part from 2 to 6 s with notes at 2.5, 3.5 and 4.25 s, and
// a player serving the track.
struct KeysSong : PlaySong {
    KeysSong()
    {
        keys = addTrack("Keys", &track);
        part = addPart(keys, 2.0, 4.0, {{0.5, 0.25}, {1.5, 0.25}, {2.25, 0.5}});
        player.addTrack(track);
    }
    ~KeysSong() { player.removeTrack(track); }

    MTrackEvent* keys;
    RecordingTrack* track;
    MPartEvent* part;
    TestPlayer player;
};

void expectTimes(const Times& actual, const Times& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-9) << "event " << i;
}

} // namespace

TEST(MPlayer, RegistersWithTheTransportWhileItHasTracks)
{
    PlaySong song;
    RecordingTrack* first = nullptr;
    RecordingTrack* second = nullptr;
    song.addTrack("A", &first);
    song.addTrack("B", &second);
    TestPlayer player;
    player.addTrack(first);
    player.addTrack(second);
    player.addTrack(first);
    EXPECT_EQ(player.countTracks(), 2);
    ASSERT_EQ(song.transport.clients.size(), 1u);
    ASSERT_EQ(song.transport.records.size(), 1u);
    const TransportClientRecord& record = *song.transport.records[0];
    EXPECT_EQ(record.tag, 1);
    EXPECT_EQ(record.period, 0.25);
    EXPECT_EQ(record.inSeconds, 1);
    EXPECT_FALSE(record.clockDriven); // the play-time list
    player.removeTrack(first);
    EXPECT_EQ(song.transport.clients.size(), 1u);
    player.removeTrack(second);
    EXPECT_TRUE(song.transport.clients.empty());
    EXPECT_TRUE(song.transport.records.empty());

    // Without a period the player is fed by locates and collectUpTo only.
    TestPlayer unpaced;
    unpaced.period = 0.0;
    unpaced.addTrack(first);
    EXPECT_EQ(song.transport.clients.size(), 1u);
    EXPECT_TRUE(song.transport.records.empty());
    unpaced.removeTrack(first);

    EXPECT_TRUE(FClassRegistry::get()->find("MPlayer"));
    EXPECT_TRUE(FClassRegistry::get()->find("MPlayContext"));
}

TEST(MPlayer, LocateAndRefillDeliverTheEventsInSeconds)
{
    KeysSong song;
    song.transport.locateAt(2.0);
    EXPECT_EQ(song.track->clears, 1);
    Times expectedProcessed{2.0};
    expectTimes(song.track->processed, expectedProcessed);
    // The note at 2.5 s ends the first stretch exactly: it is left for the next one.
    EXPECT_TRUE(song.track->played.empty());
    EXPECT_EQ(song.player.getWindow().end.getValue(), 2.5);

    // Less than a period missing: nothing to do yet.
    song.transport.run(2.2);
    EXPECT_TRUE(song.track->played.empty());
    song.transport.run(2.3);
    expectTimes(song.track->times(), {2.5});
    song.transport.run(4.0);
    expectTimes(song.track->times(), {2.5, 3.5, 4.25});
    const Played& note = song.track->played[0];
    EXPECT_EQ(note.length, 0.25);
    EXPECT_EQ(note.chase, 0);
    EXPECT_EQ(note.source, song.part);
    EXPECT_TRUE(note.hasNext);
    EXPECT_FALSE(song.track->played[2].hasNext);
    EXPECT_EQ(song.player.getWindow().end.getValue(), 4.5);

    song.player.stop();
    EXPECT_EQ(song.track->clears, 2); // stopping clears the queue through stopPlayback
}

TEST(MPlayer, FollowsTheRealTransportOffline)
{
    PlaySong song;
    RecordingTrack* track = nullptr;
    MTrackEvent* keys = song.addTrack("Keys", &track);
    song.addPart(keys, 2.0, 4.0, {{0.5, 0.25}, {1.5, 0.25}, {2.25, 0.5}});
    TGTransport transport; // the global one while it lives
    transport.setMode(TTransportClient::kOffline);
    TestPlayer player;
    player.addTrack(track);
    EXPECT_EQ(transport.countTransportClients(), 1);

    transport.locate(TTime(TTimeDomain::seconds(), 2.0));
    expectTimes(track->processed, {2.0});
    transport.start();
    // The refill runs every 0.25 s of play time, from 2.01 s on, and keeps about half a second
    // ahead: by 3 s the note at 3.5 s is not due yet.
    transport.advanceTo(3.0);
    expectTimes(track->times(), {2.5});
    transport.advanceTo(5.0);
    expectTimes(track->times(), {2.5, 3.5, 4.25});
    transport.stop();
    EXPECT_EQ(track->clears, 2);

    player.removeTrack(track);
    EXPECT_EQ(transport.countTransportClients(), 0);
}

TEST(MPlayer, LocateChasesWhatSoundsAtThePosition)
{
    KeysSong song;
    song.transport.locateAt(3.6);
    // Pre-roll: the notes that began before 3.6 s, marked as chased.
    expectTimes(song.track->times(), {2.5, 3.5});
    for (const Played& note : song.track->played)
        EXPECT_EQ(note.chase, 1);
    song.transport.run(4.0);
    expectTimes(song.track->times(), {2.5, 3.5, 4.25});
    EXPECT_EQ(song.track->played[2].chase, 0);
}

TEST(MPlayer, PreRollChasesByTheEventsFilterKinds)
{
    struct Case {
        double position;
        int32_t kinds;
        bool chased;
    };
    // Kind 0 for a part still playing at the position, kind 1 for a part that ended before it.
    const Case cases[] = {
        {3.0, 1, true}, {3.0, 2, false}, {7.0, 2, true}, {7.0, 1, false},
    };
    for (const Case& c : cases) {
        PlaySong song;
        RecordingTrack* track = nullptr;
        MTrackEvent* keys = song.addTrack("Keys", &track);
        MPartEvent* part = song.addPart(keys, 2.0, 4.0, {});
        part->getNode()->insertEvent(new ChaseEvent(0.5, 0.25, c.kinds));
        TestPlayer player;
        player.addTrack(track);
        song.transport.locateAt(c.position);
        EXPECT_EQ(track->played.size(), c.chased ? 1u : 0u) << c.position << " kinds " << c.kinds;
        player.removeTrack(track);
    }
}

TEST(MPlayer, CycleWrapsTwiceInOneStretch)
{
    KeysSong song;
    song.transport.left = 4.0;
    song.transport.right = 5.0;
    song.transport.cycle = true;
    song.transport.locateAt(4.0);
    expectTimes(song.track->times(), {2.5, 3.5, 4.25}); // chased, then the first stretch
    EXPECT_TRUE(song.player.getWindow().cycleOn);

    // A late refill: 4.5 to 6.7 s of play time crosses the right locator twice.
    song.transport.run(6.2);
    const Times expected{2.5, 3.5, 4.25, 5.25, 6.25};
    expectTimes(song.track->times(), expected);
    EXPECT_EQ(song.player.wraps, (std::vector<int32_t>{1, 2}));
    const MPlayWindow& window = song.player.getWindow();
    EXPECT_EQ(window.count, 2);
    EXPECT_FALSE(window.wrapped);
    EXPECT_NEAR(window.end.getValue(), 6.7, 1e-12);
    // The note (4.25 to 4.75 s) lies inside the loop and keeps its length.
    EXPECT_EQ(song.track->played[4].length, 0.5);

    // A stretch ending exactly at the right locator is a whole repetition and leaves it wrapped.
    song.player.collectUpTo(7.0);
    EXPECT_EQ(song.player.getWindow().count, 3);
    EXPECT_TRUE(song.player.getWindow().wrapped);
    EXPECT_NEAR(song.player.getWindow().end.getValue(), 7.0, 1e-12);
}

TEST(MPlayer, CycleEndsCutNotesAndTakeUpHangingOnesAtTheLeftLocator)
{
    PlaySong song;
    RecordingTrack* track = nullptr;
    MTrackEvent* keys = song.addTrack("Keys", &track);
    // A note from 3 to 5 s in a part from 2 to 8 s: it crosses both locators.
    song.addPart(keys, 2.0, 6.0, {{1.0, 2.0}});
    TestPlayer player;
    player.lookahead = 2.0;
    player.addTrack(track);
    song.transport.left = 4.0;
    song.transport.right = 4.5;
    song.transport.cycle = true;
    song.transport.locateAt(3.0);
    // 3 to 5 s of play time: the note cut at the right locator, then after the wrap taken up again
    // at the left locator (play time 4.5 s) for the repetition; the stretch ends exactly at the
    // right locator of that repetition.
    ASSERT_EQ(track->played.size(), 2u);
    EXPECT_NEAR(track->played[0].time, 3.0, 1e-12);
    EXPECT_NEAR(track->played[0].length, 1.5, 1e-12);
    EXPECT_NEAR(track->played[1].time, 4.5, 1e-12);
    EXPECT_NEAR(track->played[1].length, 0.5, 1e-12);
    EXPECT_EQ(player.wraps, (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(player.getWindow().wrapped);
    player.removeTrack(track);
}

TEST(MPlayer, TooShortACycleIsNotLooped)
{
    KeysSong song;
    song.transport.left = 4.0;
    song.transport.right = 4.0 + MPlayer::kMinimumCycleLength / 1000.0;
    song.transport.cycle = true;
    song.transport.locateAt(2.0);
    EXPECT_FALSE(song.player.getWindow().cycleOn);
    // Ten seconds in one refill come back at once, each note once.
    song.transport.run(12.0);
    expectTimes(song.track->times(), {2.5, 3.5, 4.25});
    EXPECT_TRUE(song.player.wraps.empty());
    // A locate after the right locator switches the cycle off for that pass as well.
    song.transport.right = 5.0;
    song.transport.locateAt(5.5);
    EXPECT_FALSE(song.player.getWindow().cycleOn);
}

TEST(MPlayer, ATrackJoiningDuringPlaybackCatchesUpAlone)
{
    KeysSong song;
    song.player.only = {song.keys};
    RecordingTrack* bass = nullptr;
    MTrackEvent* bassEvent = song.addTrack("Bass", &bass);
    // Notes at 2 s (1 s long), 3.4 s and 3.8 s.
    song.addPart(bassEvent, 1.0, 4.0, {{1.0, 1.0}, {2.4, 0.05}, {2.8, 0.1}});
    song.transport.locateAt(3.0);
    song.transport.run(3.1);
    EXPECT_TRUE(bass->played.empty());
    const size_t keysBefore = song.track->played.size();

    song.player.only.push_back(bassEvent);
    song.player.addTrack(bass);
    song.player.addTrackWhilePlaying(bass, TTime(TTimeDomain::seconds(), 3.3));
    // Chased up to 3.3 s (the note sounding since 2 s), then the rest up to the window's end.
    ASSERT_EQ(bass->played.size(), 2u);
    EXPECT_EQ(bass->played[0].time, 2.0);
    EXPECT_EQ(bass->played[0].chase, 1);
    EXPECT_NEAR(bass->played[1].time, 3.4, 1e-12);
    EXPECT_EQ(bass->played[1].chase, 0);
    expectTimes(bass->processed, {3.3});
    EXPECT_EQ(song.track->played.size(), keysBefore);

    // From now on both tracks are refilled.
    song.transport.run(3.6);
    ASSERT_EQ(bass->played.size(), 3u);
    EXPECT_NEAR(bass->played[2].time, 3.8, 1e-12);
    song.player.removeTrack(bass);
}

TEST(MPlayer, StrictTracksDropNotesBeforeThePartOthersCutThem)
{
    for (const bool strict : {false, true}) {
        PlaySong song;
        RecordingTrack* track = nullptr;
        MTrackEvent* keys = song.addTrack("Keys", &track);
        keys->setTrackFlags(MTrackEvent::kStrict, strict);
        // A note from 1.5 to 2.5 s in a part starting at 2 s.
        song.addPart(keys, 2.0, 4.0, {{-0.5, 1.0}, {0.5, 0.25}});
        TestPlayer player;
        player.lookahead = 2.0;
        player.addTrack(track);
        song.transport.locateAt(1.0);
        if (strict) {
            expectTimes(track->times(), {2.5});
        } else {
            expectTimes(track->times(), {2.0, 2.5});
            EXPECT_EQ(track->played[0].length, 0.5);
        }
        player.removeTrack(track);
    }
}

TEST(MPlayer, PlaysOnlyWhileTheFocusLiesInItsTracks)
{
    KeysSong song;
    RecordingTrack* other = nullptr;
    MTrackEvent* otherEvent = song.addTrack("Other", &other);
    song.player.only = {song.keys};

    song.list.project->setFocus(nullptr, nullptr);
    song.transport.locateAt(3.6);
    EXPECT_TRUE(song.track->played.empty());
    EXPECT_EQ(song.track->clears, 0);

    // A focus inside another track's part: inactive; inside its own part: active.
    MPartEvent* otherPart = song.addPart(otherEvent, 0.0, 10.0, {});
    song.list.project->setFocus(song.rootContext.get(), otherPart);
    EXPECT_FALSE(song.player.isActive());
    song.list.project->setFocus(song.rootContext.get(), song.part);
    EXPECT_TRUE(song.player.isActive());
    // An owner that is not a context makes no focus for the players.
    song.list.project->setFocus(song.part, song.root.get());
    EXPECT_FALSE(song.player.isActive());
}

// The root's editor marking is the players' editor solo; switching it makes the audio player drop
// what it prepared.
TEST(MPlayer, EditorSoloFollowsTheRootsMarking)
{
    KeysSong song;
    MPartEvent* marked = song.addPart(song.keys, 10.0, 2.0, {{0.0, 0.5}});
    FRef<MEditContext> edited = FRef<MEditContext>::adopt(new MEditContext(song.root.get(), marked->getNode()));
    CmLinkedList contexts;
    contexts.add(edited.get());
    MPlayer::setAudioPlayer(&song.player);

    song.root->setEditorMarking(true, contexts);
    EXPECT_TRUE(song.player.isEditorSoloOn(song.root.get()));
    EXPECT_EQ(song.track->refills, 1);
    song.root->setEditorMarking(true, contexts);
    EXPECT_EQ(song.track->refills, 1) << "no refill when the switch stays on";
    song.transport.locateAt(9.0);
    song.transport.run(12.0);
    expectTimes(song.track->times(), {10.0});

    song.player.setFlags(MPlayer::kIgnoresEditorSolo, true);
    song.transport.locateAt(4.0);
    song.transport.run(12.0);
    expectTimes(song.track->times(), {10.0, 2.5, 3.5, 4.25, 10.0});
    song.player.setFlags(MPlayer::kIgnoresEditorSolo, false);

    song.root->setEditorMarking(false, contexts);
    EXPECT_FALSE(song.player.isEditorSoloOn(song.root.get()));
    EXPECT_EQ(song.track->refills, 2);
    song.track->played.clear();
    song.transport.locateAt(4.0);
    song.transport.run(12.0);
    expectTimes(song.track->times(), {2.5, 3.5, 4.25, 10.0});

    // Without an audio player the switch still works; nobody is told.
    MPlayer::setAudioPlayer(nullptr);
    song.root->setEditorMarking(true, contexts);
    EXPECT_EQ(song.track->refills, 2);
    EXPECT_TRUE(song.player.isEditorSoloOn(song.root.get()));
    EXPECT_FALSE(song.player.isEditorSoloOn(nullptr));
}

TEST(MPlayer, FindsTheContextOfATrack)
{
    KeysSong song;
    RecordingTrack* other = nullptr;
    song.addTrack("Other", &other);
    FRef<MPlayContext> context = FRef<MPlayContext>::adopt(song.player.findPlayContext(other));
    ASSERT_TRUE(context);
    EXPECT_EQ(context->getTrack(), other);
    EXPECT_TRUE(context->isKindOf("MContext"));
    song.player.only = {song.keys};
    EXPECT_FALSE(FRef<MPlayContext>::adopt(song.player.findPlayContext(other)));
}
