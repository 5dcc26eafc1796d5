// GPreferenceValue: a preference that owns one value object (on/off, text, choice, number, slider,
// framed slider or button), with its default and the edit copy that the dialog's row changes.
#pragma once

#include <cstdint>

#include "frame/base/fref.h"
#include "frame/graphed/app/gpreference.h"

class UTranslatableString;
class UValue;

// Owned by the preference manager; main thread. It owns its value, default copy and edit copy.
class GPreferenceValue : public GPreference {
    OX_ABSTRACT_CLASS(GPreferenceValue, GPreference)
public:
    enum Kind : int32_t { kOnOff = 0, kText, kChoice, kNumber, kSlider, kFramedSlider, kButton };
    // flag 0: fill the value from the program; 1: put the value into effect.
    using Callback = void (*)(GPreferenceValue* preference, UValue* value, int32_t apply);

    // Takes over the value (null: one is made for the kind); the default is a copy of it now.
    GPreferenceValue(const char* name, int32_t kind, UValue* value = nullptr, Callback callback = nullptr,
                     int32_t tag = 0);
    GPreferenceValue(const GPreferenceValue&) = delete;
    GPreferenceValue& operator=(const GPreferenceValue&) = delete;
    ~GPreferenceValue() override;

    UValue* getValue() const { return value_.get(); }
    UValue* getDefault() const { return default_.get(); }
    UValue* getEditCopy() const { return edit_.get(); }
    int32_t getKind() const { return kind_; }
    void setUnitText(const char* text) { unit_ = text ? text : ""; }
    const CmCString& getUnitText() const { return unit_; }
    // Sets the callback, which fills the value at once.
    void setCallback(Callback callback, int32_t tag);

    bool isInline() const override { return true; }
    void restoreDefault() override;
    void apply() override;
    UView* createView(const URect& rect) override;
    void closeView() override;
    void setDefaultsKey(const char* section, const char* key) override;
    void saveDefaults() override;
    void loadDefaults() override;
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;
    // A press of a button preference reaches the program at once.
    void update(CmObject* sender, int32_t code) override;

protected:
    // A preference titled by a text that is translated when shown.
    GPreferenceValue(UTranslatableString* title, int32_t kind, UValue* value);
    Callback getCallback() const { return callback_; }

private:
    void makeValue(const char* name);
    void takeDefault();
    void call(UValue* value, int32_t apply);

    FRef<UValue> value_;
    FRef<UValue> default_;
    FRef<UValue> edit_; // while a view is shown
    int32_t kind_;
    Callback callback_ = nullptr;
    CmCString unit_;
};
