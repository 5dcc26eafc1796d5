// Manipulators, the mouse drags of a viewer: the base with its hooks, the text feedback hook, and
// the null, direct and rubber-band selection manipulators.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"
#include "frame/base/fref.h"
#include "frame/gui/core/upoint.h"
#include "frame/gui/core/urect.h"

class GManipulator;
class GRubberBand;
class GSelection;
class GViewer;
class UView;

// Manipulation states handed to the viewer and the hooks at each step.
enum GManipulationState : int32_t {
    kManipulationNone = 0,
    kManipulationFirst = 1,
    kManipulationTracking = 2,
    kManipulationLast = 3,
};

// Called at every step of the manipulator it is attached to; owned by that manipulator.
class GManipulationHook : public CmObject {
    OX_CLASS(GManipulationHook, CmObject)
public:
    virtual void manipulated(GManipulator* manipulator, const UPoint& where);
};

// Finishes a manipulation instead of the viewer and the tool; not owned by the manipulator.
class GManipulationFinisher {
public:
    virtual ~GManipulationFinisher() = default;
    virtual bool finish(GManipulator* manipulator) = 0;
};

// Supplies the text shown beside the mouse; owned by its hook.
class GStringFeedbackProvider {
public:
    virtual ~GStringFeedbackProvider() = default;
    virtual bool getFeedbackString(UView* view, const UPoint& where, CmCString& out) = 0;
};

// Draws the provider's text in a box 15 pixels right of and below the mouse, erasing the last box
// at each step.
class GStringFeedbackManipHook : public GManipulationHook {
    OX_CLASS(GStringFeedbackManipHook, GManipulationHook)
public:
    explicit GStringFeedbackManipHook(GStringFeedbackProvider* provider = nullptr) : provider_(provider) {}
    // A copy shows no box and has no provider of its own (the provider belongs to the original).
    GStringFeedbackManipHook(const GStringFeedbackManipHook& other) : GManipulationHook(other) {}
    ~GStringFeedbackManipHook() override;
    void manipulated(GManipulator* manipulator, const UPoint& where) override;
    const URect& getBox() const { return box_; }

private:
    GStringFeedbackProvider* provider_ = nullptr; // owned
    URect box_;                                   // window coordinates; empty when none is shown
};

// One mouse drag in a viewer. Made by a tool or the viewer at the press, tracked once, finished
// once, then released by the viewer. Owns its hooks. Main thread (nested mouse loops).
class GManipulator : public FShared {
    OX_CLASS(GManipulator, FShared)
public:
    // Flags.
    static constexpr uint16_t kTellController = 0x1;

    GManipulator() = default;
    GManipulator(GViewer* viewer, const UPoint& start, CmObject* target);
    GManipulator(const GManipulator& other);
    GManipulator& operator=(const GManipulator&) = delete;
    ~GManipulator() override;

    // Runs the mouse loop; true when the manipulation is to be finished.
    virtual bool track();
    virtual bool finish();
    virtual GViewer* getViewer() const { return viewer_; }
    virtual void setViewer(GViewer* viewer) { viewer_ = viewer; }

    void addHook(GManipulationHook* hook);
    // One step: the state, the viewer (when told) and then every hook.
    void manipulate(const UPoint& where, int32_t state, bool tellViewer);
    // Redraws (show) or erases the text boxes of the feedback hooks around a scroll.
    void refreshFeedback(bool show, const UPoint& where);

    void setFinisher(GManipulationFinisher* finisher) { finisher_ = finisher; }
    GManipulationFinisher* getFinisher() const { return finisher_; }
    CmObject* getTarget() const { return target_; }
    const UPoint& getStartPoint() const { return start_; }
    int32_t getState() const { return state_; }
    void setState(int32_t state) { state_ = state; }
    uint16_t getFlags() const { return flags_; }
    void setFlags(uint16_t flags) { flags_ = flags; }

protected:
    // Whether the mouse loop goes on: a button held and the controller let a paint and timer pass,
    // and once more after the release when the pointer went up elsewhere than it was last seen.
    bool keepTracking() const;
    // The mouse now in the viewer's coordinates.
    UPoint mouseNow() const;
    // The point moved into the area; where the area is turned inside out, its left and top win.
    static UPoint keptInside(UPoint point, const URect& area);

    GViewer* viewer_ = nullptr;                 // not retained
    GManipulationFinisher* finisher_ = nullptr; // not owned
    CmObject* target_ = nullptr;                // not retained
    UPoint start_;
    std::vector<GManipulationHook*> hooks_; // owned when ownsHooks_
    int32_t state_ = kManipulationNone;
    uint16_t flags_ = 0;
    bool ownsHooks_ = false;
    mutable bool releaseSeen_ = false; // the loop's last pass, after the release, is under way
};

// Holds the press and answers a fixed result (kept in the state: 1 handled).
class GNullManipulator : public GManipulator {
    OX_CLASS(GNullManipulator, GManipulator)
public:
    explicit GNullManipulator(bool handled = false) { state_ = handled ? 1 : 0; }
    bool finish() override { return state_ > 0; }
};

// Feeds every mouse position to the viewer's direct-manipulation step.
class GDirectManipulator : public GManipulator {
    OX_CLASS(GDirectManipulator, GManipulator)
public:
    static constexpr int32_t kScroll = 0x1;
    static constexpr int32_t kFreeVertical = 0x2;
    static constexpr int32_t kFreeHorizontal = 0x4;
    static constexpr int32_t kSnap = 0x8;
    static constexpr int32_t kConstrain = 0x10;

    GDirectManipulator() = default;
    GDirectManipulator(GViewer* viewer, const UPoint& start, int32_t mode, CmObject* data);
    bool track() override;
    CmObject* getData() const { return data_; }
    int32_t getMode() const { return mode_; }
    void setOffset(const UPoint& offset) { offset_ = offset; }

private:
    CmObject* data_ = nullptr; // not retained
    int32_t mode_ = 0;
    UPoint offset_;
};

// The rubber band that selects the objects inside it when the mouse is let go.
class GSelectManipulator : public GManipulator {
    OX_CLASS(GSelectManipulator, GManipulator)
public:
    GSelectManipulator(GViewer* viewer, const UPoint& start, GSelection* selection);
    // The copy gets a band of its own.
    GSelectManipulator(const GSelectManipulator& other);
    ~GSelectManipulator() override;
    bool track() override;
    bool finish() override;
    virtual void getRect(URect& out) const;

private:
    FRef<GRubberBand> band_;
};
