// MArrayNode: the data node whose events live in a sorted event array (the tempo track's node
// derives from it).
#pragma once

#include "engine/commands/meventarray.h"
#include "engine/mdatanode.h"

class MArrayAccessor;

// Reference-counted like every node. It owns its events from insertion to removal or its own end:
// inserting hands the caller's reference to the node, removing hands it back.
class MArrayNode : public MDataNode {
    OX_CLASS(MArrayNode, MDataNode)
public:
    explicit MArrayNode(const char* name = nullptr);
    // Clones of the source's events, each with this node as parent.
    MArrayNode(const MArrayNode& other);
    ~MArrayNode() override;

    void dump(std::ostream& out) const override;
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;
    int32_t handleMessage(FMessage& message) override;

    int32_t countEvents() const override;
    MEvent* getEventAt(int32_t index) const override;
    MAccessor* createAccessor(int32_t mode) override;
    bool insertEvent(MEvent* event) override;
    bool removeEvent(MEvent* event) override;
    int32_t nextEventId() override;

    // Identity search, by start from 4 events on; -1 when absent.
    int32_t indexOf(MEvent* event) const;
    int32_t getMaxPriority() const { return maxPriority_; }
    MEventArray& getEvents() { return events_; }

protected:
    friend class MArrayAccessor;
    void raisePriority(int32_t priority);

private:
    // Parent node and highest absolute priority after the events were read.
    void adoptEvents();

    int32_t maxPriority_ = 0;
    int32_t lastEventId_ = 0;
    MEventArray events_;
};
