// The file archive's private working folders: cache copies live in a folder of the user's alone, which
// goes with the archive without following links; compaction leaves no working files behind.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "frame/base/fclassregistry.h"
#include "frame/base/fref.h"
#include "frame/storage/ffilearchivenode.h"
#include "frame/storage/fresourcearchive.h"
#include "frame/storage/fspecialfolders.h"
#include "frame/storage/fstream.h"
#include "frame/storage/pzlibcompressor.h"
#include "nativefsfixture.h"

namespace {

class FFileArchiveTest : public NativeFsTest {
protected:
    void SetUp() override
    {
        NativeFsTest::SetUp();
        ASSERT_TRUE(PZlibCompressor::registerComponent());
        write("src/a.txt", "aaa");
        FRef<FResourceArchive> archive = FRef<FResourceArchive>::adopt(new FResourceArchive(file("a.qrf")));
        ASSERT_TRUE(archive->createFromFolder(folder("src"), 0, nullptr));
    }

    static std::string temporary(const char* group)
    {
        return std::string(getSpecialFolder(FNPath::kTempFolder).getText()) + group;
    }
};

} // namespace

TEST_F(FFileArchiveTest, CacheFolderIsPrivateAndRemovedWithoutFollowingLinks)
{
    write("outside/keep.txt", "keep");
    std::string cacheFile;
    {
        FRef<FResourceArchive> archive = FRef<FResourceArchive>::adopt(new FResourceArchive(file("a.qrf")));
        ASSERT_TRUE(archive->open());
        FPath entry("/a.txt", FPath::kFile);
        FStream* stream = archive->openStream(&entry, FFileSystem::kRead | FFileSystem::kWrite);
        ASSERT_NE(stream, nullptr);
        archive->closeStream(stream);
        FRef<FNPath> cache = FRef<FNPath>::adopt(archive->getCachePath(&entry));
        ASSERT_TRUE(cache);
        cacheFile = cache->nativePath().getText();
        EXPECT_EQ(std::string(cache->folder().getText()).rfind(temporary("fcache"), 0), 0u);
        const std::string cacheFolder = std::filesystem::path(cacheFile).parent_path().string();
        struct stat info;
        ASSERT_EQ(::stat(cacheFolder.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        EXPECT_EQ(std::filesystem::file_size(cacheFile), 3u);
        std::filesystem::create_directory_symlink(at("outside"), cacheFolder + "/link");
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(cacheFile).parent_path()));
    EXPECT_EQ(read("outside/keep.txt"), "keep");
}

TEST_F(FFileArchiveTest, CompactionLeavesNoWorkingFiles)
{
    FRef<FResourceArchive> archive = FRef<FResourceArchive>::adopt(new FResourceArchive(file("a.qrf")));
    ASSERT_TRUE(archive->open());
    ASSERT_TRUE(archive->compact(FResourceArchive::kCompress, nullptr, nullptr));
    ASSERT_TRUE(archive->compact(0, file("copy.qrf"), nullptr));
    EXPECT_TRUE(std::filesystem::is_empty(temporary("fcompact")));
    EXPECT_EQ(names(""), (std::set<std::string>{"src", "a.qrf", "copy.qrf"}));
    FRef<FResourceArchive> copy = FRef<FResourceArchive>::adopt(new FResourceArchive(file("copy.qrf")));
    ASSERT_TRUE(copy->open());
    FPath entry("/a.txt", FPath::kFile);
    EXPECT_TRUE(copy->exists(&entry));
}

TEST(FFileArchiveClasses, AreRegisteredByName)
{
    FClassRegistry* registry = FClassRegistry::get();
    ASSERT_NE(registry, nullptr);
    for (const char* name : {"FFileArchive", "FResourceArchive", "FResourceEntry", "FStreamProxy", "FFileArchiveIterator",
                             "FVFileSystem", "FVFileIterator", "FVfsHandler", "FCompressionStream", "FNPathMapper"}) {
        CmObject* made = registry->createObject(name);
        ASSERT_NE(made, nullptr) << name;
        EXPECT_TRUE(made->isClass(name));
        made->release();
    }
    EXPECT_NE(registry->find("FFileArchiveNode"), nullptr);
    EXPECT_EQ(registry->createObject("FFileArchiveNode"), nullptr); // abstract
}
