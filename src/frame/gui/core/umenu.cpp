// UMenu: items and their native entries, columns, mnemonics, updates, keys and the popup.
#include "frame/gui/core/umenu.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "frame/base/fclass.h"
#include "frame/base/utranslator.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/umenubar.h"
#include "frame/gui/core/umenuclient.h"
#include "platform/draw/drawsurface.h"
#include "platform/window/menusystem.h"
#include "platform/window/windowsystem.h"

OX_REGISTER_CLASS(UMenu, 1)

namespace {
int32_t itemHeight = platform::MenuSystem::kMenuHeight;
int32_t separatorHeight = platform::MenuSystem::kMenuHeight / 2;
int32_t screenHeight = 740;
UMenu::DestroyListener destroyListener = nullptr;

std::unordered_map<uint32_t, UMenu*>& shownMenus()
{
    static std::unordered_map<uint32_t, UMenu*> menus;
    return menus;
}

platform::MenuSystem& menus() { return platform::MenuSystem::get(); }

bool isAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool isBar(const CmObject* owner) { return owner && owner->isKindOf<UMenuBar>(); }
} // namespace

void UMenu::recomputeMetrics(bool alwaysLeading)
{
    platform::DrawSurface probe(1, 1);
    probe.setFont(platform::MenuSystem::menuFont());
    const platform::TextMetrics m = probe.textMetrics();
    const int32_t height = alwaysLeading || m.leading ? m.height + m.leading + 1 : m.height + 3;
    itemHeight = std::max(height, platform::MenuSystem::kMenuHeight);
    separatorHeight = platform::MenuSystem::kMenuHeight / 2;
    screenHeight = menus().screenHeight();
}

int32_t UMenu::getItemHeight() { return itemHeight; }
int32_t UMenu::getSeparatorHeight() { return separatorHeight; }
int32_t UMenu::getScreenHeight() { return screenHeight; }
void UMenu::setDestroyListener(DestroyListener listener) { destroyListener = listener; }

UMenu* UMenu::fromHandle(uint32_t hmenu)
{
    const auto it = shownMenus().find(hmenu);
    return it == shownMenus().end() ? nullptr : it->second;
}

UMenu::UMenu(const char* title, int32_t flags) : title_(title), flags_((flags | kEnabled) & ~kFixed)
{
    UMenuClient::install();
    recomputeMetrics(false);
    hmenu_ = menus().createPopupMenu();
    shownMenus()[hmenu_] = this;
}

UMenu::UMenu(const char* title, const char* const* texts, int32_t flags) : title_(title), flags_((flags | kEnabled) & ~kFixed)
{
    UMenuClient::install();
    recomputeMetrics(true);
    hmenu_ = menus().createPopupMenu();
    shownMenus()[hmenu_] = this;
    for (; texts && *texts; ++texts)
        addItem(*texts);
}

UMenu::~UMenu()
{
    if (destroyListener)
        destroyListener(this);
    while (countItems() > 0) {
        UMenuItem* item = getItem(countItems() - 1);
        items_.removeAt(countItems() - 1);
        item->setMenu(nullptr);
        item->release();
    }
    menus().destroyMenu(hmenu_);
    shownMenus().erase(hmenu_);
}

void UMenu::renumber()
{
    for (int32_t i = 0; i < countItems(); ++i)
        getItem(i)->setIndex(i);
}

bool UMenu::growColumn(int32_t height, bool restartAtZero)
{
    columnHeight_ += height;
    if (columnHeight_ <= screenHeight)
        return false;
    columnHeight_ = restartAtZero ? 0 : height;
    return true;
}

bool UMenu::holdsMenu(const UMenu* menu) const
{
    for (int32_t i = 0; i < countItems(); ++i) {
        const UMenu* sub = getItem(i)->getSubMenu();
        if (sub && (sub == menu || sub->holdsMenu(menu)))
            return true;
    }
    return false;
}

bool UMenu::canTake(const UMenu* subMenu) const
{
    // A menu has one owner, and a menu inside itself would open and free itself without end.
    return subMenu && !subMenu->owner_ && subMenu != this && !subMenu->holdsMenu(this);
}

UMenuItem* UMenu::addItem(const char* text, int32_t tag, CmObject* receiver, UBitmap* icon, intptr_t data)
{
    if (!text)
        return nullptr;
    auto* item = new UMenuItem(this, text, tag, receiver, icon, data);
    items_.add(item);
    renumber();

    const bool separator = item->isSeparator();
    const bool overflow = growColumn(separator ? separatorHeight : itemHeight, false);
    // The layer breaks columns of a tall menu by itself; explicit breaks are asked for by the flag.
    const uint32_t breakFlag = overflow && (flags_ & kAlwaysBreak) ? platform::MenuColumnBreak : 0;

    platform::MenuItem entry;
    if (isOwnerDrawn()) {
        entry.flags = platform::MenuOwnerDraw | (separator ? platform::MenuSeparator : breakFlag);
        entry.id = separator ? 0 : static_cast<uint32_t>(item->getCommand());
        entry.data = reinterpret_cast<uintptr_t>(item);
    } else if (separator) {
        entry.flags = platform::MenuSeparator;
    } else if (icon) {
        entry.flags = platform::MenuIcon | (item->isEnabled() ? 0 : platform::MenuGrayed);
        entry.id = static_cast<uint32_t>(item->getCommand());
        entry.text = item->getText().getText();
        entry.data = reinterpret_cast<uintptr_t>(icon);
    } else {
        entry.flags = breakFlag;
        entry.id = static_cast<uint32_t>(item->getCommand());
        entry.text = item->getText().getText();
    }
    menus().insertItem(hmenu_, -1, entry);
    assignMnemonics();
    return item;
}

UMenuItem* UMenu::makeEntry(UMenu* subMenu)
{
    if (isPlain())
        subMenu->flags_ |= kPlain;
    else
        subMenu->flags_ &= ~kPlain;
    auto* entry = new UMenuItem(this, subMenu->getTitle().getText(), 0, nullptr, nullptr, 0, false);
    entry->subMenu_ = FRef<UMenu>::adopt(subMenu);
    subMenu->setOwner(entry);
    return entry;
}

UMenuItem* UMenu::addSubMenu(UMenu* subMenu)
{
    if (!canTake(subMenu))
        return nullptr;
    UMenuItem* entry = makeEntry(subMenu);
    items_.add(entry);
    renumber();
    assignMnemonics();
    growColumn(itemHeight, true);

    platform::MenuItem native;
    native.id = static_cast<uint32_t>(entry->getCommand());
    native.subMenu = subMenu->getHMENU();
    if (isOwnerDrawn()) {
        native.flags = platform::MenuOwnerDraw;
        native.data = reinterpret_cast<uintptr_t>(entry);
    } else {
        native.text = entry->nativeText();
    }
    if (!subMenu->isEnabled())
        native.flags |= platform::MenuGrayed;
    menus().insertItem(hmenu_, -1, native);
    return entry;
}

UMenuItem* UMenu::insertItem(int32_t position, const char* text, int32_t tag, CmObject* receiver, UBitmap* icon,
                             intptr_t data)
{
    if (!text || position < 0 || position > countItems())
        return nullptr;
    auto* item = new UMenuItem(this, text, tag, receiver, icon, data);
    items_.insertAt(position, item);
    renumber();
    // Inserted entries neither count in the column nor break it, and show no icon.
    platform::MenuItem entry;
    const bool separator = item->isSeparator();
    if (isOwnerDrawn()) {
        entry.flags = platform::MenuOwnerDraw | (separator ? platform::MenuSeparator : 0);
        entry.id = separator ? 0 : static_cast<uint32_t>(item->getCommand());
        entry.data = reinterpret_cast<uintptr_t>(item);
    } else if (separator) {
        entry.flags = platform::MenuSeparator;
    } else {
        entry.id = static_cast<uint32_t>(item->getCommand());
        entry.text = text;
    }
    menus().insertItem(hmenu_, position, entry);
    assignMnemonics();
    return item;
}

UMenuItem* UMenu::insertSubMenu(UMenu* subMenu, int32_t position)
{
    if (!canTake(subMenu) || position < 0 || position > countItems())
        return nullptr;
    UMenuItem* entry = makeEntry(subMenu);
    items_.insertAt(position, entry);
    renumber();
    platform::MenuItem native;
    native.id = static_cast<uint32_t>(entry->getCommand());
    native.subMenu = subMenu->getHMENU();
    native.flags = subMenu->isEnabled() ? 0 : platform::MenuGrayed;
    if (isOwnerDrawn()) {
        native.flags |= platform::MenuOwnerDraw;
        native.data = reinterpret_cast<uintptr_t>(entry);
    } else {
        native.text = entry->nativeText();
    }
    menus().insertItem(hmenu_, position, native);
    // Mnemonics rewrite the native texts by position: only once the native menu has the entry too.
    assignMnemonics();
    return entry;
}

bool UMenu::removeItem(UMenuItem* item)
{
    const int32_t position = item ? items_.findObject(item) : -1;
    if (position < 0)
        return false;
    menus().removeItem(hmenu_, position);
    columnHeight_ = std::max(0, columnHeight_ - (item->isSeparator() ? separatorHeight : itemHeight));
    items_.removeAt(position);
    renumber();
    assignMnemonics();
    item->setMenu(nullptr);
    item->release();
    return true;
}

bool UMenu::removeAllItems()
{
    while (countItems() > 0)
        removeItem(getItem(0));
    columnHeight_ = 0;
    return true;
}

UMenuItem* UMenu::findItemByTag(int32_t tag) const
{
    for (int32_t i = 0; i < countItems(); ++i)
        if (getItem(i)->getTag() == tag)
            return getItem(i);
    for (int32_t i = 0; i < countItems(); ++i)
        if (UMenu* sub = getItem(i)->getSubMenu())
            if (UMenuItem* found = sub->findItemByTag(tag))
                return found;
    return nullptr;
}

UMenuItem* UMenu::findItem(int32_t value, bool byTag) const
{
    for (int32_t i = 0; i < countItems(); ++i) {
        UMenuItem* item = getItem(i);
        if (UMenu* sub = item->getSubMenu())
            if (UMenuItem* found = sub->findItem(value, byTag))
                return found;
        if ((byTag ? item->getTag() : item->getCommand()) == value)
            return item;
    }
    return nullptr;
}

UMenuItem* UMenu::findItemByText(const char* text) const
{
    for (int32_t i = 0; i < countItems(); ++i)
        if (getItem(i)->getText().compare(text) == 0)
            return getItem(i);
    return nullptr;
}

void UMenu::setTitle(const char* title)
{
    if (title)
        title_.assign(title);
    updateTitleItem();
}

void UMenu::setMnemonic(uint16_t mnemonic)
{
    if (mnemonic == mnemonic_)
        return;
    mnemonic_ = mnemonic;
    updateTitleItem();
}

void UMenu::updateTitleItem()
{
    if (!owner_)
        return;
    const std::string text = isPlain() ? std::string(title_.getText()) : UMenuItem::decorate(title_.getText(), mnemonic_);
    uint32_t parent = 0;
    int32_t position = -1;
    UMenuBar* bar = nullptr;
    if (isBar(owner_)) {
        bar = static_cast<UMenuBar*>(owner_);
        parent = bar->getHMENU();
        position = bar->indexOf(this);
    } else {
        auto* item = static_cast<UMenuItem*>(owner_);
        if (!item->getMenu())
            return;
        parent = item->getMenu()->getHMENU();
        position = item->getIndex();
    }
    platform::MenuItem entry;
    if (!menus().getItem(parent, position, entry))
        return;
    entry.text = text;
    menus().setItem(parent, position, entry);
    if (bar)
        bar->redraw();
}

bool UMenu::setEnabled(bool enabled)
{
    if (!enabled && (flags_ & kAlwaysEnabled))
        return false;
    if (enabled == isEnabled())
        return true;
    flags_ = enabled ? (flags_ | kEnabled) : (flags_ & ~kEnabled);
    if (isBar(owner_)) {
        auto* bar = static_cast<UMenuBar*>(owner_);
        menus().setItemFlags(bar->getHMENU(), bar->indexOf(this), platform::MenuGrayed, !enabled);
        bar->redraw();
    } else if (owner_) {
        static_cast<UMenuItem*>(owner_)->setEnabled(enabled);
    }
    return true;
}

void UMenu::setAllGreyed(bool greyed)
{
    flags_ = greyed ? (flags_ | kAllGreyed) : (flags_ & ~kAllGreyed);
    for (int32_t i = 0; i < countItems(); ++i)
        getItem(i)->setGreyed(greyed);
    menus().drawMenuBar(UMenuBar::getFrameWindow());
}

bool UMenu::update()
{
    if (flags_ & kAllGreyed)
        return false;
    if (flags_ & kFixed)
        return isEnabled();
    for (int32_t i = 0; i < countItems(); ++i) {
        UMenuItem* item = getItem(i);
        if (item->getFlags() & UMenuItem::kFixedState)
            continue;
        if (item->queryEnabled())
            item->setEnabled(true);
        else if (!item->getSubMenu())
            item->setEnabled(false);
    }
    if (!isBar(owner_))
        setEnabled(countItems() > 0);
    return isEnabled();
}

uint16_t UMenu::pickMnemonic(const char* text, std::vector<char>& used)
{
    // In Japanese the letter comes from the English text the shown one translates, in upper case.
    const bool japanese = isLanguage("jp");
    if (japanese)
        text = UTranslator::get().findUntranslated(text);
    for (const char* c = text; c && *c; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (!isAsciiLetter(byte))
            continue;
        const char candidate = japanese ? static_cast<char>(std::toupper(byte)) : *c;
        if (std::find(used.begin(), used.end(), candidate) != used.end())
            continue;
        used.push_back(candidate);
        return static_cast<unsigned char>(candidate);
    }
    return 0;
}

void UMenu::assignMnemonics()
{
    if (isPlain())
        return;
    std::vector<char> used;
    for (int32_t i = 0; i < countItems(); ++i)
        getItem(i)->setMnemonic(pickMnemonic(getItem(i)->getText().getText(), used));
}

bool UMenu::executeCommand(int32_t command)
{
    UMenuItem* item = findItem(command, false);
    if (!item)
        return false;
    item->execute();
    return true;
}

bool UMenu::handleKey(const UKeyCode& key)
{
    for (int32_t i = 0; i < countItems(); ++i) {
        UMenuItem* item = getItem(i);
        if (UMenu* sub = item->getSubMenu()) {
            if (sub->handleKey(key))
                return true;
            continue;
        }
        const UKeyCode& own = item->getKey();
        if (own.character && std::tolower(static_cast<unsigned char>(own.character)) ==
                                 std::tolower(static_cast<unsigned char>(key.character)) &&
            own.code == key.code && own.modifiers == key.modifiers)
        {
            item->execute();
            return true;
        }
    }
    return false;
}

bool UMenu::setDefaultItem(UMenuItem* wanted)
{
    if (!wanted)
        return false;
    for (int32_t i = 0; i < countItems(); ++i) {
        UMenuItem* item = getItem(i);
        if (item->getSubMenu() && item->getSubMenu()->setDefaultItem(wanted)) {
            menus().setDefaultItem(hmenu_, i);
            return true;
        }
        if (item->getCommand() == wanted->getCommand()) {
            menus().setDefaultItem(hmenu_, i);
            return true;
        }
    }
    return false;
}

int32_t UMenu::popup(const UPoint& where, int32_t indexToCheck, int32_t* tagOut, int32_t defaultTag)
{
    if (indexToCheck != -1)
        if (UMenuItem* item = getItem(indexToCheck))
            item->setChecked(true);
    if (defaultTag != 0)
        if (UMenuItem* item = findItem(defaultTag, true))
            setDefaultItem(item);
    const bool rightButton = UController::get() && UController::get()->getClickButton() == 4;

    // Held while the menu runs: a receiver cannot free the menu under the loop.
    retain();
    const uint32_t chosen = menus().trackPopup(hmenu_, where.x, where.y, rightButton);
    int32_t result = -1;
    if (chosen)
        if (UMenuItem* item = findItem(static_cast<int32_t>(chosen), false)) {
            result = item->getIndex();
            if (tagOut)
                *tagOut = item->getTag();
            executeCommand(static_cast<int32_t>(chosen));
        }
    // The clicks that ended the menu are not meant for the windows beneath it.
    if (platform::WindowSystem* system = menus().getWindowSystem()) {
        platform::Event ignored;
        while (system->peekEvent(ignored, platform::EventType::MouseDown, true) ||
               system->peekEvent(ignored, platform::EventType::MouseUp, true)) {
        }
    }
    release();
    return result;
}
