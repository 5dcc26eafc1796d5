// ZRTDeck: the studio's one audio device that owns the audio engine library. It opens and closes the
// engine, switches its driver and sample rate, maps mixer channels to engine channel slots, feeds
// the engine the tracks' audio segments, follows the transport and reports the engine's status.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "audio/paudiodevice.h"
#include "frame/base/flock.h"
#include "transport/ttransportclient.h"
#include "vurovo/vurovo.h"
#include "zrtmixer/zrtslotlayout.h"

struct TransportClientRecord;
class ZRTChannel;
class ZRTMixerDevice;

// Made once by the start-up and held by the studio; the first deck made is the global one until it
// dies. Everything runs on the main thread except: the transport client operations and the clock
// follower (the transport's timer thread), and the feeder (the engine's disk thread). The lock
// guards the slot table and what the feeder reads of it; the rest the other threads read are atomic.
class ZRTDeck : public PAudioDevice, public TTransportClient, public TransportTimeListener {
    OX_CLASS_COMMON(ZRTDeck, PAudioDevice)
public:
    // One deck exists: it is not copied.
    CmObject* clone() const override { return nullptr; }

    static constexpr const char* kDeviceName = "ZRT Multitrack";
    static constexpr int32_t kSlotCount = zrtslots::kSlotCount;
    // Seconds between two calls of the clock follower.
    static constexpr double kClockFollowPeriod = 2.0;

    ZRTDeck();
    ZRTDeck(const ZRTDeck&) = delete;
    ~ZRTDeck() override;

    // The global deck, or null.
    static ZRTDeck* get();
    static bool isEngineOpen();

    // ---- Activation and the engine (zrtdeck.cpp) ----
    // Activation: opens the engine with the configured driver and registers the deck with the
    // transport; false when the engine did not open (the deck stays in the studio, inactive).
    bool openPorts() override;
    // Deactivation: undoes activation and closes the engine; false when it was not open.
    bool closePorts() override;
    bool open();
    void close();
    // The buffer settings of the studio settings, clamped: "ChannelMemory" 3..8 (default 4),
    // "DiskBufferSize" 32768..262144 (default 131072).
    static void getBufferSettings(int32_t& channelMemory, int32_t& diskBufferSize);
    // Messages: the idle tick (1000), "ClockActivate", "ClockDeactivate", "SyncActivate",
    // "SyncDeactivate"; then the audio device's handling.
    int32_t handleMessage(FMessage& message) override;

    // ---- Driver, sample rate, suspend and resume (zrtdeckdriver.cpp) ----
    // True when the engine runs with the named driver afterwards; null reopens the current one.
    bool setDriver(const char* name);
    bool resetDriver() { return setDriver(nullptr); }
    bool reopenPorts() override { return resetDriver(); }
    bool suspend(bool applicationFocus) override;
    bool resume(bool applicationFocus) override;
    float getSampleRate() const override { return float(sampleRate_.load(std::memory_order_acquire)); }
    // True when the engine took exactly that rate; then the open plug-ins hear it. The device keeps
    // the rate the engine reports either way.
    int32_t setSampleRate(float rate) override;
    bool applySampleRate(float rate);
    // Kind 1: audio channels left; kind 4: instrument pairs left; others 0.
    int32_t getFreeCount(int32_t kind) const;
    int32_t getReleaseHardware() const { return releaseHardware_; }
    void setReleaseHardware(int32_t on) { releaseHardware_ = on; }

    // ---- Engine channel slots and ports (zrtdeckslots.cpp) ----
    // Recomputes the slot table from the mixer device's channels; with rebuild the channels' engine
    // resources are released first.
    bool rebuildSlots(bool rebuild);
    // Keeps one ZRTInput and one ZRTOutput per engine channel; at least 2. The new count.
    int32_t setEngineChannelCount(int32_t count);
    static int32_t getEngineChannelCount();
    // Null for an empty slot or i outside 0..351.
    ZRTChannel* getSlotChannel(int32_t i);
    // Mono engine inputs the armed channels need (2 for a stereo channel).
    int32_t countRecordInputs();
    int32_t getPlaybackChannelCount() const { return playbackChannelCount_.load(std::memory_order_acquire); }
    int32_t getPreviewChannel() const { return previewChannel_.load(std::memory_order_acquire); }
    int32_t getGroupSlotCount() const { return groupSlotCount_.load(std::memory_order_acquire); }
    void markChannelsChanged() { needsRebuild_.store(true, std::memory_order_release); }
    bool needsRebuild() const;
    // A track's channel: the top byte of the id is the kind (1 a mono audio channel, others a stereo
    // group channel). One reference for the caller; null when the mixer has no room.
    PChannel* createTrackChannel(int32_t channelId, int32_t trackNumber) override;
    bool releaseTrackChannel(PChannel* channel) override;
    ZRTChannel* createMixerChannel(int32_t kind, int32_t id);
    bool deleteMixerChannel(ZRTChannel* channel);

    // ---- The segment feeder (zrtdeckfeeder.cpp) ----
    // The engine's feeder: answers [from, to) of an engine channel with segments and silence.
    static int feederCallback(int32_t from, int32_t to, int32_t channel);
    int feedSegments(int32_t from, int32_t to, int32_t channel);
    // Set on memory streams handed to the engine: their block waits here until the engine is done.
    static void bufferReleased(void* block);
    // Frees the blocks the engine has let go (all of them with all); main thread.
    void freeReleasedBuffers(bool all);
    int32_t countReleasedBuffers();
    // The feeder plays silence past this engine position; -1 none.
    int32_t getEndLimit() const { return endLimit_.load(std::memory_order_acquire); }

    // ---- Transport client, clock follower and engine status (zrtdecktransport.cpp) ----
    bool start() override;
    bool stop() override;
    bool locate(const TTime& position) override;
    void setLocators(const TTime& left, const TTime& right) override;
    // Output latency in seconds.
    double getLatency() override;
    bool setMode(int32_t mode) override;
    // The clock follower's periodic call with the transport's clock time.
    void onTransportTime(int32_t tag, double seconds) override;
    void followClock(double clockSeconds);
    void setTimecodeRead(bool on);
    // The idle tick's engine work: rebuilds, released buffers, status flags.
    void pollEngine();
    bool isRunning() const { return running_.load(std::memory_order_acquire); }
    bool isClockActive() const { return clockActive_.load(std::memory_order_acquire); }
    bool isTimecodeRead() const { return timecodeRead_; }
    int32_t getLocatedPosition() const { return locatedPosition_.load(std::memory_order_acquire); }
    // "Lock", "Idle" or "Offline": the time code state last shown.
    const std::string& getSyncStatus() const { return syncStatus_; }
    // The engine's play position as it publishes it.
    static int32_t getEnginePosition();

    // ---- The engine's one external-process slot (zrtdeckprocesses.cpp) ----
    // The procedures that run once per engine block after sends and master are mixed (at most 8);
    // added and removed on the main thread, walked on the engine's thread without a lock.
    static bool addExternalProcess(SM_Procedure procedure);
    static bool removeExternalProcess(SM_Procedure procedure);

    // Where the start-up texts go (the splash); the program sets it.
    using StatusShow = void (*)(const char* text);
    static void setStartupStatusShow(StatusShow show);
    static void showStartupStatus(const char* text);

private:
    // zrtdeckslots.cpp
    void clearSlots();
    void syncHostBusRows();
    // zrtdecktransport.cpp
    void handleStatusFlags(int32_t flags, int32_t systemCode);
    void setAllFedUpTo(int32_t position);
    // zrtdeck.cpp
    void registerWithTransport();
    void unregisterFromTransport();
    static SM_OpenRecord& openRecord();

    FLock lock_{"FLock"};
    std::atomic<double> sampleRate_{44100.0};
    std::atomic<bool> running_{false};
    std::atomic<bool> clockActive_{false};
    bool timecodeRead_ = false;
    bool wasRunningAtSuspend_ = false;
    TransportClientRecord* clockRecord_ = nullptr; // the transport's
    std::atomic<int32_t> locatedPosition_{0};
    std::atomic<int32_t> endLimit_{-1};
    std::atomic<bool> needsRebuild_{false};
    int32_t releaseHardware_ = 0;
    // Flags of the engine a tick did not reach: they are handled on the next one.
    int32_t pendingFlags_ = 0;
    int32_t pendingCode_ = 0;
    std::string syncStatus_ = "Offline";

    // Written under lock_ on the main thread; the feeder reads them under it.
    std::array<ZRTChannel*, kSlotCount> slots_{}; // not owned
    std::atomic<int32_t> playbackChannelCount_{0};
    std::atomic<int32_t> groupSlotCount_{0};
    std::atomic<int32_t> previewChannel_{0};

    std::mutex releasedLock_;
    std::vector<void*> releasedBuffers_;
};
