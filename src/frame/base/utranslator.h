// Translation of the program's texts: the static English text records (UTranslatableString) and the one
// translator (UTranslator) holding the active language and its table of translations.
#pragma once

#include <cstdint>
#include <atomic>
#include <deque>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "frame/base/cmobject.h"

// A static English text (its key) and, after first use, its translation. A plain record made at static
// initialisation (constant-initialised, so it is usable before main) or on the stack around any key.
// Any thread may ask for the text (paths, times and XML errors are made on workers): the key never
// changes, and the translation is kept with one atomic store, so two first uses at once both answer
// the same text.
class UTranslatableString {
public:
    constexpr explicit UTranslatableString(const char* key) : key_(key) {}
    UTranslatableString(const UTranslatableString&) = delete;
    UTranslatableString& operator=(const UTranslatableString&) = delete;

    // The translation through the active table (the key when it has none), looked up once and kept.
    // A null or empty key gives the empty text and leaves the record untranslated.
    const char* getText();
    bool isTranslated() const { return translation_.load(std::memory_order_acquire) != nullptr; }

private:
    const char* const key_;
    std::atomic<const char*> translation_{nullptr};
};

// The translator: the active language code and the key-to-translation table of that language. The one
// instance (get) is made on first use and lives until exit; translations handed out point into it.
// Filled on the main thread and read from any thread, under a read-write lock. Entries are never
// removed; the first translation of a key wins.
class UTranslator : public CmObject {
    OX_CLASS(UTranslator, CmObject)
public:
    UTranslator() = default;
    UTranslator(const UTranslator& other);
    UTranslator& operator=(const UTranslator&) = delete;
    ~UTranslator() override;

    static UTranslator& get();

    // True when the table holds at least one translation.
    bool isValid() const override;

    // The stored translation of the key, or the key pointer itself when it has none.
    const char* translate(const char* key) const;
    // The key of the first entry (in the order added) whose translation equals the text byte for
    // byte; null when none has.
    const char* findUntranslated(const char* text) const;
    // Adds one translation; false for a null key or translation, or a key already translated.
    bool addTranslation(const char* key, const char* translation);
    int32_t getCount() const
    {
        std::shared_lock guard(lock_);
        return static_cast<int32_t>(entries_.size());
    }

    // The active two-letter code; "us" (the language of the keys) until one is set.
    const char* getLanguageCode() const;
    // Sets the active code; false (nothing changed) unless the code has exactly two characters.
    bool setLanguageCode(const char* code);

private:
    // Entries keep their addresses (deque), so handed-out texts and the index's keys stay valid.
    std::deque<std::pair<std::string, std::string>> entries_;
    std::unordered_map<std::string_view, const std::string*> index_;
    mutable std::shared_mutex lock_;
    char codeBuffer_[4] = {0, 0, 0, 0};
};

// The active language code of the translator.
const char* getLanguage();
// True when the active language code equals `code` byte for byte (case-sensitive).
bool isLanguage(const char* code);
