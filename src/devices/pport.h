// Ports, the points where devices meet: PPort, the base with its names, flags and saved state;
// PInput and POutput with one peer; PMultiInput and PMultiOutput with any number. Inputs pull
// events from their sources, outputs push events and messages to their destinations.
#pragma once

#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

#include "frame/base/gmodel.h"

class FMessage;
class MTrack;
class PEvent;

// Reference-counted; its device holds it (a factory-made port belongs to whoever restored it).
// Connections are changed on the main thread. send, sendEvent, flush, locate and the pulls may run
// on a driver, engine or timer thread: they walk a copy of the peer list that the main thread
// publishes whole and lets go only after every walk that might see it has ended, so they never
// lock, allocate or meet a half-changed list. That copy keeps its peers alive as long as it can be
// walked. A port is disconnected (disconnectAll) before its holder lets it go.
class PPort : public GModel {
    OX_ABSTRACT_CLASS(PPort, GModel)
public:
    enum Flags : uint32_t {
        kInput = 1,      // an input port
        kRegistered = 2, // registered with the studio (set and cleared by the studio)
        kHidden = 4,     // passed over by the studio's port look-up
    };

    PPort();
    // The owner is not retained; usually the device, for the ports of tracks and channels the
    // object that made them (saved connections name the owner only when it is a device).
    PPort(CmObject* owner, const char* name);
    PPort(const PPort& other);
    ~PPort() override;

    // The model name (the identity in saved connections) and the port name change together.
    void setName(const char* text) override;

    // The binary record: model name, flags, count, then per connection the peer's model name and
    // its device's name. Reading reconnects each pair whose device and port exist; damaged data
    // leave the port as it was and answer false.
    [[nodiscard]] bool readFrom(FArchive& archive) override;
    [[nodiscard]] bool writeTo(FArchive& archive) override;
    // The attribute record: "Name", "Flags", and "Connections" of "PortName" and "DeviceName".
    [[nodiscard]] bool store(FAttributes& attributes) override;
    [[nodiscard]] bool restore(FAttributes& attributes) override;

    virtual bool open();
    virtual bool close();
    virtual const CmCString& getPortName() const;
    virtual void setPortName(const char* text);
    virtual bool connect(PPort* port);
    virtual bool disconnect(PPort* port);
    virtual bool disconnectAll();
    // The other side of a connection records it without calling back; a port of one peer that is
    // given another lets the former one go, and detaches only the peer it has.
    virtual bool attachPeer(PPort* port);
    virtual bool detachPeer(PPort* port);
    virtual int32_t countConnections() const;
    virtual PPort* getConnection(int32_t index) const;
    virtual bool supportsType(const char* typeName) const;
    virtual int32_t getTypeValue() const;
    virtual int32_t readValue();
    // Pull side: the port's next event at or after a time, retained for the caller; null for none.
    virtual PEvent* getNextEvent(double time);
    // Push side: takes an event; false when it was not taken. The caller keeps its reference.
    virtual bool sendEvent(PEvent* event);
    // A question of two numbers that subclasses may answer; true here.
    virtual bool control(int32_t first, int32_t second);
    virtual bool locate(double position);
    // Drops what is queued from that source.
    virtual void flush(CmObject* source);
    virtual void forwardMessage(FMessage& message);
    virtual void send(PEvent* event);
    virtual int32_t pullValue();
    virtual PEvent* pullNextEvent(double time);
    // A track was wired to the port; nothing here.
    virtual void trackConnected(MTrack* track);

    bool isConnectedTo(const PPort* port) const;
    CmObject* getOwner() const { return owner_; }
    int32_t getUniqueId() const { return uniqueId_; }
    uint32_t getFlags() const { return flags_; }
    void setFlags(uint32_t flags) { flags_ = flags; }
    bool isInput() const { return (flags_ & kInput) != 0; }

protected:
    // The peers that the sending threads see (retained by the list): a copy published whole.
    struct SendList {
        int32_t count;
        PPort* ports[1];
    };
    // Main thread: publishes the list of the current connections for the sending threads.
    void publishPeers();
    // Any thread, inside a PSendGuard: the published list, never null.
    const SendList& sendPeers() const { return *sendList_.load(std::memory_order_acquire); }

    void setTypeValue(int32_t value) { typeWord_ = value; }

    // Pulling and pushing through the published peers; any thread. The single ports have at most
    // one peer, so they share these with the multi ports.
    void locatePeers(double position);
    // The first peer's non-zero value, or 0.
    int32_t pullValueFromPeers();
    // The first peer's event, or null.
    PEvent* pullEventFromPeers(double time);
    void flushPeers(CmObject* source);
    void sendToPeers(PEvent* event);

private:
    static void freeSendList(void* item);
    // Reconnects one saved pair: the device's output (for an input) or input of that name.
    void reconnect(const char* portName, const char* deviceName);
    // What restore and readFrom share once the record is read.
    void applySaved(const CmCString& name, uint32_t flags, const std::vector<std::pair<CmCString, CmCString>>& pairs);
    // The name of the device that owns the peer, empty when its owner is no device.
    static const char* deviceNameOf(const PPort* peer);

    CmObject* owner_ = nullptr; // not retained
    int32_t uniqueId_ = 0;
    int32_t typeWord_ = 0;
    uint32_t flags_ = 0;
    CmCString portName_;
    std::atomic<const SendList*> sendList_;
};

// What input and output share: at most one peer.
class PSinglePort : public PPort {
    OX_ABSTRACT_CLASS(PSinglePort, PPort)
public:
    PSinglePort() = default;
    PSinglePort(CmObject* owner, const char* name) : PPort(owner, name) {}
    PSinglePort(const PSinglePort& other);

    bool disconnectAll() override;
    // Lets a former peer go first: it would otherwise go on listing this port and reach it after it
    // is gone.
    bool attachPeer(PPort* port) override;
    bool detachPeer(PPort* port) override;
    int32_t countConnections() const override { return peer_ ? 1 : 0; }
    PPort* getConnection(int32_t index) const override;

protected:
    void setPeer(PPort* port);

    PPort* peer_ = nullptr; // not retained
};

// An input fed by one output.
class PInput : public PSinglePort {
    OX_CLASS(PInput, PSinglePort)
public:
    PInput() = default;
    PInput(CmObject* owner, const char* name);
    PInput(const PInput& other);

    // Leaves the current output first.
    bool connect(PPort* output) override;
    // False when the output is not the current one.
    bool disconnect(PPort* output) override;
    bool locate(double position) override;
    void forwardMessage(FMessage& message) override;
    int32_t pullValue() override;
    PEvent* pullNextEvent(double time) override;
    // What was read ahead from this input is no longer valid (its source changed); nothing here.
    virtual void invalidate(int32_t argument);
};

// An output feeding one input.
class POutput : public PSinglePort {
    OX_CLASS(POutput, PSinglePort)
public:
    POutput() = default;
    POutput(CmObject* owner, const char* name);
    POutput(const POutput& other);

    // Leaves the previous input first, so that it does not keep naming this output.
    bool connect(PPort* input) override;
    bool disconnect(PPort* input) override;
    void flush(CmObject* source) override;
    void forwardMessage(FMessage& message) override;
    void send(PEvent* event) override;

};

// What the two multi ports share: a list of peers without duplicates, in the order connected.
class PMultiPort : public PPort {
    OX_ABSTRACT_CLASS(PMultiPort, PPort)
public:
    PMultiPort() = default;
    PMultiPort(CmObject* owner, const char* name) : PPort(owner, name) {}
    PMultiPort(const PMultiPort& other);

    bool connect(PPort* port) override;
    bool disconnect(PPort* port) override;
    bool disconnectAll() override;
    bool attachPeer(PPort* port) override;
    bool detachPeer(PPort* port) override;
    int32_t countConnections() const override { return int32_t(peers_.size()); }
    PPort* getConnection(int32_t index) const override;
    void forwardMessage(FMessage& message) override;

private:
    void addPeer(PPort* port);
    void removePeer(PPort* port);

    std::vector<PPort*> peers_; // not retained
};

// An input fed by any number of outputs.
class PMultiInput : public PMultiPort {
    OX_CLASS(PMultiInput, PMultiPort)
public:
    PMultiInput() = default;
    PMultiInput(CmObject* owner, const char* name);
    PMultiInput(const PMultiInput& other) = default;

    bool locate(double position) override;
    // The first source that answers.
    int32_t pullValue() override;
    PEvent* pullNextEvent(double time) override;
};

// An output feeding any number of inputs.
class PMultiOutput : public PMultiPort {
    OX_CLASS(PMultiOutput, PMultiPort)
public:
    PMultiOutput() = default;
    PMultiOutput(CmObject* owner, const char* name) : PMultiPort(owner, name) {}
    PMultiOutput(const PMultiOutput& other) = default;

    void flush(CmObject* source) override;
    void send(PEvent* event) override;
};
