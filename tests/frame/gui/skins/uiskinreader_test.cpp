// Reading skins: the test skin from a folder and from a resource archive, the placement rules and
// their errors, failures that leave the skin in force untouched, and paths kept inside the skin.
#include <gtest/gtest.h>

#include <cstring>

#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/ufilmstrip.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/skins/uidescription.h"
#include "frame/gui/skins/uielement.h"
#include "frame/gui/skins/uiskinfiles.h"
#include "frame/gui/skins/uiviewtemplate.h"
#include "frame/gui/skins/uiwizard.h"
#include "frame/storage/fnpath.h"
#include "frame/storage/fresourcearchive.h"
#include "frame/storage/pzlibcompressor.h"
#include "testskin.h"

namespace {

class SkinReader : public ::testing::Test {
protected:
    skintest::ScratchFolder folder;
    UIWizard* wizard = UIWizard::getInstance();

    void SetUp() override { skintest::writeSkin(folder.path / "skin"); }
    void TearDown() override
    {
        wizard->setDescription(nullptr);
        UScheme::getDefaultScheme()->resetToSystem();
    }

    // Checks what the test skin holds, wherever it was read from.
    void expectTestSkin(UIDescription* d)
    {
        std::string text;
        ASSERT_TRUE(d->getInfo("Skin-Name", text));
        EXPECT_EQ(text, "Test & Check"); // the include's header is not taken
        ASSERT_TRUE(d->getInfo("Preview-Bitmap", text));
        EXPECT_EQ(text, "images\\preview.png");
        EXPECT_NE(d->getBitmap("Preview-Bitmap"), nullptr);
        // Sections, film strips and key colours resolve; a path of other case is found.
        UBitmap* handle = d->getBitmap("handle");
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(handle->getWidth(), 24);
        EXPECT_EQ(handle->getHeight(), 12);
        auto* strip = fCast<UFilmStrip>(d->getBitmap("knobstrip"));
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(strip->getFrameCount(), 32);
        EXPECT_EQ(strip->getPeriod(), 100);
        EXPECT_EQ(d->getBitmap("track")->getTransparentColor(), 0xFF00FF);
        ASSERT_NE(d->getBitmapCollection("arrows"), nullptr);
        EXPECT_EQ(d->getBitmapCollection("arrows")->getCount(), 2);
        EXPECT_EQ(d->getBitmap("notread"), nullptr);
        // The include's templates and resources are merged in; the conditional include is not read.
        EXPECT_NE(d->findTemplate("FromInclude"), nullptr);
        EXPECT_NE(d->getBitmap("extra"), nullptr);
        EXPECT_EQ(d->findTemplates("Panel").size(), 2u);
        EXPECT_NE(d->findGroup("Page"), nullptr);
        // The area in a bitmap is its child; the one directly in the resources is dropped.
        UIElement* panel = UIElement::findChild(d->getSection(UIElement::kResources), "panel", UIElement::kBitmap, false);
        ASSERT_NE(panel, nullptr);
        ASSERT_EQ(panel->getChildren().size(), 2u);
        EXPECT_EQ(panel->getChildren()[1]->getType(), UIElement::kArea);
        EXPECT_EQ(uiReadAttach(panel->getChildren()[1]->getAttribute("attach")), 256 | 2048);
        // Size expressions: references to other views, resolved once the tree is read.
        UIViewTemplate* mixer = d->findTemplate("Mixer");
        ASSERT_NE(mixer, nullptr);
        EXPECT_EQ(mixer->findNamedView("Pan", false)->getRect(), URect(60, 32, 84, 162));
        EXPECT_EQ(mixer->findNamedView("Gain", false)->getRect(), URect(104, 40, 144, 80));
        // Skin cursors load from their files; a standard name gives the standard cursor.
        EXPECT_NE(d->getCursor("hand"), nullptr);
        EXPECT_EQ(d->getCursor("hand"), d->getCursor("hand"));
        EXPECT_NE(d->getCursor("wait"), nullptr);
        EXPECT_EQ(d->getCursor("nosuchcursor"), nullptr);
        UColor face;
        ASSERT_TRUE(d->getColor("buttonface", face));
        EXPECT_EQ(face.getRGB(), 0x336699u);
    }
};

TEST_F(SkinReader, TheTestSkinLoadsFromAFolderAndFromAnArchiveAndSetsTheScheme)
{
    ASSERT_TRUE(wizard->loadDescription((folder.path / "skin" / "skin.xml").c_str())) << wizard->getErrorText();
    expectTestSkin(wizard->getDescription());
    EXPECT_EQ(UScheme::getDefaultScheme()->getColor(UScheme::findColorIndex("buttonface")).getRGB(), 0x336699u);
    EXPECT_EQ(UScheme::getDefaultScheme()->getMetric(UScheme::findMetricIndex("buttonheight")), 26);

    ASSERT_TRUE(PZlibCompressor::registerComponent());
    const std::string archivePath = (folder.path / "skin.qrf").string();
    {
        FRef<FNPath> source = FRef<FNPath>::adopt(new FNPath((folder.path / "skin").c_str(), FPath::kFolder));
        FRef<FNPath> target = FRef<FNPath>::adopt(new FNPath(archivePath.c_str(), FPath::kFile));
        FRef<FResourceArchive> archive = FRef<FResourceArchive>::adopt(new FResourceArchive(target.get()));
        ASSERT_TRUE(archive->createFromFolder(source.get(), FResourceArchive::kRecursive | FResourceArchive::kCompress, nullptr));
    }
    wizard->setDescription(nullptr);
    ASSERT_TRUE(wizard->loadDescription(archivePath.c_str())) << wizard->getErrorText();
    expectTestSkin(wizard->getDescription());
}

TEST_F(SkinReader, AFailedLoadLeavesTheSkinAndTheSchemeAsTheyWere)
{
    ASSERT_TRUE(wizard->loadDescription((folder.path / "skin" / "skin.xml").c_str()));
    UIDescription* before = wizard->getDescription();
    const uint32_t face = UScheme::getDefaultScheme()->getColor(UScheme::findColorIndex("buttonface")).getRGB();

    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"<skin>\n<scheme><color name=\"buttonface\" value=\"#FF0000\"/></scheme>\n<templates><view name=\"x\"/></templates></skin>",
         "Unexpected Tag! Line 3"},
        {"<skin>\n<scheme><color name=\"buttonface\" value=\"#FF0000\"/></scheme>\n\n<template/></skin>",
         "Not enough actual attributes in tag! Line 4"},
        {"<skin><template name=\"a\">\n<slider size=\"0,0,1,1\"/></template></skin>", "Not enough actual attributes in tag! Line 2"},
        {"<skin><resources><color name=\"a\"/></resources></skin>", "Unexpected Tag! Line 1"},
        {"<skin><header><info name=\"a\" value=\"b\"></header></skin>", "Line 1"},
        {"<skin><scheme><color name=\"buttonface\" value=\"#FF0000\"/>", "Line 1"},
    };
    for (const Case& c : cases) {
        skintest::writeFile(folder.path / "bad" / "skin.xml", c.text);
        EXPECT_FALSE(wizard->loadDescription((folder.path / "bad" / "skin.xml").c_str())) << c.text;
        const std::string& error = wizard->getErrorText();
        EXPECT_NE(error.find("skin.xml: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(wizard->getDescription(), before);
        EXPECT_EQ(UScheme::getDefaultScheme()->getColor(UScheme::findColorIndex("buttonface")).getRGB(), face) << c.text;
    }
    // A broken include breaks the load the same way.
    skintest::writeFile(folder.path / "skin" / "parts" / "more.xml", "<skin><template name=\"x\">");
    EXPECT_FALSE(wizard->loadDescription((folder.path / "skin" / "skin.xml").c_str()));
    EXPECT_NE(wizard->getErrorText().find("more.xml"), std::string::npos) << wizard->getErrorText();
    EXPECT_EQ(wizard->getDescription(), before);
    EXPECT_FALSE(wizard->loadDescription((folder.path / "nothing.xml").c_str()));
    EXPECT_NE(wizard->getErrorText().find("Invalid Skin File!"), std::string::npos);
}

TEST_F(SkinReader, UnknownTagsAndUnwantedPartsAreSkippedWhole)
{
    ASSERT_TRUE(wizard->addDescriptionText("<header><info name=\"Author\" value=\"me\"/></header>"
                                           "<brush><template name=\"hidden\"/></brush>"
                                           "<template name=\"T\"><pen><slider/></pen><mystery><view/></mystery>"
                                           "<view name=\"v\" rect=\"10,20,110,40\"/></template>"))
        << wizard->getErrorText();
    UIDescription* d = wizard->getDescription();
    EXPECT_EQ(d->findTemplate("hidden"), nullptr);
    ASSERT_NE(d->findTemplate("T"), nullptr);
    ASSERT_EQ(d->findTemplate("T")->getChildren().size(), 1u);
    EXPECT_EQ(static_cast<UIViewTemplate*>(d->findTemplate("T")->getChildren()[0])->getRect(), URect(10, 20, 110, 40));
    // A section whose size reaches past the 32-bit limit is cut there (found by the fuzzer).
    EXPECT_TRUE(wizard->addDescriptionText("<resources><bitmap name=\"b\" path=\"b.png\">"
                                           "<section name=\"s\" size=\"10,0,*,10\"/></bitmap></resources>"));
}

TEST(SkinFiles, PathsStayInsideTheSkin)
{
    struct Case {
        const char* path;
        const char* plain; // null: refused
    } cases[] = {
        {"images\\knob.png", "images/knob.png"}, {"./a//b.png", "a/b.png"}, {"a/./b/../c", nullptr},
        {"..\\outside.png", nullptr},           {"/etc/passwd", nullptr},   {"\\\\server\\share", nullptr},
        {"C:\\skin.png", nullptr},              {"", nullptr},              {"a/..", nullptr},
    };
    for (const Case& c : cases) {
        std::string plain;
        EXPECT_EQ(USkinFiles::normalize(c.path, plain), c.plain != nullptr) << c.path;
        if (c.plain) {
            EXPECT_EQ(plain, c.plain);
        }
    }
    // A link inside the skin that leads out of it is not followed.
    skintest::ScratchFolder folder;
    skintest::writeFile(folder.path / "secret.txt", "secret");
    skintest::writeFile(folder.path / "skin" / "skin.xml", "<skin/>");
    std::filesystem::create_symlink(folder.path / "secret.txt", folder.path / "skin" / "link.txt");
    auto files = USkinFiles::openFolder((folder.path / "skin").c_str());
    ASSERT_TRUE(files);
    std::string bytes;
    EXPECT_TRUE(files->read("SKIN.XML", bytes));
    EXPECT_FALSE(files->read("link.txt", bytes));
    EXPECT_FALSE(files->read("../secret.txt", bytes));
}

TEST(SkinConditions, WordsCombineLeftToRight)
{
    UIWizard* wizard = UIWizard::getInstance();
    wizard->clearDefines();
    wizard->define("b");
    wizard->define("AB");
    skintest::ValueDelegate delegate;
    delegate.flags["c"] = true;
    struct Case {
        const char* text;
        bool result;
    } cases[] = {
        {"", false},           {"b", true},       {"NOT a AND b", true}, {"a OR x", false}, {"a b", true},
        {"b a", false},        {"c", true},       {"NOT c", false},      {"A", false},      {"a OR b AND NOT c", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wizard->evaluateCondition(c.text, &delegate), c.result) << c.text;
    wizard->clearDefines();
}

} // namespace
