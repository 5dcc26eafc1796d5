// CmRegularExpression: the wildcard pattern with which name filters match texts ('*' any run,
// '?' one optional character, '\' takes the next character as it is).
#pragma once

#include <cstdint>

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"

// Reference counted, or embedded in the filter that uses it. One thread at a time.
class CmRegularExpression : public FShared {
    OX_CLASS(CmRegularExpression, FShared)
public:
    CmRegularExpression() = default;
    CmRegularExpression(const char* pattern, bool caseSensitive);
    CmRegularExpression(const CmRegularExpression& other) = default;
    CmRegularExpression& operator=(const CmRegularExpression& other) = default;

    void setPattern(const char* pattern) { pattern_.assign(pattern); }
    const char* getPattern() const { return pattern_.getText(); }
    void setCaseSensitive(bool caseSensitive) { caseSensitive_ = caseSensitive ? 1 : 0; }
    bool isCaseSensitive() const { return caseSensitive_ != 0; }

    // A wildcard pattern matches the whole text; a pattern with an unescaped "**" is compared with
    // the text as it stands.
    bool matches(const char* text) const;
    // The wildcard match of the pattern from `position` against the whole text.
    bool matchWildcards(const char* text, int32_t position) const;
    // False when the text holds "**" whose first star is not escaped.
    static bool isWildcardPattern(const char* pattern);

    // The pattern as a string, then the case flag.
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;

private:
    CmCString pattern_;
    uint8_t caseSensitive_ = 1;
};
