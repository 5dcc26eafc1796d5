// Ports: names and ids, connecting and disconnecting both sides, the lists the sending threads
// walk, and pushing and pulling through the peers.
#include "devices/pport.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "devices/psendguard.h"
#include "frame/base/fclass.h"
#include "frame/base/fidset.h"
#include "frame/base/fmessage.h"

OX_UNREGISTERED_CLASS(PPort)
OX_UNREGISTERED_CLASS(PSinglePort)
OX_UNREGISTERED_CLASS(PMultiPort)
OX_REGISTER_CLASS(PInput, 0)
OX_REGISTER_CLASS(POutput, 0)
OX_REGISTER_CLASS(PMultiInput, 0)
OX_REGISTER_CLASS(PMultiOutput, 0)

namespace {

FIDSet& portIds()
{
    static FIDSet ids(0, 2147483647);
    return ids;
}

// The list of a port without connections: shared, never freed.
struct EmptySendList {
    int32_t count = 0;
    void* ports[1] = {nullptr};
} gNoPeers;

} // namespace

PPort::PPort() : sendList_(reinterpret_cast<const SendList*>(&gNoPeers)) {}

PPort::PPort(CmObject* owner, const char* name)
    : GModel(name), owner_(owner), uniqueId_(portIds().next()), portName_(name),
      sendList_(reinterpret_cast<const SendList*>(&gNoPeers))
{
}

PPort::PPort(const PPort& other)
    : GModel(other), owner_(other.owner_), uniqueId_(other.uniqueId_), typeWord_(other.typeWord_),
      flags_(other.flags_), portName_(other.portName_), sendList_(reinterpret_cast<const SendList*>(&gNoPeers))
{
}

PPort::~PPort()
{
    const SendList* list = sendList_.exchange(reinterpret_cast<const SendList*>(&gNoPeers));
    if (list != reinterpret_cast<const SendList*>(&gNoPeers))
        psend::retire(const_cast<SendList*>(list), &PPort::freeSendList);
}

void PPort::publishPeers()
{
    const int32_t count = countConnections();
    const SendList* list = reinterpret_cast<const SendList*>(&gNoPeers);
    if (count > 0) {
        // One block: the count, then the peers, each retained for as long as the list lives.
        void* block = std::malloc(offsetof(SendList, ports) + sizeof(PPort*) * size_t(count));
        if (!block)
            throw std::bad_alloc();
        auto* made = static_cast<SendList*>(block);
        made->count = count;
        for (int32_t i = 0; i < count; ++i) {
            made->ports[i] = getConnection(i);
            made->ports[i]->retain();
        }
        list = made;
    }
    const SendList* old = sendList_.exchange(list, std::memory_order_acq_rel);
    if (old != reinterpret_cast<const SendList*>(&gNoPeers))
        psend::retire(const_cast<SendList*>(old), &PPort::freeSendList);
}

void PPort::freeSendList(void* item)
{
    auto* list = static_cast<SendList*>(item);
    for (int32_t i = 0; i < list->count; ++i)
        list->ports[i]->release();
    std::free(item);
}

void PPort::locatePeers(double position)
{
    PSendGuard guard;
    const SendList& list = sendPeers();
    for (int32_t i = 0; i < list.count; ++i)
        (void)list.ports[i]->locate(position);
}

int32_t PPort::pullValueFromPeers()
{
    PSendGuard guard;
    const SendList& list = sendPeers();
    for (int32_t i = 0; i < list.count; ++i)
        if (const int32_t value = list.ports[i]->readValue())
            return value;
    return 0;
}

PEvent* PPort::pullEventFromPeers(double time)
{
    PSendGuard guard;
    const SendList& list = sendPeers();
    for (int32_t i = 0; i < list.count; ++i)
        if (PEvent* event = list.ports[i]->getNextEvent(time))
            return event;
    return nullptr;
}

void PPort::flushPeers(CmObject* source)
{
    PSendGuard guard;
    const SendList& list = sendPeers();
    for (int32_t i = 0; i < list.count; ++i)
        list.ports[i]->flush(source);
}

void PPort::sendToPeers(PEvent* event)
{
    PSendGuard guard;
    const SendList& list = sendPeers();
    for (int32_t i = 0; i < list.count; ++i)
        (void)list.ports[i]->sendEvent(event);
}

void PPort::setName(const char* text)
{
    GModel::setName(text);
    portName_.assign(text);
}

bool PPort::open() { return true; }
bool PPort::close() { return true; }
const CmCString& PPort::getPortName() const { return portName_; }

void PPort::setPortName(const char* text)
{
    portName_.assign(text);
    changed(1);
}

bool PPort::connect(PPort*)
{
    changed(1);
    return true;
}

bool PPort::disconnect(PPort*)
{
    changed(1);
    return true;
}

bool PPort::disconnectAll()
{
    changed(1);
    return true;
}

bool PPort::attachPeer(PPort*)
{
    changed(1);
    return true;
}

bool PPort::detachPeer(PPort*)
{
    changed(1);
    return true;
}

int32_t PPort::countConnections() const { return 0; }
PPort* PPort::getConnection(int32_t) const { return nullptr; }
bool PPort::supportsType(const char*) const { return false; }
int32_t PPort::getTypeValue() const { return typeWord_; }
int32_t PPort::readValue() { return 0; }
PEvent* PPort::getNextEvent(double) { return nullptr; }
bool PPort::sendEvent(PEvent*) { return false; }
bool PPort::control(int32_t, int32_t) { return true; }
bool PPort::locate(double) { return true; }
void PPort::flush(CmObject*) {}
void PPort::forwardMessage(FMessage&) {}
void PPort::send(PEvent*) {}
int32_t PPort::pullValue() { return 0; }
PEvent* PPort::pullNextEvent(double) { return nullptr; }
void PPort::trackConnected(MTrack*) {}

bool PPort::isConnectedTo(const PPort* port) const
{
    for (int32_t i = 0; port && i < countConnections(); ++i)
        if (getConnection(i) == port)
            return true;
    return false;
}

// ---- PInput ----

PSinglePort::PSinglePort(const PSinglePort& other) : PPort(other) { setPeer(other.peer_); }

PPort* PSinglePort::getConnection(int32_t) const { return peer_; }

void PSinglePort::setPeer(PPort* port)
{
    peer_ = port;
    publishPeers();
}

bool PSinglePort::disconnectAll()
{
    if (PPort* peer = peer_) {
        setPeer(nullptr);
        (void)peer->detachPeer(this);
    }
    changed(1);
    return true;
}

bool PSinglePort::attachPeer(PPort* port)
{
    // The peer this port gives up would otherwise go on listing it, and reach it after it is gone.
    if (PPort* former = peer_; former && former != port) {
        setPeer(nullptr);
        (void)former->detachPeer(this);
    }
    setPeer(port);
    changed(1);
    return true;
}

bool PSinglePort::detachPeer(PPort* port)
{
    if (port != peer_)
        return false;
    setPeer(nullptr);
    changed(1);
    return true;
}

PInput::PInput(CmObject* owner, const char* name) : PSinglePort(owner, name) { setFlags(getFlags() | kInput); }

// A copy names the same peer, which does not learn of it.
PInput::PInput(const PInput& other) : PSinglePort(other) {}

bool PInput::connect(PPort* output)
{
    if (peer_)
        (void)peer_->disconnect(this);
    setPeer(output);
    if (output)
        (void)output->attachPeer(this);
    changed(1);
    return true;
}

bool PInput::disconnect(PPort* output)
{
    if (!output || output != peer_)
        return false;
    (void)output->detachPeer(this);
    setPeer(nullptr);
    changed(1);
    return true;
}


bool PInput::locate(double position)
{
    locatePeers(position);
    return true;
}

void PInput::forwardMessage(FMessage& message)
{
    if (peer_)
        (void)peer_->handleMessage(message);
}

int32_t PInput::pullValue() { return pullValueFromPeers(); }

PEvent* PInput::pullNextEvent(double time) { return pullEventFromPeers(time); }

void PInput::invalidate(int32_t) {}

// ---- POutput ----

POutput::POutput(CmObject* owner, const char* name) : PSinglePort(owner, name) {}

POutput::POutput(const POutput& other) : PSinglePort(other) {}

bool POutput::connect(PPort* input)
{
    // The input left behind would otherwise go on naming this output as its source, and reach it
    // after it is gone.
    if (peer_ && peer_ != input)
        (void)peer_->detachPeer(this);
    if (input)
        (void)input->attachPeer(this);
    setPeer(input);
    changed(1);
    return true;
}

bool POutput::disconnect(PPort* input)
{
    if (!input || input != peer_)
        return false;
    (void)input->detachPeer(this);
    setPeer(nullptr);
    changed(1);
    return true;
}


void POutput::flush(CmObject* source) { flushPeers(source); }

void POutput::forwardMessage(FMessage& message)
{
    if (peer_)
        (void)peer_->handleMessage(message);
}

void POutput::send(PEvent* event) { sendToPeers(event); }

// ---- PMultiPort ----

PMultiPort::PMultiPort(const PMultiPort& other) : PPort(other), peers_(other.peers_) { publishPeers(); }

void PMultiPort::addPeer(PPort* port)
{
    if (!port || std::find(peers_.begin(), peers_.end(), port) != peers_.end())
        return;
    peers_.push_back(port);
    publishPeers();
}

void PMultiPort::removePeer(PPort* port)
{
    auto found = std::find(peers_.begin(), peers_.end(), port);
    if (found == peers_.end())
        return;
    peers_.erase(found);
    publishPeers();
}

bool PMultiPort::connect(PPort* port)
{
    if (!port)
        return false;
    (void)port->attachPeer(this);
    addPeer(port);
    changed(1);
    return true;
}

bool PMultiPort::disconnect(PPort* port)
{
    if (!port)
        return false;
    (void)port->detachPeer(this);
    removePeer(port);
    changed(1);
    return true;
}

bool PMultiPort::disconnectAll()
{
    while (!peers_.empty()) {
        PPort* port = peers_.front();
        removePeer(port);
        (void)port->detachPeer(this);
    }
    changed(1);
    return true;
}

bool PMultiPort::attachPeer(PPort* port)
{
    addPeer(port);
    changed(1);
    return true;
}

bool PMultiPort::detachPeer(PPort* port)
{
    removePeer(port);
    changed(1);
    return true;
}

PPort* PMultiPort::getConnection(int32_t index) const
{
    return index >= 0 && index < countConnections() ? peers_[size_t(index)] : nullptr;
}

void PMultiPort::forwardMessage(FMessage& message)
{
    // A copy: a handler may change the connections.
    const std::vector<PPort*> peers = peers_;
    for (PPort* peer : peers)
        (void)peer->handleMessage(message);
}

// ---- PMultiInput and PMultiOutput ----

PMultiInput::PMultiInput(CmObject* owner, const char* name) : PMultiPort(owner, name) { setFlags(getFlags() | kInput); }

bool PMultiInput::locate(double position)
{
    locatePeers(position);
    return true;
}

int32_t PMultiInput::pullValue() { return pullValueFromPeers(); }

PEvent* PMultiInput::pullNextEvent(double time) { return pullEventFromPeers(time); }

void PMultiOutput::flush(CmObject* source) { flushPeers(source); }

void PMultiOutput::send(PEvent* event) { sendToPeers(event); }
