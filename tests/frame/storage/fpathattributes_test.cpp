// The attribute forms of file types, relative paths and native paths, and a moved project's path
// placed by a path filter when it is restored.
#include <gtest/gtest.h>

#include "frame/base/fref.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/ffiletype.h"
#include "frame/storage/fnpath.h"
#include "frame/storage/frelativepath.h"
#include "frame/storage/ppathfiltertable.h"

TEST(PathAttributes, FileTypeKeepsItsKeysAndRestoresOnlyWhatIsPresent)
{
    FFileType type("AIFF File", "AIFF", "aif", "aiff", "audio/aiff");
    FRef<FAttributes> attributes = FRef<FAttributes>::adopt(new FAttributes);
    ASSERT_TRUE(type.store(*attributes));
    FFileType back;
    ASSERT_TRUE(back.restore(*attributes));
    EXPECT_EQ(back.getTypeCode(), type.getTypeCode());
    EXPECT_STREQ(back.getExtension().getText(), "aif");
    EXPECT_STREQ(back.getUnixExtension().getText(), "aiff");
    EXPECT_STREQ(back.getDescription().getText(), "AIFF File");
    EXPECT_TRUE(back.getMimeType().isEmpty());

    FRef<FAttributes> partial = FRef<FAttributes>::adopt(new FAttributes);
    partial->setString("UnixType", CmCString("wave"));
    FFileType kept(nullptr, nullptr, "wav");
    ASSERT_TRUE(kept.restore(*partial));
    EXPECT_STREQ(kept.getExtension().getText(), "wav"); // "DosType" missing: unchanged
    EXPECT_STREQ(kept.getUnixExtension().getText(), "wave");
}

TEST(PathAttributes, RelativePathStoresItsTextAndRefusesBadOnes)
{
    FRelativePath relative;
    ASSERT_TRUE(relative.setText("../Take%201/x.wav"));
    FRef<FAttributes> attributes = FRef<FAttributes>::adopt(new FAttributes);
    ASSERT_TRUE(relative.store(*attributes));
    FRelativePath back;
    ASSERT_TRUE(back.restore(*attributes));
    EXPECT_EQ(back.compare(&relative), 0);
    EXPECT_FALSE(back.isFolderTarget());

    for (const char* text : {"", "a/%2e%2e/b"}) {
        FRef<FAttributes> bad = FRef<FAttributes>::adopt(new FAttributes);
        bad->setString("RelPath", CmCString(text));
        FRelativePath refused;
        EXPECT_FALSE(refused.restore(*bad)) << text;
    }
    FRef<FAttributes> empty = FRef<FAttributes>::adopt(new FAttributes);
    EXPECT_FALSE(back.restore(*empty));
}

TEST(PathAttributes, NativePathRoundTripsAndReadsOlderAndForeignForms)
{
    FNPath path("/a/Audio/x.wav", FPath::kFile);
    path.setFileType(FFileType("Wave", "WAVE", "wav"));
    FRef<FAttributes> attributes = FRef<FAttributes>::adopt(new FAttributes);
    FNPath::relativeBase = nullptr;
    ASSERT_TRUE(path.store(*attributes));
    EXPECT_FALSE(attributes->contains("UnixPath"));
    FNPath back;
    ASSERT_TRUE(back.restore(*attributes));
    EXPECT_TRUE(back == path);
    EXPECT_STREQ(back.getFileType().getExtension().getText(), "wav");

    struct Case {
        int32_t pathType;
        const char* stored;
        const char* folder;
    };
    const Case cases[] = {
        {1, "C:\\Audio\\", "/C:/Audio/"},
        {2, "a/b/", "a/b/"},
        {2, "a/b", "a/b/"},
        {0, "/ignored/", ""},
    };
    for (const Case& c : cases) {
        FRef<FAttributes> stored = FRef<FAttributes>::adopt(new FAttributes);
        stored->setString("Name", CmCString("x.wav"));
        stored->setInt64("PathType", c.pathType);
        stored->setInt64("Type", FPath::kFile);
        stored->setString("Path", CmCString(c.stored));
        FNPath read("/old/y", FPath::kFolder);
        ASSERT_TRUE(read.restore(*stored));
        EXPECT_STREQ(read.folder().getText(), c.folder) << c.stored;
        EXPECT_STREQ(read.getName().getText(), "x.wav");
        EXPECT_TRUE(read.isFile());
    }
}

TEST(PathAttributes, AFilterPlacesAPathOfAMovedProject)
{
    FNPath oldBase("/old/Proj", FPath::kFolder);
    FNPath path("/old/Proj/Audio/x.wav", FPath::kFile);
    FRef<FAttributes> attributes = FRef<FAttributes>::adopt(new FAttributes);
    FNPath::relativeBase = &oldBase;
    ASSERT_TRUE(path.store(*attributes));
    FNPath::relativeBase = nullptr;
    ASSERT_TRUE(attributes->contains("UnixPath"));

    PPathFilterTable::createDefaultEntry();
    FRef<FNPath> newBase = FRef<FNPath>::adopt(new FNPath("/new/Proj", FPath::kFolder));
    PPathFilterTable::setDefaultTarget(newBase.get());
    FNPath moved;
    ASSERT_TRUE(moved.restore(*attributes));
    EXPECT_STREQ(moved.fullPath().getText(), "/new/Proj/Audio/x.wav");
    EXPECT_TRUE(moved.isFile());

    PPathFilterTable::setDefaultTarget(nullptr); // no filter: the absolute folder as stored
    FNPath unmoved;
    ASSERT_TRUE(unmoved.restore(*attributes));
    EXPECT_STREQ(unmoved.fullPath().getText(), "/old/Proj/Audio/x.wav");
    PPathFilterTable::destroyDefaultEntry();
}
