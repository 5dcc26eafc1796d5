// Tools: what a mouse press in a viewer does. GTool and the framework's select, size, draw and
// line tools, and the modifier filter the select tool hands to its drags.
#pragma once

#include <cstdint>

#include "frame/base/cmobject.h"
#include "frame/gui/core/udragpack.h"
#include "frame/gui/core/upoint.h"

class GManipulator;
class GViewer;
class UBitmap;
class UCursor;

// Reference counted (created with one reference). Editors make tools without a viewer and hand
// them to a tool group; each viewer that takes tools gets its own clone and retains it. Main thread.
class GTool : public FShared {
    OX_CLASS(GTool, FShared)
public:
    static constexpr uint32_t kSizes = 0x1;      // the tool may size objects at their edges
    static constexpr uint32_t kNotInMenu = 0x2;  // left out of the controller's context menu

    explicit GTool(GViewer* viewer = nullptr) : viewer_(viewer) {}

    virtual GManipulator* createManipulator(GViewer* viewer, const UPoint& where);
    virtual bool endManipulation(GManipulator* manipulator);
    virtual void setViewer(GViewer* viewer) { viewer_ = viewer; }
    virtual GViewer* getViewer() const { return viewer_; }
    virtual void mouseMoved(const UPoint& where, bool inside);
    virtual UCursor* getCursor(const UPoint& where);
    virtual UBitmap* getIcon();
    virtual const char* getTitle();
    virtual uint32_t getSelectionMask() const { return 0; }
    virtual const char* getName() const { return nullptr; }

    int32_t getModifiers() const { return modifiers_; }
    void setModifiers(int32_t modifiers) { modifiers_ = modifiers; }
    uint32_t getFlags() const { return flags_; }

protected:
    int32_t modifiers_ = 0;
    uint32_t flags_ = 0;
    GViewer* viewer_; // not retained
};

// Selects objects, draws the rubber band, opens on double click and drags the selection.
class GSelectTool : public GTool {
    OX_CLASS(GSelectTool, GTool)
public:
    explicit GSelectTool(GViewer* viewer = nullptr, bool hidden = false);

    GManipulator* createManipulator(GViewer* viewer, const UPoint& where) override;
    void mouseMoved(const UPoint& where, bool inside) override;
    UCursor* getCursor(const UPoint& where) override;
    UBitmap* getIcon() override;
    const char* getTitle() override;
    uint32_t getSelectionMask() const override { return 1; }
    const char* getName() const override { return "Select Tool"; }
    // Makes the object the selected one; with reduce, also out of a larger selection holding it.
    virtual void selectObject(CmObject* object, bool reduce);

    bool setCursorState(int32_t state);
    int32_t getCursorState() const { return cursorState_; }

    // The "Drag & Drop" and "Select Tool" categories of the edit modifiers.
    static void registerDragModifiers(int32_t copy, int32_t sharedCopy, int32_t constraint);
    static void addModifier(const char* action, int32_t combination);
    static bool isModifierHeld(const char* action);
    static int32_t getCopyModifier();
    static int32_t getSharedCopyModifier();
    static int32_t getConstraintModifier();

private:
    GManipulator* rubberBand(GViewer* viewer, const UPoint& where, bool keep);
    int32_t cursorState_ = 0;
};

// The "Drag & Drop" combinations as they stood when a drag started; owned by the drag package.
class GDragModifierFilter : public UDragKeyPolicy {
public:
    GDragModifierFilter(int32_t copy, int32_t sharedCopy, int32_t constraint)
        : copy_(copy), sharedCopy_(sharedCopy), constraint_(constraint)
    {
    }
    bool isCopy(int32_t held) const;
    bool isConstrained(int32_t held) const;
    bool wantsCopy(int32_t modifiers) override { return isCopy(modifiers); }
    bool wantsConstraint(int32_t modifiers) override { return isConstrained(modifiers); }

private:
    int32_t copy_, sharedCopy_, constraint_;
};

// Sizes objects at the given edges (1 left, 2 top, 4 right, 8 bottom) through the viewer's sizing
// manipulator.
class GSizeTool : public GTool {
    OX_CLASS(GSizeTool, GTool)
public:
    explicit GSizeTool(GViewer* viewer = nullptr, int32_t edges = 5);
    GManipulator* createManipulator(GViewer* viewer, const UPoint& where) override;
    UCursor* getCursor(const UPoint& where) override;
    UBitmap* getIcon() override;
    const char* getTitle() override;
    int32_t getEdges() const { return edges_; }
    // The edge under the point (1, 2, 4, 8, a horizontal and a vertical one joined, or 0).
    int32_t findEdge(const UPoint& where);

private:
    int32_t edges_;
};

// Every press is a direct manipulation that the viewer carries out step by step.
class GDrawTool : public GTool {
    OX_CLASS(GDrawTool, GTool)
public:
    explicit GDrawTool(GViewer* viewer = nullptr) : GTool(viewer) {}
    GManipulator* createManipulator(GViewer* viewer, const UPoint& where) override;
    UCursor* getCursor(const UPoint& where) override;
    UBitmap* getIcon() override;
    const char* getTitle() override;
    const char* getName() const override { return "Draw Tool"; }
};

// Every press drags a straight line.
class GLineTool : public GTool {
    OX_CLASS(GLineTool, GTool)
public:
    explicit GLineTool(GViewer* viewer = nullptr) : GTool(viewer) {}
    GManipulator* createManipulator(GViewer* viewer, const UPoint& where) override;
    UCursor* getCursor(const UPoint& where) override;
    UBitmap* getIcon() override;
    const char* getTitle() override;
    const char* getName() const override { return "Curve Tool"; }
};

// A skin bitmap of the tools by name, retained for the caller; null without one.
UBitmap* gToolBitmap(const char* name);
