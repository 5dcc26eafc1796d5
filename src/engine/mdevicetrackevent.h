// MDeviceTrackEvent: the track event of one device node of the studio, whose automation node holds
// the curves of the node's parameters; it takes the node's name and goes when the node goes.
#pragma once

#include "devices/pportaddress.h"
#include "engine/mtrackevent.h"

class PDeviceNode;

// Held by a track list like every track event. Main thread. While active it follows its device
// node and the node's name value (not counted; it stops following them when deactivated).
class MDeviceTrackEvent : public MTrackEvent {
    OX_CLASS(MDeviceTrackEvent, MTrackEvent)
public:
    static constexpr uint32_t kMinRowsId = mFourCC("MinR");
    static constexpr int32_t kNameTag = 1024;

    // The kinds of device node a device track stands for.
    enum Kind : int32_t {
        kMonoChannel = 0, // also any node not listed here
        kStereoChannel = 1,
        kEffect = 2,
        kMasterEffect = 3,
        kMixer = 4,
        kInstrumentChannel = 5,
        kInstrument = 6,
        kReWireChannel = 7,
    };

    MDeviceTrackEvent();
    // A new track for the root and address, an empty list node, a new automation node.
    MDeviceTrackEvent(MRoot* root, const PPortAddress& address, int32_t kind);
    // From the device side of an older automation track: a track made from it (its channel setup
    // taken over), whose address is reset; the automation node it belongs to, or a new one.
    explicit MDeviceTrackEvent(MTrack* automationTrack);
    // The same kind; follows nothing until activated.
    MDeviceTrackEvent(const MDeviceTrackEvent& other);
    ~MDeviceTrackEvent() override;

    // The device node going away (2, 102) purges this track with its automation tracks; a changed
    // name value renames the event.
    void update(CmObject* sender, int32_t code) override;
    bool activateNode() override;
    bool deactivateNode() override;
    // With a name value, the device node is renamed too.
    int32_t setName(const char* name) override;
    // The device node's name while it has a name value.
    const char* getName() const override;
    // The solo and mute state of the channel it is connected to; none for other nodes.
    PSoloMuteState* getSoloMuteState() override;

    // The device node the track is connected to; none while disconnected.
    PDeviceNode* getDeviceNode() const;
    static int32_t computeKind(PDeviceNode* node);
    int32_t getKind() const { return kind_; }

private:
    void markDefaults();
    void follow(PDeviceNode* node, CmObject* nameValue);
    void unfollow();
    void removeForGood();

    int32_t kind_ = 0;
    PDeviceNode* followedNode_ = nullptr; // compared and unfollowed only
    CmObject* followedName_ = nullptr;    // compared and unfollowed only
};
