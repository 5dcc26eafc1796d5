// The engine: channels, submixers, busses and outputs mixed block by block, its transport, meters,
// clicks and status, and the configuration the SM_ functions change.
#pragma once

#include "vurovo/channelstream.h"
#include "vurovo/driver.h"
#include "vurovo/link.h"
#include "vurovo/paramchange.h"
#include "vurovo/scrubber.h"
#include "vurovo/spscring.h"
#include "vurovo/strip.h"
#include "vurovo/timecodefollower.h"
#include "vurovo/vurovo.h"
#include "vurovo/workerpool.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vurovo {

class DiskStreamer;

constexpr int kSendEffects = 4;
constexpr int kMaxPending = 4096;
constexpr int kMaxClicks = 16;
constexpr int kMaxProcesses = 16;

// The one engine of the process (Engine::get). Configuration runs on the callers' threads under
// `config`; processBlock runs on the driver's thread (or the offline caller) and only try-locks it,
// so a caller holding it costs a silent block, never a wait on the engine thread.
class Engine {
public:
    static Engine& get();
    Engine();
    ~Engine();

    // --- life cycle (main thread) ---
    bool open(int channels);
    void close();
    bool isOpen() const { return open_.load(); }
    bool selectDriver(const std::string& name, std::string& error);
    std::string driverName() const;
    static std::vector<std::string> driverNames();
    std::string lastError() const;

    // --- the processing path ---
    // One block: `inputs` and `outputs` are the driver's hardware ports.
    void processBlock(const float* const* inputs, int inputCount, float* const* outputs, int outputCount,
                      int frames, double blockNanos);
    // Renders [first, end) on the calling thread; answers 1, or 0 when the progress callback stopped it.
    int renderOffline(int64_t first, int64_t end, SM_OfflineProgress progress);

    // --- configuration, under `config` ---
    std::recursive_mutex config;
    void lockProcessing(bool on);
    bool addChannels(int count);
    bool setPreload(int64_t frames);
    bool setSampleRate(int rate);
    bool setPorts(const int32_t* ports, int inputs, int outputs);
    float* busBuffer(int bus);
    bool busExists(int bus) const;
    // Delays every channel to the slowest insert chain's latency, or stops doing so.
    bool setLatencyCompensation(bool on);
    // Works out each channel's compensating delay from its inserts (after an insert changed).
    void updateCompensation();
    bool addSubmixer(int index);
    bool removeSubmixer(int index);
    void processSubmixers(int first, int last, int frames);
    intptr_t addExternalBus(float* buffer);
    int externalBusId(intptr_t handle) const;
    bool removeExternalBus(float* buffer);

    // Monitoring: a channel plays its input (SM_monitor). With direct monitoring on and a device that
    // can, the device passes the input through itself and the channel stays silent.
    void setMonitor(int channel, bool on);
    bool setDirectMonitor(bool on);
    // Brings the device's monitored inputs in line with the channels (after routing changed).
    void applyMonitoring();

    // Threaded processing: 1 on, 0 off, -1 only asks; answers the state, or -1 where one processor
    // is all there is.
    int enableThreaded(int on);

    // --- parameters: from any thread; on the engine thread they apply at once ---
    bool queueParam(const ParamChange& change);
    void dropScheduled(int number, int channel, int index, bool all);

    // --- transport ---
    bool locate(int64_t position);
    // Forgets what was read ahead for a channel and its partner; reading starts again at once.
    void invalidate(int channel);
    void startAt(double nanos);
    void stop();
    void setTimeStamp(int32_t time);

    // --- recording ---
    int punch(bool in, const int* channels, int count, bool* accepted);
    bool setRecordFile(const char* path, int64_t dataOffset, int channel);
    bool setRecordFormat(int format, bool isFloat);
    void setRecordBigEndian(bool on);

    // --- time code and the system link ---
    Link link;
    // Reading the device's transport as time code; false when the device has none.
    bool setTimecodeRead(bool on);
    // A position received as time code, with the flags it calls for (engine thread).
    void timecodeReceived(int64_t position, int flags) noexcept
    {
        timecode.store(position, std::memory_order_relaxed);
        raise(flags);
    }
    std::atomic<int64_t> timecode{0};

    // --- status ---
    void raise(int flags) { status_.fetch_or(flags, std::memory_order_relaxed); }
    int takeStatus() { return status_.exchange(0); }
    double nanoNow() const;
    double samplePosAt(double nanos) const;

    // --- state the SM_ functions read and set; guarded as noted ---
    std::unique_ptr<Driver> driver;          // config
    std::string driverChoice;                // config; empty: the first that opens
    std::unique_ptr<DiskStreamer> disk;
    int sampleRate = 44100;                  // config
    int blockSize = 256;                     // config
    int channelCount = 0;                    // config
    int submixerCount = 0;                   // config
    std::atomic<int64_t> preloadFrames{88200}; // set under config, read by the disk thread
    std::array<Strip, SM_MAX_CHANNELS> channels;
    std::array<Strip, SM_MAX_SUBMIXERS> submixers;
    std::array<ChannelStream, SM_MAX_CHANNELS> streams;
    Scrubber scrubber;
    std::vector<int> inputPorts, outputPorts; // active hardware ports by position (config)
    std::array<std::unique_ptr<float[]>, SM_MAX_PORTS> outputBusses;
    std::array<std::unique_ptr<float[]>, kSendEffects> sendBuffers;
    std::array<float*, kMaxExternalBusses> externalBusses{};
    struct FxReturn { bool on = false; float level = 1; int bus = 0; };
    std::array<FxReturn, kSendEffects> fxReturns;
    std::array<float, SM_MAX_PORTS> outputGains{};
    std::array<std::atomic<float>, SM_MAX_PORTS> outputPeaks{};
    bool masterMono = false;
    bool directMonitor = false;              // config: SM_setZORBMonitor
    bool compensation = false;               // config
    std::atomic<SM_Feeder> feeder{nullptr};
    std::atomic<SM_ParamFeeder> paramFeeder{nullptr};
    std::atomic<SM_RecordCallback> recordCallback{nullptr};
    std::atomic<SM_Procedure> externalProcess{nullptr};
    std::atomic<SM_Procedure> preChannelsProcess{nullptr};
    std::array<SM_BlockProcedure, kMaxProcesses> processes{}; // config
    std::atomic<SM_Reference*> reference{nullptr};
    std::atomic<int64_t> playPosition{0};
    std::atomic<int64_t> blockPosition{0};
    std::atomic<double> blockNanos{0};
    std::atomic<bool> running{false};
    std::atomic<int64_t> lastTrigger{0};
    std::atomic<int> clickVolume{100};
    std::atomic<int> clickLevels[2] = {32767, 32767};
    std::atomic<bool> timetest{false};
    std::atomic<float> processingLoad{0}, diskLoad{0};
    std::atomic<int> sharedChannelCount{0};  // channelCount for the disk thread
    std::atomic<bool> offline{false};
    using OutputTap = void (*)(void* user, const float* const* outputs, int count, int frames);
    std::atomic<OutputTap> outputTap{nullptr};
    std::atomic<void*> outputTapUser{nullptr};
    std::atomic<int> overloads{0};
    std::atomic<int> systemError{0};
    PcmFormat recordFormat;                  // config

private:
    struct Click { int64_t position; bool low; bool inStop; bool used; };
    struct Running { bool pending; double atNanos; };

    bool openDriver(std::string& error);
    void applyChange(const ParamChange& change);
    void drainQueue();
    void schedule(const ParamChange& change);
    template <typename Fn>
    void forSpans(bool submixerEvents, int frames, Fn&& process);
    void fetchSources(const float* const* inputs, int inputCount, int frames);
    void processChannels(int frames);
    void processStrip(Strip& strip, int offset, int count, bool equalised);
    // Whether a strip's processed block is silent and its equaliser at rest: it would add nothing.
    static bool rests(const Strip& strip, int frames);
    // The right-hand bus of a pair whose left is `bus`, or null when `bus` is not paired.
    float* partnerBus(int bus);
    // Adds the send effects' returns into their busses: those naming submixers, or all the others.
    void addFxReturns(bool intoSubmixers, int frames);
    void mixOutputs(float* const* outputs, int outputCount, int frames);
    void addClicks(float* const* outputs, int outputCount, int frames);
    void readDeviceTimecode() noexcept;
    void buildClicks();
    const float* inputSamples(int position, const float* const* inputs, int inputCount) const;

    std::atomic<bool> open_{false};
    std::atomic<int> status_{0};
    std::string error_;
    std::mutex producers_;                   // serialises the queue's producers
    SpscRing<ParamChange> queue_{16384};
    std::array<ParamChange, kMaxPending> pending_;
    int pendingCount_ = 0;
    int64_t position_ = 0;                   // engine thread (or config holder while it is idle)
    int64_t clockFrames_ = 0;                // engine thread: frames processed since opening
    std::atomic<int64_t> blockClock_{0};     // clockFrames_ at the current block's start
    Running start_{false, 0};                // config
    int32_t timeStamp_ = -1;                 // engine thread
    std::array<bool, SM_MAX_SUBMIXERS> submixerDone_{};
    // Engine thread: the strips that sit this block out (see rests).
    std::array<bool, SM_MAX_CHANNELS> restingChannels_{};
    std::array<bool, SM_MAX_SUBMIXERS> restingSubmixers_{};
    Click clicks_[kMaxClicks];
    int clickPlaying_[2] = {-1, -1};         // offsets into the click sounds, -1 silent
    std::vector<float> clickSounds_[2];
    std::unique_ptr<float[]> scratch_;
    std::atomic<bool> timecodeRead_{false};
    std::atomic<int> timecodeRestarts_{0};
    int timecodeSeen_ = -1;                  // engine thread
    TimecodeFollower deviceTimecode_;        // engine thread
    std::array<bool, SM_MAX_PORTS> deviceMonitored_{}; // config: inputs the device passes through
    bool monitorsInDevice_ = false;          // config: direct monitoring is in effect
    // Threaded processing (config): the helpers, and insert scratch for each thread that runs jobs.
    WorkerPool pool_;
    std::vector<std::unique_ptr<float[]>> jobScratch_;
    std::array<int, SM_MAX_CHANNELS> jobChannels_{};           // engine thread: channels of a batch
    std::array<Strip*, SM_MAX_CHANNELS + kEqLanes> jobStrips_{}; // engine thread: equaliser runs
    int jobFrames_ = 0, jobOffset_ = 0;                        // engine thread: the batch's span
    std::unique_ptr<float[]> silence_;
};

} // namespace vurovo
