// GPrefBoolValue: keeps a program flag, its on/off value and its stored setting in step.
#include "frame/graphed/app/gprefboolvalue.h"

#include "frame/base/fclass.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"
#include "frame/storage/fattributes.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(GPrefBoolValue, 0)

GPrefBoolValue::GPrefBoolValue(const char* name, bool* flag) : GPreferenceValue(name, kOnOff), flag_(flag) { bind(); }

GPrefBoolValue::GPrefBoolValue(UTranslatableString* title, bool* flag)
    : GPreferenceValue(title, kOnOff, nullptr), flag_(flag)
{
    bind();
}

void GPrefBoolValue::bind()
{
    getDefault()->setValue(getFlag() ? 1 : 0);
    getValue()->setValue(getFlag() ? 1 : 0);
    getValue()->setTarget(this, 0);
}

void GPrefBoolValue::setValue(bool on)
{
    if (!flag_)
        return;
    *flag_ = on;
    getValue()->setValue(on ? 1 : 0);
    saveDefaults();
}

void GPrefBoolValue::update(CmObject* sender, int32_t code)
{
    // With a callback, GPreferenceValue::apply hands the value over; without one the flag takes it.
    if (sender && sender == getValue() && code == 1) {
        if (!getCallback() && flag_)
            *flag_ = getValue()->getValue() != 0;
        return;
    }
    GPreferenceValue::update(sender, code);
}

UView* GPrefBoolValue::createView(const URect& rect)
{
    getValue()->setValue(getFlag() ? 1 : 0);
    return GPreferenceValue::createView(rect);
}

void GPrefBoolValue::registerDefault()
{
    if (FDefaults* store = FDefaultPool::get()->getSection(getSection().getText(), 0, true))
        store->setDefaultInt(getKey().getText(), getFlag() ? 1 : 0);
}

void GPrefBoolValue::setDefaultsKey(const char* section, const char* key)
{
    GPreference::setDefaultsKey(section, key);
    registerDefault();
}

void GPrefBoolValue::saveDefaults()
{
    if (!flag_ || getSection().getLength() == 0 || getKey().getLength() == 0)
        return;
    if (FDefaults* store = FDefaultPool::get()->getSection(getSection().getText(), 0, true))
        store->setInt(getKey().getText(), getFlag() ? 1 : 0);
}

void GPrefBoolValue::loadDefaults()
{
    if (!flag_ || getSection().getLength() == 0 || getKey().getLength() == 0)
        return;
    FDefaults* store = FDefaultPool::get()->getSection(getSection().getText(), 0, false);
    if (!store)
        return;
    *flag_ = store->getInt(getKey().getText()) != 0;
    getValue()->setValue(*flag_ ? 1 : 0);
}

void GPrefBoolValue::load()
{
    if (getSection().getLength() == 0 || getKey().getLength() == 0)
        return;
    registerDefault();
    loadDefaults();
}

bool GPrefBoolValue::store(FAttributes& attributes)
{
    const int32_t state = getEditCopy() ? getEditCopy()->getValue() : (getFlag() ? 1 : 0);
    (void)attributes.setInt64("State", state);
    return true;
}

bool GPrefBoolValue::restore(FAttributes& attributes)
{
    bool state = false;
    if (!attributes.getBool("State", &state))
        return true;
    if (getEditCopy()) {
        getEditCopy()->setValue(state ? 1 : 0);
    } else if (flag_) {
        *flag_ = state;
        getValue()->setValue(state ? 1 : 0);
    }
    return true;
}
