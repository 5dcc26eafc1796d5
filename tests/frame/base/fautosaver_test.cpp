// Auto-saved objects: storage names, the way back at start-up from the store and from ".bin" files,
// the move to a file when the store will not take the value, and damaged or failed data that leave
// both the object and the stored data as they were.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "frame/base/fautosaver.h"
#include "frame/storage/fspecialfolders.h"
#include "settingstestobject.h"
#include "settingstestsupport.h"

using namespace settingstest;

namespace {

constexpr int32_t kUser = FRegistry::kCurrentUser;

std::string saversKey(int version = 1) { return storeKey(version) + "\\AutoSavers"; }

// The stored value's bytes; empty when there is none.
std::vector<char> storedBytes(const std::string& name, int version = 1)
{
    const int32_t size = FRegistry::getMaxValueSize(kUser, saversKey(version).c_str());
    std::vector<char> bytes(size > 0 ? size : 0);
    const int32_t read = size > 0 ? FRegistry::readBinary(kUser, saversKey(version).c_str(), name.c_str(), bytes.data(), size) : 0;
    bytes.resize(read);
    return bytes;
}

std::string fileOf(const std::string& name)
{
    return std::string(getSpecialFolder(1).getText()) + name + ".bin";
}

std::vector<char> fileBytes(const std::string& name)
{
    std::ifstream in(fileOf(name), std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool fileExists(const std::string& name) { return ::access(fileOf(name).c_str(), F_OK) == 0; }

void writeFile(const std::string& name, const std::vector<char>& bytes)
{
    std::ofstream out(fileOf(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// One run of the program with its registered objects (a name and whether it lives in a file),
// each restored at the start; save changes them all to one value and saves the store.
struct ProgramRun {
    FDefaultPool pool;
    std::vector<std::unique_ptr<TestSetting>> objects;

    ProgramRun(std::initializer_list<std::pair<std::string, bool>> savers, int16_t version = 1)
    {
        for (const auto& [name, inFile] : savers) {
            objects.push_back(std::make_unique<TestSetting>(-1, "default"));
            pool.addAutoSaver(objects.back().get(), 0, inFile, name.c_str());
        }
        startRun(pool, version);
    }
    TestSetting& object(size_t index = 0) { return *objects[index]; }
    bool save(int32_t number, const char* text)
    {
        for (auto& object : objects) {
            object->number = number;
            object->text = text;
        }
        return pool.saveAll();
    }
};

void expectObject(const TestSetting& object, int32_t number, const std::string& text)
{
    EXPECT_EQ(object.number, number);
    EXPECT_EQ(object.text.getText(), text);
}

} // namespace

TEST(FAutoSaver, StorageNamesAndFiles)
{
    TestSetting object;
    struct Case {
        const char* name;
        int32_t number;
        const char* storage;
    } cases[] = {{nullptr, 0, "TestSetting"}, {"", 3, "TestSetting3"}, {"Mixer", 2, "Mixer2"}, {"Mixer", 0, "Mixer"}};
    for (const Case& test : cases) {
        FAutoSaver saver(&object, test.number, false, test.name);
        EXPECT_STREQ(saver.getStorageName().getText(), test.storage);
        EXPECT_EQ(saver.getFilePath().getText(), fileOf(test.storage));
    }
    for (const char* unusable : {"../Escape", "a/b", ".hidden"})
        EXPECT_TRUE(FAutoSaver(&object, 0, false, unusable).getFilePath().isEmpty()) << unusable;
}

TEST(FAutoSaver, AnObjectRegisteredAfterTheStoreWasRestoredComesBackAtOnce)
{
    const std::string name = applicationName() + " late";
    {
        ProgramRun run({{name, false}});
        EXPECT_TRUE(run.save(9, "nine"));
    }
    // The program read its settings first; a start-up initialiser registers the object later.
    TestSetting late(-1, "default");
    ProgramRun run(std::initializer_list<std::pair<std::string, bool>>{});
    run.pool.addAutoSaver(&late, 0, false, name.c_str());
    expectObject(late, 9, "nine");
}

TEST(FAutoSaver, ObjectsComeBackFromTheStoreAndFromFiles)
{
    const std::string stored = applicationName() + " stored";
    const std::string filed = applicationName() + " filed";
    {
        ProgramRun run({{stored, false}, {filed, true}});
        expectObject(run.object(0), -1, "default"); // nothing stored yet
        EXPECT_TRUE(run.save(5, "five"));
    }
    EXPECT_FALSE(storedBytes(stored).empty());
    EXPECT_FALSE(fileExists(stored));
    EXPECT_TRUE(storedBytes(filed).empty());
    EXPECT_TRUE(fileExists(filed));

    ProgramRun run({{stored, false}, {filed, true}});
    expectObject(run.object(0), 5, "five");
    expectObject(run.object(1), 5, "five");
}

TEST(FAutoSaver, AValueTooLargeForTheStoreGoesToItsFileAndBack)
{
    const std::string name = applicationName();
    const std::string large(300, 'L');
    {
        ProgramRun run({{name, false}});
        ValueSizeLimit limit(100);
        EXPECT_TRUE(run.save(1, large.c_str()));
    }
    EXPECT_TRUE(storedBytes(name).empty());
    ASSERT_TRUE(fileExists(name));
    {
        ProgramRun run({{name, false}});
        expectObject(run.object(), 1, large);
        EXPECT_TRUE(run.save(2, "small again")); // back into the store
    }
    EXPECT_FALSE(storedBytes(name).empty());
    ProgramRun run({{name, false}});
    expectObject(run.object(), 2, "small again"); // the store is read before the old file
}

TEST(FAutoSaver, AFileObjectWithoutFileIsTakenFromTheStore)
{
    const std::string name = applicationName();
    {
        ProgramRun run({{name, false}});
        EXPECT_TRUE(run.save(3, "from the store"));
    }
    ::unlink(fileOf(name).c_str());
    ProgramRun run({{name, true}});
    expectObject(run.object(), 3, "from the store");
}

TEST(FAutoSaver, DamagedDataLeaveTheObjectAsItWas)
{
    const std::string name = applicationName();
    {
        ProgramRun run({{name, true}});
        EXPECT_TRUE(run.save(4, "good"));
    }
    const std::vector<char> good = fileBytes(name);
    ASSERT_GT(good.size(), 8u);

    const std::vector<std::vector<char>> damaged = {
        {},                                                // empty
        std::vector<char>(good.begin(), good.end() - 1),   // cut short inside the text
        std::vector<char>(good.begin(), good.begin() + 6), // the number, then too little
        std::vector<char>(64, static_cast<char>(0xFF)),
    };
    for (size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(i);
        // In a file: the file is deleted and the object keeps what it held.
        writeFile(name, damaged[i]);
        {
            ProgramRun run({{name, true}});
            expectObject(run.object(), -1, "default");
        }
        EXPECT_FALSE(fileExists(name));

        // In the store: the value is ignored, and the file is not tried after it.
        FRegistry::deleteKey(kUser, appKey().c_str());
        setStoredText(storeKey(), "", "1");
        if (!damaged[i].empty())
            FRegistry::writeBinary(kUser, saversKey().c_str(), name.c_str(), damaged[i].data(), int32_t(damaged[i].size()));
        writeFile(name, good);
        ProgramRun run({{name, false}});
        if (damaged[i].empty()) {
            expectObject(run.object(), 4, "good"); // no value at all: the file is read
        } else {
            expectObject(run.object(), -1, "default");
        }
        ::unlink(fileOf(name).c_str());
    }
}

TEST(FAutoSaver, AResetStoreRestoresNothingButSavesAgain)
{
    const std::string name = applicationName();
    {
        ProgramRun run({{name, false}});
        EXPECT_TRUE(run.save(1, "version 1"));
    }
    {
        ProgramRun run({{name, false}}, 2);
        EXPECT_TRUE(run.pool.wasReset());
        expectObject(run.object(), -1, "default");
        EXPECT_TRUE(run.save(2, "version 2"));
    }
    EXPECT_FALSE(storedBytes(name, 2).empty());
    ProgramRun run({{name, false}}, 2);
    expectObject(run.object(), 2, "version 2");
}

TEST(FAutoSaver, ASaveThatFailsKeepsThePreviousData)
{
    const std::string stored = applicationName() + " stored";
    const std::string filed = applicationName() + " filed";
    const std::string gone = applicationName() + " gone";
    {
        ProgramRun run({{stored, false}, {filed, true}, {gone, false}});
        EXPECT_TRUE(run.save(1, "one"));
    }
    EXPECT_FALSE(storedBytes(gone).empty());
    const std::vector<char> fileBefore = fileBytes(filed);
    {
        ProgramRun run({{stored, false}, {filed, true}});
        run.object(0).failWrites = true;
        run.object(1).failWrites = true;
        EXPECT_TRUE(run.save(2, "two"));
    }
    EXPECT_TRUE(storedBytes(gone).empty()); // no longer registered: its value went with the key
    EXPECT_EQ(fileBytes(filed), fileBefore);
    ProgramRun run({{stored, false}, {filed, true}});
    expectObject(run.object(0), 1, "one");
    expectObject(run.object(1), 1, "one");
}
