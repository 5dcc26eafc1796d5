// Moving to the trash: the item lands in Trash/files with an info file that says where it came from,
// names already in the trash are not replaced, and what cannot be trashed stays in place.
#include <gtest/gtest.h>

#include <fstream>

#include "frame/storage/ftrash.h"
#include "nativefsfixture.h"

namespace {

std::string trashContents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

using FTrash = NativeFsTest;

TEST_F(FTrash, MovesToTheTrashWithAnInfoFile)
{
    const std::string trash = fTrashFolder();
    ASSERT_FALSE(trash.empty());
    EXPECT_EQ(trash.rfind(std::getenv("OXBEAM_HOME"), 0), 0u);
    std::filesystem::remove_all(trash);

    write("my take 100%.wav", "first");
    EXPECT_TRUE(fs->moveToRecycleBin(file("my take 100%.wav")));
    EXPECT_FALSE(there("my take 100%.wav"));
    EXPECT_EQ(trashContents(trash + "files/my take 100%.wav"), "first");
    const std::string info = trashContents(trash + "info/my take 100%.wav.trashinfo");
    EXPECT_EQ(info.rfind("[Trash Info]\nPath=", 0), 0u);
    EXPECT_NE(info.find("/my%20take%20100%25.wav\n"), std::string::npos) << info;
    EXPECT_NE(info.find("\nDeletionDate="), std::string::npos);
    EXPECT_EQ(std::filesystem::status(trash + "files").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);

    // A second item of the same name gets a name of its own; folders go whole.
    write("my take 100%.wav", "second");
    EXPECT_TRUE(fs->moveToRecycleBin(file("my take 100%.wav")));
    EXPECT_EQ(trashContents(trash + "files/my take 100%.wav"), "first");
    EXPECT_EQ(trashContents(trash + "files/my take 100%.wav.2"), "second");
    EXPECT_TRUE(std::filesystem::exists(trash + "info/my take 100%.wav.2.trashinfo"));
    write("album/track.wav", "t");
    EXPECT_TRUE(fs->moveToRecycleBin(folder("album")));
    EXPECT_EQ(trashContents(trash + "files/album/track.wav"), "t");

    // A stray file without an info file is not replaced either.
    write("stray", "new");
    std::ofstream(trash + "files/stray") << "old";
    EXPECT_TRUE(fs->moveToRecycleBin(file("stray")));
    EXPECT_EQ(trashContents(trash + "files/stray"), "old");
    EXPECT_EQ(trashContents(trash + "files/stray.2"), "new");
}

TEST_F(FTrash, RefusesWhatCannotBeTrashed)
{
    EXPECT_FALSE(fs->moveToRecycleBin(file("missing")));
    EXPECT_FALSE(fs->moveToRecycleBin(nullptr));
    EXPECT_FALSE(fMoveToTrash("relative/path"));
    EXPECT_FALSE(fMoveToTrash("/"));
}
