// The resource loader (files of the resource folder by type and id) and outside libraries by name.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "frame/base/flibrary.h"
#include "frame/base/uresloader.h"
#include "frame/base/utranslator.h"

namespace {

class ResourceFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() / ("oxbeam-res-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        for (const char* sub : {"bitmaps", "cursors", "data"})
            std::filesystem::create_directories(folder / sub);
        write("bitmaps/20100.png", "bitmap 100");
        write("bitmaps/1.png", "bitmap wrapped");
        write("cursors/7.png", "cursor 7");
        write("data/1-table.xml", "data one");
        write("data/12-other.bin", "data twelve");
        write("data/3-empty.bin", "");
        loader.setModule(folder.string());
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    void write(const char* name, const std::string& bytes) { std::ofstream(folder / name, std::ios::binary) << bytes; }

    std::string loaded(int16_t type, int32_t id)
    {
        UResource resource(type, id, &loader);
        void* handle = resource.load();
        if (!handle)
            return "(none)";
        const uint8_t* bytes = UResource::lock(handle);
        std::string text(reinterpret_cast<const char*>(bytes), type == UResLoader::kData ? resource.getSize() : 0);
        resource.free(handle);
        return type == UResLoader::kData ? text : "found";
    }

    std::filesystem::path folder;
    UResLoader loader;
};

} // namespace

TEST_F(ResourceFolder, FindsResourcesByTypeAndSixteenBitId)
{
    const struct {
        int16_t type;
        int32_t id;
        const char* expected;
    } cases[] = {
        {UResLoader::kData, 1, "data one"},
        {UResLoader::kData, 65537, "data one"}, // only the low 16 bits count
        {UResLoader::kData, 12, "data twelve"},
        {UResLoader::kData, 2, "(none)"},
        {UResLoader::kData, 3, ""},
        {UResLoader::kBitmap, 100, "found"},        // bitmap ids are offset by 20000
        {UResLoader::kBitmap, 45537, "found"},      // 65537 wraps to 1
        {UResLoader::kBitmap, 20100, "(none)"},
        {UResLoader::kCursor, 7, "found"},
        {UResLoader::kNone, 1, "(none)"},
        {4, 1, "(none)"},
        {-1, 1, "(none)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(loaded(c.type, c.id), c.expected) << c.type << " " << c.id;

    // The size: raw data only, kept per object once known; a missing block asks again.
    UResource bitmap(UResLoader::kBitmap, 100, &loader), missing(UResLoader::kData, 2, &loader);
    EXPECT_EQ(bitmap.getSize(), 0u);
    EXPECT_EQ(missing.getSize(), 0u);
    write("data/2-late.bin", "late");
    EXPECT_EQ(missing.getSize(), 4u);
    EXPECT_EQ(UResource::lock(nullptr), nullptr);
    missing.free(nullptr);

    // Without a module nothing loads.
    UResLoader none;
    UResource unset(UResLoader::kData, 1, &none);
    EXPECT_EQ(unset.load(), nullptr);
    EXPECT_EQ(unset.getSize(), 0u);
}

TEST_F(ResourceFolder, BuiltInTranslationTableComesFromRawDataBlockOne)
{
    write("data/1-table.xml", "<LanguageTable><language key=\"de\">Deutsch</language></LanguageTable>"
                              "<StringTable><String Key=\"Yes\"><de>Ja</de></String></StringTable>");
    const std::string kept = UResLoader::getDefault().getModule();
    UResLoader::getDefault().setModule(folder.string());
    UTranslator translator;
    translator.setLanguageCode("de");
    EXPECT_TRUE(translator.loadResource(kBuiltInTranslationId));
    EXPECT_FALSE(translator.loadResource(2));
    EXPECT_STREQ(translator.translate("Yes"), "Ja");
    UResLoader::getDefault().setModule(kept);
}

TEST(FLibrary, LoadsByBaseNameAndLooksUpFunctions)
{
    // libz.so, which the build needs anyway.
    FLibrary zlib("z");
    ASSERT_TRUE(zlib.isLoaded());
    auto* version = reinterpret_cast<const char* (*)()>(zlib.getProc("zlibVersion"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version()[0], '1');
    EXPECT_EQ(zlib.getProc("no_such_function_here"), nullptr);
    EXPECT_EQ(zlib.getProc(nullptr), nullptr);

    for (const char* name : {"oxbeam-no-such-library", "../m", "", static_cast<const char*>(nullptr)}) {
        FLibrary missing(name);
        EXPECT_FALSE(missing.isLoaded());
        EXPECT_EQ(missing.getProc("zlibVersion"), nullptr);
    }
    const std::string tooLong(2100, 'x');
    EXPECT_FALSE(FLibrary(tooLong.c_str()).isLoaded());
}
