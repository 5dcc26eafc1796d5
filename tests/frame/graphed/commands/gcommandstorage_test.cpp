// Tests of keeping key bindings and macros: the "Key Commands" settings file, restoring an
// attribute tree, and the older binary file "Key Commands.bin".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "commandtesting.h"
#include "frame/graphed/commands/gcommand.h"
#include "frame/graphed/commands/gcommandmanager.h"
#include "frame/graphed/commands/gkeycommand.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "frame/storage/fspecialfolders.h"

using commandtesting::keyTexts;

namespace {
namespace fs = std::filesystem;
constexpr uint8_t kCommandStorageCtrl = UKeyCode::kCtrl;
constexpr uint8_t kCommandStorageShift = UKeyCode::kShift;
constexpr uint8_t kCommandStorageDel = 22;

const GCommandTableRow kDefaults[] = {
    {"File", "Save", {'s', 0, kCommandStorageCtrl}},
    {"File", "Save As", {'s', 0, kCommandStorageCtrl | kCommandStorageShift}},
    {"Edit", "Delete", {0, kCommandStorageDel, 0}},
    {"Edit", "Undo", {'z', 0, kCommandStorageCtrl}},
    {"Zoom", "Zoom to Locators", {0, 0, 0}},
};

fs::path settingsFile(const char* name) { return fs::path(getSpecialFolder(1).getText()) / name; }

// The bytes of the older file: a count, then records of two texts and three key bytes.
class LegacyBytes {
public:
    LegacyBytes& count(int32_t n) { return int32(n); }
    LegacyBytes& record(const char* category, const char* name, UKeyCode key)
    {
        text(category).text(name);
        bytes_ += static_cast<char>(key.character);
        bytes_ += static_cast<char>(key.code);
        bytes_ += static_cast<char>(key.modifiers);
        return *this;
    }
    LegacyBytes& int32(int32_t n)
    {
        for (int i = 0; i < 4; ++i)
            bytes_ += static_cast<char>((static_cast<uint32_t>(n) >> (8 * i)) & 0xFF);
        return *this;
    }
    LegacyBytes& text(const char* text)
    {
        int32(static_cast<int32_t>(std::string(text).size() + 1));
        bytes_.append(text, std::string(text).size() + 1);
        return *this;
    }
    void writeTo(const fs::path& path) const
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
    }
    std::string bytes_;
};

int gAlerts = 0;
void countAlert(const char*) { ++gAlerts; }

class KeyCommandFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::remove(settingsFile("Key Commands.xml"));
        fs::remove(settingsFile("Key Commands.bin"));
        gAlerts = 0;
        GCommandManager::setAlertFunction(&countAlert);
    }
    void TearDown() override
    {
        GCommandManager::setAlertFunction(nullptr);
        fs::remove(settingsFile("Key Commands.xml"));
        fs::remove(settingsFile("Key Commands.bin"));
    }
    // A manager as the program makes it at start-up: the default table registered.
    static void start(GCommandManager& manager) { manager.registerCommands(kDefaults, 5); }
};
} // namespace

TEST_F(KeyCommandFiles, BindingsAndMacrosSurviveARestart)
{
    {
        GCommandManager manager;
        start(manager);
        manager.addKeyCommand("Edit", "Delete", UKeyCode{0, 1, 0});
        manager.removeKeyCommand(UKeyCode{'z', 0, kCommandStorageCtrl});
        manager.newCommand("Transport", "Panel", nullptr);
        manager.addKeyCommand("Transport", "Panel", UKeyCode{'p', 0, kCommandStorageCtrl | kCommandStorageShift});
        GMacroCommand* macro = manager.addMacro("Save Twice", UKeyCode{'2', 0, kCommandStorageCtrl});
        macro->appendCommand(manager.findCommand("File", "Save"));
        macro->appendCommand(manager.findCommand("File", "Save"));
        ASSERT_TRUE(GCommandManager::saveKeyCommands());

        // The tree: one key as a string, two as a list, none without "Key".
        FAttributes tree;
        manager.store(tree);
        FAttributes* file = tree.getNextAttributes("Categories");
        ASSERT_NE(file, nullptr);
        FAttributes* save = file->getNextAttributes("Commands");
        EXPECT_STREQ(save->getCString("Key"), "Ctrl+S");
        save->release();
        file->release();
        FAttributes* edit = tree.getNextAttributes("Categories");
        FAttributes* del = edit->getNextAttributes("Commands");
        EXPECT_EQ(del->getCString("Key"), nullptr);
        CmCString first;
        ASSERT_TRUE(del->getNextString("Key", first));
        EXPECT_STREQ(first.getText(), "Del");
        FAttributes* undo = edit->getNextAttributes("Commands");
        EXPECT_FALSE(undo->contains("Key"));
        undo->release();
        del->release();
        edit->release();
    }
    GCommandManager manager;
    start(manager);
    GCommandManager::loadKeyCommands();
    EXPECT_EQ(keyTexts(manager, "File", "Save"), std::vector<std::string>{"Ctrl+S"});
    EXPECT_EQ(keyTexts(manager, "Edit", "Delete"), (std::vector<std::string>{"Del", "Back"}));
    EXPECT_TRUE(keyTexts(manager, "Edit", "Undo").empty());
    GMacroCommand* macro = manager.newMacro("Save Twice", nullptr);
    ASSERT_NE(macro, nullptr);
    EXPECT_EQ(macro->countCommands(), 2);
    EXPECT_EQ(keyTexts(manager, "Macro", "Save Twice"), std::vector<std::string>{"Ctrl+2"});
    // "Transport"/"Panel" is not made yet: its key waits and comes with the command.
    EXPECT_TRUE(keyTexts(manager, "Transport", "Panel").empty());
    manager.newCommand("Transport", "Panel", nullptr);
    EXPECT_EQ(keyTexts(manager, "Transport", "Panel"), std::vector<std::string>{"Ctrl+Shift+P"});
}

// Builds a tree of one category with one command and its key texts.
FAttributes* categoryWith(const char* category, const char* command, std::vector<const char*> keys)
{
    auto* commandSet = new FAttributes;
    commandSet->setCString("Name", command);
    for (const char* key : keys)
        commandSet->appendString("Key", key, true);
    auto* categorySet = new FAttributes;
    categorySet->setCString("Name", category);
    categorySet->appendAttributes("Commands", commandSet);
    return categorySet;
}

TEST_F(KeyCommandFiles, AStoredKeyMovesFromItsDefaultCommandAndLaterImportsDropUnknownCommands)
{
    GCommandManager manager;
    start(manager);
    FAttributes tree;
    tree.appendAttributes("Categories", categoryWith("File", "Save As", {"Ctrl+S"}));
    tree.appendAttributes("Categories", categoryWith("Devices", "Mixer", {"F3"}));
    EXPECT_TRUE(manager.restore(tree));
    EXPECT_EQ(keyTexts(manager, "File", "Save As"), std::vector<std::string>{"Ctrl+S"});
    EXPECT_TRUE(keyTexts(manager, "File", "Save").empty());
    EXPECT_EQ(manager.getPendingKeyCommands().size(), 1u);

    // Once keys wait, a second import drops keys of commands that still do not exist.
    FAttributes again;
    again.appendAttributes("Categories", categoryWith("Devices", "Keyboard", {"F4"}));
    manager.restore(again);
    manager.newCommand("Devices", "Keyboard", nullptr);
    EXPECT_TRUE(keyTexts(manager, "Devices", "Keyboard").empty());
    manager.newCommand("Devices", "Mixer", nullptr);
    EXPECT_EQ(keyTexts(manager, "Devices", "Mixer"), std::vector<std::string>{"F3"});

    // An entry without a name stops the reading; what came before stays.
    FAttributes broken;
    broken.appendAttributes("Categories", categoryWith("Edit", "Undo", {"Ctrl+U"}));
    auto* nameless = new FAttributes;
    broken.appendAttributes("Categories", nameless);
    broken.appendAttributes("Categories", categoryWith("Edit", "Delete", {}));
    EXPECT_FALSE(manager.restoreKeyCommands(broken));
    EXPECT_EQ(keyTexts(manager, "Edit", "Undo"), std::vector<std::string>{"Ctrl+U"});
    EXPECT_EQ(keyTexts(manager, "Edit", "Delete"), std::vector<std::string>{"Del"});
}

// A macro entry with the steps given as category/name pairs.
FAttributes* macroWith(const char* name, std::vector<std::pair<const char*, const char*>> steps)
{
    auto* set = new FAttributes;
    set->setCString("Name", name);
    for (const auto& [category, command] : steps) {
        auto* step = new FAttributes;
        step->setCString("Category", category);
        step->setCString("Name", command);
        set->appendAttributes("Commands", step);
    }
    return set;
}

TEST_F(KeyCommandFiles, LoadedMacrosKeepKnownStepsAndNeverRunThemselves)
{
    GCommandManager manager;
    start(manager);
    GMacroCommand* old = manager.newMacro("Later", nullptr);
    GMacroCommand* keeper = manager.newMacro("Keeper", nullptr);
    keeper->appendCommand(old);

    FAttributes tree;
    tree.appendAttributes("Macros", macroWith("First", {{"Macro", "Later"}, {"Gone", "Missing"}, {"File", "Save"}}));
    tree.appendAttributes("Macros", macroWith("Later", {{"Macro", "First"}, {"Edit", "Undo"}}));
    EXPECT_TRUE(manager.restoreMacros(tree));

    auto* first = static_cast<GMacroCommand*>(manager.findCommand("Macro", "First"));
    auto* later = static_cast<GMacroCommand*>(manager.findCommand("Macro", "Later"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(later, old);
    // "First" names the later macro; "Later" may not run "First" again.
    ASSERT_EQ(first->countCommands(), 2);
    EXPECT_EQ(first->getCommandAt(0), later);
    EXPECT_EQ(first->getCommandAt(1), manager.findCommand("File", "Save"));
    ASSERT_EQ(later->countCommands(), 1);
    EXPECT_EQ(later->getCommandAt(0), manager.findCommand("Edit", "Undo"));
    // The macro that stayed runs the new "Later".
    ASSERT_EQ(keeper->countCommands(), 1);
    EXPECT_EQ(keeper->getCommandAt(0), later);

    // With macros switched off, macros are left alone but their keys still bind.
    manager.setMacrosEnabled(false);
    FAttributes off;
    off.appendAttributes("Macros", macroWith("Third", {{"File", "Save"}}));
    off.appendAttributes("Categories", categoryWith("Macro", "First", {"Ctrl+F"}));
    EXPECT_FALSE(manager.restoreMacros(off));
    off.rewindAllLists();
    manager.restore(off);
    EXPECT_EQ(manager.findCommand("Macro", "Third"), nullptr);
    EXPECT_EQ(keyTexts(manager, "Macro", "First"), std::vector<std::string>{"Ctrl+F"});
}

TEST_F(KeyCommandFiles, TheOlderBinaryFileIsReadWhenNoSettingsFileExists)
{
    LegacyBytes()
        .count(4)
        .record("File", "Save As", {'s', 0, kCommandStorageCtrl})
        .record("Edit", "Delete", {0, 0, 0})
        .record("Devices", "Mixer", {0, 40, 0})
        .record("Zoom", "Zoom to Locators", {0, 0, 0})
        .writeTo(settingsFile("Key Commands.bin"));
    GCommandManager manager;
    start(manager);
    GCommandManager::loadKeyCommands();
    EXPECT_EQ(gAlerts, 0);
    EXPECT_EQ(keyTexts(manager, "File", "Save As"), (std::vector<std::string>{"Ctrl+Shift+S", "Ctrl+S"}));
    EXPECT_TRUE(keyTexts(manager, "File", "Save").empty());
    EXPECT_TRUE(keyTexts(manager, "Edit", "Delete").empty());
    manager.newCommand("Devices", "Mixer", nullptr);
    EXPECT_EQ(keyTexts(manager, "Devices", "Mixer"), std::vector<std::string>{"F1"});
    EXPECT_TRUE(fs::exists(settingsFile("Key Commands.bin")));

    // What the manager writes reads back the same.
    FMemoryStream stream;
    {
        FObjectArchive out(&stream, true);
        ASSERT_TRUE(manager.writeTo(out));
    }
    stream.rewind();
    GCommandManager copy;
    start(copy);
    copy.newCommand("Devices", "Mixer", nullptr);
    FObjectArchive in(&stream, false);
    ASSERT_TRUE(copy.readFrom(in));
    for (const GCommandTableRow& row : kDefaults)
        EXPECT_EQ(keyTexts(copy, row.category, row.name), keyTexts(manager, row.category, row.name)) << row.name;
}

TEST_F(KeyCommandFiles, DamagedBinaryFilesChangeNothing)
{
    struct Case {
        const char* what;
        LegacyBytes bytes;
        bool alert;
    };
    const std::vector<Case> cases = {
        {"empty", LegacyBytes(), false},
        {"too short for a count", [] {
             LegacyBytes b;
             b.bytes_ = "\x05\x00";
             return b;
         }(), false},
        {"count 0", LegacyBytes().count(0), false},
        {"cut inside a text", [] {
             LegacyBytes b;
             b.count(2).record("File", "Save As", {'s', 0, kCommandStorageCtrl}).int32(10).bytes_ += "Edi";
             return b;
         }(), true},
        {"text too long", LegacyBytes().count(1).int32(20000), true},
        {"count beyond the data", LegacyBytes().count(1000000).record("File", "Save As", {'s', 0, kCommandStorageCtrl}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gAlerts = 0;
        fs::remove(settingsFile("Key Commands.xml"));
        c.bytes.writeTo(settingsFile("Key Commands.bin"));
        GCommandManager manager;
        start(manager);
        GCommandManager::loadKeyCommands();
        EXPECT_EQ(gAlerts, c.alert ? 1 : 0);
        EXPECT_EQ(keyTexts(manager, "File", "Save"), std::vector<std::string>{"Ctrl+S"});
        EXPECT_EQ(keyTexts(manager, "File", "Save As"), std::vector<std::string>{"Ctrl+Shift+S"});
        EXPECT_EQ(fs::exists(settingsFile("Key Commands.bin")), !c.alert);
    }
}

TEST_F(KeyCommandFiles, TheSettingsFileWinsOverTheOlderFile)
{
    {
        GCommandManager manager;
        start(manager);
        manager.removeKeyCommand(UKeyCode{'z', 0, kCommandStorageCtrl});
        ASSERT_TRUE(GCommandManager::saveKeyCommands());
    }
    LegacyBytes().count(1).record("File", "Save As", {'s', 0, kCommandStorageCtrl}).writeTo(settingsFile("Key Commands.bin"));
    GCommandManager manager;
    start(manager);
    GCommandManager::loadKeyCommands();
    EXPECT_EQ(keyTexts(manager, "File", "Save"), std::vector<std::string>{"Ctrl+S"});
    EXPECT_TRUE(keyTexts(manager, "Edit", "Undo").empty());
    EXPECT_TRUE(fs::exists(settingsFile("Key Commands.bin")));
}
