// Skin attribute lists: text values by name and their typed forms.
#include "frame/gui/skins/uiattributelist.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame/gui/core/urect.h"
#include "frame/gui/core/uscheme.h"
#include "frame/values/ucolor.h"

const char* UIAttributeList::nameAt(int32_t index) const
{
    return index >= 0 && index < count() ? pairs_[static_cast<size_t>(index)].first.c_str() : "";
}

const char* UIAttributeList::valueAt(int32_t index) const
{
    return index >= 0 && index < count() ? pairs_[static_cast<size_t>(index)].second.c_str() : "";
}

const char* UIAttributeList::get(const char* name) const
{
    if (!name)
        return nullptr;
    for (const auto& pair : pairs_)
        if (pair.first == name)
            return pair.second.c_str();
    return nullptr;
}

void UIAttributeList::set(const char* name, const char* value)
{
    if (!name || !*name)
        return;
    for (auto& pair : pairs_)
        if (pair.first == name) {
            pair.second = value ? value : "";
            return;
        }
    pairs_.emplace_back(name, value ? value : "");
}

void UIAttributeList::append(const char* name, const char* text, char separator)
{
    const char* current = get(name);
    std::string value = current ? current : "";
    if (!value.empty() && text && *text && separator)
        value += separator;
    if (text)
        value += text;
    set(name, value.c_str());
}

void UIAttributeList::copyFrom(const UIAttributeList& other)
{
    for (const auto& pair : other.pairs_)
        set(pair.first.c_str(), pair.second.c_str());
}

namespace {

// A leading integer, clamped to 32 bits; false when the text holds none.
bool readInteger(const char*& text, int base, int32_t& out)
{
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text, &end, base);
    if (end == text)
        return false;
    text = end;
    out = value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value);
    return true;
}

} // namespace

int32_t UIAttributeList::getInt(const char* name, int32_t defaultValue) const
{
    const char* text = get(name);
    if (!text)
        return defaultValue;
    int32_t value = defaultValue;
    if (*text == '#') {
        ++text;
        // Hexadecimal digits only: "#-1" or "# 5" are not numbers here.
        if (!std::isxdigit(static_cast<unsigned char>(*text)))
            return defaultValue;
        const unsigned long long raw = std::strtoull(text, nullptr, 16);
        return raw > 0xFFFFFFFFull ? defaultValue : static_cast<int32_t>(static_cast<uint32_t>(raw));
    }
    return readInteger(text, 10, value) ? value : defaultValue;
}

void UIAttributeList::setInt(const char* name, int32_t value, bool hex)
{
    char text[16];
    std::snprintf(text, sizeof text, hex ? "#%X" : "%d", hex ? static_cast<int32_t>(value) : value);
    set(name, text);
}

int32_t UIAttributeList::readNumbers(const char* text, int32_t* out, bool* complete)
{
    int32_t count = 0;
    if (complete)
        *complete = false;
    while (text && count < 4) {
        while (*text == ' ' || *text == '\t')
            ++text;
        if (*text == '*') {
            out[count++] = kUnlimited;
            ++text;
        } else if (!readInteger(text, 10, out[count])) {
            break;
        } else {
            ++count;
        }
        while (*text == ' ' || *text == '\t')
            ++text;
        if (*text != ',') {
            if (complete)
                *complete = *text == 0;
            break;
        }
        ++text;
    }
    return count;
}

bool UIAttributeList::getRect(const char* name, URect& rect) const
{
    int32_t n[4];
    if (readNumbers(get(name), n) < 4)
        return false;
    rect = URect(n[0], n[1], n[2], n[3]);
    return true;
}

void UIAttributeList::setRect(const char* name, const URect& rect)
{
    char text[64];
    std::snprintf(text, sizeof text, "%d,%d,%d,%d", rect.left, rect.top, rect.right, rect.bottom);
    set(name, text);
}

bool UIAttributeList::getSizeAsRect(const char* name, URect& rect) const
{
    int32_t n[4];
    if (readNumbers(get(name), n) < 4)
        return false;
    auto add = [](int32_t a, int32_t b) {
        const int64_t sum = int64_t(a) + b;
        return static_cast<int32_t>(sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : sum);
    };
    rect = URect(n[0], n[1], add(n[0], n[2]), add(n[1], n[3]));
    return true;
}

bool UIAttributeList::getPoint(const char* name, UPoint& point) const
{
    int32_t n[4];
    if (readNumbers(get(name), n) < 2)
        return false;
    point = UPoint(n[0], n[1]);
    return true;
}

void UIAttributeList::setPoint(const char* name, const UPoint& point)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d,%d", point.x, point.y);
    set(name, text);
}

bool UIAttributeList::getColor(const char* name, UColor& color) const
{
    const char* text = get(name);
    if (!text)
        return false;
    if (UColor::parseText(text, color))
        return true;
    const int32_t index = UScheme::findColorIndex(text);
    UScheme* scheme = UScheme::getDefaultScheme();
    if (index < 0 || !scheme)
        return false;
    color = scheme->getColor(index);
    return true;
}

void UIAttributeList::setColor(const char* name, const UColor& color)
{
    char text[32];
    UColor::formatText(color, text, sizeof text);
    set(name, text);
}
