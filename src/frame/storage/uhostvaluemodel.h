// UHostValueModel: the observable value behind a host value object (a switch, an integer, a text or a
// choice from a list of texts), kept beside the host values that own it (it draws nothing).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"

// Owned by the host value object that made it; main thread only. A change the user makes (setText,
// setUserValue and the string-list edits) is announced to the dependents with code 1.
class UHostValueModel : public FShared {
    OX_CLASS(UHostValueModel, FShared)
public:
    enum Kind : int32_t { kSwitch = 0, kInteger = 1, kText = 2, kStringList = 3 };
    static constexpr int32_t kChanged = 1;

    explicit UHostValueModel(Kind kind = kSwitch);
    UHostValueModel(const UHostValueModel& other) = default;
    UHostValueModel& operator=(const UHostValueModel&) = delete;

    Kind getKind() const { return kind_; }
    bool isStringList() const { return kind_ == kStringList; }

    int32_t getValue() const { return value_; }
    // Sets the value, kept between minimum and maximum (not for texts); no announcement.
    void setValue(int32_t value);
    // The same as a change by the user: announced when the value changed.
    void setUserValue(int32_t value);
    int32_t getMin() const { return min_; }
    int32_t getMax() const { return max_; }
    void setMin(int32_t value);
    void setMax(int32_t value);

    // The value as text: the text itself, the chosen string, or the number.
    void getText(CmCString& text) const;
    // A change by the user: the text itself, the string of that name (or number) for a list, or the
    // number read from the text.
    void setText(const char* text);

    int32_t getTag() const { return tag_; }
    void setTag(int32_t tag) { tag_ = tag; }
    CmObject* getTarget() const { return target_; }
    void setTarget(CmObject* target) { target_ = target; }

    // String lists (false or nothing for other kinds). The value indexes the strings.
    void addString(const char* text);
    void setStrings(const char* const* texts);
    bool setStringAt(int32_t index, const char* text);
    void removeAll();
    bool removeStringAt(int32_t index);
    int32_t countStrings() const { return static_cast<int32_t>(strings_.size()); }
    bool containsString(const char* text) const;

private:
    void listChanged();

    Kind kind_;
    int32_t value_ = 0;
    int32_t min_ = 0;
    int32_t max_ = 1;
    int32_t tag_ = 0;
    CmObject* target_ = nullptr; // not retained
    std::string text_;
    std::vector<std::string> strings_;
};
