// MPointEvent: an event at a position and without length, held by one node: the tempo and the
// signature events of the time tracks.
#pragma once

#include "engine/mevent.h"

// Position is the event's own type for where it stands (ticks as a double for a tempo, whole
// ticks for a signature); converting a start into it is the event's own setStart. The node that
// holds the event is not counted, and a copy stands in no node.
template <class Position>
class MPointEvent : public MEvent {
public:
    double getStart() const override { return position_; }
    void setLength(double) override {}
    double getLength() const override { return 0.0; }
    bool isPointEvent() const override { return true; }
    MDataNode* getParentNode() const override { return parent_; }
    void setParentNode(MDataNode* node) override { parent_ = node; }

protected:
    // A fresh event: no flags or attributes.
    explicit MPointEvent(Position position = {}) : position_(position) {}
    // With the other's flags and attributes.
    MPointEvent(const MPointEvent& other) : MEvent(other), position_(other.position_) {}

    Position position_;

private:
    MDataNode* parent_ = nullptr;
};
