// The icon cache: folder icons, icons stored per file type and asked for once, and the files that get
// none (programs, links, paths that are no native paths).
#include <gtest/gtest.h>

#include "frame/base/fref.h"
#include "frame/gui/core/ffileiconcache.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/upoint.h"
#include "frame/storage/ffiletype.h"
#include "frame/storage/nativefsfixture.h"
#include "platform/draw/drawsurface.h"

namespace {

// Counts the icon requests and answers a fresh bitmap for every one.
class CountingCache : public FFileIconCache {
public:
    UBitmap* getShellIcon(FPath*, bool) override
    {
        ++asked;
        return new UBitmap(UPoint(16, 16));
    }
    int asked = 0;
};

using FFileIconCacheTest = NativeFsTest;

} // namespace

TEST_F(FFileIconCacheTest, FileIconsAreAskedForOncePerType)
{
    FRef<CountingCache> cache = FRef<CountingCache>::adopt(new CountingCache);
    EXPECT_EQ(FFileIconCache::getGlobal(), cache.get());
    write("a.zqx", "a");
    write("b.zqx", "b");
    UBitmap* first = cache->getIcon(file("a.zqx"), false);
    UBitmap* second = cache->getIcon(file("b.zqx"), false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(cache->asked, 1);

    for (const char* name : {"tool.exe", "link.lnk", "noextension"})
        EXPECT_EQ(cache->getIcon(file(name), false), nullptr) << name;
    FPath generic("/x/y.zqy", FPath::kFile);
    EXPECT_EQ(cache->getIcon(&generic, false), nullptr);
    EXPECT_EQ(cache->asked, 1);

    // A registered icon serves programs too.
    FRef<UBitmap> program = FRef<UBitmap>::adopt(new UBitmap(UPoint(16, 16)));
    cache->addIcon(FFileType("Program", "EXEC", "exe"), program.get(), false);
    EXPECT_EQ(cache->getIcon(file("tool.exe"), false), program.get());
    cache->addIcon(FFileType("Program", "EXEC", "exe"), new UBitmap(UPoint(8, 8)), true); // refused: kept first
    EXPECT_EQ(cache->getIcon(file("tool.exe"), false), program.get());
}

TEST_F(FFileIconCacheTest, FoldersAndNamedIcons)
{
    FRef<FFileIconCache> cache = FRef<FFileIconCache>::adopt(new FFileIconCache);
    std::filesystem::create_directories(at("dir"));
    EXPECT_EQ(cache->getIcon(folder("dir"), false), cache->getFolderIcon());
    EXPECT_EQ(cache->getIcon(folder("dir"), true), cache->getOpenFolderIcon());
    if (std::filesystem::exists("/usr/share/icons/Adwaita/16x16/places/folder.png") && !std::getenv("XDG_DATA_DIRS")) {
        ASSERT_NE(cache->getFolderIcon(), nullptr);
        EXPECT_EQ(cache->getFolderIcon()->getWidth(), 16);
        EXPECT_NE(cache->getFolderIcon()->getHandle()->getPixel(8, 8), 0u);
    }

    FRef<UBitmap> disk = FRef<UBitmap>::adopt(new UBitmap(UPoint(16, 16)));
    cache->addNamedIcon("Harddisk", disk.get(), false);
    cache->addNamedIcon(nullptr, disk.get(), false);
    EXPECT_EQ(cache->getNamedIcon("Harddisk"), disk.get());
    EXPECT_EQ(cache->getVolumeIcon(16), disk.get()); // kinds without an icon of their own
    EXPECT_EQ(cache->getVolumeIcon(8), cache->getNamedIcon("CD-ROM"));
    cache->addShellIcons(); // whatever the theme holds, nothing breaks and the first icon stays
    EXPECT_EQ(cache->getNamedIcon("Harddisk"), disk.get());
}
