// Registry access: typed reads, strings and numbers as text, key emptiness, recursive deletion, and
// backed-up writes with their restoring.
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>

#include "frame/base/fclassregistry.h"
#include "frame/storage/fregistry.h"
#include "frame/storage/fpath.h"
#include "frame/storage/fregistrybackup.h"
#include "frame/storage/fregistryentry.h"
#include "frame/base/fref.h"

namespace {

constexpr int32_t kUser = FRegistry::kCurrentUser;

std::string stringAt(const char* key, const char* name)
{
    CmCString text;
    return FRegistry::getString(kUser, key, name, text) ? text.getText() : "<none>";
}

} // namespace

TEST(FRegistry, TypedValues)
{
    const char* key = "Test\\Typed";
    EXPECT_TRUE(FRegistry::setString(kUser, key, "Text", "12"));
    EXPECT_TRUE(FRegistry::setInt(kUser, key, "Number", 77));
    int32_t number = -1;
    EXPECT_FALSE(FRegistry::getInt(kUser, key, "Text", &number)); // a string is no integer
    EXPECT_EQ(number, -1);
    EXPECT_TRUE(FRegistry::getInt(kUser, key, "number", &number));
    EXPECT_EQ(number, 77);
    char buffer[8] = {};
    EXPECT_EQ(FRegistry::readValue(kUser, key, "Text", buffer, sizeof buffer, FRegistry::kAnyType), 3);
    EXPECT_EQ(FRegistry::readValue(kUser, key, "Text", buffer, 2, FRegistry::kAnyType), 0); // does not fit
    EXPECT_EQ(FRegistry::readBinary(kUser, key, "Text", buffer, sizeof buffer), 0);
    EXPECT_EQ(FRegistry::writeBinary(kUser, key, "Blob", "abc", 3), 3);
    EXPECT_EQ(FRegistry::readBinary(kUser, key, "Blob", buffer, sizeof buffer), 3);
    EXPECT_EQ(FRegistry::getMaxValueSize(kUser, key), 4);

    // The key's default value.
    EXPECT_TRUE(FRegistry::setString(kUser, key, nullptr, "default"));
    EXPECT_EQ(stringAt(key, ""), "default");

    // Only empty values: no string can be read.
    EXPECT_EQ(FRegistry::writeBinary(kUser, "Test\\Empty", "Zero", "", 0), 0);
    EXPECT_EQ(stringAt("Test\\Empty", "Zero"), "<none>");

    for (int32_t root : {int32_t(FRegistry::kClassesRoot), 3, -1})
        EXPECT_FALSE(FRegistry::setString(root, key, "Text", "x")) << root;
}

TEST(FRegistry, NumbersAsTextIgnoreTheLocale)
{
    const char* key = "Test\\Numbers";
    // A locale with a decimal comma, where one exists here.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous ? previous : "C";
    std::setlocale(LC_ALL, "de_DE.UTF-8");

    EXPECT_TRUE(FRegistry::setIntText(kUser, key, "Int", -42));
    EXPECT_EQ(stringAt(key, "Int"), "-42");
    int32_t value = 0;
    EXPECT_TRUE(FRegistry::getIntText(kUser, key, "Int", &value));
    EXPECT_EQ(value, -42);
    EXPECT_TRUE(FRegistry::setDouble(kUser, key, "Double", 1.5));
    EXPECT_EQ(stringAt(key, "Double"), "1.500000");
    double number = 0;
    EXPECT_TRUE(FRegistry::getDouble(kUser, key, "Double", &number));
    EXPECT_EQ(number, 1.5);

    EXPECT_TRUE(FRegistry::setString(kUser, key, "Word", "abc"));
    value = 9;
    EXPECT_TRUE(FRegistry::getIntText(kUser, key, "Word", &value));
    EXPECT_EQ(value, 9); // nothing to read: unchanged
    EXPECT_TRUE(FRegistry::getDouble(kUser, key, "Word", &number));
    EXPECT_EQ(number, 0.0);
    EXPECT_FALSE(FRegistry::getDouble(kUser, key, "Missing", &number));
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(FRegistry, KeysEmptinessAndRecursiveDeletion)
{
    EXPECT_TRUE(FRegistry::isKeyEmpty(kUser, "Test\\Del\\Tree"));
    EXPECT_TRUE(FRegistry::setString(kUser, "Test\\Del\\Tree", "Version", "1"));
    EXPECT_TRUE(FRegistry::isKeyEmpty(kUser, "Test\\Del\\Tree"));
    EXPECT_TRUE(FRegistry::setString(kUser, "Test\\Del\\Tree", "Other", "2"));
    EXPECT_FALSE(FRegistry::isKeyEmpty(kUser, "Test\\Del\\Tree"));

    EXPECT_TRUE(FRegistry::setString(kUser, "Test\\Del\\Tree\\A\\B", "x", "1"));
    EXPECT_TRUE(FRegistry::setString(kUser, "Test\\Del\\Tree\\A\\C", "y", "2"));
    EXPECT_TRUE(FRegistry::setString(kUser, "Test\\Del\\Tree\\D", "z", "3"));
    EXPECT_EQ(FRegistry::countSubKeys(kUser, "Test\\Del\\Tree"), 2);
    EXPECT_FALSE(FRegistry::deleteSingleKey(kUser, "Test\\Del\\Tree"));
    EXPECT_TRUE(FRegistry::deleteKey(kUser, "Test\\Del\\Tree"));
    EXPECT_EQ(FRegistry::countSubKeys(kUser, "Test\\Del"), 0);
    EXPECT_EQ(stringAt("Test\\Del\\Tree\\A\\B", "x"), "<none>");
    EXPECT_FALSE(FRegistry::deleteKey(kUser, "Test\\Del\\Tree"));

    EXPECT_TRUE(FRegistry::setString(kUser, "Test\\Typed", "Text", "x"));
    EXPECT_TRUE(FRegistry::deleteValue(kUser, "Test\\Typed", "Text"));
    EXPECT_FALSE(FRegistry::deleteValue(kUser, "Test\\Typed", "Text"));
}

TEST(FRegistryBackup, KeepsAndRestoresThePreviousValue)
{
    const char* key = "Test\\Backup";
    FRegistryBackup backup("App.bak");
    EXPECT_TRUE(FRegistry::setString(kUser, key, "Language", "English"));
    EXPECT_TRUE(backup.setString(kUser, key, "Language", "German"));
    EXPECT_EQ(stringAt(key, "Language"), "German");
    EXPECT_EQ(stringAt(key, "App.bak.Language"), "English");
    // The same text again writes nothing: the backup still holds the first value.
    EXPECT_TRUE(backup.setString(kUser, key, "Language", "German"));
    EXPECT_EQ(stringAt(key, "App.bak.Language"), "English");
    EXPECT_TRUE(backup.restore(kUser, key, "Language"));
    EXPECT_EQ(stringAt(key, "Language"), "English");
    EXPECT_EQ(stringAt(key, "App.bak.Language"), "<none>");
    EXPECT_FALSE(backup.restore(kUser, key, "Language"));

    // A value that did not exist is deleted again; the default value's backup is the name itself.
    EXPECT_TRUE(backup.setString(kUser, key, "", "new"));
    EXPECT_EQ(stringAt(key, "App.bak"), FRegistryBackup::kMissingMarker);
    EXPECT_TRUE(backup.restore(kUser, key, ""));
    EXPECT_EQ(stringAt(key, ""), "<none>");

    // Made by class name: the application's name.
    CmObject* made = FClassRegistry::get()->createObject("FRegistryBackup");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(static_cast<FRegistryBackup*>(made)->getBackupName().compare("Oxbeam ZQ.bak"), 0);
    made->release();
}

namespace {

std::string fullPathOf(const FPath* path)
{
    CmCString text;
    path->getFullPath(text);
    return text.getText();
}

} // namespace

TEST(FRegistry, PathsNameKeysAndValues)
{
    FRef<FPath> key = FRef<FPath>::adopt(new FPath("Test/Paths/App", FPath::kFolder));
    FRef<FPath> value = FRef<FPath>::adopt(new FPath("Test/Paths/App/Language", FPath::kFile));
    EXPECT_TRUE(FRegistry::setString(kUser, key.get(), "the default"));
    EXPECT_TRUE(FRegistry::setString(kUser, value.get(), "English"));
    EXPECT_EQ(stringAt("Test\\Paths\\App", ""), "the default");
    EXPECT_EQ(stringAt("Test\\Paths\\App", "Language"), "English");
    CmCString text;
    EXPECT_TRUE(FRegistry::getString(kUser, value.get(), text));
    EXPECT_EQ(text.compare("English"), 0);
    EXPECT_TRUE(FRegistry::setInt(kUser, value.get(), 5));
    int32_t number = 0;
    EXPECT_TRUE(FRegistry::getInt(kUser, value.get(), &number));
    EXPECT_EQ(number, 5);

    CmCString keyPath, valueName;
    EXPECT_TRUE(FRegistry::splitPath(kUser, value.get(), keyPath, valueName));
    EXPECT_STREQ(keyPath.getText(), "Test/Paths/App");
    EXPECT_STREQ(valueName.getText(), "Language");
    FRef<FPath> bare = FRef<FPath>::adopt(new FPath("Language", nullptr, FPath::kFile));
    EXPECT_FALSE(FRegistry::splitPath(kUser, bare.get(), keyPath, valueName)); // no key
    EXPECT_FALSE(FRegistry::splitPath(7, value.get(), keyPath, valueName));

    // A file path deletes only the key its full path names; a folder path the tree.
    EXPECT_TRUE(FRegistry::setString(kUser, "Test/Paths/App/Sub/Deeper", "v", "1"));
    FRef<FPath> sub = FRef<FPath>::adopt(new FPath("Test/Paths/App/Sub", FPath::kFile));
    EXPECT_FALSE(FRegistry::deleteKey(kUser, sub.get()));
    EXPECT_EQ(FRegistry::countSubKeys(kUser, key.get()), 1);
    EXPECT_FALSE(FRegistry::isKeyEmpty(kUser, key.get()));
    EXPECT_TRUE(FRegistry::deleteKey(kUser, key.get()));
    EXPECT_TRUE(FRegistry::isKeyEmpty(kUser, key.get()));
}

TEST(FRegistryEntry, AppliesAndRevertsThroughABackup)
{
    FRegistryBackup backup("App.bak");
    FRef<FPath> folder = FRef<FPath>::adopt(new FPath("Test/Entry", FPath::kFolder));
    FRef<FPath> value = FRef<FPath>::adopt(new FPath("Test/Entry/Language", FPath::kFile));
    FRef<FPath> folderBackup = FRef<FPath>::adopt(backup.getBackupPath(folder.get()));
    FRef<FPath> valueBackup = FRef<FPath>::adopt(backup.getBackupPath(value.get()));
    EXPECT_EQ(fullPathOf(folderBackup.get()), "Test/Entry/App.bak");
    EXPECT_TRUE(folderBackup->isFile());
    EXPECT_EQ(fullPathOf(valueBackup.get()), "Test/Entry/App.bak.Language");
    EXPECT_EQ(backup.getBackupPath(nullptr), nullptr);

    EXPECT_TRUE(FRegistry::setString(kUser, value.get(), "English"));
    value->retain();
    FRegistryEntry entry(kUser, value.get(), "German");
    EXPECT_FALSE(entry.isValid());
    EXPECT_TRUE(entry.apply(&backup));
    EXPECT_TRUE(entry.isValid());
    EXPECT_EQ(stringAt("Test/Entry", "App.bak.Language"), "English");
    FRegistryEntry copy(entry);
    EXPECT_FALSE(copy.revert(nullptr));
    EXPECT_TRUE(copy.revert(&backup));
    EXPECT_FALSE(entry.isValid());
    EXPECT_EQ(stringAt("Test/Entry", "Language"), "English");

    // Made by class name: nothing to apply to.
    CmObject* made = FClassRegistry::get()->createObject("FRegistryEntry");
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(static_cast<FRegistryEntry*>(made)->isValid());
    EXPECT_FALSE(static_cast<FRegistryEntry*>(made)->apply(nullptr));
    made->release();
}
