// Preferences: their place in the settings store and the program's list of them.
#include "frame/graphed/app/gpreference.h"

#include <cstring>

#include "frame/base/fclass.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/utranslator.h"

OX_REGISTER_CLASS(GPreference, 0)
OX_REGISTER_CLASS(GPrefBoolValue, 0)

void GPreference::setStorageKey(const char* section, const char* key)
{
    section_ = section ? section : "";
    key_ = key ? key : "";
    load();
}

const char* GPreference::getTitle() const { return title_ ? title_->getText() : ""; }

void GPreference::load() {}
void GPreference::save() {}

void GPrefBoolValue::load()
{
    int32_t stored = 0;
    if (bound_ && FDefaultPool::get()->findInt(getSection().getText(), getKey().getText(), &stored))
        *bound_ = stored != 0;
}

void GPrefBoolValue::save()
{
    if (bound_)
        FDefaultPool::get()->setInt(getSection().getText(), getKey().getText(), *bound_ ? 1 : 0);
}

void GPrefBoolValue::setValue(bool value)
{
    if (!bound_)
        return;
    *bound_ = value;
    save();
}

GPreferenceManager& GPreferenceManager::getInstance()
{
    static GPreferenceManager manager;
    return manager;
}

GPreferenceManager::~GPreferenceManager()
{
    for (Entry& entry : entries_)
        entry.preference->release();
}

void GPreferenceManager::addPreference(GPreference* preference, const char* pagePath, int32_t option)
{
    if (preference)
        entries_.push_back({preference, pagePath ? pagePath : "", option});
}

GPreference* GPreferenceManager::find(const char* section, const char* key) const
{
    for (const Entry& entry : entries_)
        if (std::strcmp(entry.preference->getSection().getText(), section) == 0 &&
            std::strcmp(entry.preference->getKey().getText(), key) == 0)
            return entry.preference;
    return nullptr;
}
