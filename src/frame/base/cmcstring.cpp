// CmCString's memory policy (exact-size blocks) and its editing operations: assign, append, insert,
// replace, remove, substring, slice, case mapping, trimming, copying out and concatenation.
#include "frame/base/cmcstring.h"

#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <utility>

#include "frame/base/cmcstringtext.h"

using cmtext::kMaxLength;
using cmtext::sourceLength;

namespace {

bool isWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

} // namespace

const CmCString& CmCString::getEmpty()
{
    static const CmCString empty;
    return empty;
}

CmCString::CmCString(const char* text, int32_t length) { assign(text, length); }
CmCString::CmCString(const CmCString& other, int32_t length) { assign(other, length); }
CmCString::CmCString(CmCString&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
CmCString::CmCString(const CmCStringSlice& slice) { assign(slice.getStart(), slice.getLength()); }
CmCString::CmCString(char fill, int32_t count) { assign(fill, count); }
CmCString::~CmCString() { std::free(block_); }

CmCString& CmCString::operator=(CmCString&& other) noexcept
{
    if (&other != this) {
        std::free(block_);
        block_ = std::exchange(other.block_, nullptr);
    }
    return *this;
}

int32_t CmCString::getLength() const { return block_ ? cmtext::clampLength(std::strlen(block_)) : 0; }

bool CmCString::resize(int32_t length)
{
    if (length < 0 || length > kMaxLength)
        return false;
    if (length == 0) {
        std::free(block_);
        block_ = nullptr;
        return true;
    }
    if (!block_) {
        block_ = static_cast<char*>(std::malloc(static_cast<size_t>(length) + 1));
        if (!block_)
            return false;
        block_[0] = 0;
    } else {
        char* grown = static_cast<char*>(std::realloc(block_, static_cast<size_t>(length) + 1));
        if (!grown)
            return false;
        block_ = grown;
    }
    // Terminated at the new end too, so a block that grew is never read past its end.
    block_[length] = 0;
    return true;
}

// The one editing primitive: `count` characters at `position` become `length` bytes taken from
// `source`, or `length` copies of `fill` when `source` is null. The caller has checked the range.
CmCString& CmCString::splice(int32_t position, int32_t count, const char* source, char fill, int32_t length)
{
    const int32_t oldLength = getLength();
    const int64_t newLength64 = static_cast<int64_t>(oldLength) - count + length;
    if (newLength64 > kMaxLength)
        return *this;
    const int32_t newLength = static_cast<int32_t>(newLength64);
    if (newLength == 0) {
        resize(0);
        return *this;
    }

    // A source inside our own block would move or be freed under us: work from a copy.
    std::string copy;
    if (source && block_ && source >= block_ && source <= block_ + oldLength) {
        copy.assign(source, static_cast<size_t>(length));
        source = copy.data();
    }

    const int32_t tail = oldLength - position - count;
    // Grow before moving the tail right, shrink after moving it left, so the block always fits.
    if (newLength > oldLength && !resize(newLength))
        return *this;
    if (tail > 0 && count != length)
        std::memmove(block_ + position + length, block_ + position + count, static_cast<size_t>(tail));
    if (length > 0) {
        if (source)
            std::memcpy(block_ + position, source, static_cast<size_t>(length));
        else
            std::memset(block_ + position, fill, static_cast<size_t>(length));
    }
    block_[newLength] = 0;
    if (newLength < oldLength)
        resize(newLength); // a failed shrink keeps a larger block holding the right text
    return *this;
}

CmCString& CmCString::assignBytes(const char* source, int32_t length)
{
    if (length == 0) {
        resize(0);
        return *this;
    }
    const int32_t oldLength = getLength();
    if (length == oldLength) {
        std::memmove(block_, source, static_cast<size_t>(length)); // same length: the block is reused
        return *this;
    }
    return splice(0, oldLength, source, 0, length);
}

CmCString& CmCString::assign(const CmCString& source, int32_t length)
{
    if (&source == this)
        return *this;
    const int32_t available = source.getLength();
    return assignBytes(source.getText(), length < 0 || length > available ? available : length);
}

CmCString& CmCString::assign(const char* source, int32_t length)
{
    if (source && source == block_)
        return *this;
    return assignBytes(source, sourceLength(source, length));
}

CmCString& CmCString::assign(char fill, int32_t count)
{
    if (count <= 0)
        resize(0);
    else
        splice(0, getLength(), nullptr, fill, count);
    return *this;
}

CmCString& CmCString::append(const CmCString& source, int32_t length)
{
    if (&source == this)
        return *this;
    const int32_t available = source.getLength();
    const int32_t count = length < 0 || length > available ? available : length;
    return count > 0 ? splice(getLength(), 0, source.getText(), 0, count) : *this;
}

CmCString& CmCString::append(const char* source, int32_t length)
{
    if (source && source == block_)
        return *this;
    const int32_t count = sourceLength(source, length);
    return count > 0 ? splice(getLength(), 0, source, 0, count) : *this;
}

CmCString& CmCString::append(char fill, int32_t count)
{
    return count > 0 ? splice(getLength(), 0, nullptr, fill, count) : *this;
}

CmCString& CmCString::insert(int32_t position, const CmCString& source, int32_t length)
{
    const int32_t available = source.getLength();
    const int32_t count = length < 0 || length > available ? available : length;
    if (position < 0 || position > getLength() || count == 0)
        return *this;
    return splice(position, 0, source.getText(), 0, count);
}

CmCString& CmCString::insert(int32_t position, const char* source, int32_t length)
{
    const int32_t count = sourceLength(source, length);
    if (position < 0 || position > getLength() || count == 0)
        return *this;
    return splice(position, 0, source, 0, count);
}

CmCString& CmCString::insert(int32_t position, char fill, int32_t count)
{
    if (position < 0 || position > getLength() || count <= 0)
        return *this;
    return splice(position, 0, nullptr, fill, count);
}

CmCString& CmCString::replace(int32_t position, int32_t count, const CmCString& source, int32_t length)
{
    const int32_t available = source.getLength();
    return replaceBytes(position, count, source.getText(), length < 0 || length > available ? available : length);
}

CmCString& CmCString::replace(int32_t position, int32_t count, const char* source, int32_t length)
{
    return replaceBytes(position, count, source, sourceLength(source, length));
}

CmCString& CmCString::replace(int32_t position, int32_t count, char fill, int32_t fillCount)
{
    const int32_t oldLength = getLength();
    if (position < 0 || position > oldLength)
        return *this;
    if (count < 0 || count > oldLength - position)
        count = oldLength - position;
    return splice(position, count, nullptr, fill, fillCount < 0 ? 0 : fillCount);
}

CmCString& CmCString::replaceBytes(int32_t position, int32_t count, const char* source, int32_t length)
{
    const int32_t oldLength = getLength();
    if (position < 0 || position > oldLength)
        return *this;
    if (count < 0 || count > oldLength - position)
        count = oldLength - position;
    if (count == 0 && length == 0)
        return *this;
    return splice(position, count, source ? source : kEmptyText, 0, length);
}

CmCString& CmCString::replaceChar(char from, char to)
{
    if (!block_ || from == to)
        return *this;
    for (char* p = block_; *p; ++p) {
        if (*p == from)
            *p = to;
    }
    if (to == 0)
        resize(getLength()); // the text ended early: keep the block exact
    return *this;
}

CmCString& CmCString::remove(int32_t index, int32_t count)
{
    const int32_t length = getLength();
    if (index < 0 || count == 0 || index > length)
        return *this;
    if (count < 0)
        count = length - index;
    if (count == 0 || count > length - index)
        return *this;
    return splice(index, count, kEmptyText, 0, 0);
}

CmCString CmCString::substring(int32_t start, int32_t count) const
{
    const int32_t length = getLength();
    if (start < 0 || start >= length)
        return CmCString();
    if (count < 0 || count > length - start)
        count = length - start;
    return CmCString(block_ + start, count);
}

CmCStringSlice CmCString::slice(int32_t start, int32_t count)
{
    const int32_t length = getLength();
    if (start < 0)
        start = 0;
    if (start > length)
        start = length;
    if (count < 0 || count > length - start)
        count = length - start;
    return CmCStringSlice(*this, block_ ? block_ + start : nullptr, count);
}

CmCString& CmCString::toLower()
{
    for (char* p = block_; p && *p; ++p)
        *p = static_cast<char>(cmtext::foldAscii(static_cast<unsigned char>(*p)));
    return *this;
}

CmCString& CmCString::toUpper()
{
    for (char* p = block_; p && *p; ++p)
        *p = cmtext::upperAscii(*p);
    return *this;
}

CmCString& CmCString::trimLeft()
{
    int32_t count = 0;
    while (block_ && isWhiteSpace(block_[count]))
        ++count;
    return count > 0 ? splice(0, count, kEmptyText, 0, 0) : *this;
}

CmCString& CmCString::trimRight()
{
    int32_t length = getLength();
    const int32_t oldLength = length;
    while (length > 0 && isWhiteSpace(block_[length - 1]))
        --length;
    if (length < oldLength) {
        block_[length] = 0;
        resize(length);
    }
    return *this;
}

CmCString& CmCString::trim() { return trimRight().trimLeft(); }

int32_t CmCString::copyTo(char* buffer, int32_t start, int32_t length) const
{
    const int32_t own = getLength();
    if (!buffer || start < 0)
        return 0;
    if (length < 0)
        length = own;
    if (static_cast<int64_t>(start) + length > own)
        return 0;
    if (length > 0)
        std::memcpy(buffer, block_ + start, static_cast<size_t>(length));
    buffer[length] = 0;
    return length;
}

void CmCString::print(std::ostream& out) const
{
    if (block_)
        out.write(block_, getLength());
}

void CmCString::adopt(char*& text)
{
    if (text != block_)
        std::free(block_);
    block_ = std::exchange(text, nullptr);
}

void CmCString::swap(CmCString& other) noexcept { std::swap(block_, other.block_); }

// ---- slice ----

CmCStringSlice& CmCStringSlice::operator=(const char* text)
{
    int32_t count = cmtext::sourceLength(text, -1);
    if (count > length_)
        count = cmtext::utf8Boundary(text, length_);
    if (count > 0)
        std::memcpy(start_, text, static_cast<size_t>(count));
    return *this;
}

void CmCStringSlice::print(std::ostream& out) const
{
    if (start_ && length_ > 0)
        out.write(start_, length_);
}

// ---- concatenation ----

namespace {

CmCString concat(const char* left, int32_t leftLength, const char* right, int32_t rightLength)
{
    CmCString result;
    if (static_cast<int64_t>(leftLength) + rightLength > kMaxLength || !result.resize(leftLength + rightLength))
        return result;
    char* block = result.getBuffer();
    if (!block)
        return result;
    std::memcpy(block, left, static_cast<size_t>(leftLength));
    std::memcpy(block + leftLength, right, static_cast<size_t>(rightLength));
    block[leftLength + rightLength] = 0;
    return result;
}

} // namespace

CmCString operator+(const CmCString& left, const CmCString& right)
{
    return concat(left.getText(), left.getLength(), right.getText(), right.getLength());
}

CmCString operator+(const CmCString& left, const char* right)
{
    const char* text = right ? right : CmCString::kEmptyText;
    return concat(left.getText(), left.getLength(), text, sourceLength(text, -1));
}

CmCString operator+(const char* left, const CmCString& right)
{
    const char* text = left ? left : CmCString::kEmptyText;
    return concat(text, sourceLength(text, -1), right.getText(), right.getLength());
}

CmCString operator+(const CmCString& left, char right)
{
    return concat(left.getText(), left.getLength(), &right, right ? 1 : 0);
}

CmCString operator+(char left, const CmCString& right)
{
    return concat(&left, left ? 1 : 0, right.getText(), right.getLength());
}
