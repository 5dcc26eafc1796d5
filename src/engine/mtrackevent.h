// MTrackEvent: the event that stands for one track of a project: its content node, its device side
// (MTrack), its automation tracks, its row height, order value and delay; with the program-wide
// registry of track creators and the two editing preferences about track selection.
#pragma once

#include <cstdint>

#include "engine/mevent.h"
#include "frame/base/fref.h"

class MAutomationNode;
class MTrack;
class MTrackEvent;
class PSoloMuteState;

// Makes the track that suits an object (a dropped clip, part or event). One instance per track
// kind, registered at start-up and never removed; main thread.
class MTrackCreator {
public:
    virtual ~MTrackCreator() = default;
    // A new track event for the object (reference for the caller), or none.
    virtual MTrackEvent* createTrack(CmObject* object, int32_t argument) = 0;
    virtual bool accepts(CmObject* object, int32_t argument) = 0;
};

// Reference counted as an event; the track list that holds it keeps the creation reference. Lives
// on the main thread; read by the players under the root's read lock.
class MTrackEvent : public MEvent {
    OX_CLASS(MTrackEvent, MEvent)
public:
    enum TrackFlags : uint32_t {
        kAutomationTrack = 0x01,
        kStrict = 0x08,
        kLocked = 0x10,
        kExpanded = 0x20,
    };
    static constexpr uint32_t kColorId = mFourCC("Colr");
    static constexpr uint32_t kSelectionId = mFourCC("Slct");

    MTrackEvent();
    // Takes one reference of each (the node must not be null) and becomes a user of the node.
    MTrackEvent(MDataNode* node, MTrack* track);
    // Every member; own references to the track, node and automation node, but no user of them.
    MTrackEvent(const MTrackEvent& other);
    ~MTrackEvent() override;

    // By order value against other track events; 0 against anything else.
    int32_t compare(const CmObject* other) const override;
    void dump(std::ostream& out) const override;
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;
    int32_t handleMessage(FMessage& message) override;
    // From the channel's selection value ("Slct"): code 2 ends the link; other codes ask the
    // track-list model to take over the mixer selection.
    void update(CmObject* sender, int32_t code) override;

    // Mode 0 copies through the binary archive, so that the copy has content of its own.
    MEvent* copyEvent(int32_t mode) override;
    void setStart(double start) override { start_ = start; }
    double getStart() const override { return start_; }
    void setLength(double length) override { length_ = length; }
    // The root's length in the node's domain once the node belongs to a root.
    double getLength() const override;
    bool activateNode() override;
    bool deactivateNode() override;
    // The channel's selection value follows while the mixer selection follows the project.
    void setSelected(bool selected) override;
    void setRecordFlag(bool recording) override;
    void setMuted(bool muted) override;
    void setExtraFlag(bool set) override;
    int32_t getVerticalValue() const override { return order_; }
    void setVerticalValue(int32_t value) override { order_ = value; }
    int32_t setRoot(MRoot* root) override;
    int32_t activate(MDataNode* source) override;
    int32_t deactivate(MDataNode* source) override;
    bool setNode(MDataNode* node) override;
    MDataNode* getNode() const override { return node_.get(); }
    void setDomain(const TTimeDomain& domain) override;
    MDataNode* getParentNode() const override { return parent_; }
    void setParentNode(MDataNode* node) override { parent_ = node; }
    bool isTrack() const override { return true; }
    uint16_t getStoredFlagsMask() const override { return kStoredFlagsMask | kSelected; }

    // A copy (mode 1) written to both outputs; false when there is none.
    virtual bool makeCopy(MEvent** first, MEvent** second);
    virtual int32_t nextEventId();
    // Counted; the event becomes a user of the node.
    virtual bool setAutomationNode(MAutomationNode* node);
    virtual MAutomationNode* getAutomationNode() const { return automation_.get(); }
    // An accessor of the automation node (reference for the caller); null without one.
    virtual MAccessor* createAutomationAccessor(int32_t mode);
    virtual bool isAutomationTrack() const { return false; }
    virtual bool isFolderTrack() const { return false; }
    // Stores the pointer as it is: the caller hands over a reference and takes back the old one.
    virtual bool setTrack(MTrack* track);
    virtual MTrack* getTrack() const { return track_.get(); }
    virtual PSoloMuteState* getSoloMuteState() { return nullptr; }

    // Track flag 0x10 together with the three user edit locks of the event flags.
    void setLocked(bool locked);
    bool isLocked() const { return trackFlags_ & kLocked; }
    uint32_t getTrackFlags() const { return trackFlags_; }
    void setTrackFlags(uint32_t bits, bool set) { trackFlags_ = set ? (trackFlags_ | bits) : (trackFlags_ & ~bits); }
    int32_t getHeight() const { return height_; }
    void setHeight(int32_t height) { height_ = height; }
    double getDelay() const { return delay_; }
    void setDelay(double delay) { delay_ = delay; }
    // The nearest folder track above this one; null when there is none.
    MTrackEvent* findEnclosingFolder() const;

    // The editing preferences; both on by default.
    static bool isRecordOnSelectEnabled();
    static bool isMixerSelectionLinked();
    static void setRecordOnSelectEnabled(bool enabled);
    static void setMixerSelectionLinked(bool linked);
    // Where the two settings live, for the preferences that show and store them.
    static bool* recordOnSelectSetting();
    static bool* mixerSelectionSetting();

    // The registry of track creators, in registration order; unregistering is for tests and
    // modules that unload.
    static void registerTrackCreator(MTrackCreator* creator);
    static void unregisterTrackCreator(MTrackCreator* creator);
    // The first accepting creator's track (reference for the caller); none when none accepts.
    static MTrackEvent* createTrackFor(CmObject* object, int32_t argument);
    static bool canCreateTrackFor(CmObject* object, int32_t argument);

private:
    // The channel's selection value held in "Slct"; null when there is no link.
    CmObject* selectionValue() const;
    void linkSelection();
    void unlinkSelection();
    void takeNode(MDataNode* node);
    void dropNode();
    void dropAutomation();

    int32_t height_ = 0;
    MDataNode* parent_ = nullptr;          // not counted
    FRef<MTrack> track_;
    FRef<MDataNode> node_;              // this event is one of its users
    FRef<MAutomationNode> automation_; // this event is one of its users
    uint32_t trackFlags_ = 0;
    int32_t order_ = 0;
    double start_ = 0.0;
    double length_ = 0.0;
    double delay_ = 0.0;
};

