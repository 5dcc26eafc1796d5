// The loopback pair of ports.
#include "platform/midi/midiloopback.h"

#include <cstdlib>
#include <cstring>

namespace platform {

bool MidiLoopback::isSwitchedOn()
{
    const char* value = std::getenv(kSwitch);
    return value && *value && std::strcmp(value, "0") != 0;
}

std::vector<MidiPortInfo> MidiLoopback::listPorts() const
{
    MidiPortInfo writable{kName, 0, 0, false, true};
    MidiPortInfo readable{kName, 0, 1, true, false};
    return {writable, readable};
}

int32_t MidiLoopback::openOutput(const MidiPortInfo& destination)
{
    if (destination.port != 0 || outputOpen_.exchange(true))
        return -1;
    return 0;
}

void MidiLoopback::closeOutput(int32_t ourPort)
{
    if (ourPort == 0)
        outputOpen_.store(false);
}

bool MidiLoopback::write(int32_t ourPort, const uint8_t* bytes, int32_t count)
{
    if (ourPort != 0 || !outputOpen_.load(std::memory_order_acquire) || !bytes || count <= 0)
        return false;
    if (MidiBytesHandler handler = handler_.load(std::memory_order_acquire))
        handler(context_.load(std::memory_order_acquire), bytes, count, midiClockNow());
    return true;
}

int32_t MidiLoopback::openInput(const MidiPortInfo& source, MidiBytesHandler handler, void* context)
{
    if (source.port != 1 || !handler || handler_.load())
        return -1;
    context_.store(context, std::memory_order_release);
    handler_.store(handler, std::memory_order_release);
    return 1;
}

void MidiLoopback::closeInput(int32_t ourPort)
{
    if (ourPort == 1)
        handler_.store(nullptr, std::memory_order_release);
}

} // namespace platform
