// MAutomationTrack: the device side of an automation node: the track whose channel the automation
// tracks of one track reach.
#pragma once

#include "engine/mtrack.h"

class MAutomationNode;

// Owned by its automation node, which it knows without counting. Main thread.
class MAutomationTrack : public MTrack {
    OX_CLASS(MAutomationTrack, MTrack)
public:
    MAutomationTrack() = default;
    MAutomationTrack(MRoot* root, const PPortAddress& address, MAutomationNode* node)
        : MTrack(root, address), node_(node)
    {
    }

    MAutomationNode* getNode() const { return node_; }
    void setNode(MAutomationNode* node) { node_ = node; }

private:
    MAutomationNode* node_ = nullptr; // not counted
};
