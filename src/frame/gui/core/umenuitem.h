// UMenuItem: one entry of a UMenu: its text, shortcut key and mnemonic, tag, receiver, icon,
// submenu, state, and the command number of its native entry.
#pragma once

#include <cstdint>
#include <string>

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"
#include "frame/base/fmessageids.h"
#include "frame/base/fref.h"
#include "frame/gui/core/ukeycode.h"

class UBitmap;
class UMenu;

// Made only by its UMenu, which holds the one reference made with it and releases it on removal; an
// item lives in exactly one menu. It owns its submenu and retains its icon; the receiver is not
// retained and must outlive the item or remove it. Main thread.
class UMenuItem : public FShared {
    OX_ABSTRACT_CLASS(UMenuItem, FShared) // copies are not supported
public:
    // Messages to the receiver, with "MenuItem" (this item) and "Tag".
    static constexpr int32_t kExecute = FMessageId::kMenuItem;
    static constexpr int32_t kQueryEnabled = FMessageId::kQueryEnabled; // the answer 1 means enabled

    enum Flags : int32_t { kEnabled = 1, kChecked = 2, kFixedState = 4 };
    static constexpr const char* kSeparatorText = "~-~";
    // Plain texts longer than this are cut to 96 characters and "...".
    static constexpr int32_t kMaxText = 100;

    UMenuItem(UMenu* menu, const char* text, int32_t tag, CmObject* receiver, UBitmap* icon, intptr_t data,
              bool cutText = true);
    ~UMenuItem() override;
    UMenuItem(const UMenuItem&) = delete;
    UMenuItem& operator=(const UMenuItem&) = delete;

    const CmCString& getText() const { return text_; }
    void setText(const char* text);
    int32_t getTag() const { return tag_; }
    void setTag(int32_t tag) { tag_ = tag; }
    int32_t getIndex() const { return index_; }
    UMenu* getMenu() const { return menu_; }
    UMenu* getSubMenu() const { return subMenu_.get(); }
    // Releases the old submenu and takes over the caller's reference of the new one; false (nothing
    // changed) for a menu that is already owned elsewhere or would contain itself.
    bool setSubMenu(UMenu* subMenu);
    CmObject* getReceiver() const { return receiver_; }
    void setReceiver(CmObject* receiver) { receiver_ = receiver; }
    UBitmap* getIcon() const { return icon_.get(); }
    int32_t getCommand() const { return command_; }
    intptr_t getData() const { return data_; }
    int32_t getFlags() const { return flags_; }
    void setFixedState(bool fixed) { flags_ = fixed ? (flags_ | kFixedState) : (flags_ & ~kFixedState); }
    bool isSeparator() const;

    const UKeyCode& getKey() const { return key_; }
    void setKey(const UKeyCode& key);
    uint16_t getMnemonic() const { return mnemonic_; }
    void setMnemonic(uint16_t mnemonic);

    bool isEnabled() const { return (flags_ & kEnabled) != 0; }
    void setEnabled(bool enabled);
    bool isChecked() const { return (flags_ & kChecked) != 0; }
    void setChecked(bool checked);
    // Clears the check mark of every item of the menu, then checks this one.
    void checkOnly();
    // Greys the native entry when forced or when the item is disabled; the item's own state stays.
    void setGreyed(bool force);

    // Message 1002 to the receiver (nothing without one).
    void execute();
    // Message 1003 to the receiver; without one, a submenu entry answers its submenu's update.
    bool queryEnabled();

    // The text the native entry shows: with the mnemonic marked and the key text after a tab,
    // unless the menu is plain.
    std::string nativeText() const;
    // Writes the text to the native entry.
    void updateText();

    // The key as menus show it, its untranslated text form ("Ctrl+S", "Alt+Del"); "" for no key.
    static std::string keyText(const UKeyCode& key);
    // A title decorated with a mnemonic as menus show it ("&" before the letter, or "(&X)" appended
    // in Japanese).
    static std::string decorate(const char* text, uint16_t mnemonic);

private:
    friend class UMenu;
    void setIndex(int32_t index) { index_ = index; }
    void setMenu(UMenu* menu) { menu_ = menu; }

    UMenu* menu_ = nullptr;
    FRef<UMenu> subMenu_;
    CmCString text_;
    FRef<UBitmap> icon_;
    CmObject* receiver_ = nullptr;
    int32_t command_ = 0;
    int16_t index_ = 0;
    int32_t tag_ = 0;
    int32_t flags_ = kEnabled;
    UKeyCode key_;
    uint16_t mnemonic_ = 0;
    intptr_t data_ = 0;
};
