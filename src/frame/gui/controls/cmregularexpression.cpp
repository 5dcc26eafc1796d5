// The wildcard matcher: anchored at both ends, with tables of the positions already tried so a
// pattern with many stars costs at most (pattern length × text length) steps.
#include "frame/gui/controls/cmregularexpression.h"

#include <cctype>
#include <cstring>
#include <strings.h>
#include <vector>

#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(CmRegularExpression, 0)

namespace {

char folded(char c, bool caseSensitive)
{
    return caseSensitive ? c : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

class Matcher {
public:
    Matcher(const char* pattern, const char* text, bool caseSensitive)
        : pattern_(pattern), text_(text), n_(static_cast<int32_t>(std::strlen(pattern))),
          length_(static_cast<int32_t>(std::strlen(text))), caseSensitive_(caseSensitive),
          tried_(static_cast<size_t>(n_ + 1) * static_cast<size_t>(length_ + 1), 0), starTried_(tried_.size(), 0)
    {
    }

    bool match(int32_t p, int32_t t)
    {
        int8_t& known = tried_[static_cast<size_t>(p) * static_cast<size_t>(length_ + 1) + static_cast<size_t>(t)];
        if (known == 0)
            known = run(p, t) ? 1 : -1;
        return known > 0;
    }

    // The rest of the pattern after the star at p, tried at every text position from k on.
    bool star(int32_t p, int32_t k)
    {
        int8_t& known = starTried_[static_cast<size_t>(p) * static_cast<size_t>(length_ + 1) + static_cast<size_t>(k)];
        if (known == 0)
            known = (match(p + 1, k) || (k < length_ && star(p, k + 1))) ? 1 : -1;
        return known > 0;
    }

private:
    bool run(int32_t p, int32_t t)
    {
        for (; p < n_; ++p) {
            const char c = pattern_[p];
            if (c == '*') {
                if (t >= length_)
                    return p == n_ - 1;
                return star(p, t);
            }
            if (c == '?')
                return match(p + 1, t) || (t < length_ && match(p + 1, t + 1));
            // A backslash takes the next character as it is; a last lone backslash stands for itself.
            const char literal = (c == '\\' && p + 1 < n_) ? pattern_[++p] : c;
            if (t >= length_ || folded(literal, caseSensitive_) != folded(text_[t], caseSensitive_))
                return false;
            ++t;
        }
        return t == length_;
    }

    const char* pattern_;
    const char* text_;
    int32_t n_;
    int32_t length_;
    bool caseSensitive_;
    std::vector<int8_t> tried_; // 0 not yet, 1 matches, -1 does not
    std::vector<int8_t> starTried_;
};

} // namespace

CmRegularExpression::CmRegularExpression(const char* pattern, bool caseSensitive)
    : pattern_(pattern ? pattern : ""), caseSensitive_(caseSensitive ? 1 : 0)
{
}

bool CmRegularExpression::isWildcardPattern(const char* pattern)
{
    if (!pattern)
        return true;
    for (int32_t i = 0; pattern[i] && pattern[i + 1]; ++i)
        if (pattern[i] == '*' && pattern[i + 1] == '*' && (i == 0 || pattern[i - 1] != '\\'))
            return false;
    return true;
}

bool CmRegularExpression::matchWildcards(const char* text, int32_t position) const
{
    const char* pattern = pattern_.getText();
    const auto n = static_cast<int32_t>(std::strlen(pattern));
    if (position < 0 || position > n)
        return false;
    Matcher matcher(pattern, text ? text : "", caseSensitive_ != 0);
    return matcher.match(position, 0);
}

bool CmRegularExpression::matches(const char* text) const
{
    const char* pattern = pattern_.getText();
    if (isWildcardPattern(pattern))
        return matchWildcards(text, 0);
    const char* subject = text ? text : "";
    if (caseSensitive_)
        return std::strcmp(pattern, subject) == 0;
    return ::strcasecmp(pattern, subject) == 0;
}

bool CmRegularExpression::readFrom(FArchive& archive)
{
    bool caseSensitive = true;
    if (!pattern_.readFrom(archive) || !archive.stream || !archive.stream->readBool(&caseSensitive))
        return false;
    caseSensitive_ = caseSensitive ? 1 : 0;
    return true;
}

bool CmRegularExpression::writeTo(FArchive& archive)
{
    return pattern_.writeTo(archive) && archive.stream && archive.stream->writeBool(caseSensitive_ != 0);
}
