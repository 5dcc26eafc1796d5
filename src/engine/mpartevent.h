// MPartEvent: the event that owns content: a data node of its own placed between a start and an
// end on a track; glues two parts of the same node into one.
#pragma once

#include "engine/mevent.h"
#include "frame/base/fref.h"

// Reference counted as an event; held by the list node that holds it. Each part counts one
// reference to its node and is one of the node's users. Main thread; read by the players under the
// root's read lock.
class MPartEvent : public MEvent {
    OX_CLASS(MPartEvent, MEvent)
public:
    MPartEvent();
    // The same node, counted once more, with the copy as a further user; no parent node.
    MPartEvent(const MPartEvent& other);
    ~MPartEvent() override;

    void setStart(double start) override { start_ = start; }
    double getStart() const override { return start_; }
    void setLength(double length) override { length_ = length; }
    double getLength() const override { return length_; }
    bool setNode(MDataNode* node) override;
    MDataNode* getNode() const override { return node_.get(); }
    MDataNode* getParentNode() const override { return parent_; }
    void setParentNode(MDataNode* node) override { parent_ = node; }
    bool isPart() const override { return true; }
    // One new part spanning this part and the other (one reference for the caller), which the
    // caller puts in place of both; null when the classes differ or a part has no node. The
    // context is that of the node holding both parts.
    MEvent* glue(MContext* context, MEvent* other) override;
    // Splits with the content, the events crossing the time split as well.
    bool split(const MContext* context, double seconds, MEvent** left, MEvent** right) override;

    // Whether a player reads the part from its first event after the cycle wrapped.
    virtual bool chaseAtCycleStart() const { return false; }

private:
    MDataNode* parent_ = nullptr; // not counted
    double start_ = 0.0;
    double length_ = 0.0;
    FRef<MDataNode> node_; // counted; this part is one of its users
};
