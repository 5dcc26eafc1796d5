// The dummy driver's clock-paced processing thread.
#include "vurovo/dummydriver.h"

#include "vurovo/engine.h"
#include "vurovo/silence.h"
#include "vurovo/wavefile.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <sched.h>

namespace vurovo {

namespace {
std::atomic<DummyDriver::InputSource> inputSource{nullptr};
std::atomic<void*> inputUser{nullptr};
std::atomic<DummyDriver::OutputSink> outputSink{nullptr};
std::atomic<void*> outputUser{nullptr};
// The simulated transport: present, rolling, frame.
std::atomic<bool> transportPresent{false};
std::atomic<bool> transportRolling{false};
std::atomic<int64_t> transportFrame{0};
}

void DummyDriver::setInputSource(InputSource source, void* user)
{
    inputUser.store(user);
    inputSource.store(source);
}

void DummyDriver::setOutputSink(OutputSink sink, void* user)
{
    outputUser.store(user);
    outputSink.store(sink);
}

void DummyDriver::setTransport(bool present, int64_t frame, bool rolling)
{
    transportFrame.store(frame);
    transportRolling.store(rolling);
    transportPresent.store(present);
}

bool DummyDriver::monitorInput(int port, bool on)
{
    if (port < 0 || port >= kPorts)
        return false;
    if (on)
        monitored_.fetch_or(1u << port);
    else
        monitored_.fetch_and(~(1u << port));
    return true;
}

bool DummyDriver::transport(int64_t& frame, bool& rolling)
{
    if (!transportPresent.load(std::memory_order_acquire))
        return false;
    frame = transportFrame.load(std::memory_order_relaxed);
    rolling = transportRolling.load(std::memory_order_relaxed);
    return true;
}

bool DummyDriver::supportsRate(int rate) const
{
    for (int r : {11025, 22050, 32000, 44100, 48000, 64000, 88200, 96000, 176400, 192000})
        if (r == rate)
            return true;
    return false;
}

std::string DummyDriver::portName(bool output, int port) const
{
    return std::string(output ? "Dummy Out " : "Dummy In ") + std::to_string(port + 1);
}

bool DummyDriver::open(Engine& engine, int sampleRate, int blockSize, std::string& error)
{
    if (!supportsRate(sampleRate) || blockSize < 16 || blockSize > 4096) {
        error = "The dummy driver does not support this sample rate or block size.";
        return false;
    }
    close();
    if (!readInputSettings(error))
        return false;
    sampleRate_ = sampleRate;
    blockSize_ = blockSize;
    buffers_.clear();
    for (int i = 0; i < 3 * kPorts; ++i)
        buffers_.push_back(std::make_unique<float[]>(blockSize));
    stopping_.store(false);
    thread_ = std::thread([this, &engine] { run(engine); });
    return true;
}

void DummyDriver::close()
{
    stopping_.store(true);
    if (thread_.joinable())
        thread_.join();
}

void DummyDriver::setPriority(int priority)
{
    if (!thread_.joinable())
        return;
    // A request: refused real-time scheduling leaves the thread as it was.
    sched_param param{};
    param.sched_priority = std::clamp(priority * 10 + 50, sched_get_priority_min(SCHED_FIFO),
                                      sched_get_priority_max(SCHED_FIFO));
    pthread_setschedparam(thread_.native_handle(), SCHED_FIFO, &param);
}

bool DummyDriver::readInputSettings(std::string& error)
{
    const char* loop = std::getenv("VUROVO_DUMMY_LOOPBACK");
    loopback_ = loop && *loop && std::strcmp(loop, "0") != 0;
    inputFiles_.clear();
    filePosition_ = 0;
    const char* list = std::getenv("VUROVO_DUMMY_INPUTS");
    std::string files = list ? list : "";
    for (size_t at = 0; at < files.size();) {
        const size_t end = std::min(files.find(':', at), files.size());
        const std::string path = files.substr(at, end - at);
        at = end + 1;
        if (path.empty())
            continue;
        std::vector<std::vector<float>> channels;
        std::string why;
        if (!readWaveFile(path, channels, why)) {
            error = "The dummy driver's input file " + why;
            return false;
        }
        for (auto& channel : channels)
            if (inputFiles_.size() < static_cast<size_t>(kPorts))
                inputFiles_.push_back(std::move(channel));
    }
    return true;
}

void DummyDriver::fillInputs(float* const* inputs, float* const* previousOutputs)
{
    for (int p = 0; p < kPorts; ++p) {
        if (p < static_cast<int>(inputFiles_.size())) {
            const std::vector<float>& file = inputFiles_[size_t(p)];
            const size_t from = std::min(filePosition_, file.size());
            const size_t count = std::min(file.size() - from, static_cast<size_t>(blockSize_));
            std::copy_n(file.data() + from, count, inputs[p]);
            clearBlock(inputs[p] + count, blockSize_ - static_cast<int>(count));
        } else if (loopback_) {
            std::copy_n(previousOutputs[p], blockSize_, inputs[p]);
        } else {
            clearBlock(inputs[p], blockSize_);
        }
    }
    filePosition_ += static_cast<size_t>(blockSize_);
}

void DummyDriver::run(Engine& engine)
{
    float* inputs[kPorts];
    float* outputs[kPorts];
    float* previousOutputs[kPorts];
    for (int i = 0; i < kPorts; ++i) {
        inputs[i] = buffers_[i].get();
        outputs[i] = buffers_[kPorts + i].get();
        previousOutputs[i] = buffers_[2 * kPorts + i].get();
        std::fill_n(previousOutputs[i], blockSize_, 0.0f);
    }
    using clock = std::chrono::steady_clock;
    const auto period = std::chrono::nanoseconds(static_cast<int64_t>(1e9 * blockSize_ / sampleRate_));
    auto next = clock::now();
    while (!stopping_.load(std::memory_order_relaxed)) {
        if (InputSource source = inputSource.load(std::memory_order_acquire))
            source(inputUser.load(std::memory_order_relaxed), inputs, kPorts, blockSize_);
        else
            fillInputs(inputs, previousOutputs);
        const double nanos = static_cast<double>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(next.time_since_epoch()).count());
        engine.processBlock(inputs, kPorts, outputs, kPorts, blockSize_, nanos);
        const uint32_t monitored = monitored_.load(std::memory_order_relaxed);
        for (int p = 0; p < kPorts; ++p)
            if (monitored & (1u << p))
                for (int i = 0; i < blockSize_; ++i)
                    outputs[p][i] += inputs[p][i];
        if (OutputSink sink = outputSink.load(std::memory_order_acquire))
            sink(outputUser.load(std::memory_order_relaxed), outputs, kPorts, blockSize_);
        if (loopback_) // what the next block hears
            for (int p = 0; p < kPorts; ++p)
                std::copy_n(outputs[p], blockSize_, previousOutputs[p]);
        next += period;
        const auto now = clock::now();
        // After a stall (a debugger, a loaded machine) the clock restarts instead of racing to catch up.
        if (now > next + 8 * period)
            next = now;
        std::this_thread::sleep_until(next);
    }
}

} // namespace vurovo
