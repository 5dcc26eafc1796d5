// PPanelMaker: one device panel registered with the studio: its name (also its command), the
// function that builds its view, and the view while it is open. It takes part in window layouts.
#pragma once

#include "devices/pstudiowindows.h"
#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"
#include "frame/gui/core/uwindowfactory.h"

class UView;
class UWindow;

// Reference-counted; the studio's panel list holds it. Main thread. A dependent of its view while
// the view exists; destroying the maker closes the view's window.
class PPanelMaker : public FShared, public UWindowFactory {
    OX_CLASS(PPanelMaker, FShared)
public:
    PPanelMaker() = default;
    PPanelMaker(const char* name, PStudioWindows::PanelCreator create, void* userData);
    PPanelMaker(const PPanelMaker& other);
    PPanelMaker& operator=(const PPanelMaker&) = delete;
    ~PPanelMaker() override;

    // By name: 0 equal, 1 when the other's name sorts first, -1 otherwise.
    int32_t compare(const CmObject* other) const override;
    // The view going away (code 2) is forgotten.
    void update(CmObject* sender, int32_t code) override;

    const char* getFactoryID() const override { return name_.getText() ? name_.getText() : ""; }
    bool ownsWindow(UWindow* window) override;
    bool belongsTo(UWindow* window, CmObject* context) override;
    // The open panel's window, else a new one (not shown).
    UWindow* createWindow(CmObject* context) override;

    // Builds the view and its window (shown when asked); null when the function makes no view.
    UWindow* openWindow(bool show);
    // Closes the open panel's window and forgets the view.
    void closeWindow();
    UWindow* getWindow() const;
    UView* getView() const { return view_; }
    const CmCString& getName() const { return name_; }
    PStudioWindows::PanelCreator getCreator() const { return create_; }

private:
    void forgetView();

    CmCString name_;
    PStudioWindows::PanelCreator create_ = nullptr;
    void* userData_ = nullptr;
    UView* view_ = nullptr; // not retained: its window holds it
};
