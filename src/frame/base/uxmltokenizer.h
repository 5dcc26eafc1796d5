// UXmlTokenizer: a small XML tokenizer over bytes in memory that walks the document one nesting level
// per call and hands names, attributes, texts, comments and processing instructions to its subclass.
#pragma once

#include <cstdint>
#include <string>

// Made over one buffer that the caller keeps, walked once from the top level; one thread. Allocates
// nothing: each level writes its strings into a buffer on the stack, and the handlers get pointers
// into it that stay valid until they return. The nesting depth is bounded (kMaxDepth), so a deeply
// nested document fails with a message instead of running the stack out.
class UXmlTokenizer {
public:
    static constexpr int32_t kLevelSize = 32768;
    static constexpr int32_t kMaxAttributes = 64;
    static constexpr int32_t kMaxDepth = 32;

    // A length of 0 with bytes given means up to the first zero byte.
    UXmlTokenizer(const char* bytes, int32_t length);
    virtual ~UXmlTokenizer() = default;
    UXmlTokenizer(const UXmlTokenizer&) = delete;
    UXmlTokenizer& operator=(const UXmlTokenizer&) = delete;

    // Reads content up to the end tag of `expected` (null: the top level, up to the end of the data).
    // False, with a message when there is one, on the first failure.
    bool parseContent(const char* expected);
    // The failure's message; null until a failure that has one.
    const char* getMessage() const { return message_; }
    // Appends the text round the position with " <<< HERE <<< " where it stands, and a line feed.
    void getErrorContext(std::string& out) const;

protected:
    virtual bool onText(const char* text) = 0;
    virtual bool onProcessingInstruction(const char* /*text*/) { return true; }
    virtual bool onComment(const char* /*text*/) { return true; }
    virtual bool onElement(const char* name, bool emptyElement, int32_t count, const char* const* names,
                           const char* const* values) = 0;
    // Each writes one terminated string at `buffer` (room up to `end`) and answers the byte after its
    // terminator, or null on failure.
    virtual char* readCharData(char* buffer, char* end);
    virtual char* readAttributeValue(char* buffer, char* end);
    virtual int32_t nextChar();
    // Called by a subclass's parse entry after a failed walk; nothing by default.
    virtual void onParseError() {}

    char* readName(char* buffer, char* end);
    // One character, or one character reference written as UTF-8; advances `out`.
    bool readReference(char*& out);

    // Keeps the first message of a failure.
    void setMessage(const char* message)
    {
        if (!message_)
            message_ = message;
    }
    int32_t current() const { return current_; }
    // The byte `offset` ahead of the position, 0 beyond the end.
    int32_t peek(int32_t offset) const;
    void skipWhiteSpace();
    static bool isWhiteSpace(int32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

private:
    bool atText(const char* text) const;
    bool readMarkup(char* buffer, char* end, const char* terminator, const char* tooLong, const char* notClosed);

    const char* start_;
    const char* end_;
    const char* position_;
    int32_t current_ = 0;
    const char* message_ = nullptr;
    int32_t depth_ = 0;
};

// The named character table: 128 names with their characters (windows-1252 codes, 0x21 to 0xFF).
struct UXmlNamedCharacter {
    const char* name;
    uint8_t code;
};
const UXmlNamedCharacter* xmlNamedCharacters(int32_t* count);
