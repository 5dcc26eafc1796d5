// MPlayer: the base of the players: while the transport runs they walk the active project ahead of
// the play position and hand every event of the next stretch, as a play event in seconds, to the
// queue of the track that plays it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/mplaywindow.h"
#include "frame/base/flock.h"
#include "frame/base/gmodel.h"
#include "transport/ttransportclient.h"

class MContext;
class MEvent;
class MPartEvent;
class MPlayContext;
class MRoot;
class MTrack;
class MTrackEvent;
class PEvent;
struct TransportClientRecord;

// Reference-counted; owned by the subsystem that makes it (the MIDI, audio, automation and video
// players derive from it). Tracks are added and removed on the main thread; the transport calls the
// client operations and onTransportTime on its timer thread. The lock guards the
// track list and the window; the walks hold it, then the root's read lock, then a track's queue lock.
class MPlayer : public GModel, public TTransportClient, public TransportTimeListener {
    OX_CLASS(MPlayer, GModel)
public:
    enum Flags : uint32_t {
        kIgnoresEditorSolo = 0x2,
    };
    // Stretches of a cycle shorter than this are not looped: the cycle is off for such a pass.
    static constexpr double kMinimumCycleLength = 0.01;
    // Times this close count as equal.
    static constexpr double kTolerance = 0.0001;

    MPlayer();
    // A bare player with the other's flags: no tracks, no registration.
    MPlayer(const MPlayer& other);
    MPlayer& operator=(const MPlayer&) = delete;
    // Unregisters from the transport when tracks are still listed.
    ~MPlayer() override;

    // The transport's client operations.
    bool start() override { return true; }
    // Stops every track's playback.
    bool stop() override;
    // Rebuilds the window: pre-roll (chase) up to the position, then the first stretch.
    bool locate(const TTime& position) override;
    void setLocators(const TTime&, const TTime&) override {}
    // The refill: collects up to the play time plus the lookahead.
    void onTransportTime(int32_t tag, double seconds) override;

    virtual void addTrack(MTrack* track);
    virtual void removeTrack(MTrack* track);
    virtual void invalidateAll();
    virtual void initCycle(const TTime& position, MPlayWindow& window);
    virtual bool collectEvents(MEvent* event, const MContext* parent, double from, double to, MPlayWindow& window,
                               int32_t chase);
    virtual bool playEvent(MEvent* event, MEvent* next, const MContext* context, double from, double to,
                           MPlayWindow& window, int32_t chase);
    virtual bool collectPart(MPartEvent* part, const MContext* parent, double from, double to, MPlayWindow& window,
                             int32_t chase);
    virtual void trackReached(MTrackEvent* track, MPlayWindow& window, const MContext* context, int32_t chase);
    // A track connected while the transport runs catches up: chase to the position (play time in
    // seconds), then everything up to the window's end, for that track only.
    virtual void addTrackWhilePlaying(MTrack* track, const TTime& position);
    // The play context of the track event that this player owns for the track (one reference for
    // the caller); null when inactive or not found.
    virtual MPlayContext* findPlayContext(MTrack* track);
    virtual bool playsTrack(MTrackEvent* track);
    virtual bool ownsTrack(MTrackEvent* track);
    virtual void cycleWrapped(MPlayWindow& window);
    virtual MPlayWindow& getWindow() { return window_; }
    virtual double getLookahead() const { return 0.5; }
    virtual double getPeriod() const { return 0.25; }
    // A new play event for the event in the context (one reference for the caller); none here.
    virtual PEvent* createPlayEvent(const MContext* context, MEvent* event);
    // Queues the play event at the context's track; the caller keeps its own reference.
    virtual void deliver(MPlayWindow& window, const MContext* context, PEvent* event);
    virtual void afterPeriod(MPlayWindow& window);
    // Whether the root's editor solo (its editor marking switch) is on: then only parts marked as
    // open in the editor play.
    virtual bool isEditorSoloOn(const MRoot* root) const;

    // The program's one audio player, which the root asks to refill when its editor marking
    // switches. Set by the audio subsystem that makes it and cleared before it goes; not counted.
    // Main thread.
    static MPlayer* getAudioPlayer();
    static void setAudioPlayer(MPlayer* player);

    // Collects the play-time stretch from to to (seconds) into the window; false when inactive or
    // the times are not finite.
    bool collectWindow(double from, double to, MPlayWindow& window, int32_t chase);
    // Collects from the window's end up to the time (at least one period) when it is not yet there.
    void collectUpTo(double time);
    // Refreshes the focus from the project list and answers whether it lies in what this player plays.
    bool isActive();

    uint32_t getFlags() const { return flags_; }
    void setFlags(uint32_t bits, bool set) { flags_ = set ? (flags_ | bits) : (flags_ & ~bits); }
    int32_t countTracks();
    bool hasTrack(MTrack* track);
    // Whether two times are equal or differ by less than the tolerance.
    static bool isNear(double a, double b) { return a == b || (a > b ? a - b : b - a) < kTolerance; }

private:
    // The editor solo leaves only parts (and events of nodes) marked as open in the editor.
    bool soloHides(const MContext* context, MEvent* event) const;
    bool collectTrackEvent(MTrackEvent* track, const MContext* context, double start, double from, double to,
                           MPlayWindow& window, int32_t chase);
    void collectAutomation(MTrackEvent* track, const MContext* context, double from, double to,
                           MPlayWindow& window, int32_t chase);
    // The last step of a part event: limits, cycle, displacement, source and delivery.
    void deliverPartEvent(PEvent* event, MPartEvent* part, const MContext* context, MPlayWindow& window,
                          int32_t chase);
    MPlayContext* searchPlayContext(MPlayContext* context, MTrack* track);

    MEvent* focusTarget_ = nullptr;      // not counted: the project list's focus
    const MContext* focusOwner_ = nullptr; // not counted
    std::vector<MTrack*> tracks_;        // not counted: a track removes itself before it goes
    FLock lock_{"FLock"};
    TransportClientRecord* periodic_ = nullptr; // the transport's
    bool clientRegistered_ = false;
    uint32_t flags_ = 0;
    MPlayWindow window_;
};
