// File preset lists: preset files written, read, renamed and deleted; folders scanned into presets
// and sub-lists; names that cannot name a file; writes that fail lose nothing.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sys/resource.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/ffilepresetlist.h"
#include "frame/storage/fnpath.h"

namespace {

class FileSetting : public FShared {
    OX_CLASS(FileSetting, FShared)
public:
    FileSetting() = default;
    explicit FileSetting(int32_t value) : value(value) {}
    FileSetting(const FileSetting& other) : FShared(other), value(other.value) {}
    bool store(FAttributes& attributes) override { return attributes.setInt64("Value", value); }
    bool restore(FAttributes& attributes) override { return attributes.getLong("Value", &value); }
    int32_t value = 0;
};

// While it lives, files cannot grow beyond a few bytes: writes break off as on a full disk.
class FilePresetListFileSizeLimit {
public:
    FilePresetListFileSizeLimit()
    {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved_;
        small.rlim_cur = 16;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FilePresetListFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

namespace fs = std::filesystem;

class FilePresetListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::path(std::getenv("OXBEAM_HOME")) /
               ("presets-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    // A new list over root/<name>, with one reference for the caller.
    FFilePresetList* makeList(const std::string& name)
    {
        return new FFilePresetList(new FNPath((root / name).string().c_str(), FPath::kFolder), nullptr);
    }
    static std::string read(const fs::path& file)
    {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static int32_t valueOf(FPresetList& list, int32_t index)
    {
        FRef<CmObject> object = FRef<CmObject>::adopt(list.getPresetObject(index));
        return object ? static_cast<FileSetting*>(object.get())->value : -1;
    }
    static size_t fileCount(const fs::path& folder)
    {
        return fs::exists(folder) ? size_t(std::distance(fs::directory_iterator(folder), {})) : 0;
    }

    fs::path root;
};

} // namespace

OX_REGISTER_CLASS(FileSetting, 0)

TEST_F(FilePresetListTest, PresetsLiveInTheirFiles)
{
    FRef<FFilePresetList> list = FRef<FFilePresetList>::adopt(makeList("Micro Tunings"));
    EXPECT_STREQ(list->getName().getText(), "Micro Tunings");
    EXPECT_TRUE(list->isFileList());
    EXPECT_EQ(list->getPresetCount(), 0);

    FRef<FileSetting> setting = FRef<FileSetting>::adopt(new FileSetting(12));
    EXPECT_EQ(list->addPreset(setting.get(), "Scale A", true, -1), 0);
    const fs::path fileA = root / "Micro Tunings" / "Scale A.xml";
    ASSERT_TRUE(fs::exists(fileA));
    EXPECT_NE(read(fileA).find("<Micro_TuningsPreset>"), std::string::npos);
    EXPECT_EQ(list->addPreset(setting.get(), "Scale A", true, -1), -1);
    EXPECT_EQ(list->getPresetCount(), 1);
    EXPECT_EQ(valueOf(*list, 0), 12);
    EXPECT_EQ(setting->getRetainCount(), 1); // the list only wrote it

    EXPECT_TRUE(list->renamePreset(0, "Scale B"));
    EXPECT_FALSE(fs::exists(fileA));
    EXPECT_TRUE(fs::exists(root / "Micro Tunings" / "Scale B.xml"));
    EXPECT_STREQ(list->getPresetName(0), "Scale B");
    EXPECT_TRUE(list->isPresetUserNamed(0));
    EXPECT_EQ(valueOf(*list, 0), 12);

    // A new list object reads the folder again; scanned presets may be renamed and removed.
    FRef<FFilePresetList> again = FRef<FFilePresetList>::adopt(makeList("Micro Tunings"));
    ASSERT_EQ(again->getPresetCount(), 1);
    EXPECT_STREQ(again->getPresetName(0), "Scale B");
    EXPECT_TRUE(again->isPresetModifiable(0));
    EXPECT_TRUE(again->removePreset(0));
    EXPECT_EQ(fileCount(root / "Micro Tunings"), 0u);
    EXPECT_FALSE(again->collectPresetObjects(*FRef<FAttributes>::adopt(new FAttributes)->getItems()));
}

TEST_F(FilePresetListTest, ScanSortsPresetsAndMakesSubFoldersSubLists)
{
    fs::create_directories(root / "Chorder" / "Jazz");
    {
        FRef<FFilePresetList> writer = FRef<FFilePresetList>::adopt(makeList("Chorder"));
        FRef<FileSetting> setting = FRef<FileSetting>::adopt(new FileSetting(1));
        writer->addPreset(setting.get(), "Zeta", true, -1);
        writer->addPreset(setting.get(), "Alpha", true, -1);
        FPresetList* jazz = writer->findSubList("Jazz");
        ASSERT_NE(jazz, nullptr);
        EXPECT_EQ(jazz->addPreset(setting.get(), "Minor", true, -1), 0);
    }
    std::ofstream(root / "Chorder" / "notes.bin") << "not a preset";
    EXPECT_NE(read(root / "Chorder" / "Jazz" / "Minor.xml").find("<ChorderPreset>"), std::string::npos);

    FRef<FFilePresetList> list = FRef<FFilePresetList>::adopt(makeList("Chorder"));
    ASSERT_EQ(list->getPresetCount(), 2);
    EXPECT_STREQ(list->getPresetName(0), "Alpha");
    EXPECT_STREQ(list->getPresetName(1), "Zeta");
    ASSERT_EQ(list->getSubListCount(), 1);
    EXPECT_EQ(valueOf(*list->getSubList(0), 0), 1);

    // A file of the right kind with the wrong top element reads as nothing.
    std::ofstream(root / "Chorder" / "Other.xml") << "<SomethingElse>\n</SomethingElse>\n";
    FRef<FFilePresetList> mixed = FRef<FFilePresetList>::adopt(makeList("Chorder"));
    ASSERT_EQ(mixed->getPresetCount(), 3);
    EXPECT_EQ(valueOf(*mixed, 1), -1);
}

TEST_F(FilePresetListTest, NamesNeverBecomePaths)
{
    FRef<FFilePresetList> list = FRef<FFilePresetList>::adopt(makeList("Logical Edit"));
    FRef<FileSetting> setting = FRef<FileSetting>::adopt(new FileSetting(3));
    for (const char* name : std::initializer_list<const char*>{"../escape", "a/b", "..\\up", "", nullptr})
        EXPECT_EQ(list->addPreset(setting.get(), name, true, -1), -1) << (name ? name : "null");
    EXPECT_EQ(fileCount(root), 0u);
    EXPECT_EQ(list->newSubList("x/y"), nullptr);

    // Characters that file names cannot hold are cleaned by the program's own rule.
    ASSERT_EQ(list->addPreset(setting.get(), "Velocity: <soft>", true, -1), 0);
    EXPECT_TRUE(fs::exists(root / "Logical Edit" / "Velocity_ _soft_.xml"));
    EXPECT_STREQ(list->getPresetName(0), "Velocity_ _soft_");
    EXPECT_FALSE(list->renamePreset(0, "../../elsewhere"));
    EXPECT_EQ(fileCount(root / "Logical Edit"), 1u);
    EXPECT_EQ(fileCount(root), 1u);
}

TEST_F(FilePresetListTest, FailedWritesLoseNothing)
{
    FRef<FFilePresetList> list = FRef<FFilePresetList>::adopt(makeList("Staff Settings"));
    FRef<FileSetting> good = FRef<FileSetting>::adopt(new FileSetting(5));
    ASSERT_EQ(list->addPreset(good.get(), "Piano", true, -1), 0);
    FRef<FileSetting> newer = FRef<FileSetting>::adopt(new FileSetting(7));
    {
        FilePresetListFileSizeLimit full;
        // A preset is listed only once its file was written whole.
        EXPECT_EQ(list->addPreset(good.get(), "Broken", true, -1), -1);
        EXPECT_EQ(list->getPresetCount(), 1);
        // Overwriting puts the new file in place of the old only when it was written.
        EXPECT_FALSE(list->overwritePreset(0, newer.get()));
    }
    EXPECT_EQ(fileCount(root / "Staff Settings"), 1u);
    EXPECT_EQ(valueOf(*list, 0), 5);
    EXPECT_TRUE(list->overwritePreset(0, newer.get()));
    EXPECT_EQ(valueOf(*list, 0), 7);
    EXPECT_EQ(fileCount(root / "Staff Settings"), 1u);

    // A list whose folder is a file can make nothing.
    std::ofstream(root / "Plain") << "x";
    FRef<FFilePresetList> blocked = FRef<FFilePresetList>::adopt(makeList("Plain"));
    EXPECT_EQ(blocked->addPreset(good.get(), "Any", true, -1), -1);
    EXPECT_EQ(blocked->getPresetCount(), 0);
    EXPECT_EQ(read(root / "Plain"), "x");
}
