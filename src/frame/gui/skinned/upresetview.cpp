// Layout and buttons of the preset view.
#include "frame/gui/skinned/upresetview.h"

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/controls/udialogcontrol.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/skinned/upresetlistvalue.h"
#include "frame/gui/skinned/upresetoptionmenu.h"
#include "frame/storage/fpresetpool.h"

OX_REGISTER_CLASS(UPresetView, 0)

namespace {
UTranslatableString gPresetsText("Presets");
UTranslatableString gStoreText("Store");
UTranslatableString gRemoveText("Remove");

struct PresetViewMetrics {
    int32_t m0, m1, m3;
};

PresetViewMetrics schemeMetrics()
{
    const UScheme* scheme = UScheme::getDefaultScheme();
    if (!scheme)
        return {8, 22, 20};
    return {scheme->getMetric(0), scheme->getMetric(1), scheme->getMetric(3)};
}
} // namespace

URect UPresetView::sizeFor(const UPoint& origin, bool horizontal)
{
    const PresetViewMetrics m = schemeMetrics();
    if (horizontal)
        return URect(origin, 4 * m.m0 + 248, m.m1 + m.m0 + 20);
    return URect(origin, 100, m.m3 + 2 * m.m1 + m.m0 + 30);
}

UPresetView::UPresetView(const UPoint& origin, CmObject* preset, const char* listName, bool horizontal)
    : UView(sizeFor(origin, horizontal), nullptr)
{
    FPresetList* list = FPresetPool::get().lookupList(listName, false, nullptr);
    build(new UPresetListValue(preset, list, UPresetListValue::kShared), horizontal);
}

UPresetView::UPresetView(const UPoint& origin, UPresetListValue* value, bool horizontal)
    : UView(sizeFor(origin, horizontal), nullptr)
{
    if (value)
        value->retain();
    build(value, horizontal);
}

void UPresetView::build(UPresetListValue* value, bool horizontal)
{
    const URect size = getSize();
    auto* frame = new UFrame(URect(0, 0, size.getWidth(), size.getHeight()), 3, gPresetsText.getText());
    addView(frame);
    const PresetViewMetrics m = schemeMetrics();
    URect menuRect, storeRect, removeRect;
    if (horizontal) {
        menuRect = URect(m.m0, 0, m.m0 + 88, m.m1);
        storeRect = URect(2 * m.m0 + 88, 0, 2 * m.m0 + 166, m.m1);
        removeRect = URect(3 * m.m0 + 166, 0, 3 * m.m0 + 244, m.m1);
    } else {
        const URect& client = frame->getClientRect();
        const int32_t w = client.getWidth(), h = client.getHeight();
        const int32_t e = (h - m.m3 - 2 * m.m1) / 3;
        const int32_t left = m.m0 / 2, right = w - m.m0 + m.m0 / 2;
        menuRect = URect(left, 0, right, m.m3);
        storeRect = URect(left, m.m3 + e, right, m.m3 + e + m.m1);
        removeRect = URect(left, m.m3 + 2 * e + m.m1, right, m.m3 + 2 * e + 2 * m.m1);
    }
    optionMenu_ = new UPresetOptionMenu(menuRect, 1, value);
    frame->addView(optionMenu_);
    if (value)
        value->release(); // the control holds it

    auto* store = new UTextButton(storeRect, 0, nullptr, gStoreText.getText());
    store->setTarget(this, kStoreTag);
    frame->addView(store);
    auto* remove = new UTextButton(removeRect, 0, nullptr, gRemoveText.getText());
    remove->setTarget(this, kRemoveTag);
    frame->addView(remove);
}

void UPresetView::update(CmObject* sender, int32_t code)
{
    UView::update(sender, code);
    const auto* button = fCast<UValue>(sender);
    if (!button || button->getValue() == 0 || !optionMenu_)
        return;
    auto* value = fCast<UPresetListValue>(optionMenu_->getValueObject());
    if (!value)
        return;
    if (button->getTag() == kStoreTag)
        value->storePreset();
    else if (button->getTag() == kRemoveTag)
        value->removePreset();
}
