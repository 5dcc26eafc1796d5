// Doubles for the player tests: a transport that runs when told, a track that records what it is
// given, a player that plays every track, and a small song to play.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "devices/pevent.h"
#include "engine/mplayer.h"
#include "engine/mtrack.h"
#include "engine/mcontext.h"
#include "engine/testevents.h"
#include "engine/testroot.h"
#include "transport/ttransportclient.h"
#include "frame/base/fref.h"

class MContext;
class MListNode;
class MPartEvent;
class MTrackEvent;

// The global transport for one test: locators, cycle switch, play time and the clients it keeps.
// Time passes only through run, which calls the periodic clients as the real one would.
class PlayTransport : public TestTransport {
public:
    bool addTransportClient(TTransportClient* client) override;
    bool removeTransportClient(TTransportClient* client) override;
    TransportClientRecord* addClient(TransportTimeListener* listener, int32_t tag, double period, int32_t inSeconds,
                                     bool clockDriven) override;
    bool removeClient(TransportClientRecord* record) override;
    TTime getLeftLocator() const override { return TTime(TTimeDomain::seconds(), left); }
    TTime getRightLocator() const override { return TTime(TTimeDomain::seconds(), right); }
    double getPlayTime() const override { return playTime; }
    bool isCycleOn() const override { return cycle; }
    bool isCycleActive() const override { return cycle; }
    int32_t getCycleCount() const override { return repetitions; }
    int32_t getRequestedState() const override { return requestedState; }

    // A locate of every client at the position, which also becomes the play time.
    void locateAt(double position);
    // The play time moves on and every periodic client is called once.
    void run(double time);

    double left = 0.0;
    double right = 0.0;
    bool cycle = false;
    double playTime = 0.0;
    int32_t repetitions = 0;
    int32_t requestedState = kStopped;
    std::vector<TTransportClient*> clients;
    std::vector<std::unique_ptr<TransportClientRecord>> records;
};

// What a track was given: a play event's fields at the moment it was queued.
struct Played {
    double time;
    double length;
    int32_t chase;
    const CmObject* source;
    bool hasNext;
};

// Records every play event queued at it (and releases the queue's reference at once) and counts
// the requests to refill.
class RecordingTrack : public MTrack {
    OX_CLASS(RecordingTrack, MTrack)
public:
    RecordingTrack() = default;
    RecordingTrack(const RecordingTrack& other) : MTrack(other) {}
    void queueEvent(PEvent* event) override;
    void clearQueue() override { ++clears; }
    void processPlayback(const TTime& position) override;
    void dataChanged() override { ++refills; }
    // The times queued, in the order they came.
    std::vector<double> times() const;

    std::vector<Played> played;
    std::vector<double> processed;
    int32_t clears = 0;
    int32_t refills = 0; // dataChanged calls
};

// Plays every track event (or only those listed), turning each event into a play event of its
// start and length in seconds.
class TestPlayer : public MPlayer {
    OX_CLASS(TestPlayer, MPlayer)
public:
    TestPlayer() = default;
    TestPlayer(const TestPlayer& other) : MPlayer(other) {}
    bool playsTrack(MTrackEvent* track) override;
    bool ownsTrack(MTrackEvent* track) override { return playsTrack(track); }
    void cycleWrapped(MPlayWindow& window) override;
    PEvent* createPlayEvent(const MContext* context, MEvent* event) override;
    double getLookahead() const override { return lookahead; }
    double getPeriod() const override { return period; }

    std::vector<MTrackEvent*> only; // empty: every track
    std::vector<int32_t> wraps;     // the window's count at each wrap
    double lookahead = 0.5;
    double period = 0.25;
};

// A leaf event that passes the chase filters of the listed kinds only (bit 0: kind 0, bit 1: kind 1).
class ChaseEvent : public TestEvent {
    OX_CLASS(ChaseEvent, TestEvent)
public:
    explicit ChaseEvent(double start = 0.0, double length = 1.0, int32_t kinds = 3)
        : TestEvent(start, length), kinds_(kinds)
    {
    }
    ChaseEvent(const ChaseEvent& other) = default;
    bool passesFilter(int32_t kind) const override { return kinds_ & (1 << kind); }

private:
    int32_t kinds_;
};

// A project list, a root of 100 s that is the focus (its root context), and the transport. Tracks
// and parts are added by the tests.
struct PlaySong {
    PlaySong();
    ~PlaySong();
    PlaySong(const PlaySong&) = delete;
    PlaySong& operator=(const PlaySong&) = delete;

    // A track event with a recording track, inserted into the root (borrowed answers).
    MTrackEvent* addTrack(const char* name, RecordingTrack** track = nullptr);
    // A part on the track with notes (start, length) in the part's own time (borrowed).
    MPartEvent* addPart(MTrackEvent* track, double start, double length, const std::vector<std::pair<double, double>>& notes);

    PlayTransport transport;
    ProjectList list;
    FRef<MRoot> root;
    FRef<MContext> rootContext;
};
