// The folder iterator: every entry once with its kind, size and type, names as they are on disk, links
// as shortcuts, rewinding, and empty or missing folders.
#include <gtest/gtest.h>

#include <map>
#include <unistd.h>

#include "frame/base/fref.h"
#include "frame/storage/fnfileiterator.h"
#include "nativefsfixture.h"

using FNFileIteratorTest = NativeFsTest;

TEST_F(FNFileIteratorTest, ListsEveryEntryOnce)
{
    write("dir/SONG.WAV", std::string(1234, 's'));
    write("dir/README", "r");
    write("dir/sub/inner", "i");
    ASSERT_EQ(::symlink(at("dir/sub").c_str(), at("dir/link").c_str()), 0);

    FNPath* dir = folder("dir");
    FRef<FFileIterator> iterator = FRef<FFileIterator>::adopt(fs->createIterator(dir));
    ASSERT_TRUE(iterator);
    struct Seen {
        int16_t kind;
        int64_t size;
        std::string extension;
        std::string folder;
    };
    std::map<std::string, Seen> seen;
    // The first next gives the first entry; current shows the entry next will give.
    FPath* first = iterator->current();
    ASSERT_NE(first, nullptr);
    const std::string firstName = first->getName().getText();
    while (FPath* entry = iterator->next()) {
        if (seen.empty()) {
            EXPECT_EQ(firstName, entry->getName().getText());
        }
        auto* native = static_cast<FNPath*>(entry);
        EXPECT_TRUE(seen
                        .emplace(entry->getName().getText(),
                                 Seen{entry->getKind(), native->getCachedSize(),
                                      entry->getFileType().getExtension().getText(), entry->folder().getText()})
                        .second);
    }
    EXPECT_EQ(iterator->next(), nullptr);
    EXPECT_EQ(iterator->current(), nullptr);

    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen["SONG.WAV"].kind, FPath::kFile); // capitals stay as on disk
    EXPECT_EQ(seen["SONG.WAV"].size, 1234);
    EXPECT_EQ(seen["SONG.WAV"].extension, "wav");
    EXPECT_EQ(seen["SONG.WAV"].folder, at("dir") + "/");
    EXPECT_EQ(seen["README"].extension, "");
    EXPECT_EQ(seen["sub"].kind, FPath::kFolder);
    EXPECT_EQ(seen["link"].kind, FPath::kShortcut);

    iterator->rewind();
    int again = 0;
    while (iterator->next())
        ++again;
    EXPECT_EQ(again, 4);
    EXPECT_EQ(fs->countEntries(dir, true, true), 5);
}

TEST_F(FNFileIteratorTest, EmptyMissingAndForeignFolders)
{
    std::filesystem::create_directory(at("empty"));
    write("file", "f");
    for (const char* name : {"empty", "missing", "file"}) {
        FRef<FFileIterator> iterator = FRef<FFileIterator>::adopt(fs->createIterator(folder(name)));
        ASSERT_TRUE(iterator);
        EXPECT_EQ(iterator->next(), nullptr) << name;
    }
    FRef<FPath> plain = FRef<FPath>::adopt(new FPath(root.c_str(), FPath::kFolder));
    EXPECT_EQ(fs->createIterator(plain.get()), nullptr);
    EXPECT_EQ(fs->createIterator(nullptr), nullptr);
}
