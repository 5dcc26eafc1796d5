// The case flag and CmCString's comparisons and searches, which follow it.
#include <cstring>

#include "frame/base/cmcstring.h"
#include "frame/base/cmcstringtext.h"

using cmtext::compareBytes;
using cmtext::sourceLength;

namespace {

// Per thread, so that a comparison on a worker cannot change one on the main thread.
thread_local bool tCaseSensitive = true;

bool equalBytes(const char* a, const char* b, int32_t length, bool sensitive)
{
    if (sensitive)
        return std::memcmp(a, b, static_cast<size_t>(length)) == 0;
    for (int32_t i = 0; i < length; ++i) {
        if (cmtext::foldAscii(static_cast<unsigned char>(a[i])) != cmtext::foldAscii(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

bool equalChars(char a, char b, bool sensitive)
{
    return sensitive ? a == b : cmtext::upperAscii(a) == cmtext::upperAscii(b);
}

int32_t findIn(const char* text, int32_t textLength, const char* source, int32_t length)
{
    if (length <= 0 || length > textLength)
        return -1;
    const bool sensitive = tCaseSensitive;
    for (int32_t position = 0; position <= textLength - length; ++position) {
        if (equalBytes(text + position, source, length, sensitive))
            return position;
    }
    return -1;
}

int32_t findLastIn(const char* text, int32_t textLength, const char* source, int32_t length)
{
    if (length <= 0 || length > textLength)
        return -1;
    const bool sensitive = tCaseSensitive;
    for (int32_t position = textLength - length; position >= 0; --position) {
        if (equalBytes(text + position, source, length, sensitive))
            return position;
    }
    return -1;
}

int32_t compareN(const char* own, int32_t ownLength, const char* other, int32_t n)
{
    const bool sensitive = tCaseSensitive;
    if (n >= 0)
        return compareBytes(own, other, static_cast<size_t>(n < ownLength ? n : ownLength), sensitive);
    const int32_t otherLength = sourceLength(other, -1);
    const int32_t result =
        compareBytes(own, other, static_cast<size_t>(ownLength < otherLength ? ownLength : otherLength), sensitive);
    if (result != 0)
        return result;
    return ownLength < otherLength ? -1 : (ownLength > otherLength ? 1 : 0);
}

int32_t clampedLength(const CmCString& source, int32_t length)
{
    const int32_t available = source.getLength();
    return length < 0 || length > available ? available : length;
}

} // namespace

void setStringCaseSensitive(bool sensitive) { tCaseSensitive = sensitive; }
bool isStringCaseSensitive() { return tCaseSensitive; }

int32_t CmCString::compare(const CmCString& other) const
{
    return compareBytes(getText(), other.getText(), SIZE_MAX, tCaseSensitive);
}

int32_t CmCString::compare(const char* other) const
{
    return compareBytes(getText(), other ? other : kEmptyText, SIZE_MAX, tCaseSensitive);
}

int32_t CmCString::compareN(const CmCString& other, int32_t n) const
{
    return ::compareN(getText(), getLength(), other.getText(), n);
}

int32_t CmCString::compareN(const char* other, int32_t n) const
{
    return ::compareN(getText(), getLength(), other ? other : kEmptyText, n);
}

int32_t CmCString::find(const CmCString& source, int32_t length) const
{
    return findIn(getText(), getLength(), source.getText(), clampedLength(source, length));
}

int32_t CmCString::find(const char* source, int32_t length) const
{
    return findIn(getText(), getLength(), source, sourceLength(source, length));
}

int32_t CmCString::find(char character) const
{
    const bool sensitive = tCaseSensitive;
    for (const char* p = block_; p && *p; ++p) {
        if (equalChars(*p, character, sensitive))
            return static_cast<int32_t>(p - block_);
    }
    return -1;
}

int32_t CmCString::findLast(const CmCString& source, int32_t length) const
{
    return findLastIn(getText(), getLength(), source.getText(), clampedLength(source, length));
}

int32_t CmCString::findLast(const char* source, int32_t length) const
{
    return findLastIn(getText(), getLength(), source, sourceLength(source, length));
}

int32_t CmCString::findLast(char character) const
{
    const bool sensitive = tCaseSensitive;
    for (int32_t position = getLength() - 1; position >= 0; --position) {
        if (equalChars(block_[position], character, sensitive))
            return position;
    }
    return -1;
}

int32_t CmCStringSlice::compare(const char* text) const
{
    if (length_ <= 0)
        return 0;
    return compareBytes(start_, text ? text : CmCString::kEmptyText, static_cast<size_t>(length_), tCaseSensitive);
}
