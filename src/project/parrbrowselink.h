// PArrBrowseLink, the data object of every entry of a project-structure tree: the model object it
// shows, the kind bits that classify it, and the edit context that places its contents in time.
#pragma once

#include <cstdint>

#include "frame/base/cmobject.h"
#include "engine/mcontext.h"
#include "engine/mevent.h"
#include "frame/base/fref.h"

class MTrackEvent;

// Reference counted; held by its tree entry. Holds one reference to its object and its context.
// Main thread.
class PArrBrowseLink : public FShared {
    OX_CLASS(PArrBrowseLink, FShared)
public:
    // Kind bits.
    enum Kind : uint32_t {
        kSignature = 0x1, // the whole word is exactly this
        kTempo = 0x4,
        kMarker = 0x8,
        kAudioEvent = 0x10,
        kParamEvent = 0x20,
        kMidiEvent = 0x40,
        kTrack = 0x80,
        kPart = 0x100,
        kAudioTrack = 0x200,
        kFolderTrack = 0x400,
        kMidiTrack = 0x800,
        kVideoTrack = 0x1000,
        kAutomationTrack = 0x2000,
        kMarkerTrack = 0x4000,
        kMidiPart = 0x8000,
        kVideoEvent = 0x10000,
        kNote = 0x20000,
        kController = 0x40000,
        kPolyPressure = 0x80000,
        kScoreEvent = 0x100000,
        kSmfEvent = 0x200000,
        kHitpoint = 0x400000,
        kRegion = 0x800000,
        kAudioPart = 0x1000000,
        kTempoTrack = 0x2000000,
        kSignatureTrack = 0x4000000,
        kWithAutomation = 0x8000000,  // a track whose entry has the two sub-nodes
        kAutomationNode = 0x10000000, // the "Automation" node of a track; also every device track
        kTrackDataNode = 0x20000000,  // the "Track Data" node of a track
        kDeviceTrack = 0x40000000,
    };
    static constexpr uint32_t kSharesParentContext = kWithAutomation | kAutomationNode;
    // "Indx": an object's position among the listed children in list mode.
    static constexpr uint32_t kIndexAttribute = 0x496E6478;

    PArrBrowseLink() = default;
    // A child of `parent` (null for the root's link); `marks` are the tree builder's bits.
    PArrBrowseLink(PArrBrowseLink* parent, MEvent* object, uint32_t marks);
    PArrBrowseLink(MEvent* object, MContext* context);
    PArrBrowseLink(const PArrBrowseLink& other) = default;
    ~PArrBrowseLink() override;

    // The object itself, its data node, or another link of the same object.
    bool isEqual(const CmObject* other) const override;

    MEvent* getObject() const { return object_.get(); }
    uint32_t getKind() const { return kind_; }
    bool is(uint32_t bits) const { return (kind_ & bits) != 0; }
    MContext* getContext() const { return context_.get(); }
    // The track that holds the object: the context's, the object itself, or the first track up
    // the chain of parent nodes.
    MTrackEvent* getTrack() const;

    // The kind bits of an object by its class.
    static uint32_t classify(const MEvent* object, uint32_t marks);

private:
    FRef<MEvent> object_;
    uint32_t kind_ = 0;
    FRef<MContext> context_;
};
