// The native file system's operations on single files and folders: existence, creating and removing
// folders, renaming and moving without replacing, copying with cancel, deleting, names, sizes, times,
// write protection and links.
#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "frame/base/cmtime.h"
#include "frame/storage/ffiletype.h"
#include "nativefsfixture.h"

using FNFileSystemFiles = NativeFsTest;

TEST_F(FNFileSystemFiles, ExistsAndFolderExists)
{
    write("a.txt", "a");
    std::filesystem::create_directory(at("dir"));
    ASSERT_EQ(::symlink(at("nowhere").c_str(), at("dangling").c_str()), 0);
    ASSERT_EQ(::symlink(at("dir").c_str(), at("dirlink").c_str()), 0);

    EXPECT_TRUE(fs->exists(file("a.txt")));
    EXPECT_TRUE(fs->exists(file("dangling"))); // the link itself is there
    EXPECT_FALSE(fs->exists(file("missing")));
    EXPECT_FALSE(fs->exists(nullptr));

    FNPath* text = file("a.txt");
    EXPECT_FALSE(fs->folderExists(text));
    EXPECT_EQ(text->getKind(), FPath::kFile);
    FNPath* dir = file("dir");
    EXPECT_TRUE(fs->folderExists(dir));
    EXPECT_EQ(dir->getKind(), FPath::kFolder);
    EXPECT_TRUE(fs->folderExists(file("dirlink")));
    EXPECT_FALSE(fs->folderExists(file("dangling")));
}

TEST_F(FNFileSystemFiles, CreatesAndRemovesFolders)
{
    FNPath* deep = folder("x/y/z");
    EXPECT_TRUE(fs->createFolder(deep));
    EXPECT_TRUE(std::filesystem::is_directory(at("x/y/z")));
    // A file path makes its folder only.
    EXPECT_TRUE(fs->createFolder(file("p/q/file.txt")));
    EXPECT_TRUE(std::filesystem::is_directory(at("p/q")));
    EXPECT_FALSE(there("p/q/file.txt"));
    write("plain", "");
    EXPECT_FALSE(fs->createFolder(folder("plain/sub")));

    // Recursive removal deletes links to folders but not what they point to.
    write("keep/precious.txt", "1");
    write("x/y/file.txt", "2");
    ASSERT_EQ(::symlink(at("keep").c_str(), at("x/y/z/link").c_str()), 0);
    EXPECT_FALSE(fs->removeFolder(folder("x"), false));
    EXPECT_TRUE(fs->removeFolder(folder("x"), true));
    EXPECT_FALSE(there("x"));
    EXPECT_EQ(read("keep/precious.txt"), "1");
    // A link named as the folder to remove is not walked.
    ASSERT_EQ(::symlink(at("keep").c_str(), at("keeplink").c_str()), 0);
    EXPECT_FALSE(fs->removeFolder(folder("keeplink"), true));
    EXPECT_EQ(read("keep/precious.txt"), "1");
}

TEST_F(FNFileSystemFiles, RenamesWithoutReplacing)
{
    write("a/x.txt", "x");
    write("a/taken.txt", "taken");
    FNPath* path = file("a/x.txt");
    EXPECT_TRUE(fs->rename(path, "y.txt"));
    EXPECT_EQ(read("a/y.txt"), "x");
    EXPECT_STREQ(path->getName().getText(), "y.txt");
    EXPECT_STREQ(path->folder().getText(), (at("a") + "/").c_str());

    EXPECT_FALSE(fs->rename(path, "taken.txt"));
    EXPECT_EQ(read("a/taken.txt"), "taken");
    EXPECT_STREQ(path->getName().getText(), "y.txt");
    for (const char* bad : {"", ".", ".."})
        EXPECT_FALSE(fs->rename(path, bad)) << bad;

    // A full new path: the path names the file where it went.
    std::filesystem::create_directory(at("b"));
    EXPECT_TRUE(fs->rename(path, at("b/z.txt").c_str()));
    EXPECT_EQ(read("b/z.txt"), "x");
    EXPECT_EQ(std::string(path->fullPath().getText()), at("b/z.txt"));
}

TEST_F(FNFileSystemFiles, MovesFilesAndFolders)
{
    write("src/one.txt", "1");
    write("dst/one.txt", "other");
    FNPath* source = file("src/one.txt");
    EXPECT_FALSE(fs->move(source, file("dst/one.txt"), 1));
    EXPECT_EQ(read("dst/one.txt"), "other");
    EXPECT_FALSE(fs->move(file("src/missing"), file("dst/two.txt"), 1));

    EXPECT_TRUE(fs->move(source, file("dst/two.txt"), 1));
    EXPECT_EQ(read("dst/two.txt"), "1");
    EXPECT_EQ(std::string(source->fullPath().getText()), at("dst/two.txt"));
    FNPath* kept = file("dst/two.txt");
    EXPECT_TRUE(fs->move(kept, file("three.txt"), 0));
    EXPECT_EQ(std::string(kept->fullPath().getText()), at("dst/two.txt"));

    write("tree/sub/f", "f");
    EXPECT_TRUE(fs->move(folder("tree"), folder("moved"), 0));
    EXPECT_EQ(read("moved/sub/f"), "f");
}

TEST_F(FNFileSystemFiles, CopiesFiles)
{
    const std::string content(200000, 'c');
    write("in/data.bin", content);
    std::filesystem::create_directory(at("out"));

    // Into an existing folder under the source's name; the result is the caller's.
    FPath* copy = fs->copyFile(file("in/data.bin"), folder("out"), nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::string(copy->fullPath().getText()), at("out/data.bin"));
    copy->release();
    EXPECT_EQ(read("out/data.bin"), content);

    // Never over an existing file; not from a folder, a missing file or into a missing folder.
    write("out/existing.bin", "mine");
    EXPECT_EQ(fs->copyFile(file("in/data.bin"), file("out/existing.bin"), nullptr), nullptr);
    EXPECT_EQ(read("out/existing.bin"), "mine");
    EXPECT_EQ(fs->copyFile(folder("in"), file("out/folder"), nullptr), nullptr);
    EXPECT_EQ(fs->copyFile(file("in"), file("out/folder"), nullptr), nullptr);
    EXPECT_EQ(fs->copyFile(file("in/missing"), file("out/missing"), nullptr), nullptr);
    EXPECT_EQ(fs->copyFile(file("in/data.bin"), folder("nowhere"), nullptr), nullptr);

    // Cancelling leaves nothing behind; the hook sees the growing count and the size.
    int64_t seenTotal = 0;
    int calls = 0;
    FNFileSystem::CopyProgress cancel = [&](int64_t copied, int64_t total) {
        seenTotal = total;
        ++calls;
        return copied < 65536 * 2;
    };
    EXPECT_EQ(fs->copyFile(file("in/data.bin"), file("out/cancelled.bin"), cancel), nullptr);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(seenTotal, 200000);
    EXPECT_FALSE(there("out/cancelled.bin"));

    copy = fs->copyFile(file("in/data.bin"), file("out/new/deeper.bin"), FNFileSystem::CopyProgress());
    ASSERT_NE(copy, nullptr);
    copy->release();
    EXPECT_EQ(read("out/new/deeper.bin"), content);
}

TEST_F(FNFileSystemFiles, DeletesFiles)
{
    write("ro.txt", "r");
    ::chmod(at("ro.txt").c_str(), 0444);
    EXPECT_TRUE(fs->deleteFile(file("ro.txt")));
    EXPECT_FALSE(there("ro.txt"));
    EXPECT_FALSE(fs->deleteFile(file("ro.txt")));
    std::filesystem::create_directory(at("dir"));
    EXPECT_FALSE(fs->deleteFile(file("dir")));
    EXPECT_TRUE(there("dir"));
}

TEST_F(FNFileSystemFiles, ChangesTheFileType)
{
    write("take.wav", "w");
    FNPath* path = file("take.wav");
    const FFileType aiff("AIFF File", "AIFF", "aif", "aif", nullptr, nullptr);
    EXPECT_TRUE(fs->changeFileType(path, aiff));
    EXPECT_STREQ(path->getName().getText(), "take.aif");
    EXPECT_EQ(read("take.aif"), "w");
    EXPECT_FALSE(there("take.wav"));

    // When the new name is taken, nothing changes.
    write("b.wav", "b");
    write("b.aif", "other");
    FNPath* blocked = file("b.wav");
    EXPECT_FALSE(fs->changeFileType(blocked, aiff));
    EXPECT_STREQ(blocked->getName().getText(), "b.wav");
    EXPECT_EQ(read("b.aif"), "other");
}

TEST_F(FNFileSystemFiles, MakesValidNames)
{
    struct Case {
        std::string name, expected;
        bool changed;
    } cases[] = {
        {"a:b?c", "a_b_c", true},
        {"plain name.txt", "plain name.txt", false},
        {"*?/:<>\"\\|", "_________", true},
        {std::string(300, 'n'), std::string(FNPath::kMaxNameLength, 'n'), true},
        // Cut where no character is split: 200 two-byte characters.
        {[] {
             std::string s;
             for (int i = 0; i < 200; ++i)
                 s += "\xC3\xA9";
             return s;
         }(),
         [] {
             std::string s;
             for (int i = 0; i < 127; ++i)
                 s += "\xC3\xA9";
             return s;
         }(),
         true},
    };
    for (const Case& c : cases) {
        CmCString name(c.name.c_str());
        EXPECT_EQ(fs->makeValidName(name), c.changed) << c.name;
        EXPECT_EQ(std::string(name.getText()), c.expected);
    }
}

TEST_F(FNFileSystemFiles, FormatsSizes)
{
    write("three.bin", std::string(3000000, 0));
    write("small.bin", std::string(512, 0));
    write("empty.bin", "");
    struct Case {
        const char* name;
        int32_t unit;
        const char* text;
    } cases[] = {
        {"three.bin", 0, "2.861 MB"}, {"three.bin", 2, "2929.688 KB"}, {"three.bin", 1, "3000000 Bytes"},
        {"small.bin", 0, "512 Bytes"}, {"three.bin", 4, "2.861 MB"},
    };
    for (const Case& c : cases) {
        CmCString text;
        EXPECT_TRUE(fs->formatSize(file(c.name), text, c.unit)) << c.name << c.unit;
        EXPECT_STREQ(text.getText(), c.text);
    }
    CmCString text("untouched");
    EXPECT_FALSE(fs->formatSize(file("empty.bin"), text, 0));
    EXPECT_FALSE(fs->formatSize(file("missing"), text, 0));
    EXPECT_STREQ(text.getText(), "untouched");
}

TEST_F(FNFileSystemFiles, FileTimes)
{
    write("t.txt", "t");
    const time_t stamp = 1700000000; // 14 November 2023
    struct timespec times[2] = {{stamp, 0}, {stamp, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, at("t.txt").c_str(), times, 0), 0);
    int64_t created = 0, modified = 0;
    EXPECT_TRUE(fs->getFileTimes(file("t.txt"), &created, &modified));
    EXPECT_EQ(modified, stamp);
    EXPECT_GT(created, 0);

    CmTime changed, made;
    EXPECT_TRUE(fs->getFileTimes(file("t.txt"), &changed, &made));
    // CmTime counts from 1901: 69 years with 17 leap days before 1970.
    EXPECT_EQ(static_cast<int64_t>(changed.getSeconds()), stamp + 2177452800LL);
    CmTime untouched(7);
    EXPECT_FALSE(fs->getFileTimes(file("missing"), &untouched, nullptr));
    EXPECT_EQ(untouched.getSeconds(), 7u);
}

TEST_F(FNFileSystemFiles, WriteProtection)
{
    write("w.txt", "w");
    FNPath* path = file("w.txt");
    EXPECT_TRUE(fs->isWritable(path));
    EXPECT_FALSE(fs->setWritable(path, true)); // already so
    EXPECT_TRUE(fs->setWritable(path, false));
    EXPECT_FALSE(fs->isWritable(path));
    struct stat info;
    ASSERT_EQ(::stat(at("w.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0222, 0u);
    EXPECT_TRUE(fs->setWritable(path, true));
    EXPECT_TRUE(fs->isWritable(path));
    EXPECT_FALSE(fs->isWritable(file("missing")));
    EXPECT_FALSE(fs->setWritable(file("missing"), true));
}

TEST_F(FNFileSystemFiles, LinksStandForShortcuts)
{
    write("real/target.txt", "t");
    ASSERT_EQ(::symlink(at("real/target.txt").c_str(), at("short").c_str()), 0);
    CmCString target;
    EXPECT_TRUE(FNFileSystem::resolveShortcut(at("short").c_str(), target));
    EXPECT_EQ(std::string(target.getText()), std::filesystem::canonical(at("real/target.txt")).string());
    EXPECT_FALSE(FNFileSystem::resolveShortcut(at("real/target.txt").c_str(), target));
    FNPath* path = file("short");
    EXPECT_TRUE(fs->resolveShortcutPath(path));
    EXPECT_STREQ(path->getName().getText(), "target.txt");
    EXPECT_EQ(path->getKind(), FPath::kFile);
}

TEST_F(FNFileSystemFiles, CurrentFolder)
{
    char before[4096];
    ASSERT_NE(::getcwd(before, sizeof before), nullptr);
    std::filesystem::create_directory(at("cwd"));
    EXPECT_TRUE(fs->setCurrentFolder(folder("cwd")));
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(at("cwd")));
    EXPECT_FALSE(fs->setCurrentFolder(folder("missing")));
    ASSERT_EQ(::chdir(before), 0);
}
