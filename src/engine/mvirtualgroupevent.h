// MVirtualGroupEvent: the event that stands for a virtual group; selecting it selects every
// member.
#pragma once

#include "engine/mevent.h"
#include "frame/base/fref.h"

// Reference counted as an event; held by the virtual-group list of a group event or of a transfer
// matrix, never placed in a track or part. Counts one reference to its node and is one of the
// node's users; a clone shares the node. Main thread.
class MVirtualGroupEvent : public MEvent {
    OX_CLASS(MVirtualGroupEvent, MEvent)
public:
    // With a new, empty group of that name (may be null).
    explicit MVirtualGroupEvent(const char* name = nullptr);
    // The event part, with the same parent node and the same group, counted once more.
    MVirtualGroupEvent(const MVirtualGroupEvent& other);
    ~MVirtualGroupEvent() override;

    // Only the group, embedded: the event itself keeps nothing worth storing.
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
    // A virtual group has no extent of its own in time.
    void setStart(double) override {}
    double getStart() const override { return 0.0; }
    void setLength(double) override {}
    double getLength() const override { return 0.0; }
    // Its own flag, then every member's in list order.
    void setSelected(bool selected) override;
    // Counted and used; the old node is left and released. Always true.
    bool setNode(MDataNode* node) override;
    MDataNode* getNode() const override { return node_.get(); }
    MDataNode* getParentNode() const override { return parent_; }
    void setParentNode(MDataNode* node) override { parent_ = node; }

private:
    MDataNode* parent_ = nullptr; // not counted
    FRef<MDataNode> node_; // this event is one of its users
};
