// PMidiChannelValue and PEffectListValue.
#include "midi/pmidichannelvalue.h"

#include <charconv>
#include <cstring>
#include <string>

#include "frame/base/fclass.h"
#include "frame/base/fcomponent.h"
#include "frame/base/fcomponentregistry.h"
#include "frame/base/utranslator.h"
#include "midi/pmidieffectbase.h"

OX_REGISTER_CLASS(PMidiChannelValue, 0)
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
            if (module && module->isAvailable() && std::strcmp(module->getName().getText(), PMidiEffectBase::kNoEffect) != 0)
                addString(module->getName().getText());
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
