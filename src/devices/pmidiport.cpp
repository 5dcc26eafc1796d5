// MIDI input and output ports, the loopback pair and the look-up of the studio's MIDI ports.
#include "devices/pmidiport.h"

#include <cstring>

#include "devices/pdevice.h"
#include "devices/psendguard.h"
#include "devices/pstudio.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"

OX_REGISTER_CLASS(PMidiInput, 0)
OX_REGISTER_CLASS(PMidiOutput, 0)

PMidiInput::PMidiInput(CmObject* owner, const char* name, PMidiReceiver* receiver, int32_t mode)
    : PMultiInput(owner, name), receiver_(receiver), mode_(mode)
{
}

PMidiInput::PMidiInput(const PMidiInput& other)
    : PMultiInput(other), receiver_(other.getReceiver()), mode_(other.mode_), pairNumber_(other.pairNumber_)
{
}

bool PMidiInput::sendEvent(PEvent* event)
{
    if (PMidiReceiver* receiver = getReceiver())
        receiver->receive(mode_, event);
    return true;
}

namespace {

// The controller and message resets of one channel, in the order they go out.
struct ResetMessage {
    uint8_t kind, data1, data2;
};
constexpr ResetMessage kResetMessages[] = {
    {0xB0, 1, 0},   // modulation
    {0xB0, 2, 0},   // breath
    {0xB0, 64, 0},  // sustain off
    {0xB0, 121, 0}, // reset all controllers
    {0xB0, 123, 0}, // all notes off
    {0xD0, 0, 127}, // channel pressure (one data byte goes out)
    {0xE0, 0, 64},  // pitch bend to the centre
};

} // namespace

namespace pmidi {
bool isMidiType(const char* typeName) { return typeName && std::strcmp(typeName, "PMidiEvent") == 0; }
} // namespace pmidi

int32_t PMidiInput::handleMessage(FMessage& message)
{
    if (message.isName("Reset MIDI")) {
        const int32_t only = message.getInt("Channel");
        const int32_t first = only >= 1 && only <= 16 ? only - 1 : 0;
        const int32_t last = only >= 1 && only <= 16 ? only - 1 : 15;
        for (int32_t channel = first; channel <= last; ++channel)
            for (const ResetMessage& reset : kResetMessages) {
                auto* event = new PMidiEvent;
                if (!event)
                    continue;
                event->setChannel(uint8_t(channel));
                event->setStatus(reset.kind);
                event->setData1(reset.data1);
                event->setData2(reset.data2);
                (void)sendEvent(event);
                event->release();
            }
        return 1;
    }
    if (message.isName("PortConnected")) {
        forwardMessage(message);
        return 1;
    }
    return getOwner() ? getOwner()->handleMessage(message) : CmObject::handleMessage(message);
}

bool PMidiInput::supportsType(const char* typeName) const { return pmidi::isMidiType(typeName); }
bool PMidiOutput::supportsType(const char* typeName) const { return pmidi::isMidiType(typeName); }

int32_t PMidiOutput::handleMessage(FMessage& message)
{
    CmObject* owner = getOwner();
    if (!owner)
        return CmObject::handleMessage(message);
    const bool rename = message.isName("DeviceWasRenamed") || message.isName("PortWasRenamed");
    if (rename)
        (void)message.setObject("OutputPort", this, false);
    const int32_t answer = owner->handleMessage(message);
    if (rename)
        (void)message.removeAttribute("OutputPort");
    return answer;
}

bool PMidiOutput::sendMessage(uint8_t status, uint8_t data1, uint8_t data2, double time, double length)
{
    auto* event = new PMidiEvent(status, data1, data2);
    if (!event)
        return false;
    event->setTime(time);
    event->setLength(length);
    send(event);
    event->release();
    return true;
}

bool PMidiOutput::sendSysex(const uint8_t* bytes, int32_t length, double time)
{
    if (!bytes || length <= 0 || length > PSysexChunk::kInlineSize)
        return false;
    auto* chunk = new PSysexChunk(bytes, length);
    if (!chunk)
        return false;
    auto* event = new PSysexEvent(chunk);
    chunk->release();
    if (!event)
        return false;
    event->setTime(time);
    send(event);
    event->release();
    return true;
}

// ---- PMidiLoopback ----

PMidiLoopback::PMidiLoopback()
    : output_(new PMidiOutput(nullptr, "Loopback Out")), input_(new PMidiInput(nullptr, "Loopback In", this))
{
    (void)output_->connect(input_);
}

PMidiLoopback::~PMidiLoopback()
{
    (void)output_->disconnectAll();
    (void)input_->disconnectAll();
    input_->setReceiver(nullptr);
    psend::synchronize(); // no send still on its way reaches this receiver
    output_->release();
    input_->release();
}

void PMidiLoopback::receive(int32_t, PEvent* event)
{
    const int32_t index = count_.load(std::memory_order_relaxed);
    if (!event || index >= kCapacity) {
        dropped_.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    Message& message = messages_[size_t(index)];
    message.length = pmidi::wireBytes(event, message.bytes, kMaxBytes);
    message.time = event->getTime();
    message.endTime = event->getLength() > 0.0 ? event->getTime() + event->getLength() : -1.0;
    count_.store(index + 1, std::memory_order_release);
}

void PMidiLoopback::clear()
{
    count_.store(0, std::memory_order_release);
    dropped_.store(0, std::memory_order_release);
}

// ---- The studio's MIDI ports ----

namespace {
template <class Port>
std::vector<Port*> studioPorts(bool inputs)
{
    std::vector<Port*> found;
    const PStudio& studio = PStudio::getInstance();
    for (int32_t i = 0; i < studio.countDevices(); ++i) {
        PDevice* device = studio.getDeviceAt(i);
        const int32_t count = inputs ? device->getInputCount() : device->getOutputCount();
        for (int32_t j = 0; j < count; ++j)
            if (auto* port = fCast<Port>(inputs ? device->getInput(j) : device->getOutput(j)))
                found.push_back(port);
    }
    return found;
}
} // namespace

std::vector<PMidiInput*> findStudioMidiInputs() { return studioPorts<PMidiInput>(true); }
std::vector<PMidiOutput*> findStudioMidiOutputs() { return studioPorts<PMidiOutput>(false); }

PMidiOutput* findStudioMidiOutput(const char* device, const char* port)
{
    PDevice* found = device ? PStudio::getInstance().findDevice(device) : nullptr;
    return found ? fCast<PMidiOutput>(found->findOutput(port)) : nullptr;
}

PMidiInput* findStudioMidiInput(const char* device, const char* port)
{
    PDevice* found = device ? PStudio::getInstance().findDevice(device) : nullptr;
    return found ? fCast<PMidiInput>(found->findInput(port)) : nullptr;
}
