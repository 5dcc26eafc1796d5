// The preset pool: lists by name, memory and file presets across a restart (a second pool over the
// same home stands for the next run), seeding, the older binary file, and unreadable files kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fbinarysettings.h"
#include "frame/storage/ffilepresetlist.h"
#include "frame/storage/fpresetlist.h"
#include "frame/storage/fpresetpool.h"
#include "frame/storage/fspecialfolders.h"
#include "frame/storage/fstream.h"

namespace {

namespace fs = std::filesystem;

class PoolSetting : public FShared {
    OX_CLASS(PoolSetting, FShared)
public:
    PoolSetting() = default;
    explicit PoolSetting(int32_t value) : value(value) {}
    PoolSetting(const PoolSetting& other) : FShared(other), value(other.value) {}
    bool writeTo(FArchive& archive) override { return archive.stream->writeLong(value); }
    bool readFrom(FArchive& archive) override { return archive.stream->readLong(&value); }
    bool store(FAttributes& attributes) override { return attributes.setInt64("Value", value); }
    bool restore(FAttributes& attributes) override { return attributes.getLong("Value", &value); }
    int32_t value = 0;
};

// Writes lists in the older pool file's form: one container of preset lists.
class LegacyPool : public CmObject {
public:
    bool writeTo(FArchive& archive) override
    {
        EXPECT_TRUE(archive.stream->writeInt16(1));
        EXPECT_TRUE(archive.stream->writeLong(2));
        FPresetList quantize("Quantize");
        quantize.addPreset(new PoolSetting(16), "Sixteenth", true, -1);
        FPresetList fades("Fades");
        fades.addPreset(new PoolSetting(3), "Slow", true, -1);
        archive.writeObject(&quantize, true);
        archive.writeObject(&fades, true);
        return archive.error == 0;
    }
};

int gHookRuns = 0;
void countHook() { ++gHookRuns; }

int32_t valueOf(CmObject* object) { return object ? static_cast<PoolSetting*>(object)->value : -1; }

class PresetPoolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        user = fs::path(getSpecialFolder(6).getText()) / "Presets";
        program = fs::path(getSpecialFolder(3).getText()) / "Presets";
        settings = fs::path(getSpecialFolder(1).getText());
        clear();
    }
    void TearDown() override { clear(); }
    void clear()
    {
        fs::remove_all(user);
        fs::remove_all(program);
        fs::remove_all(settings / "Presets");
        fs::remove(settings / "Presets2.bin");
    }
    static std::string read(const fs::path& file)
    {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void write(const fs::path& file, const std::string& text)
    {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    fs::path user, program, settings;
};

} // namespace

OX_REGISTER_CLASS(PoolSetting, 0)

TEST_F(PresetPoolTest, MemoryAndFilePresetsSurviveARestart)
{
    {
        FPresetPool pool;
        pool.load();
        FPresetList* quantize = pool.lookupList("Quantize", false, nullptr);
        EXPECT_EQ(pool.lookupList("Quantize", false, nullptr), quantize);
        quantize->addPreset(new PoolSetting(8), "Eighth", true, -1);
        quantize->addPreset(new PoolSetting(1), "Factory", false, -1);
        pool.getList("Only factory")->addPreset(new PoolSetting(2), "Fixed", false, -1);

        FPresetList* chorder = pool.lookupList("Chorder", true, nullptr);
        FRef<PoolSetting> pad = FRef<PoolSetting>::adopt(new PoolSetting(42));
        EXPECT_EQ(chorder->addPreset(pad.get(), "Pad", true, -1), 0);
        chorder->releaseList();
        ASSERT_TRUE(pool.save());
    }
    EXPECT_TRUE(fs::exists(user / "RAMPresets.xml"));
    EXPECT_TRUE(fs::exists(user / "Chorder" / "Pad.xml"));
    EXPECT_EQ((fs::status(user / "RAMPresets.xml").permissions() & fs::perms::others_read), fs::perms::none);

    FPresetPool next;
    next.load();
    EXPECT_EQ(next.getListCount(), 1); // the list of factory presets had nothing to save
    FPresetList* quantize = next.getList("Quantize");
    ASSERT_EQ(quantize->getPresetCount(), 1);
    EXPECT_STREQ(quantize->getPresetName(0), "Eighth");
    EXPECT_EQ(valueOf(quantize->getPresetObject(0)), 8);
    EXPECT_TRUE(quantize->isPresetModifiable(0));

    FPresetList* chorder = next.lookupList("Chorder", true, nullptr);
    ASSERT_EQ(chorder->getPresetCount(), 1);
    FRef<CmObject> pad = FRef<CmObject>::adopt(chorder->getPresetObject(0));
    EXPECT_EQ(valueOf(pad.get()), 42);
    chorder->releaseList();
}

TEST_F(PresetPoolTest, FileListsAreSharedUntilTheLastUserGivesThemBack)
{
    FPresetPool pool;
    FPresetList* first = pool.lookupList("Sorvane 5", true, nullptr);
    FPresetList* second = pool.lookupList("Sorvane 5", true, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->getRetainCount(), 2);
    EXPECT_EQ(first->getPresetCount(), 0); // scanned now
    write(user / "Sorvane 5" / "Late.xml", "<Sorvane_5Preset>\n</Sorvane_5Preset>\n");
    first->releaseList();
    FPresetList* third = pool.lookupList("Sorvane 5", true, nullptr);
    EXPECT_EQ(third, first);
    EXPECT_EQ(third->getPresetCount(), 0);
    third->releaseList();
    second->releaseList();

    FPresetList* fresh = pool.lookupList("Sorvane 5", true, nullptr);
    EXPECT_EQ(fresh->getPresetCount(), 1); // a new list reads the folder again
    fresh->releaseList();

    // A list whose pool ended first lets go quietly.
    FPresetList* survivor = nullptr;
    {
        FPresetPool shortLived;
        survivor = shortLived.lookupList("IPS", true, nullptr);
    }
    survivor->releaseList();
}

TEST_F(PresetPoolTest, FirstStartSeedsTheUsersFolderAndReadsOnlyOneFile)
{
    {
        FPresetPool shipped;
        shipped.getList("Quantize")->addPreset(new PoolSetting(4), "Shipped", true, -1);
        ASSERT_TRUE(shipped.save());
    }
    fs::create_directories(program);
    fs::rename(user / "RAMPresets.xml", program / "RAMPresets.xml");
    write(program / "Chorder" / "Strings.xml", "<ChorderPreset>\n</ChorderPreset>\n");
    fs::remove_all(user);

    {
        FPresetPool pool;
        pool.load();
        EXPECT_TRUE(fs::exists(user / "Chorder" / "Strings.xml"));
        EXPECT_TRUE(fs::exists(user / "RAMPresets.xml"));
        EXPECT_EQ(pool.getList("Quantize")->getPresetCount(), 1);
    }
    // With a file of the user's own, the program's is not read as well.
    {
        FPresetPool mine;
        mine.getList("Quantize")->addPreset(new PoolSetting(5), "Mine", true, -1);
        ASSERT_TRUE(mine.save());
    }
    FPresetPool pool;
    pool.load();
    ASSERT_EQ(pool.getList("Quantize")->getPresetCount(), 1);
    EXPECT_STREQ(pool.getList("Quantize")->getPresetName(0), "Mine");
}

TEST_F(PresetPoolTest, AnUnreadableFileIsPutAsideAndNeverWrittenOver)
{
    const std::string damaged = "<Presets>\n<rootObjects>\n<obj class=\"FPresetPool\"";
    write(user / "RAMPresets.xml", damaged);
    {
        FPresetPool pool;
        pool.load();
        EXPECT_EQ(pool.getListCount(), 0);
        pool.getList("Quantize")->addPreset(new PoolSetting(1), "New", true, -1);
        EXPECT_TRUE(pool.save());
    }
    EXPECT_EQ(read(user / "RAMPresets (unreadable).xml"), damaged);
    FPresetPool next;
    next.load();
    EXPECT_EQ(next.getList("Quantize")->getPresetCount(), 1);

    // A damaged file of the program's is read no further and left as it is.
    fs::remove_all(user);
    fs::create_directories(user);
    write(program / "RAMPresets.xml", damaged);
    FPresetPool third;
    third.load();
    EXPECT_TRUE(third.save());
    EXPECT_EQ(read(program / "RAMPresets.xml"), damaged);
}

TEST_F(PresetPoolTest, TheOlderBinaryFileIsConvertedOnce)
{
    LegacyPool legacy;
    ASSERT_TRUE(saveBinarySettings("Presets2.bin", legacy));
    const std::string bytes = read(settings / "Presets2.bin");
    {
        FPresetPool pool;
        pool.getList("Fades")->addPreset(new PoolSetting(9), "Made before loading", true, -1);
        pool.load();
        EXPECT_FALSE(fs::exists(settings / "Presets2.bin"));
        ASSERT_EQ(pool.getList("Quantize")->getPresetCount(), 1);
        EXPECT_EQ(valueOf(pool.getList("Quantize")->getPresetObject(0)), 16);
        ASSERT_EQ(pool.getList("Fades")->getPresetCount(), 2);
        EXPECT_STREQ(pool.getList("Fades")->getPresetName(1), "Slow");
        EXPECT_TRUE(pool.save());
    }
    EXPECT_TRUE(fs::exists(user / "RAMPresets.xml"));

    // A damaged one stays where it is.
    fs::remove_all(user);
    write(settings / "Presets2.bin", bytes.substr(0, bytes.size() - 3));
    FPresetPool pool;
    pool.load();
    EXPECT_TRUE(fs::exists(settings / "Presets2.bin"));
}

TEST_F(PresetPoolTest, ListsOfOneNameAreMergedAndHooksRunOnceAfterLoading)
{
    FPresetList a("Voice");
    a.addPreset(new PoolSetting(1), "One", true, -1);
    FPresetList b("Voice");
    b.addPreset(new PoolSetting(2), "Two", true, -1);
    FAttributes attributes;
    attributes.appendObjectState("Lists", a);
    attributes.appendObjectState("Lists", b);
    attributes.setInt64("Count", 2);
    FPresetPool pool;
    EXPECT_TRUE(pool.restore(attributes));
    FPresetList* voice = pool.getList("Voice");
    ASSERT_EQ(voice->getPresetCount(), 2);
    EXPECT_STREQ(voice->getPresetName(0), "One");
    EXPECT_STREQ(voice->getPresetName(1), "Two");

    gHookRuns = 0;
    FPresetPool loading;
    loading.addInitHook(countHook);
    loading.load();
    EXPECT_EQ(gHookRuns, 1);
    loading.addInitHook(countHook);
    EXPECT_EQ(gHookRuns, 1);
}
