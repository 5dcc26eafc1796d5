// PSplitTool, the event editors' split tool: a click on an event hands the viewer a "Split" action at
// the click; while the mouse hovers over an event an inverted line and a time label show the cut.
#pragma once

#include "frame/graphed/edit/gtool.h"
#include "frame/gui/core/urect.h"

class UFont;

// Made by an editor for its tool group; reference counted like every tool. Main thread.
class PSplitTool : public GTool {
    OX_CLASS(PSplitTool, GTool)
public:
    explicit PSplitTool(GViewer* owner = nullptr) : GTool(owner) {}

    // On an event: sends the split and holds the mouse; off one: a rubber band when the viewer has
    // a selection (replacing it unless Shift is held), else nothing.
    GManipulator* createManipulator(GViewer* viewer, const UPoint& where) override;
    // Leaving a viewer takes the feedback away first.
    void setViewer(GViewer* viewer) override;
    // The hover feedback: shown at the point, or erased when inside is false.
    void mouseMoved(const UPoint& where, bool inside) override;
    UCursor* getCursor(const UPoint& where) override;
    UBitmap* getIcon() override;
    const char* getTitle() override;
    uint32_t getSelectionMask() const override { return 1; }
    const char* getName() const override { return "Split Tool"; }

    // Where the feedback was last drawn (empty when none).
    const URect& getLineRect() const { return line_; }
    const URect& getLabelRect() const { return label_; }

    // The "Split Tool" group of edit modifiers: "Split repeated" Alt.
    static bool registerModifiers();

private:
    // The time label at the anchor, and the line inverted over it.
    void drawLabel(GViewer* viewer, const char* text, const UPoint& anchor, const UFont& font);

    URect line_;
    URect label_;
};
