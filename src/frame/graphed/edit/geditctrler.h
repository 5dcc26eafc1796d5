// GEditController, the controller of one editor window (its units, window, tool bar, undo
// processor and message routing), and GEditFrame, the view that holds one unit's views.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"
#include "frame/base/fref.h"
#include "frame/base/uskindelegate.h"
#include "frame/gui/core/uview.h"

class FDefaults;
class GAction;
class GActionProcessorBase;
class GEditUnitController;
class GTool;
class GToolGroup;
class GViewer;
class UContextMenu;
class UDocWindow;
class UMenu;
class UWindow;

// Reference counted (1 after construction); the window holds its delegate (a reference to the
// controller). Owns its units (the first is the active one) and its action processor. Main thread.
class GEditController : public FShared, public USkinDelegate {
    OX_ABSTRACT_CLASS(GEditController, FShared) // one controller per window: never copied
public:
    GEditController();
    GEditController(const GEditController&) = delete;
    GEditController& operator=(const GEditController&) = delete;
    ~GEditController() override;

    virtual UDocWindow* createWindow(const URect& rect, int32_t style);
    virtual UView* createFrame(const URect& rect);
    virtual UView* createToolBar();
    virtual UView* createUnitView(const URect& rect);
    virtual bool getSizeLimits(URect& limits);
    virtual void windowResized(const URect& oldSize, const URect& bounds) { (void)oldSize, (void)bounds; }
    virtual bool getTitle(CmCString& out);
    virtual bool getSettingsKey(CmCString& name, int32_t& number);
    virtual void updateTitle();
    virtual bool getBaseViewName(CmCString& out);
    // Takes over the caller's reference; false for a unit already there.
    virtual bool addUnit(GEditUnitController* unit);
    virtual bool removeUnit(GEditUnitController* unit);
    virtual bool setActiveUnit(GEditUnitController* unit);
    // The own processor, else the application's.
    virtual GActionProcessorBase* getActionProcessor() const;
    // Takes over the caller's reference.
    virtual void setActionProcessor(GActionProcessorBase* processor);
    virtual void setManipulating(bool manipulating) { (void)manipulating; }
    virtual int32_t onActivate(bool active);
    virtual bool installToolBar(UView* toolBar, UView* baseView);
    virtual void setTool(GTool* tool);
    virtual bool handleToolCommand(GAction* action, bool queryOnly);

    GEditUnitController* getUnit(int32_t index) const;
    GEditUnitController* getActiveUnit() const { return units_.empty() ? nullptr : units_.front(); }
    int32_t countUnits() const { return static_cast<int32_t>(units_.size()); }
    UWindow* getWindow() const;
    GToolGroup* getToolGroup() const;
    FDefaults* getSettings();
    void updateToolCursor();
    void addMenuCommands(UContextMenu* contextMenu, UMenu* menu, bool& needSeparator, UMenu* target);
    void addToolCommands(UContextMenu* contextMenu, GToolGroup* group);

    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;
    int32_t handleMessage(FMessage& message) override;
    // The window's messages: a resize becomes windowResized, the rest goes to handleMessage.
    int32_t handleWindowMessage(FMessage& message);

    // The delegate.
    void retainDelegate() override { retain(); }
    void releaseDelegate() override { release(); }
    CmObject* getOwner() override { return this; }
    UValue* getValue(const char*) override { return nullptr; }

private:
    int32_t forward(FMessage& message);
    void buildContextMenu(FMessage& message);

    std::vector<GEditUnitController*> units_;         // one reference each
    FRef<GActionProcessorBase> actionProcessor_;
};

// The view of one unit: activates the unit on a press or a context menu. Main thread.
class GEditFrame : public UView {
    OX_CLASS(GEditFrame, UView)
public:
    GEditFrame() = default;
    GEditFrame(const URect& rect, GEditUnitController* unit);

    bool onMouseDown(const UPoint& where) override;
    int32_t handleMessage(FMessage& message) override;
    GEditUnitController* getUnit() const { return unit_; }
    GEditController* getEditController() const;
    GViewer* findViewerUnderMouse() const;

private:
    GEditUnitController* unit_ = nullptr; // not owned
};
