// CmTokens: splits a text into tokens at any of a set of delimiter characters.
#pragma once

#include <cstdint>

#include "frame/base/cmstring.h"

// A plain object owned by whoever splits a text, used on that thread. Equality, order, hash and
// dump are those of the source text.
class CmTokens : public CmObject {
    OX_CLASS(CmTokens, CmObject)
public:
    CmTokens() = default;
    explicit CmTokens(const char* text);
    // Copies start again at the beginning of the source.
    CmTokens(const CmTokens& other);
    CmTokens& operator=(const CmTokens& other);

    // The next token; runs of delimiters make no empty tokens. At the end of the source the empty
    // text and delimiter 0; when only delimiters were left, the empty text and the old delimiter.
    const char* next(const char* delimiters);
    // Back to the start; a text given becomes the new source.
    void reset(const char* text = nullptr);

    const char* getToken() const { return token_.getText(); }
    // The character that ended the last token: 0 at the end, 10 before the first call.
    char getDelimiter() const { return delimiter_; }
    // Characters consumed so far.
    int32_t getOffset() const { return offset_; }
    const CmString& getSource() const { return source_; }

    bool isEqual(const CmObject* other) const override;
    int32_t compare(const CmObject* other) const override;
    int32_t hash(int32_t tableSize) const override;
    void dump(std::ostream& out) const override;

private:
    CmString source_;
    int32_t position_ = 0;
    int32_t offset_ = 0;
    CmString token_;
    char delimiter_ = 10;
};
