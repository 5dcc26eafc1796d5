// Clicks on the preset option menu: rename on a double click, the hierarchical menu for nested lists.
#include "frame/gui/skinned/upresetoptionmenu.h"

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/unestedloop.h"
#include "frame/gui/skinned/upresetlistvalue.h"
#include "frame/storage/fpresetlist.h"

OX_REGISTER_CLASS(UPresetOptionMenu, 0)

UPresetOptionMenu::UPresetOptionMenu(const URect& rect, int32_t style, UValue* value)
    : UOptionMenu(rect, style | kOpenBelow, value, "", 0)
{
}

bool UPresetOptionMenu::onMouseDown(const UPoint& where)
{
    auto* value = fCast<UPresetListValue>(getValueObject());
    if (!value)
        return UOptionMenu::onMouseDown(where);
    UController* controller = UController::get();
    if (isInsideClient(where) && value->canModifySelected() && controller && controller->detectDoubleClick()) {
        value->renamePreset();
        return true;
    }
    FPresetList* list = value->getList();
    if (list && list->getSubListCount() > 0) {
        retain();
        value->retain();
        UPoint at(0, 0);
        localToScreen(at);
        if (getStyle() & kOpenBelow)
            at.y += getHeight();
        if (UMenu* menu = value->buildMenu()) {
            UNestedLoop::get().popupMenu(menu, at, nullptr);
            menu->release();
        }
        value->release();
        release();
        return true;
    }
    return UOptionMenu::onMouseDown(where);
}
