// PDevice: a device of the studio: a device node that owns its input and output ports, keeps its
// channels under a child node "Channels", opens and closes its ports as a group, passes a broadcast
// on to its ports, and offers the hooks through which the studio suspends, resumes and stores it.
#pragma once

#include <cstdint>
#include <vector>

#include "devices/pchannel.h"
#include "devices/pdevicenode.h"

class PPort;
class UBitmap;

// Reference-counted; the studio holds the devices it registers. Main thread. The device owns its
// ports: a port added is released when it is removed and when the device goes.
class PDevice : public PDeviceNode {
    OX_CLASS(PDevice, PDeviceNode)
public:
    PDevice() : PDevice("Noname Device") {}
    explicit PDevice(const char* name);
    // A copy has no ports and no channels: they belong to the device they were made for.
    PDevice(const PDevice& other);
    ~PDevice() override;

    // "Broadcast" with the string "Message": a message of that name to every input, then every
    // output; 1. Anything else: 0.
    int32_t handleMessage(FMessage& message) override;
    bool removeChild(FNode* child) override;
    PDevice* getDevice() override { return this; }
    CmObject* createEditor(int32_t kind) override;

    // Outputs first, then inputs, each in order; the ports' answers do not count.
    virtual bool openPorts();
    virtual bool closePorts();
    // closePorts, openPorts, then portsChanged.
    virtual bool reopenPorts();
    // The devices must be quiet (a document was deactivated, or the program lost the focus when
    // the flag is set) and may go on again.
    virtual bool suspend(bool applicationFocus);
    virtual bool resume(bool applicationFocus);
    virtual int32_t getChannelCount();
    virtual PChannel* getChannel(int32_t index);
    virtual int32_t getChannelIndex(PChannel* channel);
    // The channel is taken over (its reference passes to the "Channels" node).
    virtual bool addChannel(PChannel* channel);
    virtual bool insertChannel(PChannel* channel, int32_t index);
    // Releases the node's reference to the channel.
    virtual bool removeChannel(PChannel* channel);
    virtual bool removeChannelAt(int32_t index);
    // A channel on request (the audio deck makes busses); none here.
    virtual PChannel* createChannel(int32_t kind, int32_t number);
    virtual bool deleteChannel(PChannel* channel);
    virtual int32_t getInputCount();
    // By the model name first, then by the port name; exact.
    virtual PPort* findInput(const char* name);
    virtual PPort* getInput(int32_t index);
    virtual int32_t getOutputCount();
    virtual PPort* findOutput(const char* name);
    virtual PPort* getOutput(int32_t index);
    // Not retained; null: the device has no icon of its own.
    virtual UBitmap* getIcon();
    // After a project became the active one and the devices' project state was read.
    virtual void projectActivated();
    // When the studio stores its state: the device writes its settings into the settings store.
    virtual void storeSettings();
    // The port's reference passes to the device; with register, the studio also registers it.
    virtual bool addInput(PPort* port, bool registerPort);
    virtual bool removeInput(PPort* port);
    virtual bool addOutput(PPort* port, bool registerPort);
    virtual bool removeOutput(PPort* port);

    // The name the device was constructed with: the name of its class in the studio's setup, kept
    // when the node is renamed.
    const CmCString& getDeviceClassName() const { return className_; }

    // The first channel (in index order) whose channel ID is the number, or none.
    PChannel* findChannelById(int32_t id);

    // A channel made for a track (one reference for the caller), or none: the base makes none.
    virtual PChannel* createTrackChannel(int32_t channelId, int32_t trackNumber);
    // Gives back a channel made by createTrackChannel; the base releases it.
    virtual bool releaseTrackChannel(PChannel* channel);
    // False while the device cannot let the program quit (a peer program it drives still runs).
    virtual bool canQuit() { return true; }
    // Flag 1024 of the device's flag set permits renaming the tracks that stand for it.
    static constexpr uint32_t kCanRename = 1024;
    virtual uint32_t getDeviceFlags() const { return 0; }
    // The skin delegate through which the device's values, flags and slot views are found.
    virtual USkinDelegate* getSkinDelegate() { return nullptr; }

protected:
    // Disconnects every port and waits until no send that began before can still reach the
    // device. A device whose subclass answers what its inputs receive calls it in its own
    // destructor, before its parts go.
    void disconnectPorts();

private:
    CmCString className_;
    PDeviceNode* channels_ = nullptr; // a child of the device (not a reference of its own)
    std::vector<PPort*> inputs_;      // owned
    std::vector<PPort*> outputs_;     // owned
};
