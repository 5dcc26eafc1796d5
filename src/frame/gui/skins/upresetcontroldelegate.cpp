// The preset controls a skin asks for by name.
#include "frame/gui/skins/upresetcontroldelegate.h"

#include <cstring>

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/gui/skinned/upresetlistvalue.h"
#include "frame/gui/skinned/upresetoptionmenu.h"
#include "frame/gui/skins/uiviewtemplate.h"
#include "frame/gui/skins/utemplaterect.h"
#include "frame/values/uvalue.h"

OX_UNREGISTERED_CLASS(UPresetControlDelegate)

UPresetControlDelegate::UPresetControlDelegate(UPresetListValue* value) : value_(value) {}

UPresetControlDelegate::~UPresetControlDelegate()
{
    for (UValue* button : {store_, remove_, rename_})
        if (button) {
            button->setTarget(nullptr, 0);
            button->release();
        }
    if (value_)
        value_->release();
}

UValue* UPresetControlDelegate::buttonValue(UValue*& slot)
{
    if (!slot) {
        slot = new UValue;
        slot->setTarget(this, 0);
    }
    return slot;
}

UValue* UPresetControlDelegate::getValue(const char* name)
{
    if (!name)
        return nullptr;
    if (std::strcmp(name, "store preset") == 0)
        return buttonValue(store_);
    if (std::strcmp(name, "remove preset") == 0)
        return buttonValue(remove_);
    if (std::strcmp(name, "rename preset") == 0)
        return buttonValue(rename_);
    if (std::strcmp(name, "preset list") == 0)
        return value_;
    return nullptr;
}

UView* UPresetControlDelegate::createView(UIViewTemplate* description, void*)
{
    if (!description || std::strcmp(description->getName(), "preset control") != 0)
        return nullptr;
    return new UPresetOptionMenu(templateRect(*description), 1, value_);
}

void UPresetControlDelegate::update(CmObject* sender, int32_t code)
{
    CmObject::update(sender, code);
    // Buttons fall back to 0 after a press; only the press itself runs the operation.
    auto* button = fCast<UValue>(sender);
    if (!value_ || !button || button->getValue() == 0)
        return;
    if (button == store_)
        value_->storePreset();
    else if (button == remove_)
        value_->removePreset();
    else if (button == rename_)
        value_->renamePreset();
}
