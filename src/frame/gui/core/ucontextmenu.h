// UContextMenu: a popup menu built on demand by the view where it was asked for and by each of its
// ancestors in turn (message 2005), with items bound to commands and to actions.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/cmobject.h"
#include "frame/base/fmessageids.h"

class GAction;
class UBitmap;
class UMenu;
class UMenuItem;
class UView;

// Not reference-counted: the caller makes one for a single popup and deletes it right after popup
// returns. It owns its menu and retains the actions of its action items; the owner is not retained
// and must outlive it. Main thread.
class UContextMenu : public CmObject {
    OX_ABSTRACT_CLASS(UContextMenu, CmObject) // copies are not supported
public:
    // The request sent to each asked view, with "ContextMenu", "BaseView", "Window" and "Where".
    static constexpr int32_t kContextMenuRequest = FMessageId::kContextMenuRequest;
    // Makes a menu item bound to a command (the editing application's addCommandItem).
    using CommandItemMaker = UMenuItem* (*)(UMenu* menu, const char* category, const char* name, const char* title,
                                            int32_t tag, UBitmap* icon, intptr_t data);

    explicit UContextMenu(const char* title = "", UView* owner = nullptr);
    ~UContextMenu() override;
    UContextMenu(const UContextMenu&) = delete;
    UContextMenu& operator=(const UContextMenu&) = delete;

    // Installed by the editing application; without it, command items cannot be made.
    static void setCommandItemMaker(CommandItemMaker maker);
    static CommandItemMaker getCommandItemMaker();

    int32_t countItems() const;
    UMenu* getMenu() const { return menu_; }
    UView* getOwner() const { return owner_; }
    // A command item (title null: the name), or null while the application makes none.
    UMenuItem* addCommand(const char* category, const char* name, const char* title = nullptr, int32_t tag = 0,
                          UBitmap* icon = nullptr, intptr_t data = 0);
    // "~-~" makes a separator.
    UMenuItem* addItem(const char* text, int32_t tag = 0, CmObject* receiver = nullptr, UBitmap* icon = nullptr,
                       intptr_t data = 0);
    // Null for a null submenu; takes over the caller's reference otherwise.
    UMenuItem* addSubMenu(UMenu* subMenu);
    // An item that sends the action to the owner (message 2000) when chosen; null for a null action.
    UMenuItem* addAction(GAction* action, const char* text, UBitmap* icon = nullptr, intptr_t data = 0);
    int32_t countActions() const { return static_cast<int32_t>(actions_.size()); }

    // A chosen action item (1002): the owner's answer to message 2000 with its action; else 0.
    int32_t handleMessage(FMessage& message) override;
    // Asks the view and its ancestors for items, then shows the menu at the mouse or at the view's
    // corner and executes the chosen item. False when a view cancelled, or nothing was shown and no
    // view answered 1.
    bool popup(UView* view, bool atMouse);

private:
    UMenu* menu_ = nullptr;
    UView* owner_ = nullptr;
    std::vector<GAction*> actions_; // one reference each
};
