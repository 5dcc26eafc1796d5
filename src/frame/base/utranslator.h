// Translation of the program's texts: the static English text records (UTranslatableString) and the one
// translator (UTranslator) holding the active language and its table of translations.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <shared_mutex>
#include <string>

#include "collect/cmtarray.h"
#include "collect/cmtlinkedlist.h"
#include "frame/base/cmobject.h"
#include "frame/base/utranslationtable.h"

class UTranslationReader;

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

// The translator: the active language code, the languages the tables declare, and the table from keys
// to translations of the active language, read from translation tables (UTranslationReader). The one
// instance (get) is made on first use and lives until exit; translations handed out point into the
// pools of its readers, which it keeps as long as it lives. Filled on the main thread; any thread may
// translate (paths, times and XML errors are made on workers), so the table is guarded by a read-write
// lock. Entries are never removed; the first translation of a key wins.
class UTranslator : public CmObject {
    OX_CLASS(UTranslator, CmObject)
public:
    // The tag of the language preference's value.
    static constexpr int32_t kPreferenceTag = 1000;

    UTranslator();
    UTranslator(const UTranslator& other);
    UTranslator& operator=(const UTranslator&) = delete;
    ~UTranslator() override;

    static UTranslator& get();

    // True when the table holds at least one translation.
    bool isValid() const override;

    // The stored translation of the key, or the key pointer itself when it has none.
    const char* translate(const char* key) const;
    // The key of the first entry in table order whose translation equals the text byte for byte;
    // null when none has.
    const char* findKey(const char* text) const;
    const char* findUntranslated(const char* text) const { return findKey(text); }
    // Adds one translation (both texts copied); false for a null key or translation, or a key already
    // translated.
    bool addTranslation(const char* key, const char* translation);
    int32_t getCount() const;

    // Reading tables, each through a new reader kept for the translator's life; the texts of the
    // active code are added. False when the table is empty, unreadable or fails to parse (what it
    // added before the failure stays).
    [[nodiscard]] bool loadFile(const char* path);
    [[nodiscard]] bool loadResource(int32_t id);
    [[nodiscard]] bool loadBuffer(const char* bytes, int32_t length);
    // The message of the last table that failed to parse (null when none did).
    const char* getLastError() const { return lastError_; }

    // The active two-letter code; the system's language until one is chosen.
    const char* getLanguageCode() const;
    // Sets the active code; false (nothing changed) unless the code has exactly two characters.
    bool setLanguageCode(const char* code);
    // The system language as the platform reports it: 1 "de", 2 "fr", 3 "jp", 4 "es", 5 "it", any
    // other "us".
    void setSystemLanguage(int32_t index);
    static const char* systemLanguageCode(int32_t index);

    // The stored choice of the user: the value "Language" under "Software\Quillmark\<application>"
    // of the user's settings, used when it has exactly two characters; otherwise the system language.
    void readLanguageSetting(const char* applicationName);
    // After loading: a code no table declares falls back to "us".
    void applyLanguage();

    // The languages the tables declared, in the order first met.
    int32_t countLanguages() const;
    // Null outside the list.
    const UStringPair* getLanguage(int32_t index) const;
    // The position of the active code in the list, 0 when it is not listed.
    int32_t getLanguageIndex() const;
    // Stores the language at the index (a negative index: the first) as the user's choice for the next
    // start. False, nothing written, when the list is empty, the index is outside it or it names the
    // active language. The caller tells the user that a restart is needed; the running program keeps
    // its language.
    bool setLanguageIndex(int32_t index, const char* applicationName);

private:
    UTranslationTable* strings_;
    CmTArray<UStringPair>* languages_;
    CmTLinkedList<UTranslationReader*> readers_;
    std::deque<std::string> added_; // texts of addTranslation, kept in place
    mutable std::shared_mutex lock_;
    const char* lastError_ = nullptr;
    char codeBuffer_[4] = {0, 0, 0, 0};
    char systemCode_[4] = {'u', 's', 0, 0};
};

// The built-in translation table: raw data block 1 of the program's resources.
constexpr int32_t kBuiltInTranslationId = 1;

// Adds a table held in memory (skins, plug-ins) to the global translator.
bool addTranslations(const char* bytes, int32_t length);
// The key of a translated text, or null.
const char* findTranslationKey(const char* text);

// The active language code of the translator.
const char* getLanguage();
// True when the active language code equals `code` byte for byte (case-sensitive).
bool isLanguage(const char* code);
