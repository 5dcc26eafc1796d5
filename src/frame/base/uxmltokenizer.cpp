// The XML tokenizer: elements, attributes, texts with character references, comments and processing
// instructions, level by level.
#include "frame/base/uxmltokenizer.h"

#include <cstring>

#include "frame/base/fhexdigit.h"

namespace {

const char* const kPunctuationNames[] = {"excl",   "quot",  "num",   "dollar", "percnt", "amp",   "apos",  "lpar",
                                         "rpar",   "ast",   "plus",  "comma",  "hyphen", "period", "sol",  "colon",
                                         "semi",   "lt",    "equals", "gt",    "quest",  "commat", "lsqb", "bsol",
                                         "rsqb",   "circ",  "horbar", "grave", "lcub",   "verbar", "rcub", "tilde"};
const char* const kLatinNames[] = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",
    "laquo",  "not",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",  "para",
    "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "half",   "frac34", "iquest", "Agrave",
    "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",
    "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",
    "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute",
    "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave",
    "iacute", "icirc",  "iuml",   "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
    "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};

struct NamedTable {
    UXmlNamedCharacter entries[128];
    NamedTable()
    {
        int n = 0;
        int name = 0;
        for (int c = 0x21; c <= 0x7E; ++c)
            if ((c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) || c >= 0x7B)
                entries[n++] = {kPunctuationNames[name++], uint8_t(c)};
        name = 0;
        for (int c = 0xA0; c <= 0xFF; ++c) {
            if (c == 0xAD)
                continue; // the soft hyphen has no name here
            entries[n++] = {kLatinNames[name++], uint8_t(c)};
            if (c == 0xBD)
                entries[n++] = {kLatinNames[name++], uint8_t(c)}; // "half" after "frac12"
        }
    }
};

bool isNameStart(int32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c < 0 || c == '_' ||
           c == ':';
}
bool isNameChar(int32_t c) { return isNameStart(c) || c == '.' || c == '-'; }

// A Latin-1 character (the table's windows-1252 codes from 0xA0 on agree with it) as UTF-8.
void putCharacter(char*& out, uint8_t code)
{
    if (code < 0x80) {
        *out++ = char(code);
    } else {
        *out++ = char(0xC0 | (code >> 6));
        *out++ = char(0x80 | (code & 0x3F));
    }
}

// Counts the levels of parseContent on the stack.
struct DepthGuard {
    explicit DepthGuard(int32_t& depth) : depth_(depth) { ++depth_; }
    ~DepthGuard() { --depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
    int32_t& depth_;
};

} // namespace

const UXmlNamedCharacter* xmlNamedCharacters(int32_t* count)
{
    static const NamedTable table;
    if (count)
        *count = 128;
    return table.entries;
}

UXmlTokenizer::UXmlTokenizer(const char* bytes, int32_t length)
    : start_(bytes), end_(bytes ? bytes + (length > 0 ? length : (length == 0 ? int32_t(std::strlen(bytes)) : 0)) : nullptr),
      position_(bytes)
{
    current_ = position_ && position_ < end_ ? int32_t(static_cast<signed char>(*position_)) : 0;
}

int32_t UXmlTokenizer::nextChar()
{
    if (position_ < end_)
        ++position_;
    current_ = position_ < end_ ? int32_t(static_cast<signed char>(*position_)) : 0;
    return current_;
}

int32_t UXmlTokenizer::peek(int32_t offset) const
{
    if (!position_ || offset < 0 || end_ - position_ <= offset)
        return 0;
    return int32_t(static_cast<signed char>(position_[offset]));
}

bool UXmlTokenizer::atText(const char* text) const
{
    for (int32_t i = 0; text[i]; ++i)
        if (peek(i) != text[i])
            return false;
    return true;
}

void UXmlTokenizer::skipWhiteSpace()
{
    while (isWhiteSpace(current_))
        nextChar();
}

bool UXmlTokenizer::readMarkup(char* buffer, char* end, const char* terminator, const char* tooLong,
                               const char* notClosed)
{
    char* out = buffer;
    while (!atText(terminator)) {
        if (current_ == 0) {
            setMessage(notClosed);
            return false;
        }
        if (end - out < 2) {
            setMessage(tooLong);
            return false;
        }
        *out++ = char(current_);
        nextChar();
    }
    *out = 0;
    for (size_t i = std::strlen(terminator); i > 0; --i)
        nextChar();
    return true;
}

bool UXmlTokenizer::parseContent(const char* expected)
{
    if (depth_ >= kMaxDepth) {
        setMessage("Elements nested too deeply");
        return false;
    }
    DepthGuard guard(depth_);
    char buffer[kLevelSize];
    char* const bufferEnd = buffer + kLevelSize;
    for (;;) {
        const char* mark = position_;
        skipWhiteSpace();
        if (current_ == 0)
            return expected == nullptr;
        if (current_ != '<') {
            // The text keeps its leading white space.
            position_ = mark;
            current_ = int32_t(static_cast<signed char>(*position_));
            if (!readCharData(buffer, bufferEnd))
                return message_ ? false : expected == nullptr;
            if (position_ == mark) {
                // Nothing was read ("]]>" where text should be): never loop in place.
                setMessage("Bad token encountered");
                return false;
            }
            if (!onText(buffer))
                return false;
            continue;
        }
        const int32_t kind = peek(1);
        if (kind == '!') {
            if (peek(2) != '-' || peek(3) != '-') {
                setMessage("Non supported '<!' tag");
                return false;
            }
            for (int i = 0; i < 4; ++i)
                nextChar();
            if (!readMarkup(buffer, bufferEnd, "-->", "Too long comment", "Non closed comment"))
                return false;
            onComment(buffer);
            continue;
        }
        if (kind == '/') {
            nextChar();
            nextChar();
            const char* name = buffer;
            if (!readName(buffer, bufferEnd) || !expected || std::strcmp(name, expected) != 0) {
                message_ = "Non expected end tag";
                return false;
            }
            skipWhiteSpace();
            if (current_ != '>') {
                setMessage("syntax error at end tag");
                return false;
            }
            nextChar();
            return true;
        }
        if (kind == '?') {
            nextChar();
            nextChar();
            if (!readMarkup(buffer, bufferEnd, "?>", "Too long processing instruction",
                            "Non closed processing instruction ( '<? ... ?>')"))
                return false;
            onProcessingInstruction(buffer);
            continue;
        }
        // An element.
        nextChar();
        const char* names[kMaxAttributes];
        const char* values[kMaxAttributes];
        int32_t count = 0;
        char* next = readName(buffer, bufferEnd);
        if (!next)
            return false;
        for (;;) {
            skipWhiteSpace();
            if (current_ == '>' || (current_ == '/' && peek(1) == '>'))
                break;
            if (count == kMaxAttributes) {
                setMessage("Too many attribute/value pairs");
                return false;
            }
            names[count] = next;
            if (!(next = readName(next, bufferEnd)))
                return false;
            skipWhiteSpace();
            if (current_ != '=') {
                setMessage("Attribute field not valid");
                return false;
            }
            nextChar();
            skipWhiteSpace();
            values[count] = next;
            if (!(next = readAttributeValue(next, bufferEnd)))
                return false;
            ++count;
        }
        const bool emptyElement = current_ == '/';
        nextChar();
        if (emptyElement)
            nextChar();
        if (!onElement(buffer, emptyElement, count, names, values))
            return false;
    }
}

char* UXmlTokenizer::readName(char* buffer, char* end)
{
    if (!isNameStart(current_)) {
        setMessage("Name is not legal");
        return nullptr;
    }
    char* out = buffer;
    while (isNameChar(current_)) {
        if (end - out < 2) {
            setMessage("Name too long");
            return nullptr;
        }
        *out++ = char(current_);
        nextChar();
    }
    *out++ = 0;
    return out;
}

bool UXmlTokenizer::readReference(char*& out)
{
    if (current_ != '&') {
        *out++ = char(current_);
        nextChar();
        return true;
    }
    nextChar();
    if (current_ == '#') {
        nextChar();
        uint32_t value = 0;
        int digits = 0;
        if (current_ == 'x') {
            nextChar();
            for (; fHexDigitValue(current_) >= 0; nextChar(), ++digits)
                value = value * 16 + uint32_t(fHexDigitValue(current_));
        } else {
            for (; current_ >= '0' && current_ <= '9'; nextChar(), ++digits)
                value = value * 10 + uint32_t(current_ - '0');
        }
        if (!digits || current_ != ';')
            return false;
        nextChar();
        putCharacter(out, uint8_t(value & 0xFF));
        return true;
    }
    char name[64];
    int length = 0;
    while ((current_ >= 'a' && current_ <= 'z') || (current_ >= 'A' && current_ <= 'Z') ||
           (current_ >= '0' && current_ <= '9')) {
        if (length < 63)
            name[length++] = char(current_);
        nextChar();
    }
    name[length] = 0;
    if (!length || current_ != ';')
        return false;
    nextChar();
    int32_t count = 0;
    const UXmlNamedCharacter* table = xmlNamedCharacters(&count);
    for (int32_t i = 0; i < count; ++i)
        if (std::strcmp(table[i].name, name) == 0) {
            putCharacter(out, table[i].code);
            return true;
        }
    *out++ = '?';
    return true;
}

char* UXmlTokenizer::readCharData(char* buffer, char* end)
{
    char* out = buffer;
    while (end - out >= 4 && current_ != 0 && current_ != '<' && !atText("]]>")) {
        if (!readReference(out)) {
            setMessage("Bad token encountered");
            return nullptr;
        }
    }
    if (end - out < 1) {
        setMessage("Char Data too long");
        return nullptr;
    }
    *out++ = 0;
    return out;
}

char* UXmlTokenizer::readAttributeValue(char* buffer, char* end)
{
    if (current_ != '"' && current_ != '\'') {
        setMessage("Attribute value invalid");
        return nullptr;
    }
    const int32_t quote = current_;
    nextChar();
    char* out = buffer;
    while (end - out >= 4 && current_ != 0 && current_ != '<' && current_ != quote) {
        if (!readReference(out)) {
            setMessage("Bad token encountered");
            return nullptr;
        }
    }
    if (end - out < 1) {
        setMessage("Attribute value too long");
        return nullptr;
    }
    *out++ = 0;
    nextChar();
    return out;
}

void UXmlTokenizer::getErrorContext(std::string& out) const
{
    if (!start_)
        return;
    const char* from = position_;
    while (from > start_ && position_ - from < 200 && from[-1] != '\n' && from[-1] != '\r')
        --from;
    if (from > start_ && position_ - from < 200)
        --from; // the line break itself
    out.append(from, size_t(position_ - from));
    out += " <<< HERE <<< ";
    const char* to = position_;
    while (to < end_ && to - position_ < 200 && *to)
        ++to;
    out.append(position_, size_t(to - position_));
    out += '\n';
}
