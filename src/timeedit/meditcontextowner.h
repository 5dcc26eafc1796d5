// MEditContextOwner, the ordered list of edit contexts an editor view edits through: the first is the
// current context; it finds the context of an event, walks all events and hands out accessors.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "frame/base/fref.h"

class CmContainer;
class MAccessor;
class MContext;
class MEvent;
class MEventEditMethods;
class UView;

// An interface embedded in the views that implement it (not a CmObject); holds one reference to each
// of its contexts. Main thread.
class MEditContextOwner {
public:
    // Called for each event with its context; false ends the walk.
    using EventVisitor = std::function<bool(MEvent* event, MContext* context)>;

    explicit MEditContextOwner(MContext* initial = nullptr);
    // Every context of the container, in its order.
    explicit MEditContextOwner(const CmContainer& contexts);
    MEditContextOwner(const MEditContextOwner& other) = default;
    MEditContextOwner& operator=(const MEditContextOwner& other) = default;
    virtual ~MEditContextOwner();

    // Appends the context (retained), without checking whether it is already listed.
    virtual bool addContext(MContext* context);
    // Unlinks that very context and releases it; false when it was not listed.
    virtual bool removeContext(MContext* context);
    // Moves a listed context to the front and makes it current: the old current edit context is
    // deactivated, the new one activated. A context not listed is activated but not added.
    virtual bool setContext(MContext* context);
    virtual MContext* findContextFor(MEvent* event);
    // An accessor over the context's node (null: the current context); the caller releases it.
    virtual MAccessor* createAccessor(int32_t filter, MContext* context);
    virtual void prepareAccessor(MAccessor* accessor, MContext* context);
    virtual MEventEditMethods* getContextObjectFor(MEvent* event);
    virtual UView* getView() = 0;
    // Visits the events of every node once, paired with the first context that shows the node.
    virtual bool forEachEvent(const EventVisitor& visit);
    virtual bool reservedFlag() const { return false; }

    MContext* getContext() const { return getContextAt(0); }
    int32_t countContexts() const { return int32_t(contexts_.size()); }
    MContext* getContextAt(int32_t index) const;
    // The root event of the current context (the project's root), not the context's own event.
    MEvent* getEvent() const;
    // The events of every context, with their contexts.
    bool collectAllEvents(std::vector<std::pair<MEvent*, MContext*>>& into);

private:
    std::vector<FRef<MContext>> contexts_;
};
