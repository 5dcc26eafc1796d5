// MAutomationNode: the track list of one track's automation tracks, with its own device side
// (MAutomationTrack) that carries the channel of the track it automates.
#pragma once

#include "devices/pportaddress.h"
#include "engine/mtracklist.h"
#include "frame/base/fref.h"

class MAutomationTrack;
class MTrackEvent;

// Reference-counted; held by the track event it automates. Main thread.
class MAutomationNode : public MTrackList {
    OX_CLASS(MAutomationNode, MTrackList)
public:
    // Named "Automation", with a new automation track for the root and the address.
    MAutomationNode(MRoot* root = nullptr, const PPortAddress& address = PPortAddress());
    // The list node part, and an automation track of its own.
    MAutomationNode(const MAutomationNode& other);
    ~MAutomationNode() override;

    // Appends an automation track event; the node takes a reference of its own.
    bool addAutomationTrack(MTrackEvent* event);
    MAutomationTrack* getAutomationTrack() const { return track_.get(); }
    // Whether the track's rows show its automation tracks. Expanding a node that shows none of them
    // shows its first; the node announces the change.
    bool isExpanded() const { return expanded_; }
    void setExpanded(bool expanded);
    // The automation track shown in the row of the track this node automates: the one flagged as
    // lane, else the first, which is then flagged; none without automation tracks.
    MTrackEvent* getShownTrack();

private:
    FRef<MAutomationTrack> track_; // owned (one reference)
    bool expanded_ = false;
};
