// The menu value: its range over a menu, its entry texts; menus of any value's texts.
#include "frame/gui/skinned/umenuvalue.h"

#include <algorithm>
#include <cstring>

#include "frame/base/fclass.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/umenuitem.h"
#include "frame/gui/core/unestedloop.h"

OX_REGISTER_CLASS(UMenuValue, 0)

UMenuValue::UMenuValue(UMenu* menu, bool byTag) : UIntValue(0, 1), menu_(FRef<UMenu>::retain(menu)), byTag_(byTag)
{
    if (menu_) {
        menu_->setFlags(UMenu::kPlain, true);
    }
    updateRange();
}

UMenuValue::UMenuValue(const UMenuValue& other) : UIntValue(other), menu_(other.menu_), byTag_(other.byTag_)
{
}

UMenuValue::~UMenuValue() = default;

int32_t UMenuValue::getMaxTag(const UMenu* menu)
{
    if (!menu)
        return 0;
    int32_t most = 0;
    for (int32_t i = 0; i < menu->countItems(); ++i) {
        const UMenuItem* item = menu->getItem(i);
        most = std::max(most, item->getSubMenu() ? getMaxTag(item->getSubMenu()) : item->getTag());
    }
    return most;
}

void UMenuValue::updateRange()
{
    if (!menu_)
        return;
    setMax(byTag_ ? getMaxTag(menu_.get()) : menu_->countItems() - 1);
}

void UMenuValue::getText(CmCString& out) const
{
    if (!menu_)
        return;
    const UMenuItem* item = byTag_ ? menu_->findItemByTag(getValue()) : menu_->getItem(getValue());
    if (!item)
        return;
    const char* text = item->getText().getText();
    out.assign(text && std::strcmp(text, "~") == 0 ? " - " : (text ? text : ""));
}

UMenu* buildValueMenu(UValue* value, CmObject* receiver, bool columns)
{
    auto* menu = new UMenu("", UMenu::kPlain | (columns ? UMenu::kAlwaysBreak : 0));
    if (!value)
        return menu;
    const bool wasNotifying = (value->getFlags() & UValue::kSilent) == 0;
    value->setNotifying(false);
    const int32_t remembered = value->getValue();
    for (int32_t i = value->getMin(); i <= value->getMax(); ++i) {
        value->setValue(i);
        CmCString text;
        value->getText(text);
        UMenuItem* item = menu->addItem(text.getText() ? text.getText() : "", i, receiver);
        if (item && value->getValue() == remembered)
            item->setChecked(true);
    }
    value->setValue(remembered);
    if (wasNotifying)
        value->setNotifying(true);
    return menu;
}

int32_t popupValueMenu(const UPoint& screen, UValue* value, bool columns)
{
    if (!value)
        return -1;
    UMenu* menu = buildValueMenu(value, nullptr, columns);
    const int32_t chosen = UNestedLoop::get().popupMenu(menu, screen, nullptr);
    if (chosen >= 0)
        value->setUserValue(value->getMin() + chosen);
    menu->release();
    return chosen;
}
