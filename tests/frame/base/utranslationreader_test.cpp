// The translation table reader: its element rules and messages, escapes, the first text winning, old
// tables' encodings and the string pool.
#include <gtest/gtest.h>

#include <string>

#include "frame/base/utranslationreader.h"

namespace {

const char* kLanguages = "<LanguageTable><language key=\"us\">American English</language>"
                         "<language key=\"de\">Deutsch</language></LanguageTable>";

struct Tables {
    CmTArray<UStringPair> languages{0, 10};
    UTranslationTable strings;
    std::string message;

    bool read(const std::string& text, const char* code = "de")
    {
        UTranslationReader* reader = new UTranslationReader(text.data(), int32_t(text.size()));
        readers.push_back(reader);
        const bool ok = reader->parse(languages, strings, code);
        message = reader->getMessage() ? reader->getMessage() : "";
        return ok;
    }
    const char* find(const char* key)
    {
        UStringPair probe{key, nullptr};
        return strings.find(&probe)->value;
    }
    ~Tables()
    {
        for (UTranslationReader* reader : readers)
            delete reader;
    }
    std::vector<UTranslationReader*> readers;
};

} // namespace

TEST(UTranslationReader, RefusesWhatTheFormatDoesNotAllow)
{
    const std::string strings = std::string(kLanguages);
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {"<StringTable/>", "This dictionnary doesn't contain the active language!"},
        {"<LanguageTable><language key=\"fr\">F</language></LanguageTable><StringTable/>",
         "This dictionnary doesn't contain the active language!"},
        {"<LanguageTable><x/></LanguageTable>", "This tag is not supported in that context!"},
        {"<LanguageTable><language/></LanguageTable>", "The language tag requires a single key/value pair!"},
        {"<LanguageTable><language Key=\"de\">D</language></LanguageTable>", "This tag doesnt support this attribute name!"},
        {strings + "<StringTable><String key=\"a\"/></StringTable>", "The string tag doesn't support this attribute name!"},
        {strings + "<StringTable><String/></StringTable>", "The string tag requires a single 'key' attribute with value!"},
        {strings + "<StringTable><de>x</de></StringTable>", "You must set the string key first!"},
        {strings + "<StringTable><String Key=\"a\"><de><fr>x</fr></de></String></StringTable>",
         "You haven't finished the previous translation!"},
        {strings + "<StringTable><String Key=\"a\"><de x=\"1\">x</de></String></StringTable>",
         "Attribute/value pairs are not supported in that context!"},
        {strings + "<StringTable><String Key=\"a\"><String Key=\"b\"/></String></StringTable>", "The string key is already set!"},
        {strings + "<StringTable>text</StringTable>", "The key is not set!"},
        {strings + "<StringTable><String Key=\"a\">text</String></StringTable>", "The language is not set!"},
        {"text", "The context is not valid for raw text yet!"},
        {"<Other/>", "This tag is not supported in that context!"},
        {"<StringTable a=\"1\"/>", "This tag doesn't support attributes (or unknown tag)!"},
        {strings + "<StringTable><String Key=a/></StringTable>", "Attribute value invalid (or too long)"},
    };
    for (const auto& c : cases) {
        Tables tables;
        EXPECT_FALSE(tables.read(c.text)) << c.text;
        EXPECT_EQ(tables.message, c.message) << c.text;
    }
}

TEST(UTranslationReader, KeepsTheActiveLanguagesFirstTextsWithEscapes)
{
    Tables tables;
    const std::string table = std::string(kLanguages) +
        "<LanguageTable><language key=\"de\">Zweiter Name</language><language key=\"jp\">J</language></LanguageTable>"
        "<StringTable>"
        "<String Key=\"Save\"><de>=</de><fr>Enregistrer</fr></String>"
        "<String Key=\"Open\"><de>\xC3\x96" "ffnen</de></String>"
        "<String Key=\"Open\"><de>Zweite</de></String>"
        "<String Key=\"Say \\\"hi\\\"\"><de>Sag \\\"hallo\\\"\\nZeile\\t\\\\ \\< \\x</de></String>"
        "<String Key=\"Empty\"><de/></String>"
        "<String Key=\"Spaces\"><de>Anzeige: </de></String>"
        "</StringTable>";
    ASSERT_TRUE(tables.read(table)) << tables.message;
    ASSERT_EQ(tables.languages.getCount(), 3);
    EXPECT_STREQ(tables.languages.at(1)->value, "Deutsch"); // the first name of a code wins
    EXPECT_STREQ(tables.find("Save"), "Save");
    EXPECT_STREQ(tables.find("Open"), "\xC3\x96" "ffnen");
    EXPECT_STREQ(tables.find("Say \"hi\""), "Sag \"hallo\"\nZeile\t\\ < \\x");
    EXPECT_EQ(tables.find("Empty"), nullptr);
    EXPECT_STREQ(tables.find("Spaces"), "Anzeige: ");
    EXPECT_EQ(tables.find("Enregistrer"), nullptr);
    EXPECT_EQ(tables.strings.getCount(), 4);

    // The Japanese texts keep \\ as two backslashes; \n is still an escape.
    Tables japanese;
    ASSERT_TRUE(japanese.read("<LanguageTable><language key=\"jp\">J</language></LanguageTable><StringTable>"
                              "<String Key=\"k\"><jp>a\\\\b\\nc</jp></String></StringTable>",
                              "jp"));
    EXPECT_STREQ(japanese.find("k"), "a\\\\b\nc");
}

TEST(UTranslationReader, ConvertsOldTablesToUtf8)
{
    Tables tables;
    // windows-1252: "Löschen", the euro sign; Shift-JIS for Japanese: 0x8A 0x4A 0x82 0xAD ("開く").
    const std::string table =
        "<?xml version=\"1.0\" encoding=\"windows-1252\" ?>"
        "<LanguageTable><language key=\"de\">Deutsch</language><language key=\"jp\">\x93\xfa\x96\x7b\x8c\xea</language>"
        "</LanguageTable><StringTable>"
        "<String Key=\"Delete \x80\"><de>L\xF6schen \x80</de><jp>\x8a\x4a\x82\xad</jp></String></StringTable>";
    ASSERT_TRUE(tables.read(table)) << tables.message;
    EXPECT_STREQ(tables.find("Delete \xE2\x82\xAC"), "L\xC3\xB6schen \xE2\x82\xAC");
    EXPECT_STREQ(tables.languages.at(1)->value, "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E");
    Tables japanese;
    ASSERT_TRUE(japanese.read(table, "jp")) << japanese.message;
    EXPECT_STREQ(japanese.find("Delete \xE2\x82\xAC"), "\xE9\x96\x8B\xE3\x81\x8F");
}

TEST(UTranslationReader, PoolsStringsInLargeBlocks)
{
    UTranslationReader reader("", 0);
    EXPECT_EQ(reader.countBlocks(), 1);
    // Fill the first block almost up; a text that does not fit takes a fresh block.
    const std::string filler(UTranslationReader::kFirstBlockSize - 100, 'f');
    const char* first = reader.storeString(filler.c_str());
    const std::string medium(20000, 'm');
    const char* second = reader.storeString(medium.c_str());
    EXPECT_EQ(reader.countBlocks(), 2);
    // A text of 20,480 bytes or more gets a block of its own; the current block stays current.
    const std::string large(30000, 'l');
    reader.storeString(large.c_str());
    EXPECT_EQ(reader.countBlocks(), 3);
    const char* small = reader.storeString("s");
    EXPECT_EQ(small, second + medium.size() + 1);
    EXPECT_EQ(std::string(first), filler);
}
