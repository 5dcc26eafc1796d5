// The observable value behind host value objects.
#include "frame/storage/uhostvaluemodel.h"

#include <charconv>
#include <cstring>

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(UHostValueModel, 1)

UHostValueModel::UHostValueModel(Kind kind) : kind_(kind)
{
    if (kind_ == kStringList)
        max_ = -1; // no strings yet
}

void UHostValueModel::setValue(int32_t value)
{
    if (kind_ != kText) {
        if (value > max_)
            value = max_;
        if (value < min_)
            value = min_;
    }
    value_ = value;
}

void UHostValueModel::setUserValue(int32_t value)
{
    const int32_t old = value_;
    setValue(value);
    if (value_ != old)
        changed(kChanged);
}

void UHostValueModel::setMin(int32_t value)
{
    min_ = value;
}

void UHostValueModel::setMax(int32_t value)
{
    max_ = value;
}

void UHostValueModel::getText(CmCString& text) const
{
    if (kind_ == kText) {
        text.assign(text_.c_str());
    } else if (kind_ == kStringList) {
        text.assign(value_ >= 0 && value_ < countStrings() ? strings_[static_cast<size_t>(value_)].c_str() : "");
    } else {
        char digits[16];
        auto end = std::to_chars(digits, digits + sizeof digits - 1, value_).ptr;
        *end = 0;
        text.assign(digits);
    }
}

void UHostValueModel::setText(const char* text)
{
    if (!text)
        text = "";
    if (kind_ == kText) {
        if (text_ == text)
            return;
        text_ = text;
        changed(kChanged);
        return;
    }
    if (kind_ == kStringList) {
        for (size_t i = 0; i < strings_.size(); ++i)
            if (strings_[i] == text) {
                setUserValue(static_cast<int32_t>(i));
                return;
            }
    }
    int32_t number = 0;
    const char* end = text + std::strlen(text);
    if (std::from_chars(text, end, number).ec == std::errc())
        setUserValue(number);
}

void UHostValueModel::listChanged()
{
    max_ = countStrings() - 1;
    if (value_ > max_)
        value_ = max_ < 0 ? 0 : max_;
}

void UHostValueModel::addString(const char* text)
{
    if (!isStringList())
        return;
    strings_.emplace_back(text ? text : "");
    listChanged();
}

void UHostValueModel::setStrings(const char* const* texts)
{
    if (!isStringList())
        return;
    strings_.clear();
    for (; texts && *texts; ++texts)
        strings_.emplace_back(*texts);
    listChanged();
}

bool UHostValueModel::setStringAt(int32_t index, const char* text)
{
    if (!isStringList() || index < 0 || index >= countStrings())
        return false;
    strings_[static_cast<size_t>(index)] = text ? text : "";
    return true;
}

void UHostValueModel::removeAll()
{
    if (!isStringList())
        return;
    strings_.clear();
    listChanged();
}

bool UHostValueModel::removeStringAt(int32_t index)
{
    if (!isStringList() || index < 0 || index >= countStrings())
        return false;
    strings_.erase(strings_.begin() + index);
    listChanged();
    return true;
}

bool UHostValueModel::containsString(const char* text) const
{
    if (!isStringList() || !text)
        return false;
    for (const std::string& string : strings_)
        if (string == text)
            return true;
    return false;
}
