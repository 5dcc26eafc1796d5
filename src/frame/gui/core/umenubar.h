// UMenuBar: the menu bar of the frame window or of a window: its menus, their titles with
// mnemonics, commands and shortcut keys reaching the menus, greying while a modal window runs, and
// the update of the menus' enabled state.
#pragma once

#include <cstdint>

#include "collect/cmarray.h"
#include "frame/base/cmobject.h"
#include "frame/gui/core/ukeycode.h"

class UMenu;
class UWindow;

// Reference-counted; the controller or the window that shows it holds it. It holds one reference of
// each of its menus (taken over from addMenu). Main thread.
class UMenuBar : public FShared {
    OX_ABSTRACT_CLASS(UMenuBar, FShared) // copies are not supported
public:
    enum Flags : int32_t { kAttached = 1, kUpdatePending = 2 };

    UMenuBar();
    ~UMenuBar() override;
    UMenuBar(const UMenuBar&) = delete;
    UMenuBar& operator=(const UMenuBar&) = delete;

    // The window layer's frame window, where bars attached to no window show.
    static void setFrameWindow(uint32_t window);
    static uint32_t getFrameWindow();
    // The bar of a window of the layer (attached bars only), or null.
    static UMenuBar* fromWindow(uint32_t window);

    // Takes over the caller's reference; false for null or a menu owned elsewhere already.
    bool addMenu(UMenu* menu);
    bool addFixedMenu(UMenu* menu);
    UMenu* getFixedMenu() const { return fixedMenu_; }
    // Hands the menu back to the caller without releasing it; false when it is not in the bar.
    bool removeMenu(UMenu* menu);
    int32_t countMenus() const { return menus_.getCount(); }
    UMenu* getMenu(int32_t index) const;
    UMenu* findMenu(int32_t menuNumber) const;
    // An iterator over the menus, owned by the caller.
    virtual CmIterator* createIterator() const { return menus_.createIterator(); }

    // Shows the bar in the window (null: the frame window).
    bool attach(UWindow* window);
    void detach();
    bool isAttached() const { return (flags_ & kAttached) != 0; }
    UWindow* getWindow() const { return window_; }
    uint32_t getHMENU() const { return hmenu_; }
    uint32_t getShownIn() const { return shownIn_; }

    // The commands of the bar's Window menu (message 1002 with its "Tag"): 0 for any other
    // message, -1 when the bar has no Window menu, else 1.
    int32_t handleMessage(FMessage& message) override;

    bool executeCommand(int32_t command);
    bool handleKey(const UKeyCode& key);
    bool setAllGreyed(bool greyed);
    void setUpdatePending() { flags_ |= kUpdatePending; }
    bool isUpdatePending() const { return (flags_ & kUpdatePending) != 0; }
    void update();
    using FShared::update;
    void assignMnemonics();
    // Draws the bar again where it shows.
    void redraw();

    // Opens a menu of the bar from the keyboard (its first item selected) and runs it; false when
    // the bar is not shown.
    bool trackMenu(int32_t index);

private:
    friend class UMenu;
    int32_t indexOf(const UMenu* menu) const;

    CmArray menus_{10, 5};
    UMenu* fixedMenu_ = nullptr;
    int32_t flags_ = 0;
    uint32_t hmenu_ = 0;
    UWindow* window_ = nullptr;
    uint32_t shownIn_ = 0; // the layer window the bar shows in
};
