// The output socket: events due now go out at once, later ones wait in the time-ordered queue for
// the pump; note-ons with a length get their note-offs; stop and flush send the note-offs of notes
// already sounding.
#include "midi/pmidisockets.h"

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "midi/pmidiinterface.h"
#include "transport/ttransportdevice.h"

OX_REGISTER_CLASS(PMidiOutSocket, 0)

namespace {

void noteOutActivity(int32_t level)
{
    if (TTransportDevice* transport = TTransportDevice::get())
        transport->noteMidiOutActivity(level);
}

// The note-off a note-on with a length ends with: the same channel and note, the release velocity
// the note-on carries, at its end. Null when the pool has no block for it.
PMidiEvent* noteOffFor(const PMidiEvent& noteOn)
{
    auto* off = static_cast<PMidiEvent*>(noteOn.clone());
    if (!off)
        return nullptr;
    off->setStatus(0x80);
    off->setData2(noteOn.getData3());
    off->setTime(noteOn.getTime() + noteOn.getLength());
    off->setLength(0.0);
    return off;
}

} // namespace

PMidiOutSocket::PMidiOutSocket(PMidiInterface* interface, const char* name) : PMidiInput(interface, name) {}

PMidiOutSocket::PMidiOutSocket(const PMidiOutSocket& other) : PMidiInput(other) {}

PMidiOutSocket::~PMidiOutSocket()
{
    std::lock_guard<std::recursive_mutex> hold(queueLock_);
    queue_.removeAll();
    queued_.store(0, std::memory_order_release);
}

PMidiInterface* PMidiOutSocket::getInterface() const { return fCast<PMidiInterface>(getOwner()); }

bool PMidiOutSocket::open()
{
    if (portOpen_)
        return true;
    (void)PMidiInput::open();
    portOpen_ = true;
    lastSent_ = 0.0;
    pmidi::followConnections(*this);
    return true;
}

bool PMidiOutSocket::close()
{
    if (!portOpen_)
        return true;
    (void)PMidiInput::close();
    if (isSocketOpen())
        (void)closeSocket();
    portOpen_ = false;
    return true;
}

bool PMidiOutSocket::connect(PPort* port)
{
    const bool done = PMidiInput::connect(port);
    pmidi::followConnections(*this);
    return done;
}

bool PMidiOutSocket::disconnect(PPort* port)
{
    const bool done = PMidiInput::disconnect(port);
    pmidi::followConnections(*this);
    return done;
}

bool PMidiOutSocket::disconnectAll()
{
    const bool done = PMidiInput::disconnectAll();
    pmidi::followConnections(*this);
    return done;
}

bool PMidiOutSocket::attachPeer(PPort* port)
{
    const bool done = PMidiInput::attachPeer(port);
    pmidi::followConnections(*this);
    return done;
}

bool PMidiOutSocket::detachPeer(PPort* port)
{
    const bool done = PMidiInput::detachPeer(port);
    pmidi::followConnections(*this);
    return done;
}

bool PMidiOutSocket::openSocket()
{
    setSocketOpen(true);
    return true;
}

bool PMidiOutSocket::closeSocket()
{
    setSocketOpen(false);
    return true;
}

void PMidiOutSocket::writeEvent(PMidiEvent*) {}
void PMidiOutSocket::flushWrites() {}

bool PMidiOutSocket::sendEvent(PEvent* event)
{
    auto* midi = fCast<PMidiEvent>(event);
    if (!midi || (midi->flags & (PMidiEvent::kNotForOutput | PMidiEvent::kNotForOutput2)))
        return false;
    midi->resolveTime();
    if (midi->getTime() < 0.0 && midi->getStatus() == 0xB0 && midi->getData1() == 123)
        stopAll();
    std::lock_guard<std::recursive_mutex> hold(queueLock_);
    midi->retain();
    scheduleEvent(midi);
    if (midi->isNoteOn() && midi->getTime() > 0.0 && midi->getLength() > 0.0)
        if (PMidiEvent* off = noteOffFor(*midi)) {
            // Straight into the queue: it waits for the pump even when already due.
            if (queue_.insert(off))
                queued_.fetch_add(1, std::memory_order_acq_rel);
            off->release();
        }
    midi->release();
    return true;
}

void PMidiOutSocket::writeNow(PMidiEvent* event, int32_t level)
{
    writeEvent(event);
    flushWrites();
    noteOutActivity(level);
}

void PMidiOutSocket::scheduleEvent(PMidiEvent* event)
{
    const double time = event->getTime();
    if (time >= 0.0 && pmidi::clockNow() < time) {
        if (auto* copy = static_cast<PMidiEvent*>(event->clone())) {
            if (queue_.insert(copy))
                queued_.fetch_add(1, std::memory_order_acq_rel);
            copy->release();
        }
        if ((event->flags & PMidiEvent::kLive) && getInterface())
            getInterface()->requestLivePumping();
        return;
    }
    writeNow(event, event->getData2() ? event->getData2() : 64);
}

double PMidiOutSocket::pump(double now)
{
    if (queued_.load(std::memory_order_acquire) == 0)
        return kNothingQueued;
    std::lock_guard<std::recursive_mutex> hold(queueLock_);
    while (PEvent* head = queue_.first()) {
        if (head->getTime() >= now) {
            flushWrites();
            return head->getTime();
        }
        lastSent_ = head->getTime();
        PEvent* due = queue_.removeFirst();
        queued_.fetch_sub(1, std::memory_order_acq_rel);
        auto* midi = static_cast<PMidiEvent*>(due);
        noteOutActivity(midi->getData2());
        writeEvent(midi);
        due->release();
    }
    if (getInterface())
        getInterface()->requestNormalPumping();
    flushWrites();
    return kNothingQueued;
}

void PMidiOutSocket::dropQueued(PEvent* event)
{
    auto* midi = static_cast<PMidiEvent*>(event);
    PEvent* taken = event;
    taken->retain();
    (void)queue_.remove(event);
    queued_.fetch_sub(1, std::memory_order_acq_rel);
    if (midi->isNoteOff()) {
        midi->setTime(lastSent_ + 0.1);
        writeEvent(midi);
    }
    taken->release();
}

void PMidiOutSocket::stopAll()
{
    std::lock_guard<std::recursive_mutex> hold(queueLock_);
    for (PEvent* event = queue_.first(); event;) {
        auto* next = static_cast<PEvent*>(event->getNext());
        auto* midi = static_cast<PMidiEvent*>(event);
        if (midi->isNoteOn()) {
            // A note that has not started yet takes its note-off along.
            for (auto* later = next; later; later = static_cast<PEvent*>(later->getNext())) {
                auto* off = static_cast<PMidiEvent*>(later);
                if (off->isNoteOff() && off->getChannel() == midi->getChannel() && off->getData1() == midi->getData1()) {
                    off->setStatus(0xFE);
                    break;
                }
            }
        } else if (midi->isNoteOff())
            dropQueued(event);
        event = next;
    }
    flushWrites();
    queue_.removeAll();
    queued_.store(0, std::memory_order_release);
}

void PMidiOutSocket::flush(CmObject* source)
{
    std::lock_guard<std::recursive_mutex> hold(queueLock_);
    for (PEvent* event = queue_.first(); event;) {
        auto* next = static_cast<PEvent*>(event->getNext());
        if (!source || event->source == source)
            dropQueued(event);
        event = next;
    }
    flushWrites();
}

int32_t PMidiOutSocket::handleMessage(FMessage& message)
{
    if (message.isName("Flush Track")) {
        if (CmObject* track = message.getObject("Track"))
            flush(track);
        return 1;
    }
    return PMidiInput::handleMessage(message);
}
