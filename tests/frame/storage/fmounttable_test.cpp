// The mount table: reading mountinfo lines (escaped names, optional fields, mounts over mounts),
// sorting file systems into volume kinds, and finding the volume of a path.
#include <gtest/gtest.h>

#include "collect/cmlinkedlist.h"
#include "frame/base/fref.h"
#include "frame/storage/fmounttable.h"
#include "nativefsfixture.h"

TEST(FMountTable, ParsesMountInfo)
{
    const std::string text =
        "22 28 0:21 / /proc rw,relatime - proc proc rw\n"
        "28 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        "40 28 0:40 / /media/My\\040Disk rw shared:5 master:2 - vfat /dev/sdb1 rw\n"
        "41 28 0:41 / /mnt/music rw - nfs4 server:/music rw\n"
        "42 28 0:42 / /tmp rw - tmpfs tmpfs rw\n"
        "43 28 0:43 / /mnt/music rw - cifs //nas/music rw\n"
        "44 28 11:0 / /media/cd ro - iso9660 /dev/sr0 ro\n"
        "broken line\n";
    const std::vector<FMount> mounts = fmounttable::parse(text);
    ASSERT_EQ(mounts.size(), 6u);
    EXPECT_EQ(mounts[0].mountPoint, "/proc");
    EXPECT_EQ(mounts[0].kind, 0);
    EXPECT_EQ(mounts[1].kind, FNFileSystem::kVolumeFixed);
    EXPECT_EQ(mounts[2].mountPoint, "/media/My Disk");
    EXPECT_EQ(mounts[2].source, "/dev/sdb1");
    EXPECT_EQ(mounts[3].mountPoint, "/tmp");
    EXPECT_EQ(mounts[3].kind, FNFileSystem::kVolumeRam);
    // The later mount on /mnt/music hides the first.
    EXPECT_EQ(mounts[4].mountPoint, "/mnt/music");
    EXPECT_EQ(mounts[4].type, "cifs");
    EXPECT_EQ(mounts[4].kind, FNFileSystem::kVolumeNetwork);
    EXPECT_EQ(mounts[5].kind, FNFileSystem::kVolumeCD);

    FMount found;
    ASSERT_TRUE(fmounttable::find(mounts, "/proc/self/status", found));
    EXPECT_EQ(found.mountPoint, "/proc");
    // Paths that do not exist yet belong to the volume they would be made on.
    ASSERT_TRUE(fmounttable::find(mounts, "/media/My Disk/not/there", found));
    EXPECT_EQ(found.mountPoint, "/media/My Disk");
    ASSERT_TRUE(fmounttable::find(mounts, "/procfile", found));
    EXPECT_EQ(found.mountPoint, "/");
    EXPECT_FALSE(fmounttable::find(mounts, "relative", found));
    EXPECT_FALSE(fmounttable::find({}, "/", found));
}

using FNFileSystemVolumes = NativeFsTest;

TEST_F(FNFileSystemVolumes, VolumesOfThisMachine)
{
    write("f.txt", std::string(10, 'x'));
    FNPath* path = file("f.txt");
    const int32_t kind = fs->getVolumeType(path);
    EXPECT_NE(kind, 0);

    FRef<FNPath> root = FRef<FNPath>::adopt(fs->getRootPath(path));
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->isFolder());
    EXPECT_TRUE(fs->folderExists(root.get()));
    EXPECT_EQ(fs->getVolumeType(root.get()), kind);

    // The volume is listed among those of its kind, and not among the others.
    CmLinkedList volumes;
    volumes.ownership = CmOwnership::kOwns;
    EXPECT_TRUE(fs->getVolumes(&volumes, kind));
    EXPECT_TRUE(volumes.contains(root.get()));
    CmLinkedList others;
    others.ownership = CmOwnership::kOwns;
    EXPECT_TRUE(fs->getVolumes(&others, FNFileSystem::kAllVolumes & ~kind));
    EXPECT_FALSE(others.contains(root.get()));

    int64_t freeBytes = -1, totalBytes = -1;
    EXPECT_TRUE(fs->getFreeSpace(path, &freeBytes, &totalBytes));
    EXPECT_GT(totalBytes, 0);
    EXPECT_GE(freeBytes, 0);
    EXPECT_LE(freeBytes, totalBytes);
    EXPECT_FALSE(fs->getFreeSpace(file("missing/deeper/x"), &freeBytes, &totalBytes));
    EXPECT_EQ(totalBytes, 0);

    CmCString name;
    const char* kindName = FNFileSystem::getVolumeTypeName(kind);
    EXPECT_EQ(fs->getVolumeName(path, name), kindName != nullptr);
    EXPECT_NE(fs->getVolumeSerialNumber(path), 0u);
    EXPECT_EQ(fs->getVolumeSerialNumber(file("missing/x")), 0u);
}

TEST(FNFileSystemVolumeNames, KindNames)
{
    struct Case {
        int32_t kind;
        const char* name;
    } cases[] = {{2, "Harddisk"}, {4, "Floppy Disk"}, {8, "Compact Disc"}, {32, "Network Drive"},
                 {16, nullptr},   {0, nullptr},       {62, nullptr}};
    for (const Case& c : cases) {
        const char* name = FNFileSystem::getVolumeTypeName(c.kind);
        if (c.name)
            EXPECT_STREQ(name, c.name);
        else
            EXPECT_EQ(name, nullptr) << c.kind;
    }
}
