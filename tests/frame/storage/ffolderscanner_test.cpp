// Scanning folder trees and the recursive folder operations: every entry once and depth-first, links
// and marked folders returned but not entered, copying trees (to a depth, or only their folders),
// removing empty folders and searching by name.
#include <gtest/gtest.h>

#include <unistd.h>
#include <vector>

#include "collect/cmlinkedlist.h"
#include "frame/storage/ffolderscanner.h"
#include "nativefsfixture.h"

namespace {

// Every entry of a scan as its path below `root`.
std::vector<std::string> scan(FFolderScanner& scanner, const std::string& root)
{
    std::vector<std::string> entries;
    while (FPath* entry = scanner.next())
        entries.push_back(std::string(entry->fullPath().getText()).substr(root.size() + 1));
    return entries;
}

// All files and folders below a folder, as relative paths.
std::set<std::string> tree(const std::string& folder)
{
    std::set<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        found.insert(entry.path().lexically_relative(folder).string());
    return found;
}

} // namespace

using FFolderScannerTest = NativeFsTest;

TEST_F(FFolderScannerTest, ReturnsEveryEntryDepthFirst)
{
    write("top/a.txt", "a");
    write("top/sub/b.txt", "b");
    write("top/sub/deep/c.txt", "c");
    write("top/other/d.txt", "d");
    write("elsewhere/e.txt", "e");
    ASSERT_EQ(::symlink(at("elsewhere").c_str(), at("top/link").c_str()), 0);
    ASSERT_EQ(::symlink(at("top").c_str(), at("top/sub/loop").c_str()), 0);

    FFolderScanner scanner(folder("top"));
    const std::vector<std::string> entries = scan(scanner, root);
    const std::set<std::string> unique(entries.begin(), entries.end());
    EXPECT_EQ(unique.size(), entries.size());
    EXPECT_EQ(unique, (std::set<std::string>{"top/a.txt", "top/sub", "top/sub/b.txt", "top/sub/deep",
                                             "top/sub/deep/c.txt", "top/other", "top/other/d.txt", "top/link",
                                             "top/sub/loop"}));
    // A folder's entries all come before those of its sub-folders, and a sub-folder is read whole
    // before the next one.
    auto index = [&](const std::string& name) { return std::find(entries.begin(), entries.end(), name) - entries.begin(); };
    EXPECT_LT(index("top/sub"), index("top/sub/b.txt"));
    EXPECT_LT(index("top/other"), index("top/sub/b.txt"));
    EXPECT_LT(index("top/a.txt"), index("top/other/d.txt"));
    EXPECT_LT(index("top/sub/b.txt"), index("top/sub/deep/c.txt"));
    const bool otherFirst = index("top/other/d.txt") < index("top/sub/b.txt");
    EXPECT_EQ(otherFirst, index("top/other/d.txt") < index("top/sub/deep/c.txt"));

    EXPECT_EQ(scanner.next(), nullptr);
    scanner.restart();
    EXPECT_EQ(scan(scanner, root).size(), entries.size());
}

TEST_F(FFolderScannerTest, StartFoldersMarksAndMissingFolders)
{
    write("one/x/inside.txt", "1");
    write("two/y.txt", "2");
    CmLinkedList starts;
    starts.ownership = CmOwnership::kOwns;
    starts.add(new FNPath(at("missing").c_str(), FPath::kFolder));
    starts.add(new FNPath(at("one").c_str(), FPath::kFolder));
    starts.add(new FNPath(at("two").c_str(), FPath::kFolder));
    FFolderScanner scanner(&starts);
    EXPECT_EQ(scan(scanner, root), (std::vector<std::string>{"one/x", "one/x/inside.txt", "two/y.txt"}));

    // A folder marked with flag bit 0 is returned but not entered.
    FFolderScanner marked(folder("one"));
    FPath* entry = marked.next();
    ASSERT_NE(entry, nullptr);
    static_cast<FNPath*>(entry)->setFlags(1);
    EXPECT_EQ(marked.next(), nullptr);

    // A start folder inside another is read once, on its own.
    FFolderScanner nested(folder("one"));
    nested.addStartFolder(folder("one/x"));
    nested.restart();
    EXPECT_EQ(scan(nested, root), (std::vector<std::string>{"one/x", "one/x/inside.txt"}));
}

using FNFileSystemTree = NativeFsTest;

TEST_F(FNFileSystemTree, CopiesFoldersToADepth)
{
    write("src/f1", "1");
    write("src/a/f2", "2");
    write("src/a/b/f3", "3");
    ASSERT_EQ(::symlink("f1", at("src/alias").c_str()), 0);
    struct Case {
        int32_t depth;
        std::set<std::string> expected;
    } cases[] = {
        {0, {"f1", "alias"}},
        {1, {"f1", "alias", "a", "a/f2"}},
        {-1, {"f1", "alias", "a", "a/f2", "a/b", "a/b/f3"}},
    };
    for (const Case& c : cases) {
        const std::string target = "dst" + std::to_string(c.depth);
        std::filesystem::create_directory(at(target));
        fs->copyFolder(folder("src"), folder(target), c.depth);
        EXPECT_EQ(tree(at(target)), c.expected) << c.depth;
    }
    EXPECT_EQ(read("dst-1/a/b/f3"), "3");
    EXPECT_TRUE(std::filesystem::is_symlink(at("dst-1/alias")));

    // Never into itself.
    fs->copyFolder(folder("src"), folder("src/a/copy"), -1);
    EXPECT_FALSE(there("src/a/copy"));
}

TEST_F(FNFileSystemTree, RecreatesTheFolderStructure)
{
    write("music/rock/live/x.wav", "x");
    write("music/jazz/y.wav", "y");
    write("music/z.wav", "z");
    std::filesystem::create_directory(at("music/empty"));
    EXPECT_TRUE(fs->copyFolderStructure(folder("music"), folder("backup/music")));
    EXPECT_EQ(tree(at("backup/music")), (std::set<std::string>{"rock", "rock/live", "jazz", "empty"}));
    EXPECT_FALSE(fs->copyFolderStructure(folder("music"), folder("music/rock/again")));
    EXPECT_FALSE(there("music/rock/again"));
}

TEST_F(FNFileSystemTree, RemovesEmptyFolders)
{
    std::filesystem::create_directories(at("top/x/y"));
    write("top/z/f.txt", "f");
    std::filesystem::create_directories(at("top/w/v"));
    EXPECT_FALSE(fs->removeEmptyFolders(folder("top")));
    EXPECT_EQ(tree(at("top")), (std::set<std::string>{"z", "z/f.txt"}));

    std::filesystem::create_directories(at("bare/a/b"));
    EXPECT_TRUE(fs->removeEmptyFolders(folder("bare")));
    EXPECT_TRUE(there("bare"));
    EXPECT_TRUE(fs->isFolderEmpty(folder("bare")));

    std::filesystem::create_directories(at("holder/inner"));
    EXPECT_FALSE(fs->isFolderEmpty(folder("holder")));
    EXPECT_TRUE(fs->isFolderEmpty(folder("holder/inner")));
}

TEST_F(FNFileSystemTree, FindsFilesAndFoldersByName)
{
    write("lib/target", "1");
    write("lib/a/target/inside/target", "2");
    write("lib/b/Target", "3");
    write("outside/target", "4");
    ASSERT_EQ(::symlink(at("outside").c_str(), at("lib/b/link").c_str()), 0);
    CmLinkedList found;
    found.ownership = CmOwnership::kOwns;
    EXPECT_FALSE(fs->findFiles("target", folder("lib"), &found));
    std::set<std::string> names;
    CmAutoPtr<CmIterator> walk(found.createIterator());
    while (CmObject* element = walk->next())
        names.insert(std::string(static_cast<FPath*>(element)->fullPath().getText()).substr(root.size() + 1));
    EXPECT_EQ(names, (std::set<std::string>{"lib/target", "lib/a/target", "lib/a/target/inside/target"}));
}
