// Where pictures come from: numbered resources (planted in the program folder or shipped in the
// source tree), PNG files with their size checked before reading, the skin's named bitmaps and
// collections across skin changes, and plain collections.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "frame/base/fref.h"
#include "frame/gui/controls/ubitmapcollection.h"
#include "frame/gui/controls/ubitmapresource.h"
#include "frame/gui/core/picturetestsupport.h"
#include "frame/gui/skins/uiwizard.h"
#include "frame/gui/skins/uskinbitmap.h"

namespace {

namespace fs = std::filesystem;

fs::path home() { return fs::path(std::getenv("OXBEAM_HOME")); }

// A PNG of one colour at the path.
void writePicture(const fs::path& path, int32_t w, int32_t h, uint32_t color)
{
    fs::create_directories(path.parent_path());
    platform::DrawSurface surface(w, h);
    surface.fillRect({0, 0, w, h}, color);
    ASSERT_TRUE(surface.writePng(path.string()));
}

fs::path plantedResource(int32_t id) { return home() / "program" / "resources" / "bitmaps" / (std::to_string(id) + ".png"); }

TEST(BitmapSources, ResourcePicturesAreReadWhenFirstNeeded)
{
    writePicture(plantedResource(7001), 6, 4, 0x336699);
    FRef<UBitmapResource> planted = FRef<UBitmapResource>::adopt(new UBitmapResource(7001 + 0x10000)); // only the low 16 bits count
    EXPECT_EQ(planted->getId(), 7001);
    EXPECT_EQ(planted->getWidth(), 6);
    EXPECT_EQ(planted->getHeight(), 4);
    PortCanvas canvas(8, 8);
    EXPECT_TRUE(planted->draw(canvas.device, URect(0, 0, 6, 4), URect(0, 0, 6, 4), UBitmap::kCopyMode));
    EXPECT_EQ(canvas.pixel(5, 3), 0x336699u);

    // Shipped with the program: the busy indicator's six frames.
    FRef<UBitmapResource> shipped = FRef<UBitmapResource>::adopt(new UBitmapResource(100));
    EXPECT_EQ(shipped->getWidth(), 16);
    EXPECT_EQ(shipped->getHeight(), 96);
    EXPECT_EQ(shipped->getHandle()->getPixel(0, 0), 0xFF00FFu);

    // Missing: no pixels, and drawing outlines the destination yet answers true.
    FRef<UBitmapResource> missing = FRef<UBitmapResource>::adopt(new UBitmapResource(7999));
    EXPECT_EQ(missing->getWidth(), 0);
    EXPECT_TRUE(missing->getBounds().isEmpty());
    PortCanvas outlined(8, 8, 0xFFFFFF);
    EXPECT_TRUE(missing->draw(outlined.device, URect(0, 0, 4, 4), URect(1, 1, 7, 7), UBitmap::kCopyMode));
    EXPECT_EQ(outlined.pixel(1, 1), 0x000000u);
    EXPECT_EQ(outlined.pixel(3, 3), 0xFFFFFFu);
}

TEST(BitmapSources, FilePicturesAreCheckedAndReplacedWhole)
{
    const fs::path first = home() / "pictures" / "first.png";
    const fs::path second = home() / "pictures" / "second.png";
    writePicture(first, 3, 2, 0xFF0000);
    writePicture(second, 5, 5, 0x00FF00);
    FRef<UBitmapFile> file = FRef<UBitmapFile>::adopt(new UBitmapFile(first.c_str()));
    EXPECT_EQ(file->getWidth(), 3);
    file->setTransparentColor(0xFF0000);
    EXPECT_TRUE(file->load(second.c_str()));
    EXPECT_EQ(file->getWidth(), 5);
    EXPECT_FALSE(file->hasTransparentColor()); // the key of the picture before is dropped
    EXPECT_EQ(file->getHandle()->getPixel(4, 4), 0x00FF00u);

    // A header announcing a picture beyond the limit is refused before anything is decoded; so are
    // files that are no PNG, truncated files and missing ones.
    const fs::path huge = home() / "pictures" / "huge.png";
    {
        std::ofstream out(huge, std::ios::binary);
        const unsigned char head[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                      0, 0x01, 0x86, 0xA0, 0, 0x01, 0x86, 0xA0, 8, 6, 0, 0, 0};
        out.write(reinterpret_cast<const char*>(head), sizeof head);
    }
    const fs::path text = home() / "pictures" / "text.png";
    std::ofstream(text) << "not a picture at all, just some words";
    const fs::path cut = home() / "pictures" / "cut.png";
    {
        std::ifstream in(second, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    }
    for (const fs::path& bad : {huge, text, cut, home() / "pictures" / "absent.png"}) {
        EXPECT_FALSE(file->load(bad.c_str())) << bad;
        EXPECT_EQ(file->getWidth(), 0);
        EXPECT_EQ(file->getHandle(), nullptr);
    }
    EXPECT_FALSE(file->load(nullptr));
}

// Skin changes go through the one wizard: each test leaves it with an empty skin.
class SkinPictures : public ::testing::Test {
protected:
    void TearDown() override { UIWizard::getInstance()->setDescription(nullptr); }
    // A new skin with a bitmap of one colour under the name and a collection of two of them.
    static void loadSkin(const char* bitmapName, uint32_t color, const char* collectionName)
    {
        auto* skin = new UIDescription;
        auto* picture = new UBitmap(UPoint(4, 4));
        picture->fill(UColor(color));
        if (bitmapName)
            skin->addBitmap(bitmapName, picture);
        else
            picture->release();
        if (collectionName) {
            auto* set = new UBitmapCollection;
            for (uint32_t c : {color, color ^ 0xFFFFFF}) {
                auto* b = new UBitmap(UPoint(2, 2));
                b->fill(UColor(c));
                set->addBitmap(b);
            }
            set->select(0);
            skin->addBitmapCollection(collectionName, set);
        }
        UIWizard::getInstance()->setDescription(skin);
    }
};

TEST_F(SkinPictures, ASkinBitmapFollowsTheSkin)
{
    loadSkin(nullptr, 0, nullptr);
    FRef<USkinBitmap> knob = FRef<USkinBitmap>::adopt(new USkinBitmap("knob"));
    EXPECT_FALSE(knob->isAvailable());
    EXPECT_EQ(knob->getWidth(), 0);
    PortCanvas canvas(4, 4, 0x0000FF);
    EXPECT_FALSE(knob->draw(canvas.device, URect(0, 0, 4, 4), URect(0, 0, 4, 4), UBitmap::kCopyMode));
    EXPECT_EQ(canvas.pixel(0, 0), 0x0000FFu); // nothing drawn, not even an outline

    loadSkin("knob", 0xFF8000, nullptr);
    EXPECT_TRUE(knob->isAvailable());
    EXPECT_EQ(knob->getWidth(), 4);
    EXPECT_TRUE(knob->draw(canvas.device, URect(0, 0, 4, 4), URect(0, 0, 4, 4), UBitmap::kCopyMode));
    EXPECT_EQ(canvas.pixel(0, 0), 0xFF8000u);
    // The old skin is gone; the bitmap keeps what it took from the new one.
    loadSkin("knob", 0x00FF80, nullptr);
    knob->draw(canvas.device, URect(0, 0, 4, 4), URect(0, 0, 4, 4), UBitmap::kCopyMode);
    EXPECT_EQ(canvas.pixel(3, 3), 0x00FF80u);
    knob->setTransparentColor(0x00FF80);
    EXPECT_EQ(UIWizard::getInstance()->getDescription()->getBitmap("knob")->getTransparentColor(), 0x00FF80);
}

TEST_F(SkinPictures, ASkinChangeReplacesThePicturesOfACollection)
{
    FRef<USkinBitmapCollection> lamps = FRef<USkinBitmapCollection>::adopt(new USkinBitmapCollection("lamps"));
    EXPECT_FALSE(lamps->isAvailable());
    EXPECT_EQ(lamps->getCount(), 0);
    EXPECT_EQ(lamps->getCurrent(), nullptr);
    EXPECT_FALSE(lamps->select(1));

    loadSkin(nullptr, 0, "lamps");
    ASSERT_EQ(lamps->getCount(), 2);
    UBitmap* firstSkinLamp = lamps->getCurrent();
    ASSERT_NE(firstSkinLamp, nullptr);
    EXPECT_EQ(firstSkinLamp->getHandle()->getPixel(0, 0), 0x000000u);

    loadSkin(nullptr, 0xFFFF00, "lamps");
    EXPECT_EQ(lamps->getCount(), 2);
    EXPECT_EQ(lamps->getAt(0)->getHandle()->getPixel(0, 0), 0xFFFF00u);
    EXPECT_TRUE(lamps->select(1));
    EXPECT_EQ(lamps->getCurrent()->getHandle()->getPixel(1, 1), 0x0000FFu);

    loadSkin(nullptr, 0, nullptr); // a skin without the collection
    EXPECT_FALSE(lamps->isAvailable());
    EXPECT_EQ(lamps->getAt(0), nullptr);
    auto* stray = new UBitmap(UPoint(1, 1));
    EXPECT_FALSE(lamps->addBitmap(stray)); // given back, not leaked
}

TEST_F(SkinPictures, ListenersThatGoAreNoLongerTold)
{
    loadSkin("knob", 0x010203, nullptr);
    {
        FRef<USkinBitmap> shortLived = FRef<USkinBitmap>::adopt(new USkinBitmap("knob"));
        EXPECT_TRUE(shortLived->isAvailable());
    }
    loadSkin("knob", 0x040506, nullptr); // would reach freed memory if the bitmap were still listening
    FRef<USkinBitmap> copy;
    {
        USkinBitmap original("knob");
        copy = fAdopt(static_cast<USkinBitmap*>(original.clone()));
    }
    EXPECT_EQ(copy->getWidth(), 4);
    loadSkin(nullptr, 0, nullptr);
    EXPECT_EQ(copy->getWidth(), 0);
}

TEST(BitmapCollection, SelectingAndFillingFromIds)
{
    FRef<UBitmapCollection> none = FRef<UBitmapCollection>::adopt(new UBitmapCollection);
    EXPECT_EQ(none->getCurrent(), nullptr);
    EXPECT_EQ(none->getCount(), 0);

    const int32_t ids[] = {101, 102, 0};
    FRef<UBitmapCollection> byIds = FRef<UBitmapCollection>::adopt(new UBitmapCollection(ids));
    ASSERT_EQ(byIds->getCount(), 2);
    EXPECT_TRUE(byIds->getAt(1)->isKindOf("UBitmapResource"));
    EXPECT_EQ(byIds->getCurrent(), byIds->getAt(0));
    EXPECT_TRUE(byIds->select(5));
    EXPECT_EQ(byIds->getCurrent(), nullptr);
    EXPECT_TRUE(byIds->select(-1));
    EXPECT_EQ(byIds->getCurrent(), nullptr);

    FRef<UBitmapCollection> range = FRef<UBitmapCollection>::adopt(new UBitmapCollection(100, 3));
    EXPECT_EQ(range->getCount(), 3);
    EXPECT_EQ(range->getCurrent()->getHeight(), 96); // the shipped picture 100

    auto* single = new UBitmap(UPoint(2, 2));
    FRef<UBitmapCollection> one = FRef<UBitmapCollection>::adopt(new UBitmapCollection(single)); // takes the reference over
    EXPECT_EQ(one->getCurrent(), single);
    EXPECT_EQ(single->getRetainCount(), 1);
    FRef<UBitmapCollection> copy = FRef<UBitmapCollection>::adopt(static_cast<UBitmapCollection*>(one->clone()));
    EXPECT_EQ(single->getRetainCount(), 2);
    EXPECT_EQ(copy->getCurrent(), single);
}

} // namespace
