// PSlipEventManipulator, the drag of an event's slip handle that moves the content inside the
// event (its offset) with a live preview, and PSlipFeedbackSource, the offset shown beside the mouse.
#pragma once

#include <cstdint>

#include "frame/graphed/edit/gmanipulator.h"

class MContext;
class MEvent;

// Made by the event image at a press on a slip handle. Unlike the other editor drags it performs
// its own undoable command ("Slip Event"), one for all slipped events. Main thread.
class PSlipEventManipulator : public GManipulator {
    OX_CLASS(PSlipEventManipulator, GManipulator)
public:
    PSlipEventManipulator() = default;
    PSlipEventManipulator(GViewer* viewer, const UPoint& mouse, MEvent* event);
    PSlipEventManipulator(const PSlipEventManipulator& other);

    bool track() override;
    MEvent* getEvent() const { return event_; }

private:
    MEvent* event_ = nullptr; // not retained
};

// The slipped event's offset as a relative time. Owned by the feedback hook.
class PSlipFeedbackSource : public GStringFeedbackProvider {
public:
    explicit PSlipFeedbackSource(MEvent* event) : event_(event) {}
    bool getFeedbackString(UView* view, const UPoint& where, CmCString& out) override;

private:
    MEvent* event_;               // not retained
    MContext* context_ = nullptr; // found on first use
};
