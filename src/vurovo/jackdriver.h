// A driver on a JACK server: the engine runs in the server's process callback.
#pragma once

#include "vurovo/driver.h"

#include <string>
#include <vector>

struct _jack_client;
struct _jack_port;

namespace vurovo {

// Made by makeDriver when the build has JACK, owned by the engine. It never starts a server: without
// a running one, open fails with a text saying so.
class JackDriver : public Driver {
public:
    static constexpr const char* kName = "JACK";
    static constexpr int kPorts = 8;

    ~JackDriver() override { close(); }
    const char* name() const override { return kName; }
    bool open(Engine& engine, int sampleRate, int blockSize, std::string& error) override;
    void close() override;
    bool supportsRate(int rate) const override;
    int inputCount() const override { return kPorts; }
    int outputCount() const override { return kPorts; }
    std::string portName(bool output, int port) const override;
    int inputLatency() const override;
    int outputLatency() const override;
    int actualSampleRate() const override;
    int actualBlockSize() const override;
    // Direct monitoring through the server: the sound card's own input monitoring of the physical
    // port wired to our input, where the card offers it.
    bool canMonitor() const override;
    bool monitorInput(int port, bool on) override;
    // The server's own settings program.
    bool openControlPanel() override;
    // The server's transport as time code.
    bool transport(int64_t& frame, bool& rolling) override;
    // The JACK name of one of the driver's ports ("client:out_1"), for connecting it.
    std::string jackPortName(bool output, int port) const;

private:
    static int process(uint32_t frames, void* self);

    Engine* engine_ = nullptr;
    _jack_client* client_ = nullptr;
    std::vector<_jack_port*> inputs_, outputs_;
    std::vector<std::string> physicalInputs_; // the capture port wired to each of our inputs
};

} // namespace vurovo
