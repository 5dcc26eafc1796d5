// MRemoveOverlapsPostCommand: after an edit, shortens, cuts or removes the other events of a node
// that overlap the edited events (or a time range), choosing its commands when first done.
#pragma once

#include "collect/cmlinkedlist.h"
#include "engine/commands/mmacrocommand.h"
#include "frame/base/fref.h"

class MContext;
class MEvent;

// Reference-counted like every command; main thread. Counts its context until the first do; the
// edited events are not counted.
class MRemoveOverlapsPostCommand : public MMacroCommand {
    OX_CLASS(MRemoveOverlapsPostCommand, MMacroCommand)
public:
    MRemoveOverlapsPostCommand() = default;
    // Clears a range given in seconds.
    MRemoveOverlapsPostCommand(MContext* context, double rangeStart, double rangeLength);
    // Clears the ground under the event (and those added after it).
    MRemoveOverlapsPostCommand(MContext* context, MEvent* event);
    MRemoveOverlapsPostCommand(const MRemoveOverlapsPostCommand& other);
    ~MRemoveOverlapsPostCommand() override;

    // No test for duplicates.
    void addEvent(MEvent* event);
    void doIt() override;

    MContext* getContext() const { return context_.get(); }
    int32_t countEvents() const { return events_.getCount(); }

private:
    void gatherAroundEvents();
    void gatherInRange();
    void gatherNeighbour(MEvent* neighbour, double start, double end);

    FRef<MContext> context_; // counted until the first do
    double rangeStart_ = 0.0;
    double rangeLength_ = 0.0;
    CmLinkedList events_; // mode 0: not counted
};
