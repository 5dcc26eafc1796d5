// UMenuItem: an entry's text rules, state and messages, and the texts its native entry shows.
#include "frame/gui/core/umenuitem.h"

#include <cstring>

#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/utranslator.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/umenunumbers.h"
#include "platform/window/menusystem.h"

OX_UNREGISTERED_CLASS(UMenuItem)

namespace {
// A plain text longer than the limit keeps its first 96 bytes (never half a character) and "...".
void assignCut(CmCString& into, const char* text)
{
    const std::string s = text;
    if (s.size() <= static_cast<size_t>(UMenuItem::kMaxText)) {
        into.assign(text);
        return;
    }
    size_t cut = 96;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80)
        --cut;
    into.assign((s.substr(0, cut) + "...").c_str());
}

platform::MenuSystem& menuItemMenus() { return platform::MenuSystem::get(); }
} // namespace

UMenuItem::UMenuItem(UMenu* menu, const char* text, int32_t tag, CmObject* receiver, UBitmap* icon, intptr_t data,
                     bool cutText)
    : menu_(menu), icon_(FRef<UBitmap>::retain(icon)), receiver_(receiver), tag_(tag), data_(data)
{
    command_ = UMenuNumbers::global().acquire();
    if (cutText)
        assignCut(text_, text ? text : "");
    else
        text_.assign(text);
}

UMenuItem::~UMenuItem()
{
    UMenuNumbers::global().release(command_);
    if (subMenu_)
        subMenu_->setOwner(nullptr);
    subMenu_.reset();
}

bool UMenuItem::isSeparator() const { return std::strcmp(text_.getText(), kSeparatorText) == 0; }

void UMenuItem::setText(const char* text)
{
    if (text)
        assignCut(text_, text);
    updateText();
}

bool UMenuItem::setSubMenu(UMenu* subMenu)
{
    if (subMenu && menu_ && !menu_->canTake(subMenu))
        return false;
    if (subMenu_)
        subMenu_->setOwner(nullptr);
    subMenu_ = FRef<UMenu>::adopt(subMenu);
    if (subMenu_) {
        text_.assign(subMenu_->getTitle());
        subMenu_->setOwner(this);
    }
    updateText();
    return true;
}

void UMenuItem::setKey(const UKeyCode& key)
{
    key_ = key;
    updateText();
}

void UMenuItem::setMnemonic(uint16_t mnemonic)
{
    if (mnemonic == mnemonic_)
        return;
    mnemonic_ = mnemonic;
    updateText();
}

void UMenuItem::setEnabled(bool enabled)
{
    if (enabled == isEnabled())
        return;
    flags_ = enabled ? (flags_ | kEnabled) : (flags_ & ~kEnabled);
    if (menu_)
        menuItemMenus().setItemFlags(menu_->getHMENU(), index_, platform::MenuGrayed, !enabled);
}

void UMenuItem::setChecked(bool checked)
{
    if (checked == isChecked())
        return;
    flags_ = checked ? (flags_ | kChecked) : (flags_ & ~kChecked);
    if (menu_)
        menuItemMenus().setItemFlags(menu_->getHMENU(), index_, platform::MenuChecked, checked);
}

void UMenuItem::checkOnly()
{
    if (menu_)
        for (int32_t i = 0; i < menu_->countItems(); ++i)
            menu_->getItem(i)->setChecked(false);
    setChecked(true);
}

void UMenuItem::setGreyed(bool force)
{
    if (menu_)
        menuItemMenus().setItemFlags(menu_->getHMENU(), index_, platform::MenuGrayed, force || !isEnabled());
}

void UMenuItem::execute()
{
    if (!receiver_)
        return;
    FMessage message(kExecute);
    message.setObject("MenuItem", this, false);
    message.setInt("Tag", tag_);
    receiver_->handleMessage(message);
}

bool UMenuItem::queryEnabled()
{
    if (receiver_) {
        FMessage message(kQueryEnabled);
        message.setObject("MenuItem", this, false);
        message.setInt("Tag", tag_);
        return receiver_->handleMessage(message) == 1;
    }
    if (subMenu_)
        return subMenu_->update();
    return false;
}

std::string UMenuItem::keyText(const UKeyCode& key) { return key.toText(); }

std::string UMenuItem::decorate(const char* text, uint16_t mnemonic)
{
    std::string out = text ? text : "";
    if (!mnemonic)
        return out;
    if (isLanguage("jp")) {
        out += "(&";
        out += static_cast<char>(mnemonic);
        out += ')';
        return out;
    }
    const size_t at = out.find(static_cast<char>(mnemonic));
    if (at != std::string::npos && mnemonic < 128)
        out.insert(at, 1, '&');
    return out;
}

std::string UMenuItem::nativeText() const
{
    std::string out = text_.getText();
    if (!menu_ || menu_->isPlain())
        return out;
    if (!menu_->isOwnerDrawn())
        out = decorate(text_.getText(), mnemonic_);
    if (key_.character || key_.code) {
        out += '\t';
        out += keyText(key_);
    }
    return out;
}

void UMenuItem::updateText()
{
    if (!menu_ || !menuItemMenus().isMenu(menu_->getHMENU()))
        return;
    platform::MenuItem entry;
    if (!menuItemMenus().getItem(menu_->getHMENU(), index_, entry))
        return;
    entry.text = nativeText();
    if (subMenu_)
        entry.subMenu = subMenu_->getHMENU();
    menuItemMenus().setItem(menu_->getHMENU(), index_, entry);
}
