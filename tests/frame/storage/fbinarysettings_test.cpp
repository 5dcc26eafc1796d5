// Binary settings files: the bare body of one object in the settings folder, replaced only when
// the new one is complete.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>

#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fbinarysettings.h"
#include "frame/storage/fsettingsfiles.h"
#include "frame/storage/ffiletype.h"
#include "frame/storage/fspecialfolders.h"
#include "frame/storage/fstream.h"

namespace {

class BinSetting : public CmObject {
    OX_CLASS(BinSetting, CmObject)
public:
    bool writeTo(FArchive& archive) override { return !failWrite && archive.stream->writeLong(value); }
    bool readFrom(FArchive& archive) override { return archive.stream->readLong(&value); }
    bool store(FAttributes& attributes) override { return attributes.setInt64("Value", value); }
    int32_t value = 0;
    bool failWrite = false;
};
OX_REGISTER_CLASS(BinSetting, 0)

std::string fileBytes(const std::string& name)
{
    std::ifstream in(std::string(getSpecialFolder(1).getText()) + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(BinarySettings, BareLittleEndianBodyRoundTripsAndAFailedSaveKeepsTheOldFile)
{
    BinSetting setting;
    setting.value = 0x01020304;
    ASSERT_TRUE(saveBinarySettings("Test Setting.bin", setting));
    EXPECT_EQ(fileBytes("Test Setting.bin"), std::string("\x04\x03\x02\x01", 4)) << "no class part, no size";

    BinSetting loaded;
    ASSERT_TRUE(loadBinarySettings("Test Setting.bin", loaded));
    EXPECT_EQ(loaded.value, 0x01020304);

    setting.value = 7;
    setting.failWrite = true;
    EXPECT_FALSE(saveBinarySettings("Test Setting.bin", setting));
    EXPECT_EQ(fileBytes("Test Setting.bin"), std::string("\x04\x03\x02\x01", 4)) << "the old file is kept";

    EXPECT_FALSE(loadBinarySettings("Missing.bin", loaded));
    EXPECT_FALSE(loadBinarySettings("", loaded));
    EXPECT_STREQ(getBinarySettingsFileType().getExtension().getText(), "bin");
}

TEST(BinarySettings, ATruncatedFileFails)
{
    {
        std::ofstream out(std::string(getSpecialFolder(1).getText()) + "Short.bin", std::ios::binary);
        out << "\x01\x02";
    }
    BinSetting loaded;
    EXPECT_FALSE(loadBinarySettings("Short.bin", loaded));
}

TEST(BinarySettings, SettingsFilesAndTheirFolderAreTheUsersAlone)
{
    BinSetting setting;
    ASSERT_TRUE(saveBinarySettings("Private.bin", setting));
    ASSERT_TRUE(saveXmlSettings("Private Settings", "PrivateSettings", setting));
    const std::string folder = getSpecialFolder(1).getText();
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    for (const char* name : {"Private.bin", "Private Settings.xml"}) {
        ASSERT_EQ(::stat((folder + name).c_str(), &info), 0) << name;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << name;
    }
}
