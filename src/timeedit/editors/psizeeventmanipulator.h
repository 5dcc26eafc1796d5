// PSizeEventManipulator, the drag of an event's start or end edge with a live preview of every
// sized event, and PSizeFeedbackSource, the "(Length: ...)" text beside the mouse.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/fref.h"
#include "frame/graphed/edit/gmanipulator.h"
#include "frame/graphed/edit/gsizemanipulator.h"

class MContext;
class MEvent;
class MRoot;
class PTimeView;

// One event being sized: where it stood before the drag (restored at the end).
struct SizeEventEntry {
    MEvent* event = nullptr;     // not retained: the viewer's event
    MContext* context = nullptr; // not retained: owned by the viewer's context owner
    double start = 0.0;
    double offset = 0.0;
    double length = 0.0;
    int32_t priority = 0;
    double distance = 0.0; // edge time minus the reference time
    bool operator==(const SizeEventEntry& other) const
    {
        return event == other.event && context == other.context;
    }
};

// Made by the event image at a press on a size handle; tracked once, then finished as an
// ("Edit", "Size") action that the viewer performs as one undo step. The preview changes the
// events directly (outside the undo history) and puts them back before the action is sent.
// Main thread.
class PSizeEventManipulator : public GSizeManipulator {
    OX_CLASS(PSizeEventManipulator, GSizeManipulator)
public:
    static constexpr int32_t kTrim = 0x2;
    static constexpr int32_t kClampToLimit = 0x4;
    static constexpr int32_t kDefaultLiveLimit = 20;

    PSizeEventManipulator() = default;
    PSizeEventManipulator(GViewer* viewer, const UPoint& mouse, int32_t edges, const URect& eventRect,
                          const URect& limit, MEvent* event, bool trim);
    PSizeEventManipulator(const PSizeEventManipulator& other) = default;
    ~PSizeEventManipulator() override;

    bool track() override;
    void getNewSize(URect& out) const override { out = eventRect_; }

    void addEvent(MEvent* event);
    void addLinkedEvent(MEvent* event) { linked_.push_back(event); }
    void setLiveLimit(int32_t count) { liveLimit_ = count; }
    int32_t getLiveLimit() const { return liveLimit_; }
    void setSizeFlags(int32_t flags) { sizeFlags_ = flags; }
    int32_t getSizeFlags() const { return sizeFlags_; }
    const std::vector<SizeEventEntry>& getEntries() const { return entries_; }
    // How many entries the preview moves: all, or only the grabbed one past the live limit.
    int32_t getLiveCount() const;

    // One preview step: every live event's dragged edge to the time (seconds) plus its distance,
    // performed outside the undo history under the root's write lock, which is held for the
    // commands alone (never while the views redraw).
    void previewTo(double edgeSeconds);
    // Puts every live event back where it stood before the drag.
    void restoreLive();

private:
    bool startEdge() const { return (getEdges() & kLeft) != 0 || !(getEdges() & kRight); }
    bool entryFor(MEvent* event, SizeEventEntry& out) const;
    double edgeSecondsOf(MEvent* event, MContext* context) const;
    bool musical() const;
    void setLivePriorities(bool saved);
    MRoot* root() const;

    int32_t sizeFlags_ = 0;
    URect eventRect_;
    std::vector<MEvent*> linked_; // not retained
    std::vector<SizeEventEntry> entries_;
    double reference_ = 0.0;
    int32_t liveLimit_ = kDefaultLiveLimit;
};

// The text of a size drag: the edge's time and the length it gives, "%s (Length: %s)". Owned by
// the feedback hook of the manipulator it serves.
class PSizeFeedbackSource : public GStringFeedbackProvider {
public:
    PSizeFeedbackSource(MEvent* event, bool startEdge) : event_(event), startEdge_(startEdge) {}
    bool getFeedbackString(UView* view, const UPoint& where, CmCString& out) override;

private:
    MEvent* event_;              // not retained
    bool startEdge_;
    MContext* context_ = nullptr; // found on first use; owned by the view's context owner
};
