// MEditContextOwner, the ordered list of edit contexts an editor view carries: the first is the
// current context; the list hands out accessors over a context's node and finds an event's context.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/fref.h"

class MAccessor;
class MContext;
class MEvent;
class UView;

// Embedded in the views that edit contexts; holds one reference to each listed context. Main thread.
class MEditContextOwner {
public:
    MEditContextOwner() = default;
    explicit MEditContextOwner(MContext* context);
    MEditContextOwner(const MEditContextOwner& other) = default;
    MEditContextOwner& operator=(const MEditContextOwner&) = delete;
    virtual ~MEditContextOwner();

    // Appends the context (retained); no test for one already listed.
    virtual bool addContext(MContext* context);
    // False when the very context was not listed.
    virtual bool removeContext(MContext* context);
    // The context holding the event (the current one while fewer than two are listed).
    virtual MContext* findContextFor(MEvent* event) const;
    // An accessor (one reference for the caller) over the context's node (null: the current
    // context), prepared by the view; null without context, node or accessor.
    virtual MAccessor* createAccessor(int32_t filter, MContext* context);
    // Lets a view restrict the accessors it is given; nothing in the base.
    virtual void prepareAccessor(MAccessor* accessor, MContext* context);
    virtual UView* getView() = 0;

    int32_t countContexts() const { return int32_t(contexts_.size()); }
    MContext* getContextAt(int32_t index) const;
    MContext* getContext() const { return getContextAt(0); }
    // The root event of the current context (for editors the project's root), null without one.
    MEvent* getEvent() const;

private:
    std::vector<FRef<MContext>> contexts_;
};
