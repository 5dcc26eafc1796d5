// The transport's plain values: integers in a range, texts and choices of texts.
#include "transport/tintvalue.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(TIntValue, 0)
OX_REGISTER_CLASS(TStringValue, 0)
OX_REGISTER_CLASS(TStringListValue, 0)

TIntValue::TIntValue(int32_t min, int32_t max, int32_t value) : value_(min), min_(min), max_(max)
{
    value_ = std::max(min_, std::min(max_, value));
}

void TIntValue::setValue(int32_t value)
{
    const int32_t clamped = max_ < min_ ? min_ : std::max(min_, std::min(max_, value));
    if (clamped == value_)
        return;
    value_ = clamped;
    changed(1);
}

void TIntValue::setMin(int32_t min)
{
    min_ = min;
    if (value_ < min_)
        setValue(min_);
}

void TIntValue::setMax(int32_t max)
{
    max_ = max;
    if (value_ > max_ && max_ >= min_)
        setValue(max_);
}

void TIntValue::getText(CmCString& out) const { out = std::to_string(value_).c_str(); }

void TIntValue::setText(const char* text)
{
    if (!text)
        return;
    int32_t number = 0;
    const char* end = text + std::strlen(text);
    const auto result = std::from_chars(text, end, number);
    if (result.ec == std::errc() && result.ptr == end)
        setUserValue(number);
}

bool TIntValue::readFrom(FArchive& archive)
{
    int32_t number = 0;
    if (!archive.stream || !archive.stream->readInt32(&number))
        return false;
    setValue(number);
    return true;
}

bool TIntValue::writeTo(FArchive& archive) { return archive.stream && archive.stream->writeInt32(value_); }

void TStringValue::setText(const char* text)
{
    const std::string next = text ? text : "";
    if (next == text_)
        return;
    text_ = next;
    changed(1);
}

void TStringListValue::addItem(const char* text)
{
    items_.emplace_back(text ? text : "");
    setMax(int32_t(items_.size()) - 1);
}

const char* TStringListValue::getItem(int32_t index) const
{
    return index >= 0 && index < countItems() ? items_[size_t(index)].c_str() : "";
}

void TStringListValue::getText(CmCString& out) const { out = getItem(getValue()); }

void TStringListValue::setText(const char* text)
{
    if (!text)
        return;
    for (int32_t i = 0; i < countItems(); ++i)
        if (items_[size_t(i)] == text) {
            setUserValue(i);
            return;
        }
}
