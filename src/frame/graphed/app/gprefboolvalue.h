// GPrefBoolValue: an on/off preference bound to a flag that the program owns and reads directly.
#pragma once

#include "frame/graphed/app/gpreferencevalue.h"

// The flag belongs to the caller and outlives the preference. Main thread.
class GPrefBoolValue : public GPreferenceValue {
    OX_ABSTRACT_CLASS(GPrefBoolValue, GPreferenceValue)
public:
    GPrefBoolValue(const char* name, bool* flag);
    // Titled by a text that is translated when shown.
    GPrefBoolValue(UTranslatableString* title, bool* flag);

    bool getFlag() const { return flag_ && *flag_; }
    // Changes the flag and the stored setting at once.
    void setValue(bool on);

    UView* createView(const URect& rect) override;
    void setDefaultsKey(const char* section, const char* key) override;
    void saveDefaults() override;
    void loadDefaults() override;
    // Binding by setStorageKey: the flag as it is now is the default, the stored setting wins.
    void load() override;
    void save() override { saveDefaults(); }
    // Attribute "State": the edit state while the dialog shows the preference, else the flag.
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;
    // A change of the live value (Apply) reaches the flag.
    void update(CmObject* sender, int32_t code) override;

private:
    void bind();
    void registerDefault();

    bool* flag_; // not owned
};
