// FUID: the 16-byte id of interfaces and classes, in the COM byte layout, with its text forms.
#pragma once

#include <cstdint>

// A plain value; any thread. Bytes 0-3 hold the first group (least significant byte first), bytes
// 4-5 and 6-7 the second and third groups (likewise), bytes 8-15 follow in order. The id of all
// zero bytes is the empty id. Ids compare by their bytes, never by their text.
class FUID {
public:
    static constexpr int32_t kSize = 16;
    static constexpr int32_t kStringSize = 33;         // "739A30DB226448128FE9297A89EEF4FC" and the terminator
    static constexpr int32_t kRegistryStringSize = 39; // "{739A30DB-2264-4812-8FE9-297A89EEF4FC}" and the terminator
    static constexpr int32_t kPrintSize = 128;         // room for every print style

    FUID() = default;
    // Copies 16 bytes; null gives the empty id.
    explicit FUID(const void* bytes);
    // From the four-word form used in declarations (see getWord).
    FUID(uint32_t word1, uint32_t word2, uint32_t word3, uint32_t word4);
    FUID(const FUID& other) = default;
    FUID& operator=(const FUID& other) = default;
    // Copies 16 bytes; null gives the empty id.
    FUID& operator=(const void* bytes);
    virtual ~FUID() = default;

    bool operator==(const FUID& other) const;
    bool operator!=(const FUID& other) const { return !(*this == other); }
    bool equals(const void* bytes) const;

    const uint8_t* getBytes() const { return bytes_; }
    // Word 1: first group; word 2: second group high, third group low; words 3 and 4: bytes 8-11 and
    // 12-15 read most significant byte first. Index 1 to 4; 0 for any other.
    uint32_t getWord(int32_t index) const;

    // A new random id (version 4, as system GUID generators make); false, id unchanged, when the
    // system's random source fails.
    bool generate();
    bool isValid() const;

    // "%08X%04X%04X" and bytes 8-15 as two digits each; a null buffer writes nothing.
    void toString(char* buffer) const;
    // Exactly 32 hexadecimal digits (either case); false, id unchanged, for anything else.
    bool fromString(const char* text);
    // "{%08X-%04X-%04X-%s-%s}"; a null buffer writes nothing.
    void toRegistryString(char* buffer) const;
    // Exactly 38 characters, digits where the form has them; braces and dashes are not examined.
    // False, id unchanged, for anything else.
    bool fromRegistryString(const char* text);

    // Developer print-out of the four words: style 0 "INLINE_UID (...)", 1 "DECLARE_UID (, ...)",
    // 2 "FUID (...)"; other styles write nothing. A null buffer prints to the debug output (stderr).
    void print(char* buffer, int32_t style) const;
    // Prints `count` new ids to the debug output.
    static void printNew(int32_t count, int32_t style);

private:
    uint8_t bytes_[kSize] = {};
};

// The id of the base interface {00000000-0000-0000-C000-000000000046}.
const FUID& fBaseUID();
