// The event walk: the generic traversal of an event tree through data nodes and automation nodes,
// with a visitor that decides at each event whether to go on and how deep.
#pragma once

#include <cstdint>

class MContext;
class MDataNode;
class MEvent;

// Made by the caller for one walk, on the caller's thread; the walk holds read accessors (the
// root's read lock) while it runs.
class MEventVisitor {
public:
    enum Answer : int32_t {
        kDescend = 0,         // go on and descend into the event
        kStop = 1,            // stop the whole walk
        kSkip = 2,            // go on without descending
        kAutomationOnly = 3,  // descend into the automation node only, not the data node
    };
    virtual ~MEventVisitor() = default;
    // The context may be null.
    virtual int32_t visit(MEvent* event, MContext* context) = 0;
};

// Every event of the node in accessor order; false when the visitor stopped the walk.
bool walkNodeEvents(MDataNode* node, MContext* context, MEventVisitor& visitor);
// The event, then its data node and, for a track, its automation node.
bool walkEvent(MEvent* event, MContext* context, MEventVisitor& visitor);
