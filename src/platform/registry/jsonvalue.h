// A small JSON value with its reader and writer: enough for the settings store's files.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// A plain value tree, owned by whoever holds it; no sharing, no lock. Objects keep their members in
// the order read or added. Numbers are 64-bit integers (the store needs nothing else); a number with
// a fraction or exponent is a parse error.
class JsonValue {
public:
    enum class Kind { Null, Bool, Integer, String, Array, Object };

    JsonValue() = default;
    static JsonValue makeObject();
    static JsonValue makeArray();
    static JsonValue makeString(std::string text);
    static JsonValue makeInteger(int64_t value);

    Kind getKind() const { return kind_; }
    bool isObject() const { return kind_ == Kind::Object; }
    bool isString() const { return kind_ == Kind::String; }
    bool isInteger() const { return kind_ == Kind::Integer; }
    const std::string& getString() const { return text_; }
    int64_t getInteger() const { return integer_; }
    bool getBool() const { return integer_ != 0; }

    // Object members: the first with that name, null when none (or not an object).
    const JsonValue* find(const std::string& name) const;
    // Appends a member (objects) and returns it.
    JsonValue& add(std::string name, JsonValue value);
    const std::vector<std::pair<std::string, JsonValue>>& getMembers() const { return members_; }
    // Array elements.
    const std::vector<JsonValue>& getElements() const { return elements_; }
    std::vector<JsonValue>& elements() { return elements_; }
    void push(JsonValue value) { elements_.push_back(std::move(value)); }

    // Strict reading of a whole text; on failure false with a message naming the byte offset.
    static bool parse(const std::string& text, JsonValue& out, std::string& error);
    // Indented text; strings are written as they are (the store keeps them UTF-8).
    std::string serialize() const;

    static constexpr int kMaxDepth = 600;

private:
    void write(std::string& out, int indent) const;

    Kind kind_ = Kind::Null;
    int64_t integer_ = 0;
    std::string text_;
    std::vector<JsonValue> elements_;
    std::vector<std::pair<std::string, JsonValue>> members_;
};

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool isValidUtf8(const std::string& text);

} // namespace platform
