// Preferences: GPreference (a setting shown on a preference page, kept under a section and key of
// the settings store), GPrefBoolValue (one bound to a program-wide boolean) and GPreferenceManager
// (the program's tree of preference pages).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"

class UTranslatableString;

// Owned by the preference manager once added; main thread.
class GPreference : public CmObject {
    OX_CLASS(GPreference, CmObject)
public:
    explicit GPreference(UTranslatableString* title = nullptr) : title_(title) {}

    void setGroup(int32_t group) { group_ = group; }
    int32_t getGroup() const { return group_; }
    // Where the setting is kept; reads the stored value at once.
    void setStorageKey(const char* section, const char* key);
    const CmCString& getSection() const { return section_; }
    const CmCString& getKey() const { return key_; }
    const char* getTitle() const;

    // Takes the stored value, or writes the current one; the base keeps nothing.
    virtual void load();
    virtual void save();

private:
    UTranslatableString* title_; // static, not owned
    int32_t group_ = 0;
    CmCString section_;
    CmCString key_;
};

// A preference bound to a boolean that lives as long as the program.
class GPrefBoolValue : public GPreference {
    OX_CLASS(GPrefBoolValue, GPreference)
public:
    GPrefBoolValue(UTranslatableString* title, bool* bound) : GPreference(title), bound_(bound) {}

    void load() override;
    void save() override;
    bool getValue() const { return bound_ && *bound_; }
    // Changes the bound boolean and the stored value.
    void setValue(bool value);

private:
    bool* bound_; // not owned
};

// The program-wide preference tree; made on first use, lives to the end of the process. Main thread.
class GPreferenceManager {
public:
    static GPreferenceManager& getInstance();
    GPreferenceManager() = default;
    GPreferenceManager(const GPreferenceManager&) = delete;
    GPreferenceManager& operator=(const GPreferenceManager&) = delete;
    ~GPreferenceManager();

    // Takes the caller's reference of the preference and shows it on the page.
    void addPreference(GPreference* preference, const char* pagePath, int32_t option);
    // The preference kept under the section and key; null when there is none.
    GPreference* find(const char* section, const char* key) const;
    int32_t countPreferences() const { return int32_t(entries_.size()); }
    const char* getPagePath(int32_t index) const { return entries_[size_t(index)].page.c_str(); }
    GPreference* getPreference(int32_t index) const { return entries_[size_t(index)].preference; }

private:
    struct Entry {
        GPreference* preference; // owned
        std::string page;
        int32_t option;
    };
    std::vector<Entry> entries_;
};
