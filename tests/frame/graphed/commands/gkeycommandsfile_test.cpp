// Key command files: export and import of bindings and macros round-trip, the older text form with
// its header, version and key rules, and what the editor tells the user about refused files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "commandtesting.h"
#include "keyeditortesting.h"

#include "frame/graphed/commands/gcommandeditor.h"
#include "frame/graphed/commands/gkeycommandsfile.h"
#include "frame/storage/ffiletype.h"
#include "frame/storage/fmemorystream.h"

using commandtesting::keyTexts;
using KeyCommandsFileTexts = std::vector<std::string>;

namespace {
constexpr uint8_t kKeyCommandsFileCtrl = UKeyCode::kCtrl;

class KeyCommandFileExchange : public KeyEditorTest {
protected:
    void SetUp() override
    {
        KeyEditorTest::SetUp();
        folder = std::filesystem::temp_directory_path() /
                 ("oxbeam-keyfiles-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(folder);
        GCommandEditorView::setFileChooser(nullptr);
        KeyEditorTest::TearDown();
    }
    std::string file(const char* name) const { return (folder / name).string(); }
    void write(const std::string& path, const std::string& text) const { std::ofstream(path, std::ios::binary) << text; }
    GKeyCommandsImport importText(const std::string& text)
    {
        FMemoryStream stream(text.data(), static_cast<int64_t>(text.size()));
        return importKeyCommandsText(stream, manager);
    }

    std::filesystem::path folder;
};

std::string chosenPath;
bool chooseTheTestPath(bool, const char*, bool, std::string& path)
{
    path = chosenPath;
    return true;
}
} // namespace

TEST_F(KeyCommandFileExchange, TypesAreRegisteredByExtension)
{
    ASSERT_NE(FFileType::findByExtension("key"), nullptr);
    EXPECT_STREQ(FFileType::findByExtension("key")->getDescription().getText(), "Key Commands File");
    ASSERT_NE(FFileType::findByExtension("mac"), nullptr);
    EXPECT_EQ(FFileType::findByExtension("mac")->getTypeCode(), FFileType::makeTypeCode("TEXT"));
}

TEST_F(KeyCommandFileExchange, BindingsAndMacrosRoundTripThroughTheirFiles)
{
    manager.addKeyCommand("Edit", "Transpose", UKeyCode{'t', 0, kKeyCommandsFileCtrl});
    GMacroCommand* macro = manager.newMacro("Tidy", nullptr);
    macro->appendCommand(manager.findCommand("Edit", "Trim"));
    macro->appendCommand(manager.findCommand("File", "Save"));
    ASSERT_TRUE(exportKeyCommands(file("all.key").c_str(), manager, false));
    ASSERT_TRUE(exportKeyCommands(file("all.mac").c_str(), manager, true));
    // Only the temporary file's rename makes the file: nothing else is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 2);

    manager.removeAllKeyCommands();
    manager.removeCommand("Macro", "Tidy");
    EXPECT_EQ(importKeyCommands(file("all.mac").c_str(), manager, true), GKeyCommandsImport::kImported);
    auto* back = static_cast<GMacroCommand*>(manager.findCommand("Macro", "Tidy"));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->countCommands(), 2);
    EXPECT_STREQ(back->getCommandAt(1)->getName().getText(), "Save");
    EXPECT_TRUE(keyTexts(manager, "Edit", "Transpose").empty()); // the macros file holds no bindings

    EXPECT_EQ(importKeyCommands(file("all.key").c_str(), manager, false), GKeyCommandsImport::kImported);
    EXPECT_EQ(keyTexts(manager, "Edit", "Transpose"), KeyCommandsFileTexts{"Ctrl+T"});
    EXPECT_EQ(keyTexts(manager, "Edit", "Redo"), (KeyCommandsFileTexts{"Ctrl+Y", "Ctrl+Shift+Z"}));
    // A key commands file is no macros file.
    EXPECT_EQ(importKeyCommands(file("all.key").c_str(), manager, true), GKeyCommandsImport::kFailed);
}

TEST_F(KeyCommandFileExchange, AFailedExportLeavesTheOldFileAsItWas)
{
    write(file("old.key"), "kept");
    EXPECT_FALSE(exportKeyCommands((folder / "missing" / "x.key").string().c_str(), manager, false));
    std::ifstream in(file("old.key"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");
}

TEST_F(KeyCommandFileExchange, TheTextFormsHeaderAndVersionDecideWhetherItIsRead)
{
    struct Case {
        const char* text;
        GKeyCommandsImport result;
    };
    const std::string binding = "\"Edit\" \"Trim\" \"Ctrl+R\"\n";
    const Case cases[] = {
        {"Exported\n# Key Commands File\n# Version: 1.1\n", GKeyCommandsImport::kImported},
        {"\n\nExported\r\n\r\n# Key Commands File by us\r# Version: 1.0\n", GKeyCommandsImport::kImported},
        {"# Key Commands File\n# Version: 1.0\n", GKeyCommandsImport::kNotKeyCommandsFile},
        {"Exported\n# key commands file\n# Version: 1.0\n", GKeyCommandsImport::kNotKeyCommandsFile},
        {"Exported\n", GKeyCommandsImport::kNotKeyCommandsFile},
        {"Exported\n# Key Commands File\n# Version: 1.2\n", GKeyCommandsImport::kUnsupportedVersion},
        {"Exported\n# Key Commands File\n# Version: 0\n", GKeyCommandsImport::kUnsupportedVersion},
        {"Exported\n# Key Commands File\n# Release: 1.0\n", GKeyCommandsImport::kUnsupportedVersion},
        {"Exported\n# Key Commands File\n", GKeyCommandsImport::kUnsupportedVersion},
    };
    for (const Case& c : cases) {
        manager.removeAllKeyCommands();
        EXPECT_EQ(importText(c.text + binding), c.result) << c.text;
        EXPECT_EQ(keyTexts(manager, "Edit", "Trim").size(), c.result == GKeyCommandsImport::kImported ? 1u : 0u)
            << c.text;
    }
}

TEST_F(KeyCommandFileExchange, TextBindingsFollowTheKeyRulesOfTheirVersion)
{
    const std::string head10 = "x\n# Key Commands File\n# Version: 1.0\n";
    const std::string head11 = "x\n# Key Commands File\n# Version: 1.1\n";
    // A 1.0 file names the keypad's keys by their characters; 1.1 means the characters.
    ASSERT_EQ(importText(head10 + "\"Edit\" \"Trim\" \"*\"\n"), GKeyCommandsImport::kImported);
    EXPECT_EQ(keyTexts(manager, "Edit", "Trim"), KeyCommandsFileTexts{"Pad *"});
    ASSERT_EQ(importText(head11 + "\"Edit\" \"Trim\" \"*\"\n"), GKeyCommandsImport::kImported);
    EXPECT_EQ(keyTexts(manager, "Edit", "Trim"), KeyCommandsFileTexts{"*"});

    // Every binding of the manager is replaced; shifted arrows are dropped with the shortcut.
    ASSERT_EQ(importText(head11 + "# a comment\n\"Edit\"  \"Undo\" \"Shift+Up Arrow\"\n"
                                  "\"Edit\" \"Redo\" \"Ctrl+R\"\n\"Edit\" \"Trim\" \"Ctrl+R\"\n"
                                  "\"Nowhere\" \"Nothing\" \"Ctrl+N\"\n"),
              GKeyCommandsImport::kImported);
    EXPECT_TRUE(keyTexts(manager, "Edit", "Undo").empty());
    EXPECT_EQ(shortcut("Edit", "Undo"), "");
    EXPECT_TRUE(keyTexts(manager, "File", "Save").empty());
    // The later line of two with one key wins.
    EXPECT_TRUE(keyTexts(manager, "Edit", "Redo").empty());
    EXPECT_EQ(keyTexts(manager, "Edit", "Trim"), KeyCommandsFileTexts{"Ctrl+R"});

    // A file that names no known command changes nothing.
    ASSERT_EQ(importText(head11 + "\"Nowhere\" \"Nothing\" \"Ctrl+N\"\n"), GKeyCommandsImport::kImported);
    EXPECT_EQ(keyTexts(manager, "Edit", "Trim"), KeyCommandsFileTexts{"Ctrl+R"});
}

TEST_F(KeyCommandFileExchange, TheEditorExportsToTheChosenTypeAndTellsWhyAFileIsRefused)
{
    auto* editor = new GCommandEditor(&manager);
    GCommandEditorView* view = editor->getEditorView();
    GCommandEditorView::setFileChooser(&chooseTheTestPath);
    manager.newMacro("Tidy", nullptr)->appendCommand(manager.findCommand("Edit", "Trim"));

    chosenPath = file("mine"); // no extension: the first offered type, key commands
    EXPECT_TRUE(view->exportFile());
    EXPECT_TRUE(std::filesystem::exists(file("mine.key")));
    chosenPath = file("mine.mac");
    EXPECT_TRUE(view->exportFile());
    std::ifstream mac(file("mine.mac"));
    EXPECT_NE(std::string(std::istreambuf_iterator<char>(mac), {}).find("MacroCommands"), std::string::npos);

    chosenPath = file("mine.key");
    manager.removeAllKeyCommands();
    EXPECT_TRUE(view->importFile());
    EXPECT_EQ(keyTexts(manager, "File", "Save"), KeyCommandsFileTexts{"Ctrl+S"});

    struct Case {
        const char* text;
        const char* alert;
    };
    const Case refused[] = {
        {"<nothing/>", "This is not a key commands file!"},
        {"x\n# Key Commands File\n# Version: 2\n", "Can not import this version of key commands file!"},
    };
    for (const Case& c : refused) {
        write(file("bad.key"), c.text);
        chosenPath = file("bad.key");
        UAlert::clearShownTexts();
        UAlert::queueAnswer(1);
        EXPECT_FALSE(view->importFile());
        ASSERT_EQ(UAlert::getShownTexts().size(), 1u);
        EXPECT_EQ(UAlert::getShownTexts()[0], c.alert);
        EXPECT_EQ(keyTexts(manager, "File", "Save"), KeyCommandsFileTexts{"Ctrl+S"});
    }
    editor->release();
}
