// The compiled skin cache: a skin reads back from its cache exactly as from its text, pictures and
// all; the cache is refused after a language change, a touched skin or include, and for damage of
// any kind.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "frame/base/utranslator.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/skins/uibitmapelement.h"
#include "frame/gui/skins/uicompiledskin.h"
#include "frame/gui/skins/uidescription.h"
#include "frame/gui/skins/uielement.h"
#include "frame/gui/skins/uiskinfiles.h"
#include "frame/gui/skins/uiviewtemplate.h"
#include "frame/gui/skins/uiwizard.h"
#include "frame/storage/fmemorystream.h"
#include "testskin.h"

namespace fs = std::filesystem;

namespace {

std::string readBytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// A description read from the skin text, includes merged, as the wizard reads it.
std::unique_ptr<UIDescription> parse(const fs::path& skin)
{
    std::string skinPath;
    auto files = USkinFiles::openSkin(skin.c_str(), skinPath);
    return std::unique_ptr<UIDescription>(UIWizard::getInstance()->readDescription(files, skinPath.c_str(), 0));
}

bool samePixels(UBitmap* a, UBitmap* b)
{
    auto* x = fCast<UDIBitmap>(a);
    auto* y = fCast<UDIBitmap>(b);
    return x && y && x->getWidth() == y->getWidth() && x->getHeight() == y->getHeight() && x->getDepth() == y->getDepth() &&
           std::memcmp(x->getBits(), y->getBits(), size_t(x->getRowBytes()) * x->getHeight()) == 0;
}

void setTime(const fs::path& path, fs::file_time_type time) { fs::last_write_time(path, time); }

class CompiledSkin : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousLanguage_ = UTranslator::get().getLanguageCode();
        ASSERT_TRUE(UTranslator::get().setLanguageCode("us"));
        skintest::writeSkin(folder.path);
        skin = folder.path / "skin.xml";
        source = parse(skin);
        ASSERT_TRUE(source);
    }
    void TearDown() override
    {
        (void)UTranslator::get().setLanguageCode(previousLanguage_.c_str());
        std::error_code ignored;
        fs::remove(getCompiledSkinPath(skin.c_str()), ignored);
    }
    // Writes the cache and dates the skin and its include a minute before it.
    void compile()
    {
        ASSERT_TRUE(writeCompiledSkin(*source, skin.c_str()));
        const auto cacheTime = fs::last_write_time(getCompiledSkinPath(skin.c_str()));
        for (const char* file : {"skin.xml", "parts/more.xml"})
            setTime(folder.path / file, cacheTime - std::chrono::minutes(1));
    }

    skintest::ScratchFolder folder;
    fs::path skin;
    std::unique_ptr<UIDescription> source;
    std::string previousLanguage_;
};

} // namespace

TEST_F(CompiledSkin, ReadsBackAsTheTextWithThePicturesCarried)
{
    compile();
    const std::string sourceXml = source->writeXml();
    // The pictures travel in the cache: the files are no longer needed.
    fs::remove_all(folder.path / "images");
    std::unique_ptr<UIDescription> compiled(readCompiledSkin(skin.c_str(), false));
    ASSERT_TRUE(compiled);
    EXPECT_EQ(compiled->writeXml(), sourceXml);
    EXPECT_EQ(compiled->findTemplate("Mixer")->getRect(), source->findTemplate("Mixer")->getRect());
    EXPECT_EQ(static_cast<UIViewTemplate*>(UIElement::findChild(compiled->findTemplate("Mixer"), "Pan", 0, true))->getRect(),
              static_cast<UIViewTemplate*>(UIElement::findChild(source->findTemplate("Mixer"), "Pan", 0, true))->getRect());
    for (const char* name : {"panel", "track", "knobstrip", "handle", "extra", "Preview-Bitmap"}) {
        SCOPED_TRACE(name);
        UBitmap* picture = compiled->getBitmap(name);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->getWidth(), source->getBitmap(name)->getWidth());
        EXPECT_EQ(picture->getHeight(), source->getBitmap(name)->getHeight());
    }
    EXPECT_TRUE(samePixels(compiled->getBitmap("panel"), source->getBitmap("panel")));
    EXPECT_TRUE(samePixels(compiled->getBitmap("track"), source->getBitmap("track"))); // the mask applied alike

    // The wizard takes the cache in place of the text.
    ASSERT_TRUE(UIWizard::getInstance()->loadDescription(skin.c_str()));
    EXPECT_EQ(UIWizard::getInstance()->getDescription()->writeXml(), sourceXml);
    EXPECT_TRUE(UIWizard::getInstance()->getDescription()->getBitmap("panel"));
}

TEST_F(CompiledSkin, IsRefusedAfterALanguageChangeOrATouchedFile)
{
    compile();
    EXPECT_TRUE(std::unique_ptr<UIDescription>(readCompiledSkin(skin.c_str(), false)));

    ASSERT_TRUE(UTranslator::get().setLanguageCode("de"));
    EXPECT_FALSE(std::unique_ptr<UIDescription>(readCompiledSkin(skin.c_str(), false)));
    EXPECT_FALSE(std::unique_ptr<UIDescription>(readCompiledSkin(skin.c_str(), true)));
    ASSERT_TRUE(UTranslator::get().setLanguageCode("us"));

    struct Case {
        const char* file;
        std::chrono::seconds after; // the file's time against the cache's
        bool used;
    };
    const Case cases[] = {
        {"skin.xml", std::chrono::seconds(0), true},   // exactly the cache's time
        {"skin.xml", std::chrono::seconds(5), false},  // the skin touched
        {"parts/more.xml", std::chrono::seconds(5), false}, // an include touched
        {"lang.xml", std::chrono::seconds(5), true},   // not an include
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " +" + std::to_string(c.after.count()));
        compile();
        const auto written = fs::last_write_time(getCompiledSkinPath(skin.c_str()));
        setTime(folder.path / c.file, written + c.after);
        EXPECT_EQ(std::unique_ptr<UIDescription>(readCompiledSkin(skin.c_str(), false)) != nullptr, c.used);
    }
}

TEST_F(CompiledSkin, ChangesAnywhereInTheCacheNeverCrashAndCutsAreRefused)
{
    compile();
    const std::string bytes = readBytes(getCompiledSkinPath(skin.c_str()));
    ASSERT_GT(bytes.size(), 1000u);
    // Every cut of the file fails; stepping keeps the sanitised run short.
    for (size_t size = 0; size < bytes.size(); size += 1 + size / 64) {
        FMemoryStream stream(bytes.data(), static_cast<int64_t>(size));
        UICompiledSkinReader reader(stream);
        std::unique_ptr<UIDescription> description(reader.read(false));
        EXPECT_FALSE(description) << "cut at " << size;
    }
    // The header alone reads from a cache whose rest is lost.
    {
        FMemoryStream stream(bytes.data(), static_cast<int64_t>(bytes.size() / 2));
        UICompiledSkinReader reader(stream);
        std::unique_ptr<UIDescription> header(reader.read(true));
        ASSERT_TRUE(header);
        std::string name;
        EXPECT_TRUE(header->getInfo("Skin-Name", name));
        EXPECT_EQ(name, "Test & Check");
    }
    // Flipped bytes may give another skin or none, but never a crash.
    for (size_t at = 0; at < bytes.size(); at += 1 + at / 32) {
        std::string damaged = bytes;
        damaged[at] = static_cast<char>(damaged[at] ^ 0xA5);
        FMemoryStream stream(damaged.data(), static_cast<int64_t>(damaged.size()));
        UICompiledSkinReader reader(stream);
        std::unique_ptr<UIDescription> description(reader.read(false));
    }
}

TEST(CompiledSkinNodes, CountsSizesAndDepthAreBounded)
{
    auto node = [](FMemoryStream& s, int32_t type, int32_t children) {
        EXPECT_TRUE(s.writeInt32(0x45444f4e) && s.writeInt32(type) && s.writeInt32(0) /* name */ &&
                    s.writeInt32(0) /* attributes */);
        if (type >= UIElement::kView) {
            EXPECT_TRUE(s.writeInt32(0) && s.writeInt32(0) && s.writeInt32(0) && s.writeInt32(0) && s.writeInt32(0) &&
                        s.writeInt32(0));
        }
        EXPECT_TRUE(s.writeInt32(children));
    };
    auto readsBack = [](FMemoryStream& s) {
        s.rewind();
        UICompiledSkinReader reader(s);
        return std::unique_ptr<UIElement>(reader.readNode(0)) != nullptr;
    };
    {
        FMemoryStream s; // a view with two children of the three it claims
        node(s, UIElement::kView, 3);
        node(s, UIElement::kView, 0);
        node(s, UIElement::kView, 0);
        EXPECT_FALSE(readsBack(s));
    }
    for (int32_t depth : {UICompiledSkinReader::kMaxDepth, UICompiledSkinReader::kMaxDepth + 1}) {
        FMemoryStream s;
        for (int32_t i = 0; i < depth; ++i)
            node(s, UIElement::kView, 1);
        node(s, UIElement::kView, 0);
        EXPECT_EQ(readsBack(s), depth <= UICompiledSkinReader::kMaxDepth) << depth;
    }
    for (int32_t type : {int32_t(UIElement::kSkin), int32_t(UIElement::kTemplates), int32_t(UIElement::kRes), int32_t(UIElement::kBrush), 62, -1}) {
        FMemoryStream s;
        node(s, type, 0);
        EXPECT_FALSE(readsBack(s)) << type;
    }

    // Pixel records: only a size that is the picture's, within bounds, with the bytes present.
    struct Record {
        int32_t width, height, depth, count;
        bool read;
    };
    const Record records[] = {
        {2, 2, 32, 16, true},   {2, 2, 24, 16, true}, // 24-bit rows padded to whole words
        {2, 2, 32, 15, false},  {2, 2, 32, 17, false}, {0, 2, 32, 0, false}, {2, -1, 32, 0, false},
        {2, 2, 8, 8, false},    {100000, 1, 32, 400000, false}, {16384, 16384, 32, 1073741824, false},
        {4, 4, 32, 64, false}, // claims more bytes than follow
    };
    for (const Record& r : records) {
        FMemoryStream s;
        ASSERT_TRUE(s.writeInt32(r.width) && s.writeInt32(r.height) && s.writeInt32(r.depth) && s.writeInt32(r.count));
        const std::string bytes(r.read ? size_t(r.count) : 16, '\x5A');
        ASSERT_TRUE(s.writeBytes(bytes.data(), static_cast<int32_t>(bytes.size())));
        s.rewind();
        FRef<UDIBitmap> bitmap = FRef<UDIBitmap>::adopt(readBitmapRecord(s));
        EXPECT_EQ(bitmap.get() != nullptr, r.read) << r.width << "x" << r.height << "x" << r.depth << " " << r.count;
    }
}

TEST(CompiledSkinPath, DependsOnTheFolderAndTheName)
{
    const std::string a = getCompiledSkinPath("/skins/a/skin.xml");
    EXPECT_EQ(a, getCompiledSkinPath("/skins/a/skin.xml"));
    EXPECT_NE(a, getCompiledSkinPath("/skins/b/skin.xml"));
    const std::string name = fs::path(a).filename().string();
    EXPECT_EQ(name.size(), 9 + std::strlen("skin.xml.compiled"));
    EXPECT_EQ(name.substr(8), "_skin.xml.compiled");
    EXPECT_EQ(fs::path(a).parent_path().filename(), "Compiled Skins");
}
