// PStrokeTool, the drum editor's stroke tool, and PStrokeManipulator, its stroke: a press on a drum
// row inserts a note there (or deletes the note that starts there) and the drag goes on doing the
// same at every grid position of that row it crosses; the whole stroke is one undo step.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/graphed/edit/gmanipulator.h"
#include "frame/graphed/edit/gtool.h"

class MEvent;
class MDataNode;
class MMacroCommand;
class PDrumViewer;

// Made by the drum editor for its tool group; reference counted like every tool. Main thread.
class PStrokeTool : public GTool {
    OX_CLASS(PStrokeTool, GTool)
public:
    explicit PStrokeTool(GViewer* owner = nullptr) : GTool(owner) {}

    // A stroke in a drum viewer; nothing elsewhere.
    GManipulator* createManipulator(GViewer* viewer, const UPoint& where) override;
    // The skin's "curStroke"; none without it.
    UCursor* getCursor(const UPoint& where) override;
    UBitmap* getIcon() override;
    const char* getTitle() override;
    const char* getName() const override { return "Stroke Tool"; }
};

// One stroke, for one press. Main thread.
class PStrokeManipulator : public GManipulator {
    OX_CLASS(PStrokeManipulator, GManipulator)
public:
    PStrokeManipulator(GViewer* viewer, const UPoint& start, CmObject* quantize);

    // The whole stroke, performed as it goes and recorded as one command at the end.
    bool track() override;
    // The stroke recorded itself.
    bool finish() override { return true; }
    CmObject* getQuantize() const { return quantize_; }

private:
    // The note of the row that starts within the tolerance of the time, or null.
    MEvent* findRowNote(MDataNode* node, double time, double tolerance) const;
    MEvent* createNote(double time);
    void insertAt(MDataNode* node, double time, MMacroCommand& macro);
    void noteInserted(MEvent* note);

    CmObject* quantize_ = nullptr; // the drum map's, not retained
    int32_t pitch_ = -1;
    bool previewing_ = false;
};
