// Fuzz target: MIDI messages fed to the timecode reader, each one a length byte and that many
// bytes, with ticks between them; seeds are a generated timecode run and machine-control commands.
#include "fuzzsupport.h"

#include <string>

#include "transport/tmtcreader.h"
#include "transport/tmtcreaderhost.h"

namespace {

struct QuietHost : TMtcReaderHost {
    int32_t kind = 3;
    bool startRequested = false;
    int32_t getFrameRateKind() const override { return kind; }
    void setFrameRateKind(int32_t k) override { kind = k; }
    double getProjectStart() const override { return 0.0; }
    bool isStartRequested() const override { return startRequested; }
    bool isOffline() const override { return false; }
    double getSongPosition() const override { return 0.0; }
    void startAt(double, double) override { startRequested = true; }
    void stopTransport() override { startRequested = false; }
    void locateTransport(double) override {}
    void setReferenceRate(double) override {}
    void showStatus(const char*) override {}
    void showPosition(double) override {}
    bool isMachineControlLocatePending() const override { return false; }
    void commandStop() override {}
    void commandPlay() override {}
    void commandFastForward() override {}
    void commandRewind() override {}
};

void appendMessage(std::string& out, std::initializer_list<uint8_t> bytes)
{
    out.push_back(static_cast<char>(bytes.size()));
    for (uint8_t b : bytes)
        out.push_back(static_cast<char>(b));
}

} // namespace

void fuzz::makeSeeds()
{
    std::string run;
    for (int code = 0; code < 8; ++code)
        for (int piece = 0; piece < 8; ++piece) {
            const int value = piece == 0 ? (code * 2) & 0xF : piece == 1 ? (code * 2) >> 4 : piece == 7 ? 2 : 0;
            appendMessage(run, {0xF1, static_cast<uint8_t>((piece << 4) | value)});
        }
    addSeed("quarterframes", run);
    std::string commands;
    appendMessage(commands, {0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x21, 0x00, 0x05, 0x00, 0xF7});
    appendMessage(commands, {0xF0, 0x7F, 0x7F, 0x06, 0x44, 0x06, 0x01, 0x20, 0x00, 0x1E, 0x00, 0x00, 0x02, 0xF7});
    appendMessage(commands, {0xF0, 0x7F, 0x7F, 0x06, 0x01, 0x02, 0x04, 0x05, 0xF7});
    addSeed("machinecontrol", commands);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietHost host;
    TMtcReader reader(host);
    reader.activate({3, 2, true});
    size_t at = 0;
    double time = 0.0;
    while (at < size) {
        const size_t length = data[at++];
        if (length == 0) {
            reader.onTick();
            continue;
        }
        const size_t available = size - at < length ? size - at : length;
        reader.receive(data + at, static_cast<int32_t>(available), time);
        at += available;
        time += 0.01;
    }
    reader.deactivate();
    return 0;
}
