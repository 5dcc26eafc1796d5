// Fuzz target: samples arriving at the system link's input, as another computer (or noise on the
// cable) may send them, decoded into packets, MIDI events and time code. The first byte picks the
// bit width; the rest are 32-bit float samples.
#include "fuzzsupport.h"

#include "vurovo/engine.h"
#include "vurovo/link.h"

#include <cstring>
#include <vector>

namespace {

volatile uint32_t sink; // keeps reads of what was delivered

void readPacket(const void* packet, void*)
{
    const auto* p = static_cast<const uint8_t*>(packet);
    uint32_t length;
    std::memcpy(&length, p + 8, 4);
    for (uint32_t i = 0; i < 32 + length; ++i)
        sink = sink + p[i];
}

void readEvent(double position, const uint8_t* bytes, uint8_t running, void*)
{
    sink = sink + static_cast<uint32_t>(position) + bytes[0] + bytes[3] + running;
}

// Samples of a link at `width` bits carrying one packet, one event and time code.
std::vector<float> linkSamples(int width)
{
    vurovo::Link link;
    link.active.store(true);
    link.online.store(true);
    link.bitWidth.store(width);
    link.outputPort.store(0);
    const uint8_t payload[80] = {1, 2, 3, 0x7E, 0xFF, 0xFF};
    const uint8_t event[4] = {0x90, 60, 100, 0};
    std::vector<float> out(8192), samples;
    float* outputs[1] = {out.data()};
    // One block lets the link see that it is on, before anything is written.
    link.process(vurovo::Engine::get(), nullptr, 0, outputs, 1, 256, 0, false, 44100);
    (void)link.writePacket(payload, sizeof payload, 257, 7, -1);
    (void)link.writeEvent(1000.0, 44100.0, event, true);
    for (int block = 0; block < 8; ++block) {
        std::fill(out.begin(), out.end(), 0.0f);
        link.process(vurovo::Engine::get(), nullptr, 0, outputs, 1, 1024, block * 1024, true, 44100);
        samples.insert(samples.end(), out.begin(), out.begin() + 1024);
    }
    return samples;
}

} // namespace

void fuzz::makeSeeds()
{
    for (int width : {1, 8, 24}) {
        const std::vector<float> samples = linkSamples(width);
        std::string bytes(1, static_cast<char>(width - 1));
        bytes.append(reinterpret_cast<const char*>(samples.data()), samples.size() * sizeof(float));
        addSeed("width" + std::to_string(width), bytes);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static vurovo::Link* link = [] {
        auto* l = new vurovo::Link;
        l->setReceiver(&readPacket, nullptr);
        l->setEventReceiver(&readEvent, nullptr);
        l->inputPort.store(0);
        l->outputPort.store(-1);
        l->online.store(true);
        return l;
    }();
    link->active.store(true);
    link->restart();
    link->bitWidth.store(data[0] % 24 + 1);
    const size_t count = (size - 1) / sizeof(float);
    std::vector<float> samples(count + 1);
    if (count)
        std::memcpy(samples.data(), data + 1, count * sizeof(float));
    const float* inputs[1] = {samples.data()};
    for (size_t at = 0; at < count; at += 4096) {
        const int frames = static_cast<int>(std::min<size_t>(4096, count - at));
        inputs[0] = samples.data() + at;
        link->process(vurovo::Engine::get(), inputs, 1, nullptr, 0, frames, 0, false, 44100);
    }
    return 0;
}
