// The disk side of the engine: asks the feeder for segments, reads and converts their samples ahead
// of the play position, and writes recorded samples to the record files.
#pragma once

#include "vurovo/vurovo.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace vurovo {

class Engine;
struct ChannelStream;

// Owned by the engine. Its thread runs between SM_open and SM_close; the offline render runs the same
// work on its own thread instead. Lock order: the engine's configuration lock before `lock()`.
class DiskStreamer {
public:
    explicit DiskStreamer(Engine& engine);
    ~DiskStreamer();

    void start();
    void stop();
    // Ends the thread's rest at once: there may be something to read (a locate, a start, a channel's
    // new material, a scrub). Main thread only: it takes a lock.
    void wake();
    std::mutex& lock() { return lock_; }

    // Offline: feeds and reads every channel up to `position` before the block is processed.
    void fillFor(int64_t position);
    // Waits until the thread's pass in progress has ended (the engine's offline flag keeps it from
    // reading ahead after that), so an offline render alone decides what is read.
    void waitForPass();
    // Writes what is left of a channel's recording to its file (and its partner's samples).
    void flushRecording(int channel);
    // Opens a channel's record file for writing from `dataOffset` on; false when it cannot.
    bool openRecordFile(int channel, const char* path, int64_t dataOffset);
    // Closes the files read for playback; they open again when they are read next.
    void closePlaybackFiles();
    // Closes every file, record files included (engine close).
    void closeAll();
    // Forgets what was read ahead for a channel (and its stereo partner).
    void invalidate(int channel);

    // SM_append_segment: collects a segment while a feeder call of this thread runs.
    static bool appendFromFeeder(const SM_Segment& segment);

private:
    struct RecordedChunk {
        int channel;
        std::vector<float> samples;
    };

    void run();
    // Between passes: a short pause while there is work, else a rest that wake() ends early.
    void waitBetweenPasses(bool busy);
    bool anyRecording() const;
    // Reads ahead up to `target` for every channel that has less than `minimum` read.
    void servicePlayback(int64_t target, int64_t minimum, bool offline);
    // Reads a new scrub window around the scrub's target when it needs one.
    void serviceScrub();
    void serviceChannel(int channel, bool pair, int64_t target, int64_t minimum);
    bool feed(int channel, ChannelStream& stream, uint32_t generation, int64_t from, int64_t to);
    void decode(int channel, bool pair);
    void readSegmentPiece(const struct PlaySegment& segment, int64_t from, int count, float* first, float* second);
    void serviceRecording(std::vector<RecordedChunk>& done);
    void drainRecording(int channel, std::vector<RecordedChunk>& done, bool all);
    void deliver(std::vector<RecordedChunk>& done);
    int fileFor(const std::string& path);
    void closeAllLocked();
    void forgetReadAhead();

    Engine& engine_;
    std::mutex lock_;
    std::mutex pass_;                               // held by the thread during each pass
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> worked_{false};               // the pass read, wrote or filled something
    std::mutex rest_;
    std::condition_variable restEnds_;
    bool woken_ = false;                            // under rest_
    std::unordered_map<std::string, int> files_;   // playback files by path (under lock_)
    std::vector<uint8_t> bytes_;                    // under lock_: a short read made whole
    std::unique_ptr<uint8_t[]> readAhead_;          // under lock_: a run of one file's bytes
    size_t readAheadCapacity_ = 0, readAheadSize_ = 0;
    int readAheadFd_ = -1;                          // under lock_: its file, -1 none
    int64_t readAheadOffset_ = 0;                   // under lock_: its place in the file
    std::vector<float> scratch_[2];                 // under lock_
};

} // namespace vurovo
