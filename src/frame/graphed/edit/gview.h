// GView (a view bound to a model, with layers shown and hidden by tag), GViewLayer, and GViewer,
// the editing view: a current tool, a selection, a place in a unit, and the hooks through which a
// mouse press becomes a manipulation and a drag becomes a move or a copy.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/fref.h"
#include "frame/gui/core/uview.h"

class CmContainer;
class CmLinkedList;
class GEditController;
class GEditUnitController;
class GManipulator;
class GSelection;
class GTool;
class GViewLayer;

// A view that is a dependent of its model (retained) and holds layers: child views over the whole
// view, shown and hidden by tag. Reference counted; in the view tree; main thread.
class GView : public UView {
    OX_CLASS(GView, UView)
public:
    GView() = default;
    GView(const URect& rect, CmObject* model);
    GView(const GView& other);
    ~GView() override;

    virtual CmObject* getModel() const { return model_.get(); }
    // The old model loses this view as a dependent; null is allowed.
    virtual void setModel(CmObject* model);
    virtual bool addLayer(GViewLayer* layer);
    virtual GViewLayer* findLayer(intptr_t tag) const;
    virtual bool removeLayer(GViewLayer* layer);
    virtual bool removeLayerByTag(intptr_t tag);
    virtual bool showLayer(intptr_t tag);
    virtual bool hideLayer(intptr_t tag);
    bool isLayerVisible(intptr_t tag) const;

    int32_t handleMessage(FMessage& message) override;
    // A value whose tag names a layer shows (non-zero) or hides (zero) that layer.
    void update(CmObject* sender, int32_t code) override;

private:
    FRef<CmObject> model_;
    std::vector<GViewLayer*> layers_; // children of the view, owned by the view tree
};

// A view over its whole parent, found by tag. A hidden layer is detached from its data.
class GViewLayer : public UView {
    OX_CLASS(GViewLayer, UView)
public:
    GViewLayer() = default;
    GViewLayer(const URect& rect, intptr_t tag, bool visible);
    intptr_t getTag() const { return tag_; }
    bool show() override;
    bool hide() override;

private:
    intptr_t tag_ = 0;
};

// The editing view. Owns its selection (made on first request) and holds one reference to its
// current tool; joins its unit when attached inside an edit frame. Main thread.
class GViewer : public GView {
    OX_CLASS(GViewer, GView)
public:
    // Viewer flags.
    static constexpr uint32_t kTakesTools = 0x1;
    static constexpr uint32_t kMovesVertically = 0x2;

    GViewer();
    GViewer(const URect& rect, CmObject* model);
    GViewer(const GViewer& other);
    ~GViewer() override;

    uint32_t getViewerFlags() const { return viewerFlags_; }
    void setViewerFlags(uint32_t flags) { viewerFlags_ = flags; }

    virtual GEditUnitController* getUnitController() const { return unit_; }
    virtual void setUnitController(GEditUnitController* unit);
    virtual GEditController* getEditController() const;
    // Takes over the caller's reference; the old selection is released.
    virtual void setSelection(GSelection* selection);
    virtual GSelection* getSelection();
    virtual GSelection* createSelection();
    virtual CmObject* createDragObject(GSelection* selection);
    virtual bool selectionWillChange(GSelection* selection);
    virtual bool selectionChanged(GSelection* selection);
    virtual GManipulator* forwardToViewerAt(GTool* tool, const UPoint& where);
    virtual bool endManipulation(GManipulator* manipulator);
    virtual bool trackManipulation(GManipulator* manipulator, const UPoint& where);
    virtual bool manipulateDirect(GManipulator* manipulator, const UPoint& where);
    virtual bool snapPoint(UPoint& where, CmObject* source);
    virtual CmObject* findObjectAt(const UPoint& where);
    virtual bool findObjectsInRect(const URect& rect, CmContainer& into);
    virtual bool getObjectRect(CmObject* object, URect& out);
    virtual bool getSelectionRect(GSelection* selection, URect& out);
    virtual bool setCurrentObject(CmObject* object);
    virtual bool canDropObject(const UPoint& where, CmObject* object);
    virtual bool canAcceptDrop(const UPoint& where, UDragPack* pack);
    virtual bool getFeedbackText(const UPoint& where, UDragPack* pack, CmCString& out);
    virtual bool getDragOffset(const UPoint& where, UDragPack* pack, UPoint& out);
    // Its own tool, else the nearest enclosing viewer's.
    virtual GTool* getTool() const;
    // The answer is the fresh selection when the old one had to go, else null.
    virtual GSelection* setTool(GTool* tool);
    // Refills a pack holding a selection with plain objects for targets that know no selections.
    virtual bool convertDragPack(UDragPack* pack);

    bool onMouseDown(const UPoint& where) override;
    bool onMouseUp(const UPoint&) override { return false; }
    bool onMouseMove(const UPoint& where) override;
    bool onMouseEnter(const UPoint& where) override;
    bool onMouseExit(const UPoint& where) override;
    bool onKeyDown(const UKeyCode& key) override;
    bool onKeyUp(const UKeyCode& key) override;
    bool onDragEnter(UDragPack* pack, const UPoint& where) override;
    bool onDragLeave(UDragPack* pack, const UPoint& where) override;
    bool onDragOver(const UPoint& where, UDragPack* pack) override;
    // 0 nothing done, 1 moved, 2 copied.
    bool onDrop(const UPoint& where, UDragPack* pack) override;
    void removed(UView* parent) override;
    void attached(UView* parent) override;
    int32_t handleMessage(FMessage& message) override;

    // Whether any viewer of the program is running a manipulation now.
    static bool isManipulating();

private:
    bool modifierKey(const UKeyCode& key, bool down);

    FRef<GTool> tool_;
    FRef<GSelection> selection_;
    GEditUnitController* unit_ = nullptr;
    uint32_t viewerFlags_ = 0;
};
