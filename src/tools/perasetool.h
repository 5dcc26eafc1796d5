// PEraseTool, the event editors' erase tool, and PEarseManipulator, its press: each object the
// mouse passes is handed to the viewer as an ("Edit", "Delete") action, and the deletions the
// viewer performed become one undo step. With the "Delete later events" keys held, a click deletes
// everything in its pixel row from the click rightwards.
#pragma once

#include <cstdint>

#include "frame/base/fref.h"
#include "frame/graphed/edit/gmanipulator.h"
#include "frame/graphed/edit/gtool.h"

class GAction;

// Made by an editor for its tool group (owner: the edit controller); reference counted like every
// tool. Main thread.
class PEraseTool : public GTool {
    OX_CLASS(PEraseTool, GTool)
public:
    explicit PEraseTool(GViewer* owner = nullptr) : GTool(owner) {}

    GManipulator* createManipulator(GViewer* viewer, const UPoint& where) override;
    UCursor* getCursor(const UPoint& where) override;
    UBitmap* getIcon() override;
    const char* getTitle() override;
    // Works on event selections.
    uint32_t getSelectionMask() const override { return 1; }
    const char* getName() const override { return "Delete Tool"; }

    // The "Erase Tool" modifier group with "Delete later events" on Alt, unless the pool has it.
    static bool registerModifiers();
};

// One erase press; owns the collecting action until the gesture ends. Main thread.
class PEarseManipulator : public GManipulator {
    OX_CLASS(PEarseManipulator, GManipulator)
public:
    PEarseManipulator();
    PEarseManipulator(GViewer* viewer, const UPoint& start);
    // A copy collects on its own.
    PEarseManipulator(const PEarseManipulator& other);
    ~PEarseManipulator() override;

    bool track() override;
    // Hands the object to the viewer as ("Edit", "Delete"); keeps the deletion when it was performed
    // and can be undone.
    void deleteObject(CmObject* object);
    GAction* getCollected() const { return collected_.get(); }

private:
    // Enters the collected deletions as one undo step with the edit controller.
    void commitCollected();

    FRef<GAction> collected_;
};
