// The XML parser: byte reading with one step back, the tokenizer of the small XML dialect we read,
// attribute values with their references, and the element, text and comment handling.
#include "frame/storage/fxmlparser.h"

#include "platform/text/utf8.h"

#include <cstring>

#include "frame/base/utranslator.h"
#include "frame/storage/ffiletype.h"
#include "frame/storage/fstream.h"

namespace {

UTranslatableString gMalformedText("Xml data malformed!");
UTranslatableString gRejectedText("Unexpected tag or invalid attributes!");
UTranslatableString gEndText("Unexpected end of file!");
UTranslatableString gMissingText("Not enough actual attributes in tag!");
UTranslatableString gTagText("Unexpected Tag!");
UTranslatableString gLineText("Line %d");

bool xmlParserIsBlank(int c) { return c == ' ' || c == '\t'; }
bool isLineEnd(int c) { return c == '\n' || c == '\r'; }
bool xmlParserIsWhiteSpace(int c) { return xmlParserIsBlank(c) || isLineEnd(c); }
bool isLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// What may follow '<' for it to open markup; any other '<' is part of the text.
bool startsMarkup(int c) { return c == '/' || c == '?' || c == '!' || c == '_' || isLetter(c); }


int digitValue(char c, int base)
{
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    return value < base ? value : -1;
}

// The UTF-8 bytes of a reference's text (between '&' and ';'); false when it cannot be decoded.
bool decodeReference(const char* text, size_t length, std::string& out)
{
    if (length >= 2 && text[0] == '#') {
        int base = 10;
        size_t i = 1;
        if (text[1] == 'x' || text[1] == 'X') {
            base = 16;
            i = 2;
        }
        uint32_t code = 0;
        size_t digits = 0;
        for (; i < length && digitValue(text[i], base) >= 0; ++i, ++digits) {
            code = code * base + static_cast<uint32_t>(digitValue(text[i], base));
            if (code > 0x10FFFF)
                return false;
        }
        // Only characters that UTF-8 can carry: no 0, no surrogate halves.
        if (digits == 0 || code == 0 || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        fAppendUtf8(out, code);
        return true;
    }
    static const struct {
        const char* name;
        const char* bytes;
    } kNamed[] = {
        {"quot", "\""}, {"apos", "'"}, {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"nbsp", " "}, {"copy", "\xC2\xA9"},
    };
    // Names match by their own length: what follows them up to the ';' is not looked at.
    for (const auto& entry : kNamed) {
        const size_t nameLength = std::strlen(entry.name);
        if (length >= nameLength && std::strncmp(text, entry.name, nameLength) == 0) {
            out += entry.bytes;
            return true;
        }
    }
    return false;
}

} // namespace

FXmlParser::FXmlParser(FStream* stream, bool buffered)
    : stream_(FRef<FStream>::retain(stream)), bufferSize_(buffered ? kBufferSize : 1)
{
    buffer_.resize(static_cast<size_t>(bufferSize_) + 1);
}

FXmlParser::~FXmlParser() = default;

bool FXmlParser::startElement(const char*, CmArray&, bool, void*) { return true; }
bool FXmlParser::endElement(const char*, void*) { return true; }
void FXmlParser::characterData(const char*, int32_t, void*) {}
void FXmlParser::comment(const char*, void*, bool) {}

const FFileType& FXmlParser::getFileType()
{
    static const FFileType type("XML File", "TEXT", "xml", "xml", "text/xml");
    return type;
}

// Known to the file type registry from the start, so paths ending in ".xml" are typed as XML.
static const bool gXmlTypeRegistered = FFileType::registerType(FXmlParser::getFileType());

const char* FXmlParser::getErrorText() const
{
    switch (error_) {
    case kMalformed:
        return gMalformedText.getText();
    case kRejected:
        return gRejectedText.getText();
    case kUnexpectedEnd:
        return gEndText.getText();
    case kMissingAttributes:
        return gMissingText.getText();
    case kUnexpectedTag:
        return gTagText.getText();
    default:
        return "";
    }
}

void FXmlParser::getLineText(CmCString& text) const
{
    // The translation is put together by hand, never used as a format: it is data.
    text.assign(gLineText.getText());
    CmCString number;
    number.format("%d", lineCount_ + 1);
    const int32_t at = text.find("%d");
    if (at >= 0)
        text.replace(at, 2, number);
    else
        text.append(" ").append(number);
}

CmCString FXmlParser::getCurrentElement() const
{
    return openElements_.empty() ? CmCString() : CmCString(openElements_.back().c_str());
}

// ---- Reading bytes ----

int FXmlParser::getChar()
{
    if (position_ >= fill_) {
        if (atEnd_ || !stream_)
            return kEndOfInput;
        // Keep the last byte in front of the new fill, so one step back stays possible.
        int32_t keep = 0;
        if (fill_ > 0) {
            buffer_[0] = buffer_[static_cast<size_t>(fill_) - 1];
            keep = 1;
        }
        const int32_t got = stream_->read(buffer_.data() + keep, bufferSize_);
        if (got <= 0) {
            atEnd_ = true;
            fill_ = keep;
            position_ = keep;
            return kEndOfInput;
        }
        fill_ = keep + got;
        position_ = keep;
    }
    return buffer_[static_cast<size_t>(position_++)];
}

int FXmlParser::peekChar()
{
    const int c = getChar();
    if (c != kEndOfInput)
        --position_;
    return c;
}

void FXmlParser::putBack()
{
    if (position_ > 0)
        --position_;
}

// Called with a line-end byte just read: a CR LF or LF CR pair counts once.
void FXmlParser::countLineEnd(int c)
{
    const int next = peekChar();
    if (isLineEnd(next) && next != c)
        getChar();
    ++lineCount_;
}

// Returns the first byte after a run of white space that starts with c.
int FXmlParser::skipWhiteSpace(int c)
{
    while (xmlParserIsWhiteSpace(c)) {
        if (isLineEnd(c))
            countLineEnd(c);
        c = getChar();
    }
    return c;
}

// ---- Tokens ----

FXmlParser::Token FXmlParser::readToken(bool attributeMode)
{
    token_.clear();
    const int c = getChar();
    if (c == kEndOfInput)
        return kEnd;
    if (isLineEnd(c)) {
        countLineEnd(c);
        return kLineEnd;
    }
    if (xmlParserIsBlank(c)) {
        while (xmlParserIsBlank(peekChar()))
            getChar();
        return kBlanks;
    }
    if (attributeMode) {
        if (c == '/' || c == '?') {
            if (peekChar() != '>')
                return kBad;
            getChar();
            return c == '/' ? kEmptyEnd : kInstructionEnd;
        }
        if (c == '>')
            return kTagEnd;
        return readAttributeToken(c);
    }
    if (c == '<') {
        const int next = peekChar();
        if (next == '/') {
            getChar();
            return readEndTagText();
        }
        if (next == '?') {
            getChar();
            return readName(kInstruction, true);
        }
        if (next == '!') {
            getChar();
            const int kind = getChar();
            if (kind == '-')
                return skipFixed(1) ? kComment : kEnd;
            if (kind == '[')
                return skipFixed(7) ? kCData : kEnd;
            if (kind == 'D' || kind == 'd')
                return skipFixed(7) ? kDocType : kEnd;
            if (kind == kEndOfInput) {
                error_ = kUnexpectedEnd;
                return kEnd;
            }
            return kBad;
        }
        if (startsMarkup(next))
            return readName(kStartTag, false);
    }
    token_ += static_cast<char>(c);
    return kText;
}

// The characters after "<!-", "<![" or "<!D" that are not compared; false at the end of the input.
bool FXmlParser::skipFixed(int count)
{
    for (int i = 0; i < count; ++i)
        if (getChar() == kEndOfInput) {
            error_ = kUnexpectedEnd;
            return false;
        }
    return true;
}

// A tag or instruction name, up to white space, '/' or '>' (not consumed).
FXmlParser::Token FXmlParser::readName(Token kind, bool stopAtQuestion)
{
    for (;;) {
        const int c = peekChar();
        if (c == kEndOfInput || xmlParserIsWhiteSpace(c) || c == '/' || c == '>' || (stopAtQuestion && c == '?'))
            break;
        if (static_cast<int32_t>(token_.size()) >= kTokenSize)
            return kBad;
        token_ += static_cast<char>(getChar());
    }
    return token_.empty() ? kBad : kind;
}

// After "</": the characters up to and including '>'; white space in between is malformed.
FXmlParser::Token FXmlParser::readEndTagText()
{
    for (;;) {
        const int c = getChar();
        if (c == kEndOfInput || xmlParserIsWhiteSpace(c) || static_cast<int32_t>(token_.size()) >= kTokenSize)
            return kBad;
        token_ += static_cast<char>(c);
        if (c == '>')
            return kEndTag;
    }
}

// name = "value" or name='value'; the name and the raw value go to attributeName_ and attributeValue_.
FXmlParser::Token FXmlParser::readAttributeToken(int first)
{
    attributeName_.clear();
    attributeValue_.clear();
    int c = first;
    while (c != kEndOfInput && c != '=' && !xmlParserIsWhiteSpace(c) && c != '>' && c != '/') {
        if (static_cast<int32_t>(attributeName_.size()) >= kMaxNameLength)
            return kBad;
        attributeName_ += static_cast<char>(c);
        c = getChar();
    }
    if (attributeName_.empty())
        return kBad;
    c = skipWhiteSpace(c);
    if (c != '=')
        return kBad;
    c = skipWhiteSpace(getChar());
    if (c != '"' && c != '\'')
        return kBad;
    const int quote = c;
    for (;;) {
        c = getChar();
        if (c == kEndOfInput)
            return kBad;
        if (c == quote)
            break;
        if (c == '\n' || (c == '\r' && peekChar() != '\n'))
            ++lineCount_;
        if (static_cast<int32_t>(attributeValue_.size()) >= kMaxValueLength)
            return kBad;
        attributeValue_ += static_cast<char>(c);
    }
    return kAttribute;
}

// Replaces the references of an attribute value; false for an '&' with no ';' after it.
bool FXmlParser::decodeValue(std::string& value) const
{
    if (value.find('&') == std::string::npos)
        return true;
    std::string out;
    size_t i = 0;
    while (i < value.size()) {
        if (value[i] != '&') {
            out += value[i++];
            continue;
        }
        const size_t end = value.find(';', i + 1);
        if (end == std::string::npos)
            return false;
        if (decodeReference(value.data() + i + 1, end - i - 1, out)) {
            i = end + 1;
        } else {
            out += '&'; // left as written; the scan goes on after the '&'
            ++i;
        }
    }
    value.swap(out);
    return true;
}

// ---- Structure ----

bool FXmlParser::parse(void* context)
{
    const size_t depth = openElements_.size();
    bool done = false;
    while (!done && error_ == 0) {
        const Token token = readToken(false);
        switch (token) {
        case kStartTag:
            readStartTag(context);
            break;
        case kEndTag:
            readEndTag(context);
            if (error_ == 0 && depth > 0 && openElements_.size() == depth - 1)
                done = true;
            break;
        case kEnd:
            // A document cut off inside an element is incomplete, not a shorter document.
            if (error_ == 0 && !openElements_.empty())
                error_ = kUnexpectedEnd;
            done = true;
            break;
        case kText:
            readText(static_cast<unsigned char>(token_[0]), context);
            break;
        case kLineEnd:
        case kBlanks:
            break;
        case kInstruction:
            readInstruction();
            break;
        case kComment:
            readComment(context);
            break;
        case kCData:
            skipCData();
            break;
        case kDocType:
            skipDocType();
            break;
        default:
            if (error_ == 0)
                error_ = kMalformed;
            break;
        }
    }
    return error_ == 0;
}

void FXmlParser::readStartTag(void* context)
{
    const std::string name = token_;
    bool isEmpty = false;
    bool ended = false;
    // Attribute objects come from the pool and go back after the call; a handler that parses the
    // element's content itself keeps its own set while the inner tags take others.
    std::vector<std::unique_ptr<FXmlAttribute>> used;
    CmArray attributes(0, 10);
    while (!ended && error_ == 0) {
        switch (readToken(true)) {
        case kEmptyEnd:
            isEmpty = true;
            ended = true;
            break;
        case kTagEnd:
            ended = true;
            break;
        case kAttribute: {
            if (!decodeValue(attributeValue_)) {
                error_ = kMalformed;
                break;
            }
            std::unique_ptr<FXmlAttribute> attribute;
            if (!pool_.empty()) {
                attribute = std::move(pool_.back());
                pool_.pop_back();
            } else {
                attribute = std::make_unique<FXmlAttribute>();
            }
            attribute->name.assign(attributeName_.c_str());
            attribute->value.assign(attributeValue_.data(), static_cast<int32_t>(attributeValue_.size()));
            attributes.add(attribute.get());
            used.push_back(std::move(attribute));
            break;
        }
        case kLineEnd:
        case kBlanks:
            break;
        default:
            if (error_ == 0)
                error_ = kMalformed;
            break;
        }
    }
    if (error_ == 0) {
        if (!isEmpty)
            openElements_.push_back(name);
        if (!startElement(name.c_str(), attributes, isEmpty, context) && error_ == 0)
            error_ = kRejected;
    }
    attributes.removeAll();
    for (auto& attribute : used)
        pool_.push_back(std::move(attribute));
}

void FXmlParser::readEndTag(void* context)
{
    if (openElements_.empty()) {
        error_ = kMalformed;
        return;
    }
    const std::string name = openElements_.back();
    openElements_.pop_back();
    // Only the open name's length is compared: the text ends with the '>'.
    const CmCString text(token_.c_str());
    if (text.compareN(name.c_str(), static_cast<int32_t>(name.size())) != 0 || token_.size() <= name.size()) {
        error_ = kMalformed;
        return;
    }
    if (!endElement(name.c_str(), context) && error_ == 0)
        error_ = kRejected;
}

// The rest of "<?name ... ?>": attributes and blanks are passed over, all else is malformed.
void FXmlParser::readInstruction()
{
    for (;;) {
        const Token token = readToken(true);
        if (token == kInstructionEnd)
            return;
        if (token != kAttribute && token != kBlanks) {
            if (error_ == 0)
                error_ = kMalformed;
            return;
        }
    }
}

void FXmlParser::readText(int first, void* context)
{
    std::string chunk;
    chunk.reserve(kTokenSize);
    int c = first;
    for (;;) {
        if (c == kEndOfInput) {
            error_ = kUnexpectedEnd;
            return;
        }
        if (c == '<' && startsMarkup(peekChar())) {
            putBack();
            break;
        }
        if (c == '\r' || c == '\n') {
            chunk += static_cast<char>(c);
            const int next = peekChar();
            if (isLineEnd(next) && next != c)
                chunk += static_cast<char>(getChar());
            ++lineCount_;
        } else {
            chunk += static_cast<char>(c);
        }
        if (static_cast<int32_t>(chunk.size()) >= kTokenSize) {
            characterData(chunk.data(), static_cast<int32_t>(chunk.size()), context);
            chunk.clear();
            if (error_ != 0)
                return;
        }
        c = getChar();
    }
    if (!chunk.empty())
        characterData(chunk.data(), static_cast<int32_t>(chunk.size()), context);
    if (error_ == 0)
        characterData(chunk.data(), 0, context);
}

// After "<!--": up to the matching "-->", nested comments included; delivered or skipped.
void FXmlParser::readComment(void* context)
{
    const bool deliver = (options_ & kDeliverComments) != 0;
    std::string chunk;
    int nesting = 0;
    for (;;) {
        const int c = getChar();
        if (c == kEndOfInput) {
            error_ = kUnexpectedEnd;
            return;
        }
        if (c == '-' && peekChar() == '-') {
            getChar();
            if (peekChar() == '>') {
                getChar();
                if (nesting == 0)
                    break;
                --nesting;
                continue;
            }
            putBack(); // the second '-' is ordinary text
        } else if (c == '<' && peekChar() == '!') {
            getChar();
            if (peekChar() == '-') {
                getChar();
                if (peekChar() == '-') {
                    getChar();
                    ++nesting;
                    continue;
                }
                if (deliver)
                    chunk += "<!-";
                continue;
            }
            if (deliver)
                chunk += "<!";
            continue;
        } else if (isLineEnd(c)) {
            countLineEnd(c); // a pair is kept as its first character
        }
        if (!deliver)
            continue;
        chunk += static_cast<char>(c);
        if (static_cast<int32_t>(chunk.size()) >= kCommentChunk) {
            comment(chunk.c_str(), context, false);
            chunk.clear();
        }
    }
    if (deliver && !chunk.empty())
        comment(chunk.c_str(), context, true);
}

void FXmlParser::skipCData()
{
    int brackets = 0;
    for (;;) {
        const int c = getChar();
        if (c == kEndOfInput) {
            error_ = kUnexpectedEnd;
            return;
        }
        if (c == '>' && brackets >= 2)
            return;
        brackets = c == ']' ? brackets + 1 : 0;
        if (isLineEnd(c))
            countLineEnd(c);
    }
}

void FXmlParser::skipDocType()
{
    bool quoted = false;
    bool bracketed = false;
    for (;;) {
        const int c = getChar();
        if (c == kEndOfInput) {
            error_ = kUnexpectedEnd;
            return;
        }
        if (isLineEnd(c))
            countLineEnd(c);
        else if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == '[')
            bracketed = true;
        else if (!quoted && c == ']')
            bracketed = false;
        else if (!quoted && !bracketed && c == '>')
            return;
    }
}
