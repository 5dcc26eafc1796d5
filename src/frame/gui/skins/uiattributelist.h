// UIAttributeList: the named text values of one skin tag, with the text forms of numbers,
// rectangles, points and colours that skin files use.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class UColor;
class UPoint;
class URect;

// Pairs keep their insertion order; set() keeps one pair per name. Main thread.
class UIAttributeList {
public:
    static constexpr int32_t kUnlimited = 2147483647;

    int32_t count() const { return static_cast<int32_t>(pairs_.size()); }
    // "" for an index without a pair.
    const char* nameAt(int32_t index) const;
    const char* valueAt(int32_t index) const;

    // The value, "" when empty, null when no pair has the name.
    const char* get(const char* name) const;
    bool has(const char* name) const { return get(name) != nullptr; }
    void set(const char* name, const char* value);
    // Adds text to the value, with the separator between when both are non-empty (0: none).
    void append(const char* name, const char* text, char separator);
    void copyFrom(const UIAttributeList& other);
    void clear() { pairs_.clear(); }

    // Decimal, or hexadecimal after a leading '#'; the default when absent or without a number.
    [[nodiscard]] int32_t getInt(const char* name, int32_t defaultValue) const;
    void setInt(const char* name, int32_t value, bool hex = false);
    // Four comma-separated numbers (left, top, right, bottom); '*' stands for no limit. False, and
    // rect unchanged, when absent or fewer than four numbers.
    [[nodiscard]] bool getRect(const char* name, URect& rect) const;
    void setRect(const char* name, const URect& rect);
    [[nodiscard]] bool getPoint(const char* name, UPoint& point) const;
    void setPoint(const char* name, const UPoint& point);
    // "#RRGGBB", a standard colour name or a scheme colour name.
    [[nodiscard]] bool getColor(const char* name, UColor& color) const;
    void setColor(const char* name, const UColor& color);

    // A section "size" (x, y, width, height) as a rectangle, its right and bottom saturated at the
    // 32-bit limits; false without four numbers.
    [[nodiscard]] bool getSizeAsRect(const char* name, URect& rect) const;

    // Reads up to four comma-separated numbers of a text ('*' = no limit); the count read.
    // complete tells whether nothing but those numbers stood in the text.
    static int32_t readNumbers(const char* text, int32_t* out, bool* complete = nullptr);

private:
    std::vector<std::pair<std::string, std::string>> pairs_;
};
