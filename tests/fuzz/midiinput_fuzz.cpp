// Fuzz target: bytes arriving at a MIDI input socket as a driver hands them on, each read a length
// byte and that many bytes, short messages and SysEx pieces alike; seeds are a captured stream of
// notes, controllers, clock and SysEx, and our own SysEx split across reads.
#include "fuzzsupport.h"

#include <string>

#include "devices/pmidiport.h"
#include "frame/base/fref.h"
#include "midi/pmidiinterface.h"
#include "midi/pmidisockets.h"

namespace {

// Checks what the socket hands on: every event has a status, a SysEx starts with F0 and ends with F7.
struct Checker : PMidiReceiver {
    void receive(int32_t, PEvent* event) override
    {
        auto* midi = static_cast<PMidiEvent*>(event);
        if (midi->getRawStatus() < 0x80)
            __builtin_trap();
        if (auto* sysex = dynamic_cast<PSysexEvent*>(midi))
            if (sysex->getByte(0) != 0xF0 || !sysex->isComplete())
                __builtin_trap();
    }
};

void appendRead(std::string& out, std::initializer_list<uint8_t> bytes)
{
    out.push_back(static_cast<char>(bytes.size()));
    for (uint8_t b : bytes)
        out.push_back(static_cast<char>(b));
}

} // namespace

void fuzz::makeSeeds()
{
    std::string capture;
    appendRead(capture, {0x90, 60, 100});
    appendRead(capture, {0xB0, 7, 90, 0xC0, 5});
    appendRead(capture, {0xF8});
    appendRead(capture, {0xE0, 0, 64});
    appendRead(capture, {0xFE});
    appendRead(capture, {0x80, 60, 0});
    addSeed("capture", capture);
    std::string sysex;
    appendRead(sysex, {0xF0, 0x43, 0x10});
    appendRead(sysex, {0x4C, 0x00, 0xF8});
    appendRead(sysex, {0x00, 0x7E, 0x00, 0xF7});
    addSeed("sysex", sysex);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FRef<PMidiInterface> device = FRef<PMidiInterface>::adopt(new PMidiInterface("Fuzz"));
    auto* socket = new PMidiInSocket(device.get(), "In");
    (void)device->addOutput(socket, false);
    Checker checker;
    FRef<PMidiInput> sink = FRef<PMidiInput>::adopt(new PMidiInput(nullptr, "Sink", &checker));
    (void)socket->connect(sink.get());
    size_t at = 0;
    double time = 0.0;
    while (at < size) {
        const size_t length = data[at++];
        const size_t available = size - at < length ? size - at : length;
        socket->receiveBytes(time, data + at, static_cast<int32_t>(available));
        at += available;
        time += 0.001;
    }
    (void)socket->disconnectAll();
    return 0;
}
