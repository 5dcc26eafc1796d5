// The interface between the engine and an audio driver that calls it once per block.
#pragma once

#include <cstdint>
#include <string>

namespace vurovo {

class Engine;

// Made and owned by the engine (one at a time); its processing thread calls Engine::processBlock.
class Driver {
public:
    virtual ~Driver() = default;
    virtual const char* name() const = 0;
    // Opens the device and starts calling the engine; false with a text in `error`.
    virtual bool open(Engine& engine, int sampleRate, int blockSize, std::string& error) = 0;
    // Stops calling the engine and lets go of the device; returns only when no call runs.
    virtual void close() = 0;
    virtual bool supportsRate(int rate) const = 0;
    virtual int inputCount() const = 0;
    virtual int outputCount() const = 0;
    virtual std::string portName(bool output, int port) const = 0;
    // The rate and block size the device runs at: some devices (a JACK server) choose them.
    virtual int actualSampleRate() const = 0;
    virtual int actualBlockSize() const = 0;
    virtual int inputLatency() const = 0;
    virtual int outputLatency() const = 0;
    // Real-time priority for the processing thread, best effort.
    virtual void setPriority(int priority) { (void)priority; }
    // Direct monitoring: whether the device itself can pass an input straight to the outputs.
    virtual bool canMonitor() const { return false; }
    // Passes hardware input `port` through in the device, or stops doing so; false when it cannot.
    virtual bool monitorInput(int port, bool on)
    {
        (void)port;
        (void)on;
        return false;
    }
    // Opens the device's own settings program; false when it has none or it did not start.
    virtual bool openControlPanel() { return false; }
    // The device's transport as time code: its frame and whether it rolls; false when the device
    // has none. Called on the processing thread: never blocks.
    virtual bool transport(int64_t& frame, bool& rolling)
    {
        (void)frame;
        (void)rolling;
        return false;
    }
};

} // namespace vurovo
