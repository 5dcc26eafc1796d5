// The ALSA MIDI interface: its ports, its sockets' reads and writes, and its output thread.
#include "midi/pmididevice.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "devices/precyclingpool.h"
#include "devices/pstudio.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "midi/pmidiwire.h"
#include "platform/midi/alsasequencer.h"
#include "platform/midi/midiloopback.h"

OX_REGISTER_CLASS(PMmeMidiDevice, 0)
OX_REGISTER_CLASS(PMmeMidiInSocket, 0)
OX_REGISTER_CLASS(PMmeMidiOutSocket, 0)


// ---- The output socket ----

PMmeMidiOutSocket::PMmeMidiOutSocket(PMidiInterface* interface, platform::MidiBackend* backend,
                                     const platform::MidiPortInfo& port)
    : PMidiOutSocket(interface, port.name.c_str()), backend_(backend), port_(port)
{
}

PMmeMidiOutSocket::PMmeMidiOutSocket(const PMmeMidiOutSocket& other) : PMidiOutSocket(other), port_(other.port_) {}

PMmeMidiOutSocket::~PMmeMidiOutSocket() { (void)PMmeMidiOutSocket::closeSocket(); }

bool PMmeMidiOutSocket::sendEvent(PEvent* event)
{
    if (!PMidiOutSocket::sendEvent(event))
        return false;
    if (auto* device = fCast<PMmeMidiDevice>(getInterface()))
        device->wakeFor(event->getTime());
    return true;
}

bool PMmeMidiOutSocket::openSocket()
{
    if (isSocketOpen())
        return true;
    if (!backend_)
        return false;
    ourPort_ = backend_->openOutput(port_);
    if (ourPort_ < 0)
        return false;
    setSocketOpen(true);
    return true;
}

bool PMmeMidiOutSocket::closeSocket()
{
    if (!isSocketOpen())
        return true;
    std::lock_guard<std::recursive_mutex> hold(queueLock());
    setSocketOpen(false);
    backend_->closeOutput(ourPort_);
    ourPort_ = -1;
    return true;
}

void PMmeMidiOutSocket::writeEvent(PMidiEvent* event)
{
    if (!isSocketOpen() || !event)
        return;
    // Short messages never grow the buffer: three bytes are set aside at once.
    thread_local std::vector<uint8_t> buffer(64);
    int32_t inPlace = 0;
    if (const uint8_t* bytes = pmidi::sysexInPlace(*event, inPlace)) {
        (void)backend_->write(ourPort_, bytes, inPlace);
        return;
    }
    const int32_t count = pmidi::messageBytes(*event, buffer);
    if (count > 0)
        (void)backend_->write(ourPort_, buffer.data(), count);
}

// ---- The input socket ----

PMmeMidiInSocket::PMmeMidiInSocket(PMidiInterface* interface, platform::MidiBackend* backend,
                                   const platform::MidiPortInfo& port)
    : PMidiInSocket(interface, port.name.c_str()), backend_(backend), port_(port)
{
}

PMmeMidiInSocket::PMmeMidiInSocket(const PMmeMidiInSocket& other) : PMidiInSocket(other), port_(other.port_) {}

PMmeMidiInSocket::~PMmeMidiInSocket() { (void)PMmeMidiInSocket::closeSocket(); }

bool PMmeMidiInSocket::openSocket()
{
    if (isSocketOpen())
        return true;
    if (!backend_)
        return false;
    ourPort_ = backend_->openInput(port_, &PMmeMidiInSocket::received, this);
    if (ourPort_ < 0)
        return false;
    setSocketOpen(true);
    return true;
}

bool PMmeMidiInSocket::closeSocket()
{
    if (!isSocketOpen())
        return true;
    backend_->closeInput(ourPort_);
    ourPort_ = -1;
    return PMidiInSocket::closeSocket();
}

void PMmeMidiInSocket::received(void* context, const uint8_t* bytes, int32_t count, double receivedAt)
{
    auto* socket = static_cast<PMmeMidiInSocket*>(context);
    if (socket->isSocketOpen())
        socket->receiveBytes(socket->midiTimeOf(receivedAt), bytes, count);
}

double PMmeMidiInSocket::midiTimeOf(double receivedAt) const
{
    return receivedAt + (pmidi::clockNow() - platform::midiClockNow());
}

// ---- The device ----

PMmeMidiDevice::PMmeMidiDevice() : PMidiInterface(kName)
{
    const bool filtered = !pmidi::isPortFilterOff();
    sequencer_ = std::make_unique<platform::AlsaSequencer>();
    if (sequencer_->open("Oxbeam ZQ"))
        addPorts(*sequencer_, filtered);
    if (platform::MidiLoopback::isSwitchedOn()) {
        loopback_ = std::make_unique<platform::MidiLoopback>();
        addPorts(*loopback_, false);
    }
}

PMmeMidiDevice::PMmeMidiDevice(const PMmeMidiDevice& other) : PMidiInterface(other) {}

PMmeMidiDevice::~PMmeMidiDevice()
{
    if (isActive())
        (void)PMmeMidiDevice::closePorts();
    stopOutputThread();
    // The sockets reach the backends, which go before the base's ports do.
    disconnectPorts();
    while (getInputCount() > 0 && removeInput(getInput(0))) {
    }
    while (getOutputCount() > 0 && removeOutput(getOutput(0))) {
    }
}

void PMmeMidiDevice::addPorts(platform::MidiBackend& backend, bool filtered)
{
    // The ports that JACK MIDI reaches already are not listed twice.
    std::vector<std::string> bridged;
    if (PDevice* jack = filtered ? PStudio::getInstance().findDevice("JACK MIDI") : nullptr) {
        for (int32_t i = 0; i < jack->getInputCount(); ++i)
            bridged.push_back(jack->getInput(i)->getName().getText());
        for (int32_t i = 0; i < jack->getOutputCount(); ++i)
            bridged.push_back(jack->getOutput(i)->getName().getText());
    }
    const auto isBridged = [&](const std::string& name) {
        return std::any_of(bridged.begin(), bridged.end(), [&](const std::string& jackName) {
            return !name.empty() && jackName.compare(0, name.size(), name) == 0;
        });
    };
    for (const platform::MidiPortInfo& port : backend.listPorts()) {
        if (isBridged(port.name))
            continue;
        if (port.writable)
            (void)addInput(new PMmeMidiOutSocket(this, &backend, port), true);
        if (port.readable)
            (void)addOutput(new PMmeMidiInSocket(this, &backend, port), true);
    }
}

bool PMmeMidiDevice::openPorts()
{
    (void)PMidiInterface::openPorts();
    if (getInputCount() > 0)
        startOutputThread();
    return true;
}

bool PMmeMidiDevice::closePorts()
{
    stopOutputThread();
    return PMidiInterface::closePorts();
}

void PMmeMidiDevice::onTransportTime(int32_t tag, double seconds)
{
    if (getMode() == kOffline)
        PMidiInterface::onTransportTime(tag, seconds);
}

void PMmeMidiDevice::wakeFor(double time)
{
    // Due at once went out on the sender's thread; a later time than the next wake-up waits.
    if (time < 0.0 || time >= nextWake_.load(std::memory_order_acquire))
        return;
    {
        std::lock_guard<std::mutex> hold(wakeLock_);
        woken_ = true;
    }
    wake_.notify_one();
}

void PMmeMidiDevice::startOutputThread()
{
    if (output_.joinable())
        return;
    running_ = true;
    output_ = std::thread([this] { outputLoop(); });
}

void PMmeMidiDevice::stopOutputThread()
{
    if (!output_.joinable())
        return;
    {
        std::lock_guard<std::mutex> hold(wakeLock_);
        running_ = false;
        woken_ = true;
    }
    wake_.notify_one();
    output_.join();
}

void PMmeMidiDevice::outputLoop()
{
    prealtime::Guard realTime;
    std::unique_lock<std::mutex> hold(wakeLock_);
    while (running_) {
        const double next = nextWake_.load(std::memory_order_acquire);
        if (next >= PMidiOutSocket::kNothingQueued) {
            // Nothing queued: asleep until an event is taken.
            wake_.wait(hold, [this] { return woken_; });
        } else {
            const double wait = std::max(next - pmidi::clockNow(), kMinimumWait);
            wake_.wait_for(hold, std::chrono::duration<double>(wait), [this] { return woken_; });
        }
        woken_ = false;
        if (!running_)
            break;
        // While it pumps, any event taken wakes it once more.
        nextWake_.store(PMidiOutSocket::kNothingQueued, std::memory_order_release);
        hold.unlock();
        // Offline the stepped transport pumps; here only the thread's wake-ups follow it.
        const double due = getMode() == kOffline ? PMidiOutSocket::kNothingQueued : pumpAll(pmidi::clockNow());
        nextWake_.store(due, std::memory_order_release);
        hold.lock();
    }
}
