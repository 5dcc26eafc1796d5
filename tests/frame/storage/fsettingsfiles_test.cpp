// The settings XML files: saved and loaded in the settings folder, and never lost to a save that
// fails (a refusing object, a full disk) or to a damaged file.
#include <gtest/gtest.h>

#include <csignal>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>

#include "frame/base/fref.h"
#include "frame/storage/fsettingsfiles.h"
#include "frame/storage/fspecialfolders.h"
#include "xmltestnode.h"

namespace {

std::string settingsFile(const FXmlSettingsFile& file)
{
    return std::string(getSpecialFolder(1).getText()) + file.fileName + ".xml";
}

std::string settingsFilesContents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// The names in the settings folder, to see that no temporary file is left behind.
int32_t countEntries()
{
    int32_t count = 0;
    if (DIR* folder = opendir(getSpecialFolder(1).getText())) {
        while (const dirent* entry = readdir(folder))
            count += entry->d_name[0] != '.' ? 1 : 0;
        closedir(folder);
    }
    return count;
}

XmlTestNode* newTree(int64_t value, int32_t children)
{
    auto* node = new XmlTestNode(value);
    node->label = "settings";
    for (int32_t i = 0; i < children; ++i)
        node->addChild(new XmlTestNode(i));
    return node;
}

TEST(FSettingsFilesTest, EachFileSavesAndLoads)
{
    const FXmlSettingsFile files[] = {kKeyCommandsSettings, kWindowLayoutsSettings, kEditModifiersSettings,
                                      kScorePalettesSettings};
    for (const auto& file : files) {
        FRef<XmlTestNode> saved = FRef<XmlTestNode>::adopt(newTree(5, 3));
        ASSERT_TRUE(saveXmlSettings(file.fileName, file.documentName, *saved)) << file.fileName;
        const std::string text = settingsFilesContents(settingsFile(file));
        EXPECT_EQ(text.rfind(std::string("<") + file.documentName + ">\n", 0), 0u) << text;

        FRef<XmlTestNode> loaded = FRef<XmlTestNode>::adopt(new XmlTestNode);
        ASSERT_TRUE(loadXmlSettings(file.fileName, file.documentName, *loaded)) << file.fileName;
        EXPECT_EQ(loaded->value, 5);
        EXPECT_STREQ(loaded->label.getText(), "settings");
        ASSERT_EQ(loaded->children.size(), 3u);
        EXPECT_EQ(loaded->children[2]->value, 2);
    }
    // Another file's document is not this file's.
    FRef<XmlTestNode> loaded = FRef<XmlTestNode>::adopt(new XmlTestNode(77));
    EXPECT_FALSE(loadXmlSettings(kKeyCommandsSettings.fileName, "Layouts", *loaded));
    EXPECT_EQ(loaded->value, 77);
}

TEST(FSettingsFilesTest, MissingOrDamagedFileLeavesObjectAndDiskAlone)
{
    FRef<XmlTestNode> object = FRef<XmlTestNode>::adopt(new XmlTestNode(77));
    EXPECT_FALSE(loadXmlSettings("No Such Settings", "KeyCommands", *object));
    EXPECT_EQ(object->value, 77);

    FRef<XmlTestNode> saved = FRef<XmlTestNode>::adopt(newTree(5, 2));
    ASSERT_TRUE(saveXmlSettings(kEditModifiersSettings.fileName, kEditModifiersSettings.documentName, *saved));
    const std::string path = settingsFile(kEditModifiersSettings);
    const std::string whole = settingsFilesContents(path);
    for (const std::string& damaged : {std::string(), whole.substr(0, whole.size() / 2), whole.substr(0, 30)}) {
        writeFile(path, damaged);
        EXPECT_FALSE(loadXmlSettings(kEditModifiersSettings.fileName, kEditModifiersSettings.documentName, *object));
        EXPECT_EQ(object->value, 77);
        EXPECT_TRUE(object->children.empty());
        EXPECT_EQ(settingsFilesContents(path), damaged);
    }
}

TEST(FSettingsFilesTest, FailedSaveKeepsTheOldFile)
{
    const std::string path = settingsFile(kKeyCommandsSettings);
    FRef<XmlTestNode> good = FRef<XmlTestNode>::adopt(newTree(1, 2));
    ASSERT_TRUE(saveXmlSettings(kKeyCommandsSettings.fileName, kKeyCommandsSettings.documentName, *good));
    const std::string before = settingsFilesContents(path);
    const int32_t entries = countEntries();

    // The object refuses to store.
    FRef<XmlTestNode> refusing = FRef<XmlTestNode>::adopt(newTree(2, 2));
    refusing->refuseStore = true;
    EXPECT_FALSE(saveXmlSettings(kKeyCommandsSettings.fileName, kKeyCommandsSettings.documentName, *refusing));
    EXPECT_EQ(settingsFilesContents(path), before);
    EXPECT_EQ(countEntries(), entries);

    // The disk fills up in the middle of the file: writes beyond 2000 bytes fail as on a full disk.
    FRef<XmlTestNode> large = FRef<XmlTestNode>::adopt(newTree(3, 300));
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 2000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = saveXmlSettings(kKeyCommandsSettings.fileName, kKeyCommandsSettings.documentName, *large);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved);
    EXPECT_EQ(settingsFilesContents(path), before);
    EXPECT_EQ(countEntries(), entries);

    // With room again the same save goes through.
    EXPECT_TRUE(saveXmlSettings(kKeyCommandsSettings.fileName, kKeyCommandsSettings.documentName, *large));
    FRef<XmlTestNode> loaded = FRef<XmlTestNode>::adopt(new XmlTestNode);
    ASSERT_TRUE(loadXmlSettings(kKeyCommandsSettings.fileName, kKeyCommandsSettings.documentName, *loaded));
    EXPECT_EQ(loaded->children.size(), 300u);
}

} // namespace
