// The tokenizer over a source text.
#include "frame/storage/cmtokens.h"

#include <cstring>

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(CmTokens, 0)

CmTokens::CmTokens(const char* text) : source_(text) {}

CmTokens::CmTokens(const CmTokens& other)
    : CmObject(other), source_(other.source_.getString()), token_(other.token_.getString()), delimiter_(other.delimiter_)
{
}

CmTokens& CmTokens::operator=(const CmTokens& other)
{
    if (this != &other) {
        source_.getString() = other.source_.getString();
        token_.getString() = other.token_.getString();
        delimiter_ = other.delimiter_;
        position_ = 0;
        offset_ = 0;
    }
    return *this;
}

const char* CmTokens::next(const char* delimiters)
{
    const char* text = source_.getText();
    const char* set = delimiters ? delimiters : "";
    // strchr finds the terminator of the set too, so the end of the text is tested first.
    auto isDelimiter = [set](char c) { return c != 0 && std::strchr(set, c) != nullptr; };
    token_.getString().assign("");
    if (text[position_] == 0) {
        delimiter_ = 0;
        return token_.getText();
    }
    while (isDelimiter(text[position_])) {
        ++position_;
        ++offset_;
    }
    if (text[position_] == 0)
        return token_.getText();
    const int32_t start = position_;
    while (text[position_] != 0 && !isDelimiter(text[position_]))
        ++position_;
    delimiter_ = text[position_];
    offset_ += position_ - start;
    token_.getString().assign(text + start, position_ - start);
    return token_.getText();
}

void CmTokens::reset(const char* text)
{
    if (text)
        source_.getString().assign(text);
    position_ = 0;
    offset_ = 0;
}

bool CmTokens::isEqual(const CmObject* other) const
{
    if (const auto* tokens = dynamic_cast<const CmTokens*>(other))
        return source_.isEqual(&tokens->source_);
    return source_.isEqual(other);
}

int32_t CmTokens::compare(const CmObject* other) const
{
    if (const auto* tokens = dynamic_cast<const CmTokens*>(other))
        return source_.compare(&tokens->source_);
    return source_.compare(other);
}

int32_t CmTokens::hash(int32_t tableSize) const { return source_.hash(tableSize); }
void CmTokens::dump(std::ostream& out) const { source_.dump(out); }
