// MTimeEditController, the controller of an event editor: the contexts it edits (the first one's
// root is the project) and the time range of its active unit's selection.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/fref.h"
#include "timeedit/ptimeeditcontroller.h"

class MContext;
class MEvent;
class TTime;

// Reference counted like every edit controller; holds one reference to each of its contexts. Main
// thread.
class MTimeEditController : public PTimeEditController {
    OX_ABSTRACT_CLASS(MTimeEditController, PTimeEditController)
public:
    MTimeEditController() = default;
    ~MTimeEditController() override;

    // Retains the context.
    void addContext(MContext* context);
    MContext* getContextAt(int32_t index) const;
    // The edited event: that of the first context.
    MEvent* getEvent() const;
    // The time range of the active unit's selection, in the given times' domains; false without one.
    virtual bool getSelectionRange(TTime& start, TTime& end);

private:
    std::vector<FRef<MContext>> contexts_;
};
