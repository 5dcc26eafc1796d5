// MTrack: the device side of a track: where it is connected, the channel that address resolves
// to, the wiring of its ports, and its queue of play events.
#pragma once

#include <cstdint>

#include "devices/peventqueue.h"
#include "devices/pportaddress.h"
#include "frame/base/cmobject.h"
#include "frame/base/flock.h"
#include "frame/base/fref.h"
#include "transport/ttime.h"

class FMemoryStream;
class MEvent;
class MRoot;
class PDeviceNode;
class PPort;

// Reference-counted; its track event holds one reference. Connected, disconnected and changed on
// the main thread; the queue is shared with the playback side under the queue lock.
class MTrack : public FShared {
    OX_CLASS(MTrack, FShared)
public:
    MTrack();
    MTrack(MRoot* root, const PPortAddress& address);
    // A track converted from an older one: number, address and root, and the other's channel setup
    // (taken over); not connected, no channel.
    explicit MTrack(MTrack& other, bool takeOver);
    // Not connected; the same muted flag, number, address, channel and root; a copy of the setup.
    MTrack(const MTrack& other);
    MTrack& operator=(const MTrack&) = delete;
    ~MTrack() override;

    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;

    virtual bool setChannel(PDeviceNode* channel);
    virtual bool clearChannel();
    virtual PDeviceNode* getChannel() const { return channel_; }
    virtual PPortAddress& getAddress() { return address_; }
    virtual void setAddress(const PPortAddress& address) { address_ = address; }
    virtual PPort* getInputPort();
    virtual PPort* getOutputPort();
    virtual bool connect();
    virtual bool disconnect();
    virtual bool isConnected() const { return connected_; }
    virtual bool projectActivated();
    virtual bool setMuted(bool muted);
    virtual void dataChanged();
    virtual void rangeChanged(const TTime& from, const TTime& to);
    virtual TTime getPlayPosition();
    // The queue takes a reference of its own; the caller keeps its one.
    virtual void queueEvent(PEvent* event);
    virtual void stopPlayback();
    virtual void clearQueue();
    virtual void processPlayback(const TTime& position);
    virtual void reservedHook(int64_t value);
    virtual void cycleWrapped(double time);
    virtual void setPartActive(MEvent* part, bool active, bool second);
    virtual int32_t countAttachments();
    virtual CmObject* getAttachment(int32_t index);
    virtual bool addAttachment(CmObject* object, bool atFront);
    virtual bool removeAttachment(CmObject* object);

    void setRoot(MRoot* root) { root_ = root; }
    MRoot* getRoot() const { return root_; }
    void setNumber(int32_t number);
    int32_t getNumber() const { return number_; }
    bool isMuted() const { return muted_; }
    FMemoryStream* getChannelSetup() const { return channelSetup_.get(); }
    int32_t countQueued();

private:
    bool connectCreatedChannel();
    void disconnectCreatedChannel();
    // The channel writes its state into the setup stream, which is made when missing.
    bool saveChannelState();
    void setChannelSetup(FMemoryStream* setup);
    // For kind 3: the names of the device port the output is routed to, before they are stored.
    void refreshRouteNames();

    bool connected_ = false;
    bool muted_ = false;
    bool connecting_ = false;
    int32_t number_ = 0;
    FLock queueLock_{"FLock"};
    PEventQueue queue_;
    PPortAddress address_;
    PDeviceNode* channel_ = nullptr;       // not counted
    FRef<FMemoryStream> channelSetup_; // owned
    MRoot* root_ = nullptr;                 // not counted
};
