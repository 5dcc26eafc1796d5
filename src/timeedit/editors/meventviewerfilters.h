// The accessor filters of the event viewers: events that start before a time, events that end at
// or after a time, and a list of filters that must all pass.
#pragma once

#include <vector>

#include "frame/base/cmobjectpredicate.h"

class MContext;

// Passes events whose start lies before the threshold (local domain).
class MEventStartBeforeFilter : public CmObjectPredicate {
public:
    bool accept(CmObject* object) override;
    double threshold = 0.0;
};

// Passes events whose end in the context's local domain lies at or after the threshold.
class MEventEndFromFilter : public CmObjectPredicate {
public:
    bool accept(CmObject* object) override;
    double threshold = 0.0;
    const MContext* context = nullptr; // not counted
};

// Passes what every listed filter passes; the filters are not owned.
class MEventFilterList : public CmObjectPredicate {
public:
    bool accept(CmObject* object) override;
    void clear() { filters_.clear(); }
    void add(CmObjectPredicate* filter) { filters_.push_back(filter); }

private:
    std::vector<CmObjectPredicate*> filters_;
};
