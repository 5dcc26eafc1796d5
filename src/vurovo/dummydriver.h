// A driver without hardware: a thread paced by the monotonic clock calls the engine once per block.
#pragma once

#include "vurovo/driver.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace vurovo {

// Made by makeDriver, owned by the engine. Its inputs are silent unless settings in the environment,
// read when it opens, give them sound, so that a program records without hardware:
//   VUROVO_DUMMY_INPUTS    WAVE files separated by ':', whose channels feed the inputs in order
//                          from the first, once from the start (at the driver's rate, unconverted);
//   VUROVO_DUMMY_LOOPBACK  set and not "0": every other input plays the same-numbered output back
//                          one block later.
// A source a test installs (setInputSource) takes precedence over both.
class DummyDriver : public Driver {
public:
    static constexpr const char* kName = "Dummy";
    static constexpr int kPorts = 8;

    // Fills the input ports before each block, on the driver thread; null for silence.
    using InputSource = void (*)(void* user, float* const* inputs, int count, int frames);
    static void setInputSource(InputSource source, void* user);
    // Sees the output ports after each block (what the device would play), on the driver thread.
    using OutputSink = void (*)(void* user, const float* const* outputs, int count, int frames);
    static void setOutputSink(OutputSink sink, void* user);
    // A transport the simulated device reports as its time code (tests play a synchroniser).
    static void setTransport(bool present, int64_t frame, bool rolling);

    ~DummyDriver() override { close(); }
    const char* name() const override { return kName; }
    bool open(Engine& engine, int sampleRate, int blockSize, std::string& error) override;
    void close() override;
    bool supportsRate(int rate) const override;
    int inputCount() const override { return kPorts; }
    int outputCount() const override { return kPorts; }
    std::string portName(bool output, int port) const override;
    int actualSampleRate() const override { return sampleRate_; }
    int actualBlockSize() const override { return blockSize_; }
    int inputLatency() const override { return blockSize_; }
    int outputLatency() const override { return blockSize_; }
    void setPriority(int priority) override;
    // Direct monitoring as a device does it: input n is added to output n after each block.
    bool canMonitor() const override { return true; }
    bool monitorInput(int port, bool on) override;
    bool transport(int64_t& frame, bool& rolling) override;

private:
    void run(Engine& engine);
    // Reads the settings above; false with a text when an input file cannot be played.
    bool readInputSettings(std::string& error);
    // The inputs of the next block from the files and the loop.
    void fillInputs(float* const* inputs, float* const* previousOutputs);

    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<uint32_t> monitored_{0}; // bit n: input n passes to output n
    int sampleRate_ = 44100;
    int blockSize_ = 256;
    std::vector<std::unique_ptr<float[]>> buffers_;    // inputs, outputs, the last block's outputs
    std::vector<std::vector<float>> inputFiles_;       // one per input the files feed
    size_t filePosition_ = 0;                          // driver thread
    bool loopback_ = false;
};

} // namespace vurovo
