// SM_ functions of time code and the system link.
#include "vurovo/engine.h"
#include "vurovo/vurovo.h"

#include <random>

using vurovo::Engine;

namespace {

Engine& api_linkEngine() { return Engine::get(); }

// A port the current device has (any port while no device is open: it is checked again on use).
bool validPort(bool output, int32_t port)
{
    Engine& e = api_linkEngine();
    std::lock_guard lock(e.config);
    const int count = e.driver ? (output ? e.driver->outputCount() : e.driver->inputCount()) : SM_MAX_PORTS;
    return port >= 0 && port < count;
}

} // namespace

extern "C" {

int32_t SM_getZORBTimeCode(void) { return static_cast<int32_t>(api_linkEngine().timecode.load()); }

SM_Bool SM_setZORBTimeCodeRead(int32_t source, int32_t on)
{
    return source == 0 && api_linkEngine().setTimecodeRead(on != 0) ? 1 : 0;
}

int32_t SM_ZrtLinkGetUniqueID(void)
{
    static const int32_t id = [] {
        std::random_device random;
        return static_cast<int32_t>(random() % 255 + 1);
    }();
    return id;
}

SM_Bool SM_ZrtLinkSetActive(int32_t on)
{
    // Told again what it is, the link goes on: a frame on its way is not cut off. The switch is
    // counted before the link shows its new state, so that a frame written once the link shows on
    // belongs to this switch and is never taken for one written before it.
    const bool wanted = on != 0;
    if (api_linkEngine().link.active.load() != wanted) {
        api_linkEngine().link.restart();
        api_linkEngine().link.active.store(wanted);
    }
    return 1;
}

SM_Bool SM_ZrtLinkSetOnline(int32_t on)
{
    api_linkEngine().link.online.store(on != 0);
    return 1;
}

SM_Bool SM_ZrtLinkSetInput(int32_t port)
{
    if (!validPort(false, port))
        return 0;
    api_linkEngine().link.inputPort.store(port);
    return 1;
}

SM_Bool SM_ZrtLinkSetOutput(int32_t port)
{
    if (!validPort(true, port))
        return 0;
    api_linkEngine().link.outputPort.store(port);
    return 1;
}

SM_Bool SM_ZrtLinkSetBitwidth(int32_t bits)
{
    if (bits < 1 || bits > 24)
        return 0;
    api_linkEngine().link.bitWidth.store(bits);
    return 1;
}

SM_Bool SM_ZrtLinkSetTransmitTimecode(int32_t on)
{
    api_linkEngine().link.transmitTimecode.store(on != 0);
    return 1;
}

SM_Bool SM_ZrtLinkSetTimeOffset(int32_t offset)
{
    api_linkEngine().link.timeOffset.store(offset);
    return 1;
}

SM_Bool SM_ZrtLinkSetReceiverCallback(SM_LinkPacketCallback callback, void* user)
{
    api_linkEngine().link.setReceiver(callback, user);
    return 1;
}

SM_Bool SM_ZrtLinkSetEventCallback(SM_LinkEventCallback callback, void* user)
{
    api_linkEngine().link.setEventReceiver(callback, user);
    return 1;
}

SM_Bool SM_ZrtLinkWritePacket(const void* payload, int32_t length, int32_t type, int32_t origin, int32_t flags)
{
    return api_linkEngine().link.writePacket(payload, length, type, origin, flags) ? 1 : 0;
}

SM_Bool SM_ZrtLinkWriteEvent(double samplePosition, double sampleRate, const uint8_t* message, int32_t running)
{
    return api_linkEngine().link.writeEvent(samplePosition, sampleRate, message, running != 0) ? 1 : 0;
}

} // extern "C"
