// UMenu: a popup menu of UMenuItems over a native menu of the window layer: adding, inserting and
// removing items with their column breaks, mnemonics, enable state updates, shortcut keys, the
// default item, and popping up at a screen point.
#pragma once

#include <cstdint>
#include <vector>

#include "collect/cmarray.h"
#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"
#include "frame/gui/core/umenuitem.h"
#include "frame/gui/core/upoint.h"

class UMenuBar;

// Reference-counted: made by whoever builds the menu; a menu bar or the item that holds it as
// submenu takes over that reference. It holds one reference of each of its items. Main thread; the
// shared metrics are unguarded.
class UMenu : public FShared {
    OX_ABSTRACT_CLASS(UMenu, FShared) // copies are not supported
public:
    enum Flags : int32_t {
        kFixed = 2,         // update reports the enabled state without asking the items
        kAlwaysEnabled = 4, // setEnabled(false) is refused
        kEnabled = 8,
        kAlwaysBreak = 0x10, // a menu taller than the screen gets explicit column breaks
        kAllGreyed = 0x20,  // a modal window greys the menus
        kOwnerDrawn = 0x40, // entries are measured and drawn by the program
        kPlain = 0x80,      // no mnemonics, no shortcut texts; passed on to submenus
    };
    // Called by every menu as it dies, before its items go (the application forgets the menu).
    using DestroyListener = void (*)(UMenu* menu);

    explicit UMenu(const char* title = nullptr, int32_t flags = 0);
    // The same, then one item per text of the null-terminated list (tag 0, no receiver).
    UMenu(const char* title, const char* const* texts, int32_t flags);
    ~UMenu() override;
    UMenu(const UMenu&) = delete;
    UMenu& operator=(const UMenu&) = delete;

    static void setDestroyListener(DestroyListener listener);

    // Null for a null text; "~-~" makes a separator.
    UMenuItem* addItem(const char* text, int32_t tag = 0, CmObject* receiver = nullptr, UBitmap* icon = nullptr,
                       intptr_t data = 0);
    // Takes over the caller's reference of the submenu; null (nothing changed) for a null menu, one
    // owned elsewhere already, or one that holds this menu.
    UMenuItem* addSubMenu(UMenu* subMenu);
    // Position 0..count; null for a null text or a position outside.
    UMenuItem* insertItem(int32_t position, const char* text, int32_t tag = 0, CmObject* receiver = nullptr,
                          UBitmap* icon = nullptr, intptr_t data = 0);
    UMenuItem* insertSubMenu(UMenu* subMenu, int32_t position);
    // False for an item of another menu.
    bool removeItem(UMenuItem* item);
    bool removeAllItems();

    int32_t countItems() const { return items_.getCount(); }
    // Null outside the menu.
    UMenuItem* getItem(int32_t index) const { return static_cast<UMenuItem*>(items_.at(index)); }
    const CmArray& getItems() const { return items_; }
    UMenuItem* findItemByTag(int32_t tag) const;
    // By tag or by command number: each item's submenu first, then the item.
    UMenuItem* findItem(int32_t value, bool byTag) const;
    UMenuItem* findItemByText(const char* text) const;

    const CmCString& getTitle() const { return title_; }
    void setTitle(const char* title);
    uint16_t getMnemonic() const { return mnemonic_; }
    void setMnemonic(uint16_t mnemonic);
    uint32_t getHMENU() const { return hmenu_; }
    int32_t getMenuNumber() const { return static_cast<int32_t>(hmenu_); }
    int32_t getFlags() const { return flags_; }
    // Sets or clears flags (kAlwaysBreak, kPlain) of a menu made elsewhere.
    void setFlags(int32_t flags, bool on) { flags_ = on ? (flags_ | flags) : (flags_ & ~flags); }
    bool isEnabled() const { return (flags_ & kEnabled) != 0; }
    bool isPlain() const { return (flags_ & kPlain) != 0; }
    bool isOwnerDrawn() const { return (flags_ & kOwnerDrawn) != 0; }
    // The UMenuItem that holds the menu, or the UMenuBar, or null.
    CmObject* getOwner() const { return owner_; }
    int32_t getColumnHeight() const { return columnHeight_; }

    // False when refusing to disable an always-enabled menu.
    bool setEnabled(bool enabled);
    void setAllGreyed(bool greyed);
    // Asks the items for their state; answers the menu's enabled state.
    bool update();
    using FShared::update;
    void assignMnemonics();
    // Executes the item with the command number; false when there is none.
    bool executeCommand(int32_t command);
    // Executes the first item (submenus searched in place) whose shortcut is the key.
    bool handleKey(const UKeyCode& key);
    bool setDefaultItem(UMenuItem* item);
    // Runs the menu at a screen point: checks the item at indexToCheck (-1: none), makes the item
    // with defaultTag (0: none) the default one, and executes the chosen item. Answers the chosen
    // item's index (its tag in tagOut), or -1 with tagOut untouched.
    int32_t popup(const UPoint& where, int32_t indexToCheck = -1, int32_t* tagOut = nullptr, int32_t defaultTag = 0);

    // The shared metrics, recomputed by every constructor: an item's and a separator's height and the
    // usable screen height.
    static int32_t getItemHeight();
    static int32_t getSeparatorHeight();
    static int32_t getScreenHeight();
    // The menu that shows as a native menu, or null.
    static UMenu* fromHandle(uint32_t hmenu);

    // Writes the menu's own entry in its owner (title and mnemonic).
    void updateTitleItem();

private:
    friend class UMenuBar;
    friend class UMenuItem;
    void setOwner(CmObject* owner) { owner_ = owner; }
    void renumber();
    // Adds an item's height to the column; true when the column overflowed and starts again.
    bool growColumn(int32_t height, bool restartAtZero);
    bool holdsMenu(const UMenu* menu) const;
    bool canTake(const UMenu* subMenu) const;
    UMenuItem* makeEntry(UMenu* subMenu);
    static void recomputeMetrics(bool alwaysLeading);
    // The first letter of the text not used yet (which then is); 0 when none is free.
    static uint16_t pickMnemonic(const char* text, std::vector<char>& used);

    CmArray items_{10, 5};
    CmCString title_;
    uint16_t mnemonic_ = 0;
    uint32_t hmenu_ = 0;
    CmObject* owner_ = nullptr;
    int32_t flags_ = 0;
    int32_t columnHeight_ = 0;
};
