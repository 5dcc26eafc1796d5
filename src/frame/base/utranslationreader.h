// UTranslationReader: reads one translation table (LanguageTable and StringTable elements) into the
// translator's language list and string table, keeping the texts of the active language.
#pragma once

#include <cstdint>
#include <string>

#include "collect/cmtarray.h"
#include "collect/cmtlinkedlist.h"
#include "frame/base/utranslationtable.h"
#include "frame/base/uxmltokenizer.h"

// Made for one table and kept by the translator until exit: the tables point into its string pool.
// One thread (the translator's).
//
// Texts are stored as UTF-8. A table that declares another encoding in its XML declaration (the
// tables of old were windows-1252, with Japanese texts in the Japanese Windows code page) is converted
// as it is read; a table without a declaration, or declaring UTF-8, is taken as it is.
class UTranslationReader : public UXmlTokenizer {
public:
    static constexpr int32_t kFirstBlockSize = 81920;
    static constexpr int32_t kBlockSize = 20480;

    // The buffer stays with the caller until parse returns.
    UTranslationReader(const char* bytes, int32_t length);
    ~UTranslationReader() override;

    // Parses the whole buffer; false on the first refusal, whose message stays in the reader. What was
    // added before a failure stays in the tables.
    bool parse(CmTArray<UStringPair>& languages, UTranslationTable& strings, const char* activeCode);

    // Copies the text with its terminator into the pool; the copy lives as long as the reader.
    const char* storeString(const char* text);
    int32_t countBlocks() const { return pool_.getCount(); }

protected:
    bool onText(const char* text) override;
    bool onProcessingInstruction(const char* text) override;
    bool onElement(const char* name, bool emptyElement, int32_t count, const char* const* names,
                   const char* const* values) override;
    char* readCharData(char* buffer, char* end) override;
    char* readAttributeValue(char* buffer, char* end) override;

private:
    void addLanguage(const char* code, const char* name);
    void addTranslation(const char* key, const char* code, const char* text);
    // The text in UTF-8: converted from the table's declared encoding (Japanese texts of a
    // windows-1252 table from the Japanese code page), or as it is.
    std::string toUtf8(const char* text, bool japanese) const;
    bool readContent(const char* name, bool emptyElement);

    bool inStringTable_ = false;
    bool inLanguageTable_ = false;
    bool activeLanguageDeclared_ = false;
    const char* currentCode_ = nullptr;
    const char* currentKey_ = nullptr;
    CmTArray<UStringPair>* languages_ = nullptr;
    UTranslationTable* strings_ = nullptr;
    const char* activeCode_ = nullptr;
    std::string encoding_; // empty: UTF-8
    CmTLinkedList<char*> pool_;
    char* write_ = nullptr;
    char* blockEnd_ = nullptr;
};
