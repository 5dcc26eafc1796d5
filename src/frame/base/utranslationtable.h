// UStringPair and UTranslationTable: the translator's pairs of texts and its hash table from keys to
// translations.
#pragma once

#include <cstdint>
#include <cstring>

#include "collect/cmthashtable.h"

// Two texts that live elsewhere (in a reader's pool): a key or language code, and its translation or
// language name. Pairs are equal when their keys are equal byte for byte.
struct UStringPair {
    const char* key = nullptr;
    const char* value = nullptr;

    bool operator==(const UStringPair& other) const
    {
        return key == other.key || (key && other.key && std::strcmp(key, other.key) == 0);
    }
};

// The key-to-translation table of the active language: 2048 buckets hashed over the key's first 30
// bytes. Owned by the translator.
class UTranslationTable : public CmTHashTable<UStringPair> {
public:
    static constexpr int32_t kBuckets = 2048;
    UTranslationTable() : CmTHashTable<UStringPair>(kBuckets, hashKey) {}

    // h = h * 63 + c over at most the first 30 bytes, each byte counted as a signed char, in unsigned
    // 32-bit arithmetic, taken modulo the bucket count at every step. A null key gives 0.
    static int32_t hashKey(const UStringPair* pair, int32_t buckets);
};
