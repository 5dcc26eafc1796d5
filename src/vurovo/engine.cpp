// The engine's block processing: sources, strips, busses, scheduled parameters, outputs and clicks.
#include "vurovo/engine.h"

#include "vurovo/diskstreamer.h"
#include "vurovo/drivers.h"
#include "vurovo/rtcheck.h"
#include "vurovo/silence.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace vurovo {

namespace {
// Depth of SM_lockAudioProcessing on this thread, so an unbalanced release cannot unlock a lock
// that this thread does not hold.
__attribute__((tls_model("initial-exec"))) thread_local int processingLockDepth = 0;
}

Engine& Engine::get()
{
    static Engine engine;
    return engine;
}

Engine::Engine() : disk(std::make_unique<DiskStreamer>(*this))
{
    outputGains.fill(1.0f);
}

Engine::~Engine() { close(); }

double Engine::nanoNow() const
{
    return static_cast<double>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

double Engine::samplePosAt(double nanos) const
{
    // Stopped, positions count the engine's own clock (the frames processed since it opened).
    const double base = static_cast<double>(running.load() ? blockPosition.load() : blockClock_.load());
    return base + (nanos - blockNanos.load()) * sampleRate / 1e9;
}

// ---------------------------------------------------------------- life cycle

bool Engine::open(int channelsWanted)
{
    std::lock_guard lock(config);
    if (open_.load() || channelsWanted < 0 || channelsWanted > SM_MAX_CHANNELS) {
        error_ = open_.load() ? "The engine is already open." : "Too many engine channels.";
        return false;
    }
    if (!scratch_) {
        scratch_ = std::make_unique<float[]>(4 * kMaxBlock);
        silence_ = std::make_unique<float[]>(kMaxBlock);
        // Strip and bus buffers are written in every block before they are read; a strip's is
        // cleared when it comes into use, so memory is touched only for what is used.
        for (auto& strip : channels)
            strip.buffer = std::make_unique_for_overwrite<float[]>(kMaxBlock);
        for (auto& strip : submixers)
            strip.buffer = std::make_unique_for_overwrite<float[]>(kMaxBlock);
        for (auto& bus : outputBusses)
            bus = std::make_unique<float[]>(kMaxBlock);
        for (auto& bus : sendBuffers)
            bus = std::make_unique<float[]>(kMaxBlock);
    }
    for (auto& strip : channels)
        strip.reset(sampleRate);
    for (auto& strip : submixers)
        strip.reset(sampleRate);
    externalBusses.fill(nullptr);
    fxReturns.fill(FxReturn{});
    outputGains.fill(1.0f);
    compensation = false;
    for (auto& peak : outputPeaks)
        peak.store(0);
    masterMono = false;
    directMonitor = false;
    timecodeRead_.store(false);
    processes.fill(nullptr);
    // Nothing sent to an earlier session carries over (no driver runs now: this thread consumes).
    while (queue_.front())
        queue_.pop();
    submixerCount = 0;
    channelCount = 0;
    sharedChannelCount.store(0);
    position_ = 0;
    clockFrames_ = 0;
    blockClock_.store(0);
    playPosition.store(0);
    blockPosition.store(0);
    running.store(false);
    start_ = {false, 0};
    pendingCount_ = 0;
    for (auto& click : clicks_)
        click.used = false;
    buildClicks();
    recordFormat = PcmFormat{};
    takeStatus();
    {
        std::lock_guard diskLock(disk->lock());
        for (auto& stream : streams) {
            stream.pairHead.store(false);
            stream.generation.fetch_add(1);
            stream.resetPosition.store(0);
        }
    }
    if (!addChannels(channelsWanted))
        return false;

    std::string error;
    if (!openDriver(error)) {
        error_ = error;
        return false;
    }
    inputPorts.clear();
    outputPorts.clear();
    for (int i = 0; i < std::min(driver->inputCount(), int(SM_MAX_PORTS)); ++i)
        inputPorts.push_back(i);
    for (int i = 0; i < std::min(driver->outputCount(), int(SM_MAX_PORTS)); ++i)
        outputPorts.push_back(i);
    error_.clear();
    disk->start();
    open_.store(true);
    return true;
}

void Engine::close()
{
    std::lock_guard lock(config);
    if (!open_.load())
        return;
    open_.store(false);
    running.store(false);
    scrubber.end();
    // The device stops passing inputs through: nothing monitors once the engine is closed.
    for (int p = 0; p < SM_MAX_PORTS; ++p)
        if (deviceMonitored_[p] && driver)
            driver->monitorInput(p, false);
    deviceMonitored_.fill(false);
    if (driver)
        driver->close();
    driver.reset();
    disk->stop();
    disk->closeAll();
    reference.store(nullptr);
}

bool Engine::selectDriver(const std::string& name, std::string& error)
{
    std::lock_guard lock(config);
    if (!driverAvailable(name)) {
        error = "Unknown audio driver \"" + name + "\".";
        error_ = error;
        return false;
    }
    driverChoice = name;
    if (!open_.load())
        return true;
    running.store(false);
    if (!openDriver(error)) {
        error_ = error;
        return false;
    }
    // Port positions keep their meaning where the new driver has the ports.
    const auto keep = [](std::vector<int>& ports, int count) {
        ports.erase(std::remove_if(ports.begin(), ports.end(), [count](int p) { return p >= count; }), ports.end());
        if (ports.empty())
            for (int i = 0; i < std::min(count, int(SM_MAX_PORTS)); ++i)
                ports.push_back(i);
    };
    keep(inputPorts, driver->inputCount());
    keep(outputPorts, driver->outputCount());
    return true;
}

std::string Engine::driverName() const
{
    if (driver)
        return driver->name();
    return driverChoice.empty() ? driverNames().front() : driverChoice;
}

std::vector<std::string> Engine::driverNames() { return availableDrivers(); }

std::string Engine::lastError() const
{
    std::lock_guard lock(const_cast<std::recursive_mutex&>(config));
    return error_;
}

void Engine::lockProcessing(bool on)
{
    if (on) {
        config.lock();
        ++processingLockDepth;
    } else if (processingLockDepth > 0) {
        --processingLockDepth;
        config.unlock();
    }
}

// ---------------------------------------------------------------- configuration

bool Engine::addChannels(int count)
{
    std::lock_guard lock(config);
    const int wanted = channelCount + count;
    if (wanted < 0 || wanted > SM_MAX_CHANNELS)
        return false;
    std::lock_guard diskLock(disk->lock());
    const size_t blocks = static_cast<size_t>(preloadFrames.load() / kStreamBlockFrames + 2);
    for (int c = channelCount; c < wanted; ++c) {
        channels[c].reset(sampleRate);
        std::fill_n(channels[c].buffer.get(), kMaxBlock, 0.0f);
        ChannelStream& stream = streams[c];
        if (stream.ring.capacity() != blocks)
            stream.ring.reset(blocks);
        stream.segments.clear();
        stream.pairHead.store(false);
        stream.resetPosition.store(position_);
        stream.generation.fetch_add(1);
        stream.armed.store(false);
    }
    for (int c = wanted; c < channelCount; ++c) {
        streams[c].recording.store(false);
        streams[c].armed.store(false);
        streams[c].pairHead.store(false);
    }
    channelCount = wanted;
    sharedChannelCount.store(wanted);
    updateCompensation();
    disk->wake();
    return true;
}

bool Engine::setPreload(int64_t frames)
{
    if (frames < kStreamBlockFrames || frames > 64LL * 192000)
        return false;
    std::lock_guard lock(config);
    std::lock_guard diskLock(disk->lock());
    preloadFrames = frames;
    const size_t blocks = static_cast<size_t>(frames / kStreamBlockFrames + 2);
    for (int c = 0; c < channelCount; ++c) {
        streams[c].ring.reset(blocks);
        streams[c].resetPosition.store(position_);
        streams[c].generation.fetch_add(1);
    }
    disk->wake();
    return true;
}

bool Engine::setSampleRate(int rate)
{
    std::lock_guard lock(config);
    if (rate < 8000 || rate > 192000 || (driver && !driver->supportsRate(rate)))
        return false;
    if (rate == sampleRate)
        return true;
    sampleRate = rate;
    for (auto& strip : channels)
        strip.setSampleRate(rate);
    for (auto& strip : submixers)
        strip.setSampleRate(rate);
    buildClicks();
    if (open_.load() && driver) {
        std::string error;
        if (!openDriver(error)) {
            error_ = error;
            return false;
        }
        return sampleRate == rate;
    }
    return true;
}

bool Engine::openDriver(std::string& error)
{
    if (driver)
        driver->close();
    driver.reset();
    // Without a choice the first driver that opens plays: a running JACK server, else the dummy.
    std::vector<std::string> candidates = driverChoice.empty() ? driverNames() : std::vector{driverChoice};
    for (const std::string& name : candidates) {
        driver = makeDriver(name);
        if (driver && driver->open(*this, sampleRate, blockSize, error))
            break;
        driver.reset();
    }
    if (!driver) {
        if (error.empty())
            error = "Unknown audio driver \"" + driverChoice + "\".";
        return false;
    }
    // The device may run at its own rate and block size (a JACK server chooses both).
    const int rate = driver->actualSampleRate();
    if (rate != sampleRate) {
        sampleRate = rate;
        for (auto& strip : channels)
            strip.setSampleRate(rate);
        for (auto& strip : submixers)
            strip.setSampleRate(rate);
        buildClicks();
        raise(SM_FLAG_RATE_CHANGED);
    }
    blockSize = driver->actualBlockSize();
    deviceMonitored_.fill(false);
    if (directMonitor && !driver->canMonitor())
        directMonitor = false;
    applyMonitoring();
    return true;
}

void Engine::setMonitor(int channel, bool on)
{
    std::lock_guard lock(config);
    channels[channel].monitor = on;
    applyMonitoring();
}

bool Engine::setDirectMonitor(bool on)
{
    std::lock_guard lock(config);
    if (on && !(driver && driver->canMonitor()))
        return false;
    directMonitor = on;
    applyMonitoring();
    return true;
}

void Engine::applyMonitoring()
{
    std::lock_guard lock(config);
    monitorsInDevice_ = directMonitor && driver && driver->canMonitor();
    std::array<bool, SM_MAX_PORTS> wanted{};
    if (monitorsInDevice_)
        for (int c = 0; c < channelCount; ++c) {
            const Strip& strip = channels[c];
            if ((c & 1) && channels[c - 1].stereo)
                continue;
            if (!strip.monitor || strip.input < 0)
                continue;
            for (int k = 0; k < (strip.stereo ? 2 : 1); ++k) {
                const int position = strip.input + k;
                if (position < static_cast<int>(inputPorts.size()))
                    wanted[inputPorts[position]] = true;
            }
        }
    for (int p = 0; p < SM_MAX_PORTS; ++p)
        if (wanted[p] != deviceMonitored_[p] && driver && driver->monitorInput(p, wanted[p]))
            deviceMonitored_[p] = wanted[p];
}

bool Engine::setTimecodeRead(bool on)
{
    std::lock_guard lock(config);
    int64_t frame = 0;
    bool rolling = false;
    if (on && !(driver && driver->transport(frame, rolling)))
        return false;
    timecodeRestarts_.fetch_add(1);
    timecodeRead_.store(on);
    return true;
}

void Engine::readDeviceTimecode() noexcept
{
    const int restarts = timecodeRestarts_.load(std::memory_order_relaxed);
    if (restarts != timecodeSeen_) {
        timecodeSeen_ = restarts;
        deviceTimecode_.reset();
    }
    int64_t frame = 0;
    bool rolling = false;
    if (timecodeRead_.load(std::memory_order_relaxed) && driver && driver->transport(frame, rolling))
        timecodeReceived(frame, deviceTimecode_.update(rolling, frame));
}

bool Engine::setPorts(const int32_t* ports, int inputs, int outputs)
{
    std::lock_guard lock(config);
    if (!driver || inputs < 0 || outputs < 0 || inputs > SM_MAX_PORTS || outputs > SM_MAX_PORTS ||
        (inputs + outputs > 0 && !ports))
        return false;
    for (int i = 0; i < inputs + outputs; ++i) {
        const int limit = i < inputs ? driver->inputCount() : driver->outputCount();
        if (ports[i] < 0 || ports[i] >= limit)
            return false;
    }
    inputPorts.assign(ports, ports + inputs);
    outputPorts.assign(ports + inputs, ports + inputs + outputs);
    applyMonitoring();
    return true;
}

float* Engine::busBuffer(int bus)
{
    if (bus >= 0 && bus < static_cast<int>(outputPorts.size()))
        return outputBusses[bus].get();
    if (bus >= kSubmixerBusBase && bus < kSubmixerBusBase + submixerCount)
        return submixers[bus - kSubmixerBusBase].buffer.get();
    if (bus >= kExternalBusBase && bus < kExternalBusBase + kMaxExternalBusses)
        return externalBusses[bus - kExternalBusBase];
    return nullptr;
}

bool Engine::busExists(int bus) const
{
    return const_cast<Engine*>(this)->busBuffer(bus) != nullptr;
}

bool Engine::setLatencyCompensation(bool on)
{
    std::lock_guard lock(config);
    if (on)
        for (auto& strip : channels)
            if (!strip.delayLine)
                strip.delayLine = std::make_unique<float[]>(kMaxCompensation + kMaxBlock);
    compensation = on;
    updateCompensation();
    return true;
}

void Engine::updateCompensation()
{
    std::lock_guard lock(config);
    // A pair's inserts run on its first channel: both channels take that chain's latency.
    int latency[SM_MAX_CHANNELS] = {};
    int longest = 0;
    for (int c = 0; c < channelCount; ++c) {
        const bool partner = (c & 1) && channels[c - 1].stereo;
        latency[c] = std::min(partner ? latency[c - 1] : channels[c].insertLatency(), int(kMaxCompensation));
        longest = std::max(longest, latency[c]);
    }
    for (int c = 0; c < channelCount; ++c)
        channels[c].delay = compensation && channels[c].delayLine ? longest - latency[c] : 0;
}

bool Engine::addSubmixer(int index)
{
    std::lock_guard lock(config);
    if (index < 0 || index > submixerCount || submixerCount >= SM_MAX_SUBMIXERS)
        return false;
    // Strips move up by one; their buffers move with them.
    for (int s = submixerCount; s > index; --s)
        submixers[s].takeFrom(submixers[s - 1]);
    submixers[index].reset(sampleRate);
    std::fill_n(submixers[index].buffer.get(), kMaxBlock, 0.0f);
    ++submixerCount;
    return true;
}

bool Engine::removeSubmixer(int index)
{
    std::lock_guard lock(config);
    if (index < 0 || index >= submixerCount)
        return false;
    for (int s = index; s + 1 < submixerCount; ++s)
        submixers[s].takeFrom(submixers[s + 1]);
    --submixerCount;
    submixers[submixerCount].reset(sampleRate);
    return true;
}

intptr_t Engine::addExternalBus(float* buffer)
{
    std::lock_guard lock(config);
    if (!buffer)
        return 0;
    for (int k = 0; k < kMaxExternalBusses; ++k)
        if (!externalBusses[k]) {
            externalBusses[k] = buffer;
            return k + 1;
        }
    return 0;
}

int Engine::externalBusId(intptr_t handle) const
{
    if (handle < 1 || handle > kMaxExternalBusses || !externalBusses[handle - 1])
        return -1;
    return kExternalBusBase + static_cast<int>(handle - 1);
}

bool Engine::removeExternalBus(float* buffer)
{
    std::lock_guard lock(config);
    if (!buffer)
        return false;
    for (auto& bus : externalBusses)
        if (bus == buffer) {
            bus = nullptr;
            return true;
        }
    return false;
}

// ---------------------------------------------------------------- parameters

bool Engine::queueParam(const ParamChange& change)
{
    if (onEngineThread()) {
        // From a callback inside the block: at once, or at the feeder's time stamp.
        ParamChange c = change;
        if (c.time < 0 && timeStamp_ >= 0)
            c.time = timeStamp_;
        if (c.time < 0)
            applyChange(c);
        else
            schedule(c);
        return true;
    }
    std::lock_guard lock(producers_);
    return queue_.push(change);
}

void Engine::setTimeStamp(int32_t time)
{
    if (onEngineThread())
        timeStamp_ = time;
}

void Engine::drainQueue()
{
    while (ParamChange* change = queue_.front()) {
        if (change->target == ParamTarget::Click) {
            if (change->number < 0) {
                for (auto& click : clicks_)
                    click.used = false;
                clickPlaying_[0] = clickPlaying_[1] = -1;
            } else {
                for (auto& click : clicks_)
                    if (!click.used) {
                        click = {change->time, change->number != 0, change->index != 0, true};
                        break;
                    }
            }
        } else if (change->time < 0) {
            applyChange(*change);
        } else {
            schedule(*change);
        }
        queue_.pop();
    }
}

void Engine::schedule(const ParamChange& change)
{
    if (pendingCount_ >= kMaxPending) {
        raise(SM_FLAG_NO_MEMORY);
        return;
    }
    // Kept sorted by time; equal times keep their order of arrival.
    int at = pendingCount_;
    while (at > 0 && pending_[at - 1].time > change.time)
        --at;
    std::move_backward(pending_.begin() + at, pending_.begin() + pendingCount_, pending_.begin() + pendingCount_ + 1);
    pending_[at] = change;
    pending_[at].applied = false;
    ++pendingCount_;
}

void Engine::dropScheduled(int number, int channel, int index, bool all)
{
    std::lock_guard lock(config);
    drainQueue();
    int kept = 0;
    for (int i = 0; i < pendingCount_; ++i) {
        const ParamChange& c = pending_[i];
        const bool match = all || (c.target == ParamTarget::Channel && c.number == number && c.channel == channel &&
                                   (number == SM_PARAM_GAINS || c.index == index));
        if (!match)
            pending_[kept++] = c;
    }
    pendingCount_ = kept;
}

void Engine::applyChange(const ParamChange& c)
{
    const int index = c.index;
    switch (c.target) {
    case ParamTarget::Channel:
        switch (c.number) {
        case SM_PARAM_FX_ON:
            if (index >= 0 && index < kSendEffects)
                fxReturns[index].on = c.value != 0;
            return;
        case SM_PARAM_FX_LEVEL:
            if (index >= 0 && index < kSendEffects)
                fxReturns[index].level = std::clamp<float>(static_cast<float>(c.value), 0, 32767) / 32767.0f;
            return;
        case SM_PARAM_OUTPUT_GAINS: {
            const int pair = c.channel & ~1;
            if (pair >= 0 && pair + 1 < SM_MAX_PORTS) {
                outputGains[pair] = static_cast<float>(c.value) / 16384.0f;
                outputGains[pair + 1] = static_cast<float>(c.value2) / 16384.0f;
            }
            return;
        }
        case SM_PARAM_MASTER_MONO: masterMono = c.value != 0; return;
        case SM_PARAM_FX_RECORD: return; // the operator graph runs send and master effects
        default:
            if (c.channel >= 0 && c.channel < channelCount)
                channels[c.channel].setParam(c.number, c.value, c.value2, index);
            return;
        }
    case ParamTarget::Submixer:
        if (c.channel >= 0 && c.channel < submixerCount)
            submixers[c.channel].setParam(c.number, c.value, c.value2, index);
        return;
    case ParamTarget::Click: return;
    }
}

template <typename Fn>
void Engine::forSpans(bool submixerEvents, int frames, Fn&& process)
{
    const bool run = running.load(std::memory_order_relaxed);
    const ParamTarget wanted = submixerEvents ? ParamTarget::Submixer : ParamTarget::Channel;
    int offset = 0;
    while (offset < frames) {
        int next = frames;
        if (run) {
            for (int i = 0; i < pendingCount_; ++i) {
                ParamChange& c = pending_[i];
                if (c.applied || c.target != wanted)
                    continue;
                const int64_t at = c.time - position_;
                if (at <= offset) {
                    applyChange(c);
                    c.applied = true;
                } else {
                    next = static_cast<int>(std::min<int64_t>(at, frames));
                    break;
                }
            }
        }
        process(offset, next - offset);
        offset = next;
    }
}

// ---------------------------------------------------------------- transport

bool Engine::locate(int64_t position)
{
    if (position < 0)
        return false;
    std::lock_guard lock(config);
    position_ = position;
    playPosition.store(position);
    blockPosition.store(position);
    for (int c = 0; c < SM_MAX_CHANNELS; ++c) {
        streams[c].resetPosition.store(position);
        streams[c].generation.fetch_add(1, std::memory_order_release);
    }
    // The engine thread is not reading meanwhile: empty the rings so reading ahead restarts at once.
    for (int c = 0; c < channelCount; ++c)
        streams[c].dropStale();
    if (SM_Reference* ref = reference.load())
        __atomic_store_n(&ref->position, static_cast<int32_t>(position), __ATOMIC_RELAXED);
    disk->wake();
    return true;
}

void Engine::invalidate(int channel)
{
    std::lock_guard lock(config);
    disk->invalidate(channel);
    for (int c : {channel, channel ^ 1})
        if (c >= 0 && c < channelCount)
            streams[c].dropStale();
    disk->wake();
}

void Engine::startAt(double nanos)
{
    std::lock_guard lock(config);
    start_ = {true, nanos};
    disk->wake();
}

void Engine::stop()
{
    std::lock_guard lock(config);
    start_.pending = false;
    running.store(false);
}

// ---------------------------------------------------------------- recording

int Engine::punch(bool in, const int* list, int count, bool* accepted)
{
    int done = 0;
    {
        std::lock_guard lock(config);
        for (int i = 0; i < count; ++i) {
            const int c = list[i];
            bool ok = false;
            if (c >= 0 && c < channelCount && !((c & 1) && channels[c - 1].stereo)) {
                ChannelStream& stream = streams[c];
                if (in) {
                    ok = stream.armed.load() && stream.recordFd.load() >= 0;
                    if (ok && !stream.recording.load()) {
                        stream.triggerPosition.store(position_);
                        lastTrigger.store(position_);
                        stream.recordRing.clear();
                        if (channels[c].stereo && c + 1 < channelCount)
                            streams[c + 1].recordRing.clear();
                        stream.recording.store(true);
                    }
                } else {
                    ok = stream.recording.exchange(false);
                }
            }
            accepted[i] = ok;
            done += ok;
        }
    }
    // What was recorded up to the punch-out reaches the file before the caller completes it. The
    // record callback runs here, outside the lock, so the engine does not wait for the program.
    if (!in)
        for (int i = 0; i < count; ++i)
            if (accepted[i])
                disk->flushRecording(list[i]);
    return done;
}

bool Engine::setRecordFile(const char* path, int64_t dataOffset, int channel)
{
    std::lock_guard lock(config);
    if (!path || !*path || dataOffset < 0 || channel < 0 || channel >= channelCount ||
        streams[channel].recording.load())
        return false;
    const size_t frames = static_cast<size_t>(std::max(sampleRate * 4, 65536));
    {
        std::lock_guard diskLock(disk->lock());
        for (int c : {channel, channel ^ 1})
            if (c < SM_MAX_CHANNELS && streams[c].recordRing.capacity() < frames)
                streams[c].recordRing.reset(frames);
    }
    return disk->openRecordFile(channel, path, dataOffset);
}

bool Engine::setRecordFormat(int format, bool isFloat)
{
    std::lock_guard lock(config);
    PcmFormat f;
    if (!formatForRecording(format, isFloat, recordFormat.bigEndian, f))
        return false;
    std::lock_guard diskLock(disk->lock());
    recordFormat = f;
    return true;
}

void Engine::setRecordBigEndian(bool on)
{
    std::lock_guard lock(config);
    std::lock_guard diskLock(disk->lock());
    recordFormat.bigEndian = on;
}

// ---------------------------------------------------------------- processing

const float* Engine::inputSamples(int position, const float* const* inputs, int inputCount) const
{
    if (position < 0 || position >= static_cast<int>(inputPorts.size()))
        return nullptr;
    const int port = inputPorts[position];
    return inputs && port < inputCount ? inputs[port] : nullptr;
}

void Engine::fetchSources(const float* const* inputs, int inputCount, int frames)
{
    const bool run = running.load(std::memory_order_relaxed);
    const bool feeding = feeder.load(std::memory_order_relaxed) != nullptr;
    const bool late = run && feeding && !offline.load(std::memory_order_relaxed);
    // A scrub plays on its channels whether the transport runs or not.
    const bool scrubbing = scrubber.active();
    const int scrubFirst = scrubbing ? scrubber.channel() : -1;
    const int scrubLast = scrubbing && scrubber.stereo() ? scrubFirst + 1 : scrubFirst;
    if (scrubbing && scrubFirst < channelCount)
        scrubber.render(channels[scrubFirst].buffer.get(),
                        scrubLast != scrubFirst && scrubLast < channelCount ? channels[scrubLast].buffer.get() : nullptr,
                        frames);
    for (int c = 0; c < channelCount; ++c) {
        Strip& strip = channels[c];
        ChannelStream& stream = streams[c];
        const bool partner = (c & 1) && channels[c - 1].stereo;
        const Strip& head = partner ? channels[c - 1] : strip;
        const int inputPosition = partner ? (head.input >= 0 ? head.input + 1 : -1) : strip.input;
        const float* in = inputSamples(inputPosition, inputs, inputCount);
        const float* input = in ? in : silence_.get();
        float* buffer = strip.buffer.get();

        const ChannelStream& recorder = partner ? streams[c - 1] : stream;
        if (run && recorder.recording.load(std::memory_order_relaxed) && !stream.recordRing.write(input, frames))
            raise(SM_FLAG_DISK_TOO_SLOW);

        stream.dropStale();
        if (c >= scrubFirst && c <= scrubLast)
            ; // filled by the scrub above
        else if (head.monitor && in && monitorsInDevice_)
            clearBlock(buffer, frames); // the device plays the input itself
        else if (head.monitor && in)
            std::copy_n(in, frames, buffer);
        else if (run && feeding) {
            if (stream.read(position_, buffer, frames) && late)
                raise(SM_FLAG_DISK_TOO_SLOW);
        } else
            clearBlock(buffer, frames);
        if (strip.inputMeter && in)
            strip.meter(in, frames, 1.0f);
    }
}

namespace {

// Adds x times the two gains to a bus pair, or their mean to a single bus.
inline void addPair(float* left, float* right, const float* x, int count, float gainLeft, float gainRight)
{
    if (right) {
        for (int i = 0; i < count; ++i) {
            left[i] += x[i] * gainLeft;
            right[i] += x[i] * gainRight;
        }
    } else {
        const float g = 0.5f * (gainLeft + gainRight);
        for (int i = 0; i < count; ++i)
            left[i] += x[i] * g;
    }
}

} // namespace

float* Engine::partnerBus(int bus)
{
    if (bus >= 0 && bus < kSubmixerBusBase)
        return bus + 1 < static_cast<int>(outputPorts.size()) ? outputBusses[bus + 1].get() : nullptr;
    if (bus >= kSubmixerBusBase && bus < kExternalBusBase) {
        const int s = bus - kSubmixerBusBase;
        return submixers[s].stereo && s + 1 < submixerCount ? submixers[s + 1].buffer.get() : nullptr;
    }
    return busBuffer(bus + 1);
}

void Engine::addFxReturns(bool intoSubmixers, int frames)
{
    for (int n = 0; n < kSendEffects; ++n) {
        const FxReturn& fx = fxReturns[n];
        const bool submixerBus = fx.bus >= kSubmixerBusBase && fx.bus < kExternalBusBase;
        if (!fx.on || submixerBus != intoSubmixers)
            continue;
        if (float* left = busBuffer(fx.bus))
            addPair(left, partnerBus(fx.bus), sendBuffers[n].get(), frames, fx.level, fx.level);
    }
}

void Engine::processStrip(Strip& strip, int offset, int count, bool equalised)
{
    if (!equalised)
        strip.runEq(offset, count);
    const float* x = strip.buffer.get() + offset;
    if (!strip.sendsBypass) {
        const float fader = 0.5f * (strip.gainLeft + strip.gainRight);
        for (const Send& send : strip.sends) {
            if (!send.on || send.level <= 0)
                continue;
            const float g = send.level * (send.pre ? 1.0f : fader);
            if (send.target < 0) {
                const int n = -1 - send.target;
                if (n < kSendEffects) {
                    float* dst = sendBuffers[n].get() + offset;
                    for (int i = 0; i < count; ++i)
                        dst[i] += x[i] * g;
                }
            } else if (float* left = busBuffer(send.target)) {
                float* right = partnerBus(send.target);
                addPair(left + offset, right ? right + offset : nullptr, x, count, g, g);
            }
        }
    }
    if (float* left = busBuffer(strip.bus)) {
        float* right = partnerBus(strip.bus);
        addPair(left + offset, right ? right + offset : nullptr, x, count, strip.gainLeft, strip.gainRight);
    }
    if (!strip.inputMeter)
        strip.meter(x, count, std::max(std::fabs(strip.gainLeft), std::fabs(strip.gainRight)));
}

bool Engine::rests(const Strip& strip, int frames)
{
    return isSilent(strip.buffer.get(), frames) && strip.eqSettled();
}

namespace {

// Equalises up to four strips side by side; the missing ones are null.
void equaliseLanes(Strip* const* strips, int offset, int count)
{
    EqBand* bands[kEqLanes][kBands];
    EqLane lanes[kEqLanes];
    for (int l = 0; l < kEqLanes; ++l) {
        if (!strips[l])
            continue;
        int n = 0;
        for (auto& band : strips[l]->bands)
            if (band.isOn())
                bands[l][n++] = &band;
        lanes[l] = {bands[l], n, strips[l]->buffer.get() + offset};
    }
    processCascadeLanes(lanes, count);
}

} // namespace

int Engine::enableThreaded(int on)
{
    std::lock_guard lock(config);
    const int helpers = std::min(static_cast<int>(std::thread::hardware_concurrency()) - 1, 7);
    if (helpers < 1)
        return -1;
    if (on < 0)
        return pool_.helpers() > 0 ? 1 : 0;
    if (!on) {
        pool_.stop();
        return 0;
    }
    if (pool_.helpers() > 0)
        return 1;
    while (static_cast<int>(jobScratch_.size()) < helpers + 1)
        jobScratch_.push_back(std::make_unique<float[]>(4 * kMaxBlock));
    return pool_.start(helpers) ? 1 : 0;
}

void Engine::processChannels(int frames)
{
    // Inserts and compensation delays of each channel (a pair together), spread over the helpers;
    // channels with neither are no job (handing them over would cost more than they do).
    int heads = 0;
    for (int c = 0; c < channelCount; ++c) {
        if ((c & 1) && channels[c - 1].stereo)
            continue;
        const bool pair = channels[c].stereo && c + 1 < channelCount;
        if (channels[c].hasInsertsOrDelay() || (pair && channels[c + 1].hasInsertsOrDelay()))
            jobChannels_[heads++] = c;
    }
    jobFrames_ = frames;
    pool_.run(heads, [](void* context, int index, int worker) {
        Engine& e = *static_cast<Engine*>(context);
        const int c = e.jobChannels_[index];
        const bool pair = e.channels[c].stereo && c + 1 < e.channelCount;
        float* scratch = worker == 0 ? e.scratch_.get() : e.jobScratch_[worker].get();
        e.channels[c].runInserts(pair ? &e.channels[c + 1] : nullptr, e.jobFrames_, scratch);
        e.channels[c].runDelay(e.jobFrames_);
        if (pair)
            e.channels[c + 1].runDelay(e.jobFrames_);
    }, this);
    // What the inserts left silent, through an equaliser at rest, adds nothing anywhere: such a
    // channel (every one, while nothing plays) costs no equaliser, send or bus work in this block.
    for (int c = 0; c < channelCount; ++c)
        restingChannels_[c] = rests(channels[c], frames);
    forSpans(false, frames, [this](int offset, int count) {
        // Equalisers four channels at a time, then each channel's sends and output in order.
        int strips = 0;
        for (int c = 0; c < channelCount; ++c)
            if (!restingChannels_[c] && channels[c].hasEq())
                jobStrips_[strips++] = &channels[c];
        for (int k = strips; k < strips + kEqLanes && k < static_cast<int>(jobStrips_.size()); ++k)
            jobStrips_[k] = nullptr; // the last run's empty lanes
        jobOffset_ = offset;
        jobFrames_ = count;
        pool_.run((strips + kEqLanes - 1) / kEqLanes, [](void* context, int index, int) {
            Engine& e = *static_cast<Engine*>(context);
            equaliseLanes(e.jobStrips_.data() + kEqLanes * index, e.jobOffset_, e.jobFrames_);
        }, this);
        for (int c = 0; c < channelCount; ++c)
            if (!restingChannels_[c])
                processStrip(channels[c], offset, count, true);
    });
}

void Engine::processSubmixers(int first, int last, int frames)
{
    first = std::max(first, 0);
    last = std::min(last, submixerCount - 1);
    frames = std::clamp(frames, 0, kMaxBlock);
    if (first > last)
        return;
    for (int s = first; s <= last; ++s) {
        if (submixerDone_[s] || ((s & 1) && submixers[s - 1].stereo))
            continue;
        Strip* partner = submixers[s].stereo && s + 1 < submixerCount ? &submixers[s + 1] : nullptr;
        submixers[s].runInserts(partner, frames, scratch_.get());
    }
    for (int s = first; s <= last; ++s)
        restingSubmixers_[s] = !submixerDone_[s] && rests(submixers[s], frames);
    forSpans(true, frames, [&](int offset, int count) {
        for (int s = first; s <= last; ++s)
            if (!submixerDone_[s] && !restingSubmixers_[s])
                processStrip(submixers[s], offset, count, false);
    });
    for (int s = first; s <= last; ++s)
        submixerDone_[s] = true;
}

void Engine::mixOutputs(float* const* outputs, int outputCount, int frames)
{
    const int positions = static_cast<int>(outputPorts.size());
    for (int o = 0; o < outputCount; ++o)
        if (outputs[o])
            clearBlock(outputs[o], frames);
    if (masterMono && positions >= 2) {
        float* left = outputBusses[0].get();
        float* right = outputBusses[1].get();
        for (int i = 0; i < frames; ++i)
            left[i] = right[i] = 0.5f * (left[i] + right[i]);
    }
    for (int p = 0; p < positions; ++p) {
        const int port = outputPorts[p];
        const float* bus = outputBusses[p].get();
        if (isSilent(bus, frames))
            continue; // its output stays silent and its meter falls
        const float gain = outputGains[p];
        float peak = 0;
        float* out = port < outputCount ? outputs[port] : nullptr;
        for (int i = 0; i < frames; ++i) {
            const float v = bus[i] * gain;
            peak = std::max(peak, std::fabs(v));
            if (out)
                out[i] += v;
        }
        if (peak > outputPeaks[p].load(std::memory_order_relaxed))
            outputPeaks[p].store(peak, std::memory_order_relaxed);
    }
}

void Engine::buildClicks()
{
    // Short decaying tones: a higher one for the first beat of a bar.
    const int length = sampleRate / 40;
    const double pitches[2] = {1760.0, 880.0};
    for (int k = 0; k < 2; ++k) {
        clickSounds_[k].assign(static_cast<size_t>(length), 0.0f);
        for (int i = 0; i < length; ++i) {
            const double t = double(i) / sampleRate;
            clickSounds_[k][i] = static_cast<float>(std::sin(2 * 3.14159265358979 * pitches[k] * t) *
                                                    std::exp(-t * 160.0) * 0.8);
        }
    }
    clickPlaying_[0] = clickPlaying_[1] = -1;
}

void Engine::addClicks(float* const* outputs, int outputCount, int frames)
{
    const bool run = running.load(std::memory_order_relaxed);
    int startAt[2] = {-1, -1};
    for (auto& click : clicks_) {
        if (!click.used)
            continue;
        const int64_t base = click.inStop ? clockFrames_ : (run ? position_ : -1);
        if (base < 0)
            continue;
        const int64_t at = click.position - base;
        if (at < frames) {
            click.used = false;
            // A click that is more than a block late is dropped rather than played out of time.
            if (at >= -frames)
                startAt[click.low ? 1 : 0] = static_cast<int>(std::max<int64_t>(at, 0));
        }
    }
    if (clickPlaying_[0] < 0 && clickPlaying_[1] < 0 && startAt[0] < 0 && startAt[1] < 0)
        return;
    const float volume = std::clamp(clickVolume.load(std::memory_order_relaxed), 0, 127) / 127.0f;
    for (int k = 0; k < 2; ++k) {
        const int length = static_cast<int>(clickSounds_[k].size());
        const float gain = volume * clickLevels[k].load(std::memory_order_relaxed) / 32767.0f;
        for (int i = 0; i < frames; ++i) {
            if (i == startAt[k])
                clickPlaying_[k] = 0;
            if (clickPlaying_[k] < 0)
                continue;
            const float v = clickSounds_[k][clickPlaying_[k]] * gain;
            for (int p = 0; p < 2 && p < static_cast<int>(outputPorts.size()); ++p)
                if (outputPorts[p] < outputCount && outputs[outputPorts[p]])
                    outputs[outputPorts[p]][i] += v;
            if (++clickPlaying_[k] >= length)
                clickPlaying_[k] = -1;
        }
    }
}

void Engine::processBlock(const float* const* inputs, int inputCount, float* const* outputs, int outputCount,
                          int frames, double nanos)
{
    EngineThreadScope scope;
    std::unique_lock<std::recursive_mutex> lock(config, std::try_to_lock);
    if (!lock.owns_lock() || !open_.load(std::memory_order_relaxed) || frames <= 0 || frames > kMaxBlock) {
        for (int o = 0; o < outputCount; ++o)
            if (outputs[o])
                clearBlock(outputs[o], std::clamp(frames, 0, kMaxBlock));
        return;
    }
    const auto began = std::chrono::steady_clock::now();
    // The helpers wake while the block is prepared, so that they are running by the first batch.
    pool_.beginBlock();
    blockNanos.store(nanos, std::memory_order_relaxed);
    blockClock_.store(clockFrames_, std::memory_order_relaxed);
    drainQueue();
    if (start_.pending && nanos + frames * 1e9 / sampleRate > start_.atNanos) {
        start_.pending = false;
        running.store(true);
    }
    const bool run = running.load(std::memory_order_relaxed);
    blockPosition.store(position_, std::memory_order_relaxed);

    for (size_t p = 0; p < outputPorts.size(); ++p)
        clearBlock(outputBusses[p].get(), frames);
    for (auto& send : sendBuffers)
        clearBlock(send.get(), frames);
    for (int s = 0; s < submixerCount; ++s) {
        clearBlock(submixers[s].buffer.get(), frames);
        submixerDone_[s] = false;
    }
    for (float* bus : externalBusses)
        if (bus)
            clearBlock(bus, frames);

    if (SM_Procedure pre = preChannelsProcess.load(std::memory_order_relaxed))
        pre();
    for (SM_BlockProcedure process : processes)
        if (process)
            process(run ? 1 : 0);
    if (run)
        if (SM_ParamFeeder feed = paramFeeder.load(std::memory_order_relaxed)) {
            feed(static_cast<int32_t>(position_), static_cast<int32_t>(position_ + frames));
            timeStamp_ = -1;
        }

    fetchSources(inputs, inputCount, frames);
    processChannels(frames);
    pool_.endBlock();
    if (SM_Procedure external = externalProcess.load(std::memory_order_relaxed))
        external();
    // A return that names a submixer feeds it before the submixers run, so it plays in this block.
    addFxReturns(true, frames);
    processSubmixers(0, submixerCount - 1, frames);
    addFxReturns(false, frames);
    mixOutputs(outputs, outputCount, frames);
    addClicks(outputs, outputCount, frames);
    if (!offline.load(std::memory_order_relaxed)) {
        link.process(*this, inputs, inputCount, outputs, outputCount, frames, position_, run, sampleRate);
        readDeviceTimecode();
    }
    if (OutputTap tap = outputTap.load(std::memory_order_relaxed))
        tap(outputTapUser.load(std::memory_order_relaxed), outputs, outputCount, frames);

    // Changes whose strips did not run in this block still take effect, in order.
    int kept = 0;
    for (int i = 0; i < pendingCount_; ++i) {
        ParamChange& c = pending_[i];
        if (!c.applied && run && c.time < position_ + frames) {
            applyChange(c);
            c.applied = true;
        }
        if (!c.applied)
            pending_[kept++] = c;
    }
    pendingCount_ = kept;

    if (run)
        position_ += frames;
    clockFrames_ += frames;
    playPosition.store(position_, std::memory_order_relaxed);
    if (SM_Reference* ref = reference.load(std::memory_order_relaxed))
        __atomic_store_n(&ref->position, static_cast<int32_t>(position_), __ATOMIC_RELAXED);

    if (timetest.load(std::memory_order_relaxed)) {
        const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        const float load = static_cast<float>(spent * sampleRate / frames);
        processingLoad.store(0.9f * processingLoad.load(std::memory_order_relaxed) + 0.1f * load,
                             std::memory_order_relaxed);
        if (load > 1.0f)
            overloads.fetch_or(1, std::memory_order_relaxed);
    }
}

int Engine::renderOffline(int64_t first, int64_t end, SM_OfflineProgress progress)
{
    std::lock_guard lock(config);
    if (!open_.load() || first < 0 || end < first)
        return 0;
    const int outputs = driver ? driver->outputCount() : 2;
    std::vector<std::unique_ptr<float[]>> buffers;
    std::vector<float*> pointers;
    for (int o = 0; o < outputs; ++o) {
        buffers.push_back(std::make_unique<float[]>(kMaxBlock));
        pointers.push_back(buffers.back().get());
    }
    offline.store(true);
    disk->waitForPass();
    locate(first);
    start_.pending = false;
    running.store(true);
    bool completed = true;
    double nanos = nanoNow();
    // Once before the first block: what the call installs (an output tap) hears the first block.
    if (progress) {
        EngineThreadScope scope;
        completed = progress(static_cast<int32_t>(first), 0) != 0;
    }
    for (int64_t at = first; completed && at < end;) {
        const int frames = static_cast<int>(std::min<int64_t>(blockSize, end - at));
        for (int c = 0; c < channelCount; ++c)
            streams[c].dropStale();
        disk->fillFor(at + frames);
        processBlock(nullptr, 0, pointers.data(), outputs, frames, nanos);
        nanos += frames * 1e9 / sampleRate;
        at += frames;
        if (progress) {
            EngineThreadScope scope;
            if (!progress(static_cast<int32_t>(at), 0)) {
                completed = false;
                break;
            }
        }
    }
    running.store(false);
    offline.store(false);
    if (progress) {
        EngineThreadScope scope;
        progress(-1, -1);
    }
    return completed ? 1 : 0;
}

} // namespace vurovo
