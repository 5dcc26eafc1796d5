// UMenu: the item list of a popup menu.
#include "frame/gui/umenu.h"

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(UMenu, 1)

void UMenu::addItem(const char* text, int32_t command, CmObject* receiver, void* data, int32_t flags)
{
    Item item;
    item.text.assign(text);
    item.command = command;
    item.receiver = receiver;
    item.data = data;
    item.flags = flags;
    items_.push_back(item);
}

const UMenu::Item* UMenu::getItem(int32_t index) const
{
    if (index < 0 || index >= countItems())
        return nullptr;
    return &items_[static_cast<size_t>(index)];
}
