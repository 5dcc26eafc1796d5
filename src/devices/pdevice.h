// The device tree's nodes: PDeviceNode (a named node with parameters), PChannel (a channel with
// its input and output ports) and PDevice (a device that owns channels and may make them for tracks).
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"

class FStream;
class PDevice;
class PPort;
class PSoloMuteState;
class USkinDelegate;

// Reference-counted; owned by its device or by the studio. Main thread.
class PDeviceNode : public FShared {
    OX_CLASS(PDeviceNode, FShared)
public:
    explicit PDeviceNode(const char* name = nullptr) : name_(name ? name : "") {}

    // The node's value object for a parameter tag (4000 selection, 1024 name); none in the base.
    virtual CmObject* getParameter(int32_t tag);
    // The ports of the node were replaced; channels reset their parameters here.
    virtual void portsChanged();

    const CmCString& getName() const { return name_; }
    void setName(const char* name) { name_ = name ? name : ""; }

private:
    CmCString name_;
};

// Reference-counted; owned by its device. Main thread.
class PChannel : public PDeviceNode {
    OX_CLASS(PChannel, PDeviceNode)
public:
    explicit PChannel(const char* name = nullptr) : PDeviceNode(name) {}

    virtual PPort* getInput();
    virtual PPort* getOutput();
    // The channel's solo and mute state; none for a channel without one.
    virtual PSoloMuteState* getSoloMuteState() { return nullptr; }
    void setChannelId(int32_t id) { channelId_ = id; }
    int32_t getChannelId() const { return channelId_; }
    // The device that keeps the channel (set when it is added there); none for a loose channel.
    PDevice* getDevice() const { return device_; }
    void setDevice(PDevice* device) { device_ = device; }

private:
    int32_t channelId_ = 0;
    PDevice* device_ = nullptr; // not counted: the device outlives its channels
};

// Reference-counted; registered with the studio, which holds one reference. Main thread.
class PDevice : public PDeviceNode {
    OX_CLASS(PDevice, PDeviceNode)
public:
    explicit PDevice(const char* name = nullptr) : PDeviceNode(name) {}
    PDevice(const PDevice& other);
    ~PDevice() override;

    // A channel made for a track (one reference for the caller), or none: the base makes none.
    virtual PChannel* createTrackChannel(int32_t channelId, int32_t trackNumber);
    // Gives back a channel made by createTrackChannel; the base releases it.
    virtual bool releaseTrackChannel(PChannel* channel);
    // The channel whose channel ID equals the number, or none.
    virtual PChannel* findChannelById(int32_t id);
    // A port of the device by name, or none.
    virtual PPort* findPort(const char* name);

    // The device keeps its channels (takes the caller's reference).
    void addChannel(PChannel* channel)
    {
        channel->setDevice(this);
        channels_.push_back(channel);
    }

    // Flag 1024 of the device's flag set permits renaming the tracks that stand for it.
    static constexpr uint32_t kCanRename = 1024;
    virtual uint32_t getDeviceFlags() const { return 0; }
    // The skin delegate through which the device's values, flags and slot views are found; none in
    // the base.
    virtual USkinDelegate* getSkinDelegate() { return nullptr; }

    // Start-up and shut-down: a device takes its hardware and resources when activated and lets
    // them go when deactivated. False from activate: the device stays inactive.
    virtual bool activateDevice() { return true; }
    virtual void deactivateDevice() {}
    // The program became active or inactive (another program took the focus).
    virtual void applicationActivated(bool active) { (void)active; }
    // The state that belongs to a project or to the studio's setup: written and read as bytes of
    // the device's own form. A device without such state writes nothing and reads anything.
    [[nodiscard]] virtual bool writeState(FStream& stream) { (void)stream; return true; }
    [[nodiscard]] virtual bool readState(FStream& stream) { (void)stream; return true; }
    // At shut-down: the device keeps its own settings (in the settings store) for the next run.
    virtual void storeDeviceSettings() {}
    // False while the device cannot let the program quit (a peer program it drives still runs).
    virtual bool canQuit() { return true; }
    // Changes of the device's state not saved yet.
    virtual bool isModified() const { return false; }
    virtual void clearModified() {}

private:
    std::vector<PChannel*> channels_; // counted
};
