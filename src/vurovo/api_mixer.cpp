// SM_ functions of channels, parameters, routing, busses, inserts and meters.
#include "vurovo/diskstreamer.h"
#include "vurovo/engine.h"
#include "vurovo/rtcheck.h"
#include "vurovo/vurovo.h"

#include <algorithm>
#include <cstring>

using vurovo::Engine;
using vurovo::ParamChange;
using vurovo::ParamTarget;

namespace {

Engine& engine() { return Engine::get(); }

bool validChannel(const Engine& e, int channel) { return channel >= 0 && channel < e.channelCount; }
bool validSubmixer(const Engine& e, int index) { return index >= 0 && index < e.submixerCount; }

// Parameters that belong to the mixer as a whole rather than to one strip.
bool isGlobal(int number)
{
    return number == SM_PARAM_FX_ON || number == SM_PARAM_FX_LEVEL || number == SM_PARAM_OUTPUT_GAINS ||
           number == SM_PARAM_MASTER_MONO || number == SM_PARAM_FX_RECORD;
}

SM_Bool sendParam(int64_t time, ParamTarget target, int32_t channel, int32_t number, intptr_t value,
                  intptr_t value2, int32_t index)
{
    Engine& e = engine();
    if (!e.isOpen())
        return 0;
    if (target == ParamTarget::Channel && !isGlobal(number) && !validChannel(e, channel))
        return 0;
    if (target == ParamTarget::Submixer && (isGlobal(number) || channel < 0 || channel >= SM_MAX_SUBMIXERS))
        return 0;
    ParamChange change;
    change.time = time;
    change.target = target;
    change.number = static_cast<int16_t>(number);
    change.channel = channel;
    change.index = index;
    change.value = value;
    change.value2 = value2;
    return e.queueParam(change) ? 1 : 0;
}

// A bus a strip may send to: an existing output position, submixer or external bus.
bool routable(Engine& e, int bus) { return e.busExists(bus); }

} // namespace

extern "C" {

int32_t SM_getNumChannels(void) { return engine().channelCount; }

SM_Bool SM_addChannels(int32_t count) { return engine().addChannels(count) ? 1 : 0; }

SM_Bool SM_setStereo(int32_t channel, int32_t on)
{
    Engine& e = engine();
    std::lock_guard lock(e.config);
    if (!validChannel(e, channel) || (on && (channel & 1)))
        return 0;
    if (channel & 1)
        return 1; // an odd channel is never the first of a pair
    if (e.channels[channel].stereo == (on != 0))
        return 1;
    e.channels[channel].stereo = on != 0;
    e.updateCompensation();
    e.applyMonitoring();
    {
        std::lock_guard diskLock(e.disk->lock());
        e.streams[channel].pairHead.store(on != 0);
    }
    e.invalidate(channel);
    return 1;
}

SM_Bool SM_setSubMixerStereo(int32_t index, int32_t on)
{
    Engine& e = engine();
    std::lock_guard lock(e.config);
    if (!validSubmixer(e, index) || (on && (index & 1)))
        return 0;
    e.submixers[index].stereo = on != 0 && !(index & 1);
    return 1;
}

SM_Bool SM_install_feeder(SM_Feeder feeder)
{
    Engine& e = engine();
    e.feeder.store(feeder);
    // What was read with another feeder is not what this one would answer.
    std::lock_guard lock(e.config);
    for (int c = 0; c < e.channelCount; ++c)
        e.invalidate(c);
    return 1;
}

SM_Bool SM_append_segment(const SM_Segment* segment)
{
    return segment && vurovo::DiskStreamer::appendFromFeeder(*segment) ? 1 : 0;
}

SM_Bool SM_invalidate(int32_t channel)
{
    Engine& e = engine();
    if (!validChannel(e, channel))
        return 0;
    e.invalidate(channel);
    return 1;
}

SM_Bool SM_setSubMixerChannelAccessed(int32_t index) { return validSubmixer(engine(), index) ? 1 : 0; }

SM_Bool SM_setParam(int32_t channel, int32_t number, intptr_t value, intptr_t value2, int32_t index)
{
    return sendParam(-1, ParamTarget::Channel, channel, number, value, value2, index);
}

SM_Bool SM_setSubmixerParam(int32_t index, int32_t number, intptr_t value, intptr_t value2, int32_t sub)
{
    return sendParam(-1, ParamTarget::Submixer, index, number, value, value2, sub);
}

SM_Bool SM_scheduleParam(int32_t time, int32_t channel, int32_t number, intptr_t value, intptr_t value2,
                         int32_t index)
{
    return time >= 0 ? sendParam(time, ParamTarget::Channel, channel, number, value, value2, index) : 0;
}

SM_Bool SM_scheduleSubmixerParam(int32_t time, int32_t index, int32_t number, intptr_t value, intptr_t value2,
                                 int32_t sub)
{
    return time >= 0 ? sendParam(time, ParamTarget::Submixer, index, number, value, value2, sub) : 0;
}

// The user took hold of a value: automation already queued for it must not move it back.
SM_Bool SM_lockAutomation(int32_t on, int32_t number, int32_t channel, int32_t index)
{
    if (on)
        engine().dropScheduled(number, channel, index, false);
    return 1;
}

SM_Bool SM_setParamFeeder(SM_ParamFeeder feeder)
{
    engine().paramFeeder.store(feeder);
    return 1;
}

SM_Bool SM_setTimeStamp(int32_t time)
{
    engine().setTimeStamp(time);
    return 1;
}

SM_Bool SM_setChannelInput(int32_t channel, int32_t input)
{
    Engine& e = engine();
    std::lock_guard lock(e.config);
    if (!validChannel(e, channel) || input < -1 || input >= static_cast<int>(e.inputPorts.size()))
        return 0;
    e.channels[channel].input = input;
    e.applyMonitoring();
    return 1;
}

SM_Bool SM_monitor(int32_t on, int32_t channel)
{
    Engine& e = engine();
    std::lock_guard lock(e.config);
    if (!validChannel(e, channel))
        return 0;
    e.setMonitor(channel, on != 0);
    return 1;
}

SM_Bool SM_enableInputVu(int32_t channel, int32_t on)
{
    Engine& e = engine();
    std::lock_guard lock(e.config);
    if (!validChannel(e, channel))
        return 0;
    e.channels[channel].inputMeter = on != 0;
    return 1;
}

float SM_getFloatVu(int32_t channel)
{
    Engine& e = engine();
    if (channel < 0) {
        const int position = -1 - channel;
        return position < SM_MAX_PORTS ? e.outputPeaks[position].load() : 0.0f;
    }
    return channel < SM_MAX_CHANNELS ? e.channels[channel].peak.load() : 0.0f;
}

float SM_getSubmixerFloatVu(int32_t index)
{
    return index >= 0 && index < SM_MAX_SUBMIXERS ? engine().submixers[index].peak.load() : 0.0f;
}

SM_Bool SM_resetVus(void)
{
    Engine& e = engine();
    for (auto& strip : e.channels)
        strip.peak.store(0);
    for (auto& strip : e.submixers)
        strip.peak.store(0);
    for (auto& peak : e.outputPeaks)
        peak.store(0);
    return 1;
}

SM_Bool SM_setClickVolume(int32_t volume)
{
    engine().clickVolume.store(std::clamp(volume, 0, 127));
    return 1;
}

SM_Bool SM_makeClick(int32_t, int32_t, int32_t highLevel, int32_t lowLevel)
{
    engine().clickLevels[0].store(std::clamp(highLevel, 0, 32767));
    engine().clickLevels[1].store(std::clamp(lowLevel, 0, 32767));
    return 1;
}

static SM_Bool queueClick(int32_t low, int32_t position, bool inStop)
{
    Engine& e = engine();
    if (!e.isOpen() || low > 1 || (low >= 0 && position < 0))
        return 0;
    ParamChange change;
    change.target = ParamTarget::Click;
    change.number = static_cast<int16_t>(low < 0 ? -1 : low);
    change.time = position;
    change.index = inStop ? 1 : 0;
    return e.queueParam(change) ? 1 : 0;
}

SM_Bool SM_click(int32_t low, int32_t position) { return queueClick(low, position, false); }

SM_Bool SM_clickInStop(int32_t low, int32_t position) { return queueClick(low, position, true); }

SM_Bool SM_addProcess(SM_BlockProcedure procedure)
{
    Engine& e = engine();
    std::lock_guard lock(e.config);
    if (!procedure)
        return 0;
    for (auto& slot : e.processes)
        if (slot == procedure)
            return 1;
    for (auto& slot : e.processes)
        if (!slot) {
            slot = procedure;
            return 1;
        }
    return 0;
}

SM_Bool SM_removeProcess(SM_BlockProcedure procedure)
{
    Engine& e = engine();
    std::lock_guard lock(e.config);
    for (auto& slot : e.processes)
        if (procedure && slot == procedure) {
            slot = nullptr;
            return 1;
        }
    return 0;
}

SM_Bool SM_setExternalProcess(SM_Procedure procedure)
{
    engine().externalProcess.store(procedure);
    return 1;
}

SM_Bool SM_setPreChannelsProc(SM_Procedure procedure)
{
    engine().preChannelsProcess.store(procedure);
    return 1;
}

float* SM_getMasterBuffer(int32_t channel)
{
    Engine& e = engine();
    std::lock_guard lock(e.config);
    return e.isOpen() && channel >= 0 && channel < static_cast<int>(e.outputPorts.size())
               ? e.outputBusses[channel].get()
               : nullptr;
}

float* SM_getSendBuffer(int32_t send)
{
    Engine& e = engine();
    return e.isOpen() && send >= 0 && send < vurovo::kSendEffects ? e.sendBuffers[send].get() : nullptr;
}

intptr_t SM_addExternalBus(float* buffer) { return engine().addExternalBus(buffer); }

int32_t SM_getExternalBusId(intptr_t handle) { return engine().externalBusId(handle); }

SM_Bool SM_removeExternalBus(float* buffer) { return engine().removeExternalBus(buffer) ? 1 : 0; }

int32_t SM_getSubmixerChannelBusId(int32_t index)
{
    return validSubmixer(engine(), index) ? vurovo::kSubmixerBusBase + index : -1;
}

float* SM_getSubmixerChannelBus(int32_t index)
{
    Engine& e = engine();
    std::lock_guard lock(e.config);
    return validSubmixer(e, index) ? e.submixers[index].buffer.get() : nullptr;
}

SM_Bool SM_getNumPorts(int32_t* inputs, int32_t* outputs)
{
    Engine& e = engine();
    std::lock_guard lock(e.config);
    if (inputs)
        *inputs = e.driver ? std::min(e.driver->inputCount(), int(SM_MAX_PORTS)) : 0;
    if (outputs)
        *outputs = e.driver ? std::min(e.driver->outputCount(), int(SM_MAX_PORTS)) : 0;
    return e.driver ? 1 : 0;
}

int32_t SM_getPortInfo(int32_t output, int32_t port, char* name, int16_t* active)
{
    Engine& e = engine();
    std::lock_guard lock(e.config);
    if (!e.driver || port < 0 || port >= (output ? e.driver->outputCount() : e.driver->inputCount()))
        return -1;
    if (name) {
        const std::string text = e.driver->portName(output != 0, port);
        const size_t n = std::min<size_t>(text.size(), 69);
        std::memcpy(name, text.data(), n);
        name[n] = 0;
    }
    if (active) {
        const auto& ports = output ? e.outputPorts : e.inputPorts;
        *active = std::find(ports.begin(), ports.end(), port) != ports.end() ? 1 : 0;
    }
    return 1;
}

SM_Bool SM_setPorts(const int32_t* ports, int32_t inputs, int32_t outputs)
{
    return engine().setPorts(ports, inputs, outputs) ? 1 : 0;
}

SM_Bool SM_setChannelBus(int32_t channel, int32_t bus)
{
    Engine& e = engine();
    std::lock_guard lock(e.config);
    bus &= ~1;
    if (!validChannel(e, channel) || !routable(e, bus))
        return 0;
    e.channels[channel].bus = bus;
    return 1;
}

SM_Bool SM_setSubmixerChannelBus(int32_t index, int32_t bus)
{
    Engine& e = engine();
    std::lock_guard lock(e.config);
    bus &= ~1;
    // Submixers feed only later submixers, so every block has one order without loops.
    const bool backwards = bus >= vurovo::kSubmixerBusBase && bus < vurovo::kExternalBusBase &&
                           bus - vurovo::kSubmixerBusBase <= index;
    if (!validSubmixer(e, index) || backwards || !routable(e, bus))
        return 0;
    e.submixers[index].bus = bus;
    return 1;
}

SM_Bool SM_setFxBus(int32_t send, int32_t bus)
{
    Engine& e = engine();
    std::lock_guard lock(e.config);
    bus &= ~1;
    if (send < 0 || send >= vurovo::kSendEffects || !routable(e, bus))
        return 0;
    e.fxReturns[send].bus = bus;
    return 1;
}

static SM_Bool setSendTarget(vurovo::Strip& strip, int send, int target, Engine& e)
{
    if (send < 0 || send >= vurovo::kSends)
        return 0;
    if (target < 0 ? -1 - target >= vurovo::kSendEffects : !routable(e, target))
        return 0;
    strip.sends[send].target = target;
    return 1;
}

SM_Bool SM_setChannelFxBus(int32_t channel, int32_t send, int32_t target)
{
    Engine& e = engine();
    std::lock_guard lock(e.config);
    if (!validChannel(e, channel))
        return 0;
    return setSendTarget(e.channels[channel], send, target, e);
}

SM_Bool SM_setSubmixerChannelFxBus(int32_t index, int32_t send, int32_t target)
{
    Engine& e = engine();
    std::lock_guard lock(e.config);
    if (!validSubmixer(e, index))
        return 0;
    const bool backwards = target >= vurovo::kSubmixerBusBase && target < vurovo::kExternalBusBase &&
                           target - vurovo::kSubmixerBusBase <= index;
    if (backwards)
        return 0;
    return setSendTarget(e.submixers[index], send, target, e);
}

SM_Bool SM_setInsert(int32_t channel, int32_t slot, SM_EffectRecord* effect)
{
    Engine& e = engine();
    std::lock_guard lock(e.config);
    if (!validChannel(e, channel) || slot < 0 || slot >= vurovo::kInsertSlots)
        return 0;
    e.channels[channel].inserts[slot] = effect;
    e.updateCompensation();
    return 1;
}

SM_Bool SM_setSubMixerInsert(int32_t index, int32_t slot, SM_EffectRecord* effect)
{
    Engine& e = engine();
    std::lock_guard lock(e.config);
    if (!validSubmixer(e, index) || slot < 0 || slot >= vurovo::kInsertSlots)
        return 0;
    e.submixers[index].inserts[slot] = effect;
    return 1;
}

SM_Bool SM_setInsertsLatencyCompensation(int32_t on)
{
    return engine().setLatencyCompensation(on != 0) ? 1 : 0;
}

SM_Bool SM_addSubmixerChannel(int32_t index) { return engine().addSubmixer(index) ? 1 : 0; }

SM_Bool SM_removeSubmixerChannel(int32_t index) { return engine().removeSubmixer(index) ? 1 : 0; }

SM_Bool SM_processSubmixer(int32_t first, int32_t last, int32_t frames)
{
    // Only from a callback inside the block, where the engine holds its lock.
    if (!vurovo::onEngineThread())
        return 0;
    engine().processSubmixers(first, last, frames);
    return 1;
}

} // extern "C"
