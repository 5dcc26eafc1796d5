// A driver on an ALSA device through PortAudio: the engine runs in the stream's callback.
#pragma once

#include "vurovo/driver.h"

#include <memory>
#include <string>
#include <vector>

namespace vurovo {

// Made by makeDriver for one of the names `devices` lists, owned by the engine. PortAudio is
// initialised only while devices are listed or a stream is open, and terminated after.
class PortAudioDriver : public Driver {
public:
    static constexpr int kPorts = 8;
    // Driver names are this prefix and the device's name.
    static constexpr const char* kPrefix = "ALSA: ";

    explicit PortAudioDriver(std::string name);
    ~PortAudioDriver() override { close(); }
    const char* name() const override { return name_.c_str(); }
    bool open(Engine& engine, int sampleRate, int blockSize, std::string& error) override;
    void close() override;
    bool supportsRate(int rate) const override;
    int inputCount() const override { return kPorts; }
    int outputCount() const override { return kPorts; }
    std::string portName(bool output, int port) const override;
    int actualSampleRate() const override { return sampleRate_; }
    int actualBlockSize() const override { return blockSize_; }
    int inputLatency() const override { return inputLatency_; }
    int outputLatency() const override { return outputLatency_; }

    // The ALSA mixer of the device's card in a terminal.
    bool openControlPanel() override;
    // The ALSA devices PortAudio offers, as driver names.
    static std::vector<std::string> devices();
    // One buffer of the stream, on PortAudio's thread.
    void process(const void* input, void* output, unsigned long frames);

private:
    // The device's number in the PortAudio session that is open, or -1 when it is not there.
    int findDevice() const;

    int device_ = -1;           // while open
    bool session_ = false;      // this driver holds a PortAudio session
    std::string name_;
    Engine* engine_ = nullptr;
    void* stream_ = nullptr;
    int inputs_ = 0, outputs_ = 0;
    int sampleRate_ = 44100, blockSize_ = 256;
    int inputLatency_ = 0, outputLatency_ = 0;
    std::vector<std::unique_ptr<float[]>> spare_; // silent inputs and ignored outputs past the device's
};

} // namespace vurovo
