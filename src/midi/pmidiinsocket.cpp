// The input socket: the hardware input follows the port's connections; received bytes become
// events for the connected ports.
#include "midi/pmidisockets.h"

#include "frame/base/fclass.h"
#include "midi/pmidiinterface.h"
#include "transport/ttransportdevice.h"

OX_REGISTER_CLASS(PMidiInSocket, 0)

PMidiInSocket::PMidiInSocket(PMidiInterface* interface, const char* name) : PMidiOutput(interface, name) {}

PMidiInSocket::PMidiInSocket(const PMidiInSocket& other) : PMidiOutput(other) {}

PMidiInSocket::~PMidiInSocket() { dropPendingSysex(); }

PMidiInterface* PMidiInSocket::getInterface() const { return static_cast<PMidiInterface*>(getOwner()); }

bool PMidiInSocket::open()
{
    if (portOpen_)
        return true;
    (void)PMidiOutput::open();
    portOpen_ = true;
    pmidi::followConnections(*this);
    return true;
}

bool PMidiInSocket::close()
{
    if (!portOpen_)
        return true;
    (void)PMidiOutput::close();
    if (isSocketOpen())
        (void)closeSocket();
    portOpen_ = false;
    return true;
}

bool PMidiInSocket::connect(PPort* port)
{
    const bool done = PMidiOutput::connect(port);
    pmidi::followConnections(*this);
    return done;
}

bool PMidiInSocket::disconnect(PPort* port)
{
    const bool done = PMidiOutput::disconnect(port);
    pmidi::followConnections(*this);
    return done;
}

bool PMidiInSocket::disconnectAll()
{
    const bool done = PMidiOutput::disconnectAll();
    pmidi::followConnections(*this);
    return done;
}

bool PMidiInSocket::attachPeer(PPort* port)
{
    const bool done = PMidiOutput::attachPeer(port);
    pmidi::followConnections(*this);
    return done;
}

bool PMidiInSocket::detachPeer(PPort* port)
{
    const bool done = PMidiOutput::detachPeer(port);
    pmidi::followConnections(*this);
    return done;
}

bool PMidiInSocket::openSocket()
{
    setSocketOpen(true);
    return true;
}

bool PMidiInSocket::closeSocket()
{
    if (isSocketOpen()) {
        dropPendingSysex();
        setSocketOpen(false);
    }
    return true;
}

bool PMidiInSocket::connectThru(PPort*, int32_t, int32_t) { return false; }
bool PMidiInSocket::disconnectThru(PPort*, int32_t, int32_t) { return false; }

void PMidiInSocket::dropPendingSysex()
{
    if (pendingSysex_)
        pendingSysex_->release();
    pendingSysex_ = nullptr;
}

void PMidiInSocket::distribute(PEvent* event)
{
    if (!event)
        return;
    event->flags |= PMidiEvent::kReceived;
    send(event);
    auto* midi = static_cast<PMidiEvent*>(event);
    if (midi->getRawStatus() <= 0xF0)
        if (TTransportDevice* transport = TTransportDevice::get())
            transport->noteMidiInActivity((midi->getData1() | midi->getData2()) & 0x7F);
}

void PMidiInSocket::parseSysexBytes(double time, const uint8_t* bytes, int32_t count)
{
    for (int32_t i = 0; bytes && i < count; ++i) {
        const uint8_t byte = bytes[i];
        if (byte == 0xF0) {
            dropPendingSysex();
            pendingSysex_ = new PSysexEvent;
            if (pendingSysex_) {
                pendingSysex_->setTime(time);
                if (!pendingSysex_->appendByte(0xF0))
                    dropPendingSysex();
            }
        } else if (byte == 0xF7 && pendingSysex_) {
            if (pendingSysex_->appendByte(0xF7))
                distribute(pendingSysex_);
            dropPendingSysex();
        } else if (byte < 0x80 && pendingSysex_) {
            // A message that never ends is not kept growing for ever.
            if (pendingSysex_->getDataLength() >= kMaxSysexBytes || !pendingSysex_->appendByte(byte))
                dropPendingSysex();
        }
        // Other status and real-time bytes pass over a message in progress.
    }
}

void PMidiInSocket::receiveBytes(double time, const uint8_t* bytes, int32_t count)
{
    if (!bytes || count <= 0)
        return;
    // The rest of a long message, or its end.
    if (bytes[0] < 0x80 || bytes[0] == 0xF7) {
        parseSysexBytes(time, bytes, count);
        return;
    }
    for (int32_t at = 0; at < count;) {
        const uint8_t status = bytes[at];
        if (status == 0xF0) {
            parseSysexBytes(time, bytes + at, count - at);
            return;
        }
        const bool undefined = status == 0xF4 || status == 0xF5 || status == 0xF9 || status == 0xFD;
        if (status < 0x80 || status == 0xF7 || status == 0xFE || undefined) {
            ++at;
            continue;
        }
        const int32_t data = pmidi::dataBytesOf(status);
        if (at + data >= count)
            return; // cut short
        bool complete = true;
        for (int32_t i = 1; i <= data; ++i)
            complete = complete && bytes[at + i] < 0x80;
        if (!complete) {
            ++at;
            continue;
        }
        if (auto* event = new PMidiEvent(status, data > 0 ? bytes[at + 1] : 0, data > 1 ? bytes[at + 2] : 0)) {
            event->setTime(time);
            distribute(event);
            event->release();
        }
        at += 1 + data;
    }
}
