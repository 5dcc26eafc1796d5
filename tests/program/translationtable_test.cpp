// The built-in translation table against the program's sources: every text the code shows has its
// German translation, translations keep their key's printf tags, and the table reads for every
// language it declares.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frame/base/utranslator.h"

namespace {

const std::filesystem::path kTranslationTableSource = OXBEAM_SOURCE_DIR;

std::string translationTableReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The keys of the text records in the sources: UTranslatableString with a literal (adjacent literals
// joined), C escapes of the literal resolved.
std::set<std::string> keysInSources()
{
    static const std::regex record(R"re(UTranslatableString\s*\w*\s*[({]\s*((?:"(?:[^"\\]|\\.)*"\s*)+))re");
    static const std::regex literal(R"re("((?:[^"\\]|\\.)*)")re");
    std::set<std::string> keys;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kTranslationTableSource / "src")) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".cpp" && extension != ".h")
            continue;
        const std::string text = translationTableReadFile(entry.path());
        for (std::sregex_iterator it(text.begin(), text.end(), record), end; it != end; ++it) {
            const std::string pieces = (*it)[1];
            std::string key;
            for (std::sregex_iterator lit(pieces.begin(), pieces.end(), literal); lit != end; ++lit) {
                const std::string raw = (*lit)[1];
                for (size_t i = 0; i < raw.size(); ++i) {
                    if (raw[i] == '\\' && i + 1 < raw.size()) {
                        const char c = raw[++i];
                        key += c == 'n' ? '\n' : c == 't' ? '\t' : c;
                    } else {
                        key += raw[i];
                    }
                }
            }
            keys.insert(key);
        }
    }
    return keys;
}

// The printf tags of a text in order ("%%" is no tag).
std::vector<std::string> tags(const std::string& text)
{
    static const std::regex tag("%(%|[-+ #0]*[0-9*]*(\\.[0-9*]+)?(hh|h|ll|l|I64)?[diouxXeEfgGcsp])");
    std::vector<std::string> found;
    for (std::sregex_iterator it(text.begin(), text.end(), tag), end; it != end; ++it)
        if ((*it)[1] != "%")
            found.push_back((*it)[0]);
    return found;
}

} // namespace

TEST(TranslationTable, HasAGermanTextForEveryKeyTheCodeShows)
{
    const std::string table = translationTableReadFile(kTranslationTableSource / "resources/data/1-translations.xml");
    ASSERT_FALSE(table.empty());
    UTranslator german;
    german.setLanguageCode("de");
    ASSERT_TRUE(german.loadBuffer(table.data(), int32_t(table.size()))) << german.getLastError();

    const std::set<std::string> keys = keysInSources();
    ASSERT_GT(keys.size(), 100u);
    std::vector<std::string> missing;
    for (const std::string& key : keys) {
        const char* text = german.translate(key.c_str());
        if (text == key.c_str()) {
            missing.push_back(key);
            continue;
        }
        EXPECT_EQ(tags(text), tags(key)) << "the translation of \"" << key << "\" changes its printf tags";
    }
    std::string list;
    for (const std::string& key : missing)
        list += "  \"" + key + "\"\n";
    EXPECT_TRUE(missing.empty()) << missing.size() << " keys the code asks for lack a German text:\n" << list;
}

// Menu items without a text record of their own show their command's name, translated: each such
// name needs its German text too.
TEST(TranslationTable, HasAGermanTextForEveryMenuItemShownByItsCommandName)
{
    const std::string table = readFile(kSource / "resources/data/1-translations.xml");
    UTranslator german;
    german.setLanguageCode("de");
    ASSERT_TRUE(german.loadBuffer(table.data(), int32_t(table.size()))) << german.getLastError();

    static const std::regex item(R"re(\{"\w+", "([^"]+)"(?:\}|, nullptr))re");
    const std::string menus = readFile(kSource / "src/program/pappmenus.cpp");
    std::set<std::string> names;
    for (std::sregex_iterator it(menus.begin(), menus.end(), item), end; it != end; ++it)
        names.insert((*it)[1]);
    ASSERT_GT(names.size(), 5u);
    for (const std::string& name : names)
        EXPECT_NE(german.translate(name.c_str()), name.c_str()) << "the menu item \"" << name << "\" has no German text";
}

TEST(TranslationTable, ReadsForEveryDeclaredLanguage)
{
    const std::string table = translationTableReadFile(kTranslationTableSource / "resources/data/1-translations.xml");
    UTranslator probe;
    probe.setLanguageCode("us");
    ASSERT_TRUE(probe.loadBuffer(table.data(), int32_t(table.size())));
    ASSERT_GE(probe.countLanguages(), 2);
    EXPECT_STREQ(probe.getLanguage(0)->key, "us");
    EXPECT_STREQ(probe.getLanguage(1)->value, "Deutsch");
    for (int32_t i = 0; i < probe.countLanguages(); ++i) {
        UTranslator translator;
        translator.setLanguageCode(probe.getLanguage(i)->key);
        EXPECT_TRUE(translator.loadBuffer(table.data(), int32_t(table.size()))) << probe.getLanguage(i)->key;
        // Languages without texts yet show English: the keys themselves.
        if (std::string(probe.getLanguage(i)->key) != "de") {
            EXPECT_STREQ(translator.translate("Quit"), "Quit");
        }
    }
}

// Merged branches can leave a key twice or a language twice in one entry; the reader would then keep
// one of the texts by chance.
TEST(TranslationTable, HoldsEachKeyOnceWithOneTextPerLanguage)
{
    const std::string table = translationTableReadFile(kTranslationTableSource / "resources/data/1-translations.xml");
    static const std::regex entry(R"re(<String Key="((?:[^"\\]|\\.)*)">([\s\S]*?)</String>)re");
    static const std::regex language(R"re(<(\w+)>)re");
    std::set<std::string> keys;
    std::string faults;
    for (std::sregex_iterator it(table.begin(), table.end(), entry), end; it != end; ++it) {
        const std::string key = (*it)[1];
        if (!keys.insert(key).second)
            faults += "  key \"" + key + "\" stands twice\n";
        const std::string body = (*it)[2];
        std::set<std::string> languages;
        for (std::sregex_iterator lang(body.begin(), body.end(), language); lang != end; ++lang)
            if (!languages.insert((*lang)[1]).second)
                faults += "  \"" + key + "\" has two <" + std::string((*lang)[1]) + "> texts\n";
    }
    EXPECT_GT(keys.size(), 100u);
    EXPECT_TRUE(faults.empty()) << faults;
}
