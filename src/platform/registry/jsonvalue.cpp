// The JSON reader (strict, depth-limited, every failure reported with its offset) and writer.
#include "platform/registry/jsonvalue.h"

#include "platform/text/utf8.h"

#include <cstdio>

namespace platform {

namespace {

class Reader {
public:
    explicit Reader(const std::string& text) : text_(text) {}

    bool parseDocument(JsonValue& out)
    {
        skipSpace();
        if (!parseValue(out, 0))
            return false;
        skipSpace();
        if (at_ != text_.size())
            return fail("unexpected text after the value");
        return true;
    }

    std::string error;

private:
    bool fail(const char* what)
    {
        if (error.empty())
            error = std::string(what) + " at byte " + std::to_string(at_);
        return false;
    }

    void skipSpace()
    {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
            ++at_;
    }

    bool literal(const char* word)
    {
        for (size_t i = 0; word[i]; ++i, ++at_)
            if (at_ >= text_.size() || text_[at_] != word[i])
                return fail("unknown literal");
        return true;
    }

    bool parseValue(JsonValue& out, int depth)
    {
        if (depth > JsonValue::kMaxDepth)
            return fail("nested too deeply");
        if (at_ >= text_.size())
            return fail("unexpected end");
        const char c = text_[at_];
        if (c == '{')
            return parseObject(out, depth);
        if (c == '[')
            return parseArray(out, depth);
        if (c == '"') {
            std::string text;
            if (!parseString(text))
                return false;
            out = JsonValue::makeString(std::move(text));
            return true;
        }
        if (c == 't' || c == 'f') {
            const bool value = c == 't';
            if (!literal(value ? "true" : "false"))
                return false;
            out = JsonValue::makeInteger(value ? 1 : 0);
            return true;
        }
        if (c == 'n') {
            out = JsonValue();
            return literal("null");
        }
        return parseNumber(out);
    }

    bool parseNumber(JsonValue& out)
    {
        const size_t start = at_;
        bool negative = false;
        if (at_ < text_.size() && text_[at_] == '-') {
            negative = true;
            ++at_;
        }
        if (at_ >= text_.size() || text_[at_] < '0' || text_[at_] > '9')
            return fail("bad value");
        if (text_[at_] == '0' && at_ + 1 < text_.size() && text_[at_ + 1] >= '0' && text_[at_ + 1] <= '9')
            return fail("leading zero");
        uint64_t magnitude = 0;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
            const auto digit = static_cast<uint64_t>(text_[at_] - '0');
            if (magnitude > (static_cast<uint64_t>(INT64_MAX) + 1 - digit) / 10)
                return fail("number out of range");
            magnitude = magnitude * 10 + digit;
            ++at_;
        }
        if (at_ < text_.size() && (text_[at_] == '.' || text_[at_] == 'e' || text_[at_] == 'E'))
            return fail("only whole numbers are stored");
        if (!negative && magnitude > static_cast<uint64_t>(INT64_MAX)) {
            at_ = start;
            return fail("number out of range");
        }
        out = JsonValue::makeInteger(negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude));
        return true;
    }

    bool parseHex4(uint32_t& value)
    {
        if (text_.size() - at_ < 4)
            return fail("short escape");
        value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[at_++];
            value <<= 4;
            if (c >= '0' && c <= '9')
                value |= static_cast<uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                value |= static_cast<uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                value |= static_cast<uint32_t>(c - 'A' + 10);
            else
                return fail("bad escape");
        }
        return true;
    }

    bool parseString(std::string& out)
    {
        ++at_; // the opening quote
        const size_t start = at_;
        for (;;) {
            if (at_ >= text_.size())
                return fail("unterminated string");
            const auto c = static_cast<unsigned char>(text_[at_]);
            if (c == '"') {
                ++at_;
                break;
            }
            if (c < 0x20)
                return fail("control character in string");
            if (c != '\\') {
                out += static_cast<char>(c);
                ++at_;
                continue;
            }
            if (++at_ >= text_.size())
                return fail("unterminated string");
            const char e = text_[at_++];
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                uint32_t code = 0;
                if (!parseHex4(code))
                    return false;
                if (code >= 0xD800 && code <= 0xDBFF) {
                    uint32_t low = 0;
                    if (text_.compare(at_, 2, "\\u") != 0)
                        return fail("lone surrogate");
                    at_ += 2;
                    if (!parseHex4(low) || low < 0xDC00 || low > 0xDFFF)
                        return fail("lone surrogate");
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                } else if (code >= 0xDC00 && code <= 0xDFFF) {
                    return fail("lone surrogate");
                }
                fAppendUtf8(out, code);
                break;
            }
            default:
                return fail("bad escape");
            }
        }
        if (!isValidUtf8(out)) {
            at_ = start;
            return fail("string is not UTF-8");
        }
        return true;
    }

    bool parseArray(JsonValue& out, int depth)
    {
        ++at_;
        out = JsonValue::makeArray();
        skipSpace();
        if (at_ < text_.size() && text_[at_] == ']') {
            ++at_;
            return true;
        }
        for (;;) {
            JsonValue element;
            skipSpace();
            if (!parseValue(element, depth + 1))
                return false;
            out.push(std::move(element));
            skipSpace();
            if (at_ >= text_.size())
                return fail("unterminated array");
            if (text_[at_] == ']') {
                ++at_;
                return true;
            }
            if (text_[at_++] != ',')
                return fail("expected ',' or ']'");
        }
    }

    bool parseObject(JsonValue& out, int depth)
    {
        ++at_;
        out = JsonValue::makeObject();
        skipSpace();
        if (at_ < text_.size() && text_[at_] == '}') {
            ++at_;
            return true;
        }
        for (;;) {
            skipSpace();
            if (at_ >= text_.size() || text_[at_] != '"')
                return fail("expected a member name");
            std::string name;
            if (!parseString(name))
                return false;
            skipSpace();
            if (at_ >= text_.size() || text_[at_++] != ':')
                return fail("expected ':'");
            skipSpace();
            JsonValue value;
            if (!parseValue(value, depth + 1))
                return false;
            out.add(std::move(name), std::move(value));
            skipSpace();
            if (at_ >= text_.size())
                return fail("unterminated object");
            if (text_[at_] == '}') {
                ++at_;
                return true;
            }
            if (text_[at_++] != ',')
                return fail("expected ',' or '}'");
        }
    }

    const std::string& text_;
    size_t at_ = 0;
};

void writeString(std::string& out, const std::string& text)
{
    out += '"';
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", c);
                out += escape;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

} // namespace

bool isValidUtf8(const std::string& text)
{
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = 0;
        uint32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        if (text.size() - i <= static_cast<size_t>(extra))
            return false;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        if ((extra == 2 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) || (extra == 3 && (code < 0x10000 || code > 0x10FFFF)))
            return false;
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

JsonValue JsonValue::makeObject()
{
    JsonValue value;
    value.kind_ = Kind::Object;
    return value;
}

JsonValue JsonValue::makeArray()
{
    JsonValue value;
    value.kind_ = Kind::Array;
    return value;
}

JsonValue JsonValue::makeString(std::string text)
{
    JsonValue value;
    value.kind_ = Kind::String;
    value.text_ = std::move(text);
    return value;
}

JsonValue JsonValue::makeInteger(int64_t number)
{
    JsonValue value;
    value.kind_ = Kind::Integer;
    value.integer_ = number;
    return value;
}

const JsonValue* JsonValue::find(const std::string& name) const
{
    for (const auto& member : members_)
        if (member.first == name)
            return &member.second;
    return nullptr;
}

JsonValue& JsonValue::add(std::string name, JsonValue value)
{
    members_.emplace_back(std::move(name), std::move(value));
    return members_.back().second;
}

bool JsonValue::parse(const std::string& text, JsonValue& out, std::string& error)
{
    Reader reader(text);
    JsonValue value;
    if (!reader.parseDocument(value)) {
        error = reader.error;
        return false;
    }
    out = std::move(value);
    return true;
}

std::string JsonValue::serialize() const
{
    std::string out;
    write(out, 0);
    out += '\n';
    return out;
}

void JsonValue::write(std::string& out, int indent) const
{
    switch (kind_) {
    case Kind::Null:
        out += "null";
        break;
    case Kind::Bool:
        out += integer_ ? "true" : "false";
        break;
    case Kind::Integer:
        out += std::to_string(integer_);
        break;
    case Kind::String:
        writeString(out, text_);
        break;
    case Kind::Array: {
        out += '[';
        for (size_t i = 0; i < elements_.size(); ++i) {
            out += i ? ", " : "";
            elements_[i].write(out, indent);
        }
        out += ']';
        break;
    }
    case Kind::Object: {
        if (members_.empty()) {
            out += "{}";
            break;
        }
        out += "{\n";
        for (size_t i = 0; i < members_.size(); ++i) {
            out.append(static_cast<size_t>(indent + 1) * 2, ' ');
            writeString(out, members_[i].first);
            out += ": ";
            members_[i].second.write(out, indent + 1);
            out += i + 1 < members_.size() ? ",\n" : "\n";
        }
        out.append(static_cast<size_t>(indent) * 2, ' ');
        out += '}';
        break;
    }
    }
}

} // namespace platform
