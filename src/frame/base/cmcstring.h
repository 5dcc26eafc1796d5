// CmCString: the framework's 8-bit (UTF-8) string value, its slice into another string's text, and the
// per-thread case flag that its comparisons and searches follow.
#pragma once

#include <cstdint>
#include <iosfwd>

class CmContainer;
class CmCStringSlice;
class FArchive;
class FStream;
class UTranslatableString;

// The case flag: true (the start value of every thread) makes comparisons and searches case-sensitive,
// false makes them ignore ASCII case. Code that clears it puts the old value back before it returns.
void setStringCaseSensitive(bool sensitive);
bool isStringCaseSensitive();

// A plain text value, one pointer wide, held by value wherever an object keeps text. The block holds
// exactly the text and its terminator (no spare capacity); a null block is the empty text. Copying copies
// the text. No lock: a string belongs to one thread at a time.
//
// Lengths and counts are 32-bit; a negative length argument means "the whole source". Operations that
// change the string return it for chaining; when memory runs out they leave it unchanged.
class CmCString {
public:
    // The static empty text shown for a null block, and the empty string for returns by reference.
    static constexpr char kEmptyText[1] = {0};
    static const CmCString& getEmpty();

    CmCString() noexcept = default;
    CmCString(const char* text, int32_t length = -1);
    CmCString(const CmCString& other, int32_t length = -1);
    CmCString(CmCString&& other) noexcept;
    explicit CmCString(const CmCStringSlice& slice);
    CmCString(char fill, int32_t count);
    ~CmCString();

    CmCString& operator=(const CmCString& other) { return assign(other); }
    CmCString& operator=(CmCString&& other) noexcept;
    CmCString& operator=(const char* text) { return assign(text); }

    // The text, never null (the static empty text for a null block).
    const char* getText() const { return block_ ? block_ : kEmptyText; }
    // The block itself: null while the string holds none. Writable after resize.
    const char* getBuffer() const { return block_; }
    char* getBuffer() { return block_; }
    // Measured with a scan for the terminator.
    int32_t getLength() const;
    bool isEmpty() const { return !block_ || block_[0] == 0; }

    CmCString& assign(const CmCString& source, int32_t length = -1);
    CmCString& assign(const char* source, int32_t length = -1);
    CmCString& assign(char fill, int32_t count);

    CmCString& append(const CmCString& source, int32_t length = -1);
    CmCString& append(const char* source, int32_t length = -1);
    CmCString& append(char fill, int32_t count);

    // Position 0 to the length inclusive; outside that range nothing happens.
    CmCString& insert(int32_t position, const CmCString& source, int32_t length = -1);
    CmCString& insert(int32_t position, const char* source, int32_t length = -1);
    CmCString& insert(int32_t position, char fill, int32_t count);

    // Replaces `count` characters at `position` (count limited to what follows; negative = to the end).
    CmCString& replace(int32_t position, int32_t count, const CmCString& source, int32_t length = -1);
    CmCString& replace(int32_t position, int32_t count, const char* source, int32_t length = -1);
    CmCString& replace(int32_t position, int32_t count, char fill, int32_t fillCount);

    // Every `from` becomes `to`, byte for byte, whatever the case flag says.
    CmCString& replaceChar(char from, char to);
    // `count` -1 removes to the end; nothing happens for a negative index, a zero count or a range past the end.
    CmCString& remove(int32_t index, int32_t count = -1);

    // Positions are -1 when not found or when the source is empty. Case per the flag.
    int32_t find(const CmCString& source, int32_t length = -1) const;
    int32_t find(const char* source, int32_t length = -1) const;
    int32_t find(char character) const;
    int32_t findLast(const CmCString& source, int32_t length = -1) const;
    int32_t findLast(const char* source, int32_t length = -1) const;
    int32_t findLast(char character) const;

    // -1, 0 or 1; null and empty are equal and less than any non-empty text. Case per the flag.
    int32_t compare(const CmCString& other) const;
    int32_t compare(const char* other) const;
    // Compares the first min(own length, n) characters; n = -1 compares the shorter length and then
    // makes the shorter text the smaller.
    int32_t compareN(const CmCString& other, int32_t n) const;
    int32_t compareN(const char* other, int32_t n) const;

    // `count` characters from `start` (negative or too long = the rest); empty for a start outside the text.
    CmCString substring(int32_t start, int32_t count = -1) const;
    // A view of `count` characters from `start`, both clamped into the text.
    CmCStringSlice slice(int32_t start, int32_t count = -1);

    // Cuts at `separator` into trimmed CmString objects added to the container (empty pieces are
    // dropped); returns the container's count afterwards. Defined beside CmString.
    int32_t split(CmContainer& container, char separator) const;

    // printf-style formatting in the C locale, whatever the user's locale. The result is kept to 1,023
    // bytes, cut at a character boundary.
    CmCString& format(const char* formatText, ...) __attribute__((format(printf, 2, 3)));

    // ASCII letters only; every other byte (UTF-8 sequences included) stays.
    CmCString& toLower();
    CmCString& toUpper();
    CmCString& trimLeft();
    CmCString& trimRight();
    CmCString& trim();

    // Copies `length` characters from `start` into `buffer` and a terminator; returns the number copied,
    // 0 when the range passes the end, `start` is negative or `buffer` is null. A negative length is the
    // whole text's length. The buffer must hold the copied characters and the terminator.
    int32_t copyTo(char* buffer, int32_t start, int32_t length) const;
    void print(std::ostream& out) const;

    // The stream form: a 32-bit length counting the terminator (0 without a block), then the bytes.
    // read fails (false, string unchanged) for a length of 10,001 or more and for a short read.
    bool write(FStream& stream) const;
    bool read(FStream& stream);
    bool writeTo(FArchive& archive) const;
    bool readFrom(FArchive& archive);

    CmCString& assignTranslated(UTranslatableString& text);

    // Makes the block hold `length` characters (0 frees it), keeping the text up to there.
    bool resize(int32_t length);
    // Frees the own block and takes over `text` (a block from malloc, or null); `text` is set to null.
    void adopt(char*& text);
    void swap(CmCString& other) noexcept;

    // The longest text a stored string may hold, its terminator included.
    static constexpr int32_t kMaxStoredSize = 10000;

private:
    CmCString& splice(int32_t position, int32_t count, const char* source, char fill, int32_t length);
    CmCString& assignBytes(const char* source, int32_t length);
    CmCString& replaceBytes(int32_t position, int32_t count, const char* source, int32_t length);

    char* block_ = nullptr;
};

// A view into `count` characters of an owner's text; valid only while the owner is unchanged.
// Assigning through it overwrites the owner's characters in place and never changes its length.
class CmCStringSlice {
public:
    CmCStringSlice(CmCString& owner, char* start, int32_t length)
        : start_(start), length_(length), owner_(&owner)
    {
    }

    const char* getStart() const { return start_; }
    int32_t getLength() const { return length_; }
    CmCString& getOwner() const { return *owner_; }

    // Copies at most the slice's length, never cutting a UTF-8 sequence.
    CmCStringSlice& operator=(const char* text);
    CmCStringSlice& operator=(const CmCString& text) { return *this = text.getText(); }
    // Compares the slice's length of characters with the text; case per the flag.
    int32_t compare(const char* text) const;
    void print(std::ostream& out) const;

private:
    char* start_;
    int32_t length_;
    CmCString* owner_;
};

CmCString operator+(const CmCString& left, const CmCString& right);
CmCString operator+(const CmCString& left, const char* right);
CmCString operator+(const char* left, const CmCString& right);
CmCString operator+(const CmCString& left, char right);
CmCString operator+(char left, const CmCString& right);
