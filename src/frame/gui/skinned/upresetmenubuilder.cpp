// Building and running the popup menu of a preset list.
#include "frame/gui/skinned/upresetmenubuilder.h"

#include <utility>
#include <vector>

#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/umenuitem.h"
#include "frame/gui/core/unestedloop.h"
#include "frame/gui/core/upoint.h"
#include "frame/gui/skinned/upresetlistvalue.h"
#include "frame/storage/fpresetlist.h"
#include "frame/storage/fpresetpool.h"

OX_UNREGISTERED_CLASS(UPresetMenuBuilder)

UPresetMenuBuilder::UPresetMenuBuilder(const char* listName, bool fileList, int32_t selection)
    : list_(FPresetPool::get().lookupList(listName, fileList, nullptr)), selection_(selection)
{
    // A memory list is lent by the pool; a file list came with the reference we hold.
    if (list_ && !fileList)
        list_->retainList();
}

UPresetMenuBuilder::UPresetMenuBuilder(FPresetList* list, int32_t selection) : list_(list), selection_(selection)
{
    if (list_)
        list_->retainList();
}

UPresetMenuBuilder::~UPresetMenuBuilder()
{
    if (list_)
        list_->releaseList();
}

UMenu* UPresetMenuBuilder::buildMenu(UMenu* menu, CmObject* receiver)
{
    if (!list_)
        return nullptr;
    if (!menu)
        menu = new UMenu(nullptr, UMenu::kPlain);
    std::vector<std::pair<FPresetList*, UMenu*>> queue{{list_, menu}};
    int32_t index = 0;
    for (size_t q = 0; q < queue.size(); ++q) {
        auto [list, target] = queue[q];
        for (int32_t s = 0; s < list->getSubListCount(); ++s) {
            FPresetList* sub = list->getSubList(s);
            if (!sub)
                continue;
            auto* subMenu = new UMenu(sub->getName().getText(), 0);
            if (target->addSubMenu(subMenu))
                queue.emplace_back(sub, subMenu);
            else
                subMenu->release();
        }
        for (int32_t p = 0; p < list->getPresetCount(); ++p, ++index) {
            const char* name = list->getPresetName(p);
            UMenuItem* item = target->addItem(name ? name : "", index, receiver, nullptr, 1);
            if (item && index == selection_)
                item->setChecked(true);
        }
    }
    return menu;
}

CmObject* UPresetMenuBuilder::popupAndPick(const UPoint& where)
{
    UMenu* menu = buildMenu(nullptr, this);
    if (!menu)
        return nullptr;
    selection_ = -1;
    UNestedLoop::get().popupMenu(menu, where, nullptr);
    menu->release();
    if (selection_ < 0)
        return nullptr;
    // The same flat numbering as the value's.
    UPresetListValue locator(nullptr, list_, UPresetListValue::kShared);
    FPresetList* list = nullptr;
    int32_t local = 0;
    return locator.locate(selection_, list, local) ? list->getPresetObject(local) : nullptr;
}

int32_t UPresetMenuBuilder::handleMessage(FMessage& message)
{
    if (message.getId() == FMessageId::kMenuItem)
        selection_ = message.getInt("Tag");
    return 1;
}
