// FXmlParser: the event-driven, byte-based XML parser that every XML reader derives from, and
// FXmlAttribute, the name and value pair it hands to the start-of-element handler.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "collect/cmarray.h"
#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"
#include "frame/base/fref.h"

class FStream;
class FFileType;

// One attribute of a start tag: the value arrives with its references already decoded. Owned by the
// parser's pool (or by whoever clones it); lives on the parser's thread.
class FXmlAttribute : public CmObject {
public:
    FXmlAttribute() = default;
    FXmlAttribute(const char* name, const char* value) : name(name), value(value) {}
    CmObject* clone() const override { return new FXmlAttribute(*this); }

    CmCString name;
    CmCString value;
};

// Reads one stream once and calls the handler operations for what it finds. Owned by the reader
// that derives from it, on the thread that runs the parse; it retains its stream.
class FXmlParser {
public:
    enum Error : int32_t {
        kNoError = 0,
        kMalformed = 1,         // a token out of place, a bad attribute, a mismatched end tag
        kRejected = 2,          // a handler answered false
        kUnexpectedEnd = 3,     // the input ends inside text, markup or with elements open
        kMissingAttributes = 4, // set by handlers
        kUnexpectedTag = 5,     // set by handlers
    };
    enum Options : int32_t {
        kDeliverComments = 1,
    };

    static constexpr int32_t kBufferSize = 2048;
    static constexpr int32_t kTokenSize = 4096;
    static constexpr int32_t kMaxNameLength = 47;
    static constexpr int32_t kMaxValueLength = 2047;
    static constexpr int32_t kCommentChunk = 4094;

    FXmlParser(FStream* stream, bool buffered);
    virtual ~FXmlParser();
    FXmlParser(const FXmlParser&) = delete;
    FXmlParser& operator=(const FXmlParser&) = delete;

    // The handlers. `attributes` holds FXmlAttribute objects, valid during the call only.
    virtual bool startElement(const char* name, CmArray& attributes, bool isEmpty, void* context);
    virtual bool endElement(const char* name, void* context);
    // A run of text comes as one or more chunks, then a call with length 0.
    virtual void characterData(const char* text, int32_t length, void* context);
    virtual void comment(const char* text, void* context, bool isLast);

    // Parses to the end of the input or, when elements are open, up to the end tag of the element
    // that was innermost at the call (so a handler may parse an element's content itself).
    bool parse(void* context);

    int32_t getError() const { return error_; }
    void setError(int32_t code) { error_ = code; }
    const char* getErrorText() const;
    // "Line %d" with the number of the line reached.
    void getLineText(CmCString& text) const;
    int32_t getLineCount() const { return lineCount_; }
    CmCString getCurrentElement() const;
    int32_t getOptions() const { return options_; }
    void setOptions(int32_t options) { options_ = options; }

    // The file type "XML File".
    static const FFileType& getFileType();

private:
    enum Token {
        kEnd,
        kBad,
        kStartTag,
        kEndTag,
        kEmptyEnd,
        kAttribute,
        kTagEnd,
        kText,
        kLineEnd,
        kBlanks,
        kInstruction,
        kInstructionEnd,
        kComment,
        kCData,
        kDocType,
    };
    static constexpr int kEndOfInput = -1;

    int getChar();
    int peekChar();
    void putBack();
    void countLineEnd(int c);
    int skipWhiteSpace(int c);

    Token readToken(bool attributeMode);
    Token readName(Token kind, bool stopAtQuestion);
    Token readEndTagText();
    Token readAttributeToken(int first);
    bool skipFixed(int count);

    void readStartTag(void* context);
    void readEndTag(void* context);
    void readInstruction();
    void readText(int first, void* context);
    void readComment(void* context);
    void skipCData();
    void skipDocType();
    bool decodeValue(std::string& value) const;

    FRef<FStream> stream_;
    int32_t lineCount_ = 0;
    std::vector<unsigned char> buffer_; // byte 0 keeps the last byte of the previous fill
    int32_t bufferSize_;
    int32_t position_ = 0;
    int32_t fill_ = 0;
    bool atEnd_ = false;
    int32_t error_ = 0;
    int32_t options_ = 0;

    std::string token_;
    std::string attributeName_;
    std::string attributeValue_;
    std::vector<std::string> openElements_;
    std::vector<std::unique_ptr<FXmlAttribute>> pool_; // spare attribute objects
};
