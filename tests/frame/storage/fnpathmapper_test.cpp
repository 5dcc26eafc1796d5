// The path mapper: prefix mappings learnt from one moved file, search folders four levels deep, and
// finding missing files by mapping and by name.
#include <gtest/gtest.h>

#include "frame/base/fref.h"
#include "frame/storage/fnpathmapper.h"
#include "nativefsfixture.h"

namespace {

using FNPathMapperTest = NativeFsTest;

FRef<FNPath> filePath(const char* text)
{
    return FRef<FNPath>::adopt(new FNPath(text, FPath::kFile));
}

} // namespace

TEST_F(FNPathMapperTest, DerivesPrefixesFromTheDifferingBeginnings)
{
    struct Case {
        const char* oldPath;
        const char* newPath;
        bool mapping;
        const char* oldPrefix;
        const char* newPrefix;
    };
    const Case cases[] = {
        {"/C/Proj/Audio/a.wav", "/E/Backup/Proj/Audio/a.wav", true, "/C", "/E/Backup"},
        {"/x/a.wav", "/x/b.wav", true, "/x/a", "/x/b"},     // prefixes may end inside a name
        {"/x/a.wav", "/x/a.aif", false, "", ""},            // only the file names differ
        {"/x/Audio/a.wav", "/x/AUDIO/A.WAV", false, "", ""}, // differ only in case
        {"/x/a.wav", "/y/x/a.wav", false, "", ""},          // one is an ending of the other
        {"/old/x/a.wav", "/new/x/b.aif", true, "/old", "/new"}, // names differ: folders compared
    };
    for (const Case& c : cases) {
        FNPathMapper mapper(filePath(c.oldPath).get(), filePath(c.newPath).get());
        EXPECT_EQ(mapper.hasMapping(), c.mapping) << c.oldPath;
        if (c.mapping) {
            EXPECT_STREQ(mapper.getOldPrefix().getText(), c.oldPrefix) << c.oldPath;
            EXPECT_STREQ(mapper.getNewPrefix().getText(), c.newPrefix) << c.oldPath;
        }
        ASSERT_EQ(mapper.countSearchFolders(), 1);
    }

    FNPathMapper mapper(filePath("/C/Proj/a.wav").get(), filePath("/D/Proj/a.wav").get());
    for (const auto& [path, mapped] : std::vector<std::pair<const char*, const char*>>{
             {"/c/proj/Audio/b.wav", "/D/proj/Audio/b.wav"}, {"/C/Projects/b.wav", "/D/Projects/b.wav"}}) {
        FRef<FNPath> result = FRef<FNPath>::adopt(mapper.mapPath(filePath(path).get()));
        ASSERT_TRUE(result) << path;
        EXPECT_STREQ(result->fullPath().getText(), mapped);
    }
    EXPECT_EQ(mapper.mapPath(filePath("/X/b.wav").get()), nullptr);
    EXPECT_EQ(mapper.mapPath(filePath("relative/b.wav").get()), nullptr);
}

TEST_F(FNPathMapperTest, SearchFoldersReachFourLevels)
{
    write("tree/1/2/3/4/5/deep.wav", "x");
    write("tree/1/2/3/4/four.wav", "x");
    FNPathMapper mapper;
    EXPECT_FALSE(mapper.addSearchFolders(folder("missing")));
    ASSERT_TRUE(mapper.addSearchFolders(folder("tree")));
    ASSERT_TRUE(mapper.addSearchFolders(folder("tree"))); // no duplicates
    EXPECT_EQ(mapper.countSearchFolders(), 5);            // the start and four levels below it

    FRef<FNPath> found = FRef<FNPath>::adopt(mapper.findFile(file("elsewhere/4/four.wav"), false));
    ASSERT_TRUE(found);
    EXPECT_EQ(std::string(found->fullPath().getText()), at("tree/1/2/3/4/four.wav"));
    EXPECT_EQ(mapper.findFile(file("elsewhere/5/deep.wav"), true), nullptr);
}

TEST_F(FNPathMapperTest, FolderNamesMustAgreeUnlessAnyFolderWill)
{
    write("media/Takes/a.wav", "x");
    FNPathMapper mapper(folder("media"));
    ASSERT_TRUE(mapper.addSearchFolders(nullptr));
    EXPECT_EQ(mapper.findFile(file("old/Audio/a.wav"), false), nullptr);
    FRef<FNPath> found = FRef<FNPath>::adopt(mapper.findFile(file("old/Audio/a.wav"), true));
    ASSERT_TRUE(found);
    EXPECT_EQ(std::string(found->fullPath().getText()), at("media/Takes/a.wav"));
    FRef<FNPath> sameFolder = FRef<FNPath>::adopt(mapper.findFile(file("old/takes/a.wav"), false));
    EXPECT_TRUE(sameFolder);
}
