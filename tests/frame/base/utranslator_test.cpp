// The translator's table and language code, and translatable texts cached on first use.
#include <gtest/gtest.h>

#include "frame/base/cmcstring.h"
#include "frame/base/fclassregistry.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"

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
