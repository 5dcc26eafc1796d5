// The translator's table and language code, and translatable texts cached on first use.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>

#include "frame/base/cmcstring.h"
#include "frame/base/fclassregistry.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"
#include "frame/storage/fregistry.h"

namespace {

// Made at static initialisation like every program text; usable before any table is filled.
UTranslatableString gStaticText("Static text of the translator test");

} // namespace

TEST(UTranslator, TranslatesKnownKeysAndHandsBackUnknownOnes)
{
    UTranslator translator;
    EXPECT_FALSE(translator.isValid());
    EXPECT_TRUE(translator.addTranslation("Cancel", "Abbrechen"));
    EXPECT_FALSE(translator.addTranslation("Cancel", "Annuler")); // the first translation wins
    EXPECT_FALSE(translator.addTranslation(nullptr, "x"));
    EXPECT_FALSE(translator.addTranslation("x", nullptr));
    EXPECT_TRUE(translator.addTranslation("Delete", "L\xC3\xB6schen"));
    EXPECT_TRUE(translator.isValid());
    EXPECT_EQ(translator.getCount(), 2);

    EXPECT_STREQ(translator.translate("Cancel"), "Abbrechen");
    const char* unknown = "Unknown";
    EXPECT_EQ(translator.translate(unknown), unknown); // the key pointer itself
    EXPECT_EQ(translator.translate(nullptr), nullptr);
    EXPECT_STREQ(translator.translate("cancel"), "cancel"); // keys match byte for byte

    EXPECT_STREQ(translator.findUntranslated("L\xC3\xB6schen"), "Delete");
    EXPECT_EQ(translator.findUntranslated("abbrechen"), nullptr);
    EXPECT_EQ(translator.findUntranslated(nullptr), nullptr);

    FRef<CmObject> copy = FRef<CmObject>::adopt(translator.clone());
    EXPECT_STREQ(static_cast<UTranslator*>(copy.get())->translate("Delete"), "L\xC3\xB6schen");
}

TEST(UTranslator, LanguageCodeAndIsLanguage)
{
    UTranslator translator;
    EXPECT_STREQ(translator.getLanguageCode(), "us");
    EXPECT_FALSE(translator.setLanguageCode("deu"));
    EXPECT_FALSE(translator.setLanguageCode(nullptr));
    EXPECT_TRUE(translator.setLanguageCode("jp"));
    EXPECT_STREQ(translator.getLanguageCode(), "jp");

    UTranslator& global = UTranslator::get();
    ASSERT_TRUE(global.setLanguageCode("jp"));
    EXPECT_STREQ(getLanguage(), "jp");
    EXPECT_TRUE(isLanguage("jp"));
    EXPECT_FALSE(isLanguage("JP"));
    EXPECT_FALSE(isLanguage("j"));
    EXPECT_FALSE(isLanguage(nullptr));
    global.setLanguageCode("us");
    EXPECT_TRUE(isLanguage("us"));
}

TEST(UTranslator, TranslatableTextsAreTranslatedOnceAndCached)
{
    UTranslator& global = UTranslator::get();
    EXPECT_FALSE(gStaticText.isTranslated());
    global.addTranslation("Static text of the translator test", "Statischer Text");
    EXPECT_STREQ(gStaticText.getText(), "Statischer Text");
    EXPECT_TRUE(gStaticText.isTranslated());
    const char* cached = gStaticText.getText();
    EXPECT_EQ(gStaticText.getText(), cached);

    // A record translated before its table entry exists keeps the key for the run.
    UTranslatableString early("Translated too early");
    EXPECT_STREQ(early.getText(), "Translated too early");
    global.addTranslation("Translated too early", "Zu frueh");
    EXPECT_STREQ(early.getText(), "Translated too early");
    EXPECT_STREQ(UTranslatableString("Translated too early").getText(), "Zu frueh");

    UTranslatableString empty("");
    UTranslatableString null(nullptr);
    EXPECT_EQ(empty.getText(), CmCString::kEmptyText);
    EXPECT_EQ(null.getText(), CmCString::kEmptyText);
    EXPECT_FALSE(empty.isTranslated());
    EXPECT_FALSE(null.isTranslated());
}

TEST(UTranslator, IsRegisteredAndCreatableByName)
{
    FRef<CmObject> made = FRef<CmObject>::adopt(FClassRegistry::get()->createObject("UTranslator"));
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->isKindOf("CmObject"));
    EXPECT_FALSE(made->isValid());
}

TEST(UTranslator, HashesKeysAsSignedBytesOverTheirFirstThirtyBytes)
{
    const auto hash = [](const char* key) {
        UStringPair pair{key, nullptr};
        return UTranslationTable::hashKey(&pair, UTranslationTable::kBuckets);
    };
    EXPECT_EQ(hash("\xE9"), 2025); // (2^32 - 23) mod 2048
    EXPECT_EQ(hash(nullptr), 0);
    EXPECT_EQ(hash("a"), 'a');
    const std::string prefix(30, 'k');
    EXPECT_EQ(hash((prefix + "one").c_str()), hash((prefix + "two").c_str()));

    // Equal keys added twice without a test both stay; find gives the first.
    UTranslationTable table;
    UStringPair first{"k", "1"}, second{"k", "2"};
    EXPECT_TRUE(table.add(&first));
    EXPECT_TRUE(table.add(&second));
    EXPECT_EQ(table.getCount(), 2);
    EXPECT_STREQ(table.find(&first)->value, "1");
    EXPECT_EQ(table.countEqual(&first), 2);
    EXPECT_TRUE(table.removeAt(1));
    EXPECT_EQ(table.getCount(), 1);
    UStringPair absent{"absent", nullptr};
    EXPECT_EQ(table.find(&absent)->value, nullptr);
    // The empty copy has no hash function: nothing can be added to it.
    std::unique_ptr<CmTCollection<UStringPair>> empty(table.createEmpty());
    EXPECT_EQ(empty->getCapacity(), 10);
    EXPECT_FALSE(empty->add(&first));
}

TEST(UTranslator, LoadsTablesForTheChosenLanguageAndFallsBackToEnglish)
{
    const std::string table = "<LanguageTable><language key=\"us\">American English</language>"
                              "<language key=\"de\">Deutsch</language><language key=\"fr\">Fran\xC3\xA7" "ais</language>"
                              "</LanguageTable><StringTable>"
                              "<String Key=\"Quit\"><us>Exit</us><de>Beenden</de></String>"
                              "<String Key=\"Blue\"><de>Blau</de></String><String Key=\"Azure\"><de>Blau</de></String>"
                              "</StringTable>";
    const struct {
        const char* code;
        const char* quit;
        const char* active; // after applyLanguage
        bool loads;         // a table that does not declare the language refuses its strings
    } cases[] = {{"de", "Beenden", "de", true}, {"us", "Exit", "us", true}, {"fr", "Quit", "fr", true}, {"xx", "Quit", "us", false}};
    for (const auto& c : cases) {
        UTranslator translator;
        translator.setLanguageCode(c.code);
        EXPECT_EQ(translator.loadBuffer(table.data(), int32_t(table.size())), c.loads) << c.code;
        translator.applyLanguage();
        EXPECT_STREQ(translator.translate("Quit"), c.quit) << c.code;
        EXPECT_STREQ(translator.getLanguageCode(), c.active) << c.code;
        EXPECT_EQ(translator.countLanguages(), 3);
    }
    UTranslator german;
    german.setLanguageCode("de");
    ASSERT_TRUE(german.loadBuffer(table.data(), int32_t(table.size())));
    // Two keys share a text: the first in table order answers.
    const char* key = german.findKey("Blau");
    ASSERT_NE(key, nullptr);
    UStringPair blue{"Blue", nullptr}, azure{"Azure", nullptr};
    const bool blueFirst = UTranslationTable::hashKey(&blue, 2048) < UTranslationTable::hashKey(&azure, 2048);
    EXPECT_STREQ(key, blueFirst ? "Blue" : "Azure");
    EXPECT_EQ(german.getLanguageIndex(), 1);
    EXPECT_FALSE(german.loadBuffer("<bad", 4));
    EXPECT_STREQ(german.getLastError(), "Name is not legal");
}

TEST(UTranslator, StoredChoiceWinsOnlyWithTwoLettersAndChangesAreStored)
{
    const std::string application = "Translator Test " + std::to_string(::getpid());
    const std::string key = "Software\\Quillmark\\" + application;
    const struct {
        const char* stored; // null: none
        const char* expected;
    } cases[] = {{nullptr, "it"}, {"de", "de"}, {"deu", "it"}, {"d", "it"}};
    for (const auto& c : cases) {
        FRegistry::deleteValue(FRegistry::kCurrentUser, key.c_str(), "Language");
        if (c.stored)
            FRegistry::setString(FRegistry::kCurrentUser, key.c_str(), "Language", c.stored);
        UTranslator translator;
        translator.setSystemLanguage(5);
        translator.readLanguageSetting(application.c_str());
        EXPECT_STREQ(translator.getLanguageCode(), c.expected) << (c.stored ? c.stored : "none");
    }

    UTranslator translator;
    translator.setLanguageCode("de");
    EXPECT_FALSE(translator.setLanguageIndex(0, application.c_str())); // nothing listed yet
    const char* table = "<LanguageTable><language key=\"us\">E</language><language key=\"de\">D</language></LanguageTable>";
    ASSERT_TRUE(translator.loadBuffer(table, int32_t(std::strlen(table))));
    EXPECT_FALSE(translator.setLanguageIndex(1, application.c_str())); // the active one
    EXPECT_FALSE(translator.setLanguageIndex(7, application.c_str()));
    EXPECT_TRUE(translator.setLanguageIndex(-1, application.c_str())); // a negative index: the first
    CmCString stored;
    ASSERT_TRUE(FRegistry::getString(FRegistry::kCurrentUser, key.c_str(), "Language", stored));
    EXPECT_STREQ(stored.getText(), "us");
    EXPECT_STREQ(translator.getLanguageCode(), "de"); // the running program keeps its language
    FRegistry::deleteKey(FRegistry::kCurrentUser, key.c_str());
}
