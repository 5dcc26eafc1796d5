// GEditUnitController, the controller of one independent part of an editor window (its views,
// title, minimum size, tool bar and settings), and parseEdgeName for the navigation commands.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"
#include "frame/base/uskindelegate.h"
#include "frame/gui/core/urect.h"

class FDefaults;
class GEditController;
class GTool;
class GViewer;
class UView;

// Reference counted (1 after construction); owned by its edit controller once added. Its views and
// frame belong to the window's view tree: the unit only points to them. Main thread.
class GEditUnitController : public FShared, public USkinDelegate {
    OX_CLASS(GEditUnitController, FShared)
public:
    GEditUnitController() = default;
    GEditUnitController(const GEditUnitController& other) = default;
    ~GEditUnitController() override;

    using USkinDelegate::createView; // the skin's view hook stays reachable beside the unit's own
    virtual UView* createView(const URect& rect);
    virtual int32_t getDefaultHeight() { return 300; }
    // The smallest window size, height first; false in the base.
    virtual bool getPreferredSize(int32_t& minHeight, int32_t& minWidth);
    virtual UView* createToolBar() { return nullptr; }
    virtual bool getTitle(CmCString& out);
    virtual bool getBaseViewName(CmCString& out);
    // The unit's class name and 0.
    virtual bool getSettingsKey(CmCString& name, int32_t& number);
    virtual void updateTitle(bool active);
    virtual void activate();
    virtual bool isActive() const;
    virtual void onActivate(bool active) { (void)active; }
    virtual bool canClose() { return true; }
    // True also when the viewer was already there.
    virtual bool addView(GViewer* viewer);
    virtual bool removeView(GViewer* viewer);
    virtual GViewer* getView(int32_t index) const;
    virtual UView* getFocusView() const;
    virtual bool invalidateViews();
    virtual UView* getFrame() const { return frame_; }
    virtual GEditController* getController() const { return controller_; }
    virtual void setController(GEditController* controller) { controller_ = controller; }
    virtual void setFrame(UView* frame) { frame_ = frame; }
    // Each viewer that takes tools gets its own clone of the tool.
    virtual bool setTool(GTool* tool);

    int32_t countViews() const { return static_cast<int32_t>(views_.size()); }
    // The preferences section named by the settings key; null without a key.
    FDefaults* getSettings();
    UView* getWindow() const;

    void update(CmObject* sender, int32_t code) override;
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;
    int32_t handleMessage(FMessage& message) override;

    // The delegate: retain, release and owner act on the unit.
    void retainDelegate() override { retain(); }
    void releaseDelegate() override { release(); }
    CmObject* getOwner() override { return this; }
    UValue* getValue(const char*) override { return nullptr; }

private:
    GEditController* controller_ = nullptr; // not owned
    UView* frame_ = nullptr;                // not owned
    std::vector<GViewer*> views_;           // not owned
};

// The direction of a navigation command's name: 11 left, 12 up, 13 right, 14 down; add extends the
// selection. False for any other name.
bool parseEdgeName(const char* name, int32_t& code, bool& add);
