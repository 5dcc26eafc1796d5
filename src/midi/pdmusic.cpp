// The JACK MIDI interface: its ports, the master clock and its offset, output through the rings
// with messages that wait their turn, and input from the input thread.
#include "midi/pdmusic.h"

#include <algorithm>
#include <vector>

#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "midi/pmidiwire.h"
#include "platform/midi/jackmidi.h"

OX_REGISTER_CLASS(PDirectMusicDevice, 0)
OX_REGISTER_CLASS(PDirectMusicInSocket, 0)
OX_REGISTER_CLASS(PDirectMusicOutSocket, 0)

// ---- The output socket ----

PDirectMusicOutSocket::PDirectMusicOutSocket(PDirectMusicDevice* device, const platform::MidiPortInfo& port)
    : PMmeMidiOutSocket(device, device->getClient(), port), device_(device)
{
}

PDirectMusicOutSocket::PDirectMusicOutSocket(const PDirectMusicOutSocket& other) : PMmeMidiOutSocket(other) {}

PDirectMusicOutSocket::~PDirectMusicOutSocket()
{
    (void)PDirectMusicOutSocket::closeSocket();
    dropWaiting();
}

bool PDirectMusicOutSocket::closeSocket()
{
    if (!isSocketOpen())
        return true;
    stopAll(); // the note-offs of sounding notes still go out
    std::lock_guard<std::recursive_mutex> hold(queueLock());
    (void)handOnWaiting();
    dropWaiting();
    lastScheduled_ = 0;
    return PMmeMidiOutSocket::closeSocket();
}

void PDirectMusicOutSocket::dropWaiting()
{
    for (int32_t i = 0; i < waitingCount_; ++i)
        waiting_[size_t(i)]->release();
    waitingCount_ = 0;
}

bool PDirectMusicOutSocket::handOn(PMidiEvent& event)
{
    platform::JackMidiClient* client = device_->getClient();
    int64_t master = 0; // at once
    if (event.getTime() >= 0.0) {
        master = int64_t((event.getTime() - device_->getClockOffset()) * 1e7);
        // Scheduled output never goes back in time.
        master = std::max(master, lastScheduled_);
    }
    int32_t count = 0;
    const uint8_t* bytes = pmidi::sysexInPlace(event, count);
    thread_local std::vector<uint8_t> buffer(64);
    if (!bytes) {
        count = pmidi::messageBytes(event, buffer);
        bytes = buffer.data();
    }
    if (count <= 0)
        return true; // nothing to send: an empty SysEx
    if (!client->writeAt(getOurPort(), master, bytes, count))
        return false;
    if (master > 0)
        lastScheduled_ = master;
    return true;
}

bool PDirectMusicOutSocket::handOnWaiting()
{
    int32_t done = 0;
    while (done < waitingCount_ && handOn(*waiting_[size_t(done)]))
        waiting_[size_t(done++)]->release();
    for (int32_t i = done; i < waitingCount_; ++i)
        waiting_[size_t(i - done)] = waiting_[size_t(i)];
    waitingCount_ -= done;
    return waitingCount_ == 0;
}

void PDirectMusicOutSocket::writeEvent(PMidiEvent* event)
{
    if (!isSocketOpen() || !event)
        return;
    std::lock_guard<std::recursive_mutex> hold(queueLock());
    // Real-time messages pass a message in progress; everything else keeps its turn.
    const bool realTime = event->getRawStatus() >= 0xF8;
    if ((realTime || handOnWaiting()) && handOn(*event))
        return;
    if (waitingCount_ < kMaxWaiting) {
        event->retain();
        waiting_[size_t(waitingCount_++)] = event;
    }
}

double PDirectMusicOutSocket::pump(double now)
{
    {
        std::lock_guard<std::recursive_mutex> hold(queueLock());
        if (waitingCount_ > 0 && !handOnWaiting())
            return 0.0;
    }
    return PMidiOutSocket::pump(now);
}

// ---- The input socket ----

PDirectMusicInSocket::PDirectMusicInSocket(PDirectMusicDevice* device, const platform::MidiPortInfo& port)
    : PMmeMidiInSocket(device, device->getClient(), port), device_(device)
{
}

double PDirectMusicInSocket::midiTimeOf(double masterSeconds) const
{
    return masterSeconds + device_->getClockOffset();
}

// ---- The device ----

PDirectMusicDevice::PDirectMusicDevice() : PMidiInterface(kName), client_(std::make_unique<platform::JackMidiClient>())
{
    if (!client_->open("Oxbeam ZQ"))
        return;
    calibrate();
    for (const platform::MidiPortInfo& port : client_->listPorts()) {
        if (port.writable)
            (void)addInput(new PDirectMusicOutSocket(this, port), true);
        if (port.readable)
            (void)addOutput(new PDirectMusicInSocket(this, port), true);
    }
}

PDirectMusicDevice::PDirectMusicDevice(const PDirectMusicDevice& other) : PMidiInterface(other) {}

PDirectMusicDevice::~PDirectMusicDevice()
{
    if (isActive())
        (void)closePorts();
    // The sockets reach the client, which goes before the base's ports do.
    disconnectPorts();
    while (getInputCount() > 0 && removeInput(getInput(0))) {
    }
    while (getOutputCount() > 0 && removeOutput(getOutput(0))) {
    }
}

bool PDirectMusicDevice::hasServer() const { return client_ && client_->isOpen(); }

double PDirectMusicDevice::getMasterClockTime() const
{
    return hasServer() ? platform::JackMidiClient::masterSeconds(client_->getMasterClock()) : 0.0;
}

void PDirectMusicDevice::calibrate()
{
    lastCalibration_ = getMasterClockTime();
    clockOffset_.store(pmidi::clockNow() - getMasterClockTime(), std::memory_order_release);
}

bool PDirectMusicDevice::openPorts()
{
    if (!hasServer())
        return false;
    (void)PMidiInterface::openPorts();
    calibrate();
    return true;
}

bool PDirectMusicDevice::stop()
{
    calibrate();
    return PMidiInterface::stop();
}

void PDirectMusicDevice::onTransportTime(int32_t tag, double seconds)
{
    const double master = getMasterClockTime();
    if (master - lastCalibration_ >= kCalibrationPeriod) {
        lastCalibration_ = master;
        const double measured = pmidi::clockNow() - master;
        clockOffset_.store((getClockOffset() + measured) / 2, std::memory_order_release);
    }
    PMidiInterface::onTransportTime(tag, seconds);
}

int32_t PDirectMusicDevice::handleMessage(FMessage& message)
{
    if (message.isName("ConnectMidiThru"))
        return 0;
    return PMidiInterface::handleMessage(message);
}
