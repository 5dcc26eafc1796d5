// PMidiChannelValue, PMidiPanVolumeValue and PEffectListValue.
#include "devices/pmidichannelvalue.h"

#include <charconv>
#include <cstring>
#include <string>

#include "frame/base/fclass.h"
#include "frame/base/fcomponent.h"
#include "frame/base/fcomponentregistry.h"
#include "frame/base/utranslator.h"
#include "devices/pmidieffectbase.h"

OX_REGISTER_CLASS(PMidiChannelValue, 0)
OX_REGISTER_CLASS(PMidiPanVolumeValue, 0)
OX_REGISTER_CLASS(PEffectListValue, 0)

namespace {
UTranslatableString anyChannel("ANY");
constexpr int32_t kChannelTextStyle = 4;
} // namespace

PMidiChannelValue::PMidiChannelValue() : UIntValue(-1, 15)
{
    setValue(-1);
    setStyle(kChannelTextStyle);
}

void PMidiChannelValue::getText(CmCString& out) const
{
    if (getValue() < 0)
        out.assign(anyChannel.getText());
    else
        out.assign(std::to_string(getValue() + 1).c_str());
}

void PMidiChannelValue::setText(const char* text)
{
    int32_t number = 0;
    const char* end = text ? text + std::strlen(text) : nullptr;
    const bool read = text && std::from_chars(text, end, number).ptr == end && end != text;
    setUserValue(read && number >= 1 && number <= 16 ? number - 1 : -1);
}

void PMidiPanVolumeValue::setValue(int32_t value)
{
    if (target_)
        target_->setValue(value);
}

int32_t PMidiPanVolumeValue::getValue() const { return target_ ? target_->getValue() : 0; }
int32_t PMidiPanVolumeValue::getMin() const { return target_ ? target_->getMin() : 0; }
int32_t PMidiPanVolumeValue::getMax() const { return target_ ? target_->getMax() : 0; }

void PMidiPanVolumeValue::setNotifying(bool notifying)
{
    if (target_)
        target_->setNotifying(notifying);
}

void PMidiPanVolumeValue::setUserValue(int32_t value)
{
    if (target_)
        target_->setUserValue(value);
}

void PMidiPanVolumeValue::beginEdit()
{
    if (target_)
        target_->beginEdit();
}

void PMidiPanVolumeValue::endEdit()
{
    if (target_)
        target_->endEdit();
}

bool PMidiPanVolumeValue::isEditing() const { return target_ && target_->isEditing(); }
void PMidiPanVolumeValue::increment() { setUserValue(getValue() + 1); }
void PMidiPanVolumeValue::decrement() { setUserValue(getValue() - 1); }

void PMidiPanVolumeValue::getText(CmCString& out) const
{
    if (UValue* value = textValue())
        value->getText(out);
    else
        out.assign("");
}

void PMidiPanVolumeValue::setText(const char* text)
{
    if (UValue* value = textValue())
        value->setText(text);
}

PEffectListValue::PEffectListValue()
{
    rebuild();
    setValue(0);
}

void PEffectListValue::rebuild()
{
    const CmCString chosen(getChosenName());
    removeAll();
    addString(PMidiEffectBase::kNoEffect);
    if (FComponentRegistry* registry = FComponentRegistry::get()) {
        const char* category = PMidiEffectBase::kModuleCategory;
        for (int32_t i = 0; i < registry->countComponents(category); ++i) {
            FComponent* module = registry->findComponent(category, i);
            const char* name = module ? module->getName().getText() : "";
            if (module && module->isAvailable() && std::strcmp(name, PMidiEffectBase::kNoEffect) != 0)
                addString(name);
        }
    }
    setMax(getCount() - 1);
    selectString(chosen.getText());
}

const char* PEffectListValue::getChosenName() const
{
    const char* name = getStringAt(getValue());
    return name ? name : PMidiEffectBase::kNoEffect;
}
