// The skin manager: packs of this application found below the skins folder, once each, with their
// header texts and preview; foreign and broken files left out; the list and the current pack.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "frame/base/fmessage.h"
#include "frame/base/fmessenger.h"
#include "frame/base/fref.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/skins/fskinmanager.h"
#include "frame/gui/skins/uidescription.h"
#include "frame/values/ustringvalue.h"
#include "testskin.h"

namespace fs = std::filesystem;

namespace {

std::string packXml(const char* application, const char* name)
{
    std::string header = "<skin><header>";
    if (application)
        header += std::string("<info name=\"Application\" value=\"") + application + "\"/>";
    header += std::string("<info name=\"Skin-Name\" value=\"") + name + "\"/><info name=\"Author\" value=\"A. Maker\"/>";
    header += "<info name=\"Contact\" value=\"maker@example.org\"/></header><templates/></skin>";
    return header;
}

} // namespace

TEST(SkinManager, ListsThePacksOfThisApplicationOnce)
{
    skintest::ScratchFolder folder;
    skintest::writeSkin(folder.path / "Test");                                         // "Oxbeam ZQ", with preview
    skintest::writeFile(folder.path / "Blue" / "Blue.xml", packXml("Oxbeam ZQ", "Blue")); // no preview
    skintest::writeFile(folder.path / "Other" / "skin.xml", packXml("Other Program", "Red"));
    skintest::writeFile(folder.path / "Bare" / "skin.xml", packXml(nullptr, "Bare"));
    skintest::writeFile(folder.path / "Broken" / "skin.xml", "<skin><header>");
    skintest::writeFile(folder.path / "notes.txt", "not a skin");

    FSkinManager manager("Oxbeam ZQ", folder.path.c_str());
    EXPECT_EQ(manager.scan(), 2);
    EXPECT_EQ(manager.scan(), 2); // known paths are skipped
    const std::string blue = (folder.path / "Blue" / "Blue.xml").string();
    EXPECT_TRUE(manager.hasSkin(blue.c_str()));
    EXPECT_TRUE(manager.addSkin(blue.c_str()));
    EXPECT_EQ(manager.countPacks(), 2);
    EXPECT_FALSE(manager.addSkin((folder.path / "Other" / "skin.xml").c_str()));
    EXPECT_FALSE(manager.isValidSkin((folder.path / "Bare" / "skin.xml").c_str()));
    EXPECT_FALSE(manager.getPack(2));
    EXPECT_FALSE(manager.getPack(-1));

    FSkinPack* pack = manager.getPack(0);
    ASSERT_TRUE(pack);
    CmCString name;
    pack->getDisplayName(name);
    EXPECT_STREQ(name.getText(), "Blue - Blue.xml");
    EXPECT_STREQ(pack->getAuthor().getText(), "A. Maker");
    EXPECT_STREQ(pack->getContact().getText(), "maker@example.org");
    EXPECT_FALSE(pack->getPreview());
    FSkinPack* test = manager.getPack(1);
    EXPECT_STREQ(test->getSkinName().getText(), "Test & Check");
    ASSERT_TRUE(test->getPreview());
    EXPECT_EQ(test->getPreview()->getWidth(), 8);

    // Without a current pack the list keeps its first value; then it points at the current one.
    auto list = FRef<UStringListValue>::adopt(manager.createSkinList());
    EXPECT_EQ(list->getCount(), 2);
    EXPECT_EQ(list->getValue(), 0);
    UIDescription description;
    EXPECT_TRUE(description.setInfo("Skin-Name", "Test again", true));
    manager.setCurrentSkin((folder.path / "Test" / "skin.xml").c_str(), description);
    EXPECT_EQ(manager.getCurrent(), test);
    EXPECT_EQ(manager.countPacks(), 2);
    list = FRef<UStringListValue>::adopt(manager.createSkinList());
    EXPECT_EQ(list->getValue(), 1);

    // A menu item chosen posts the load of its pack, which the loader carries out when delivered.
    auto menu = FRef<UMenu>::adopt(manager.createSkinMenu());
    EXPECT_EQ(menu->countItems(), 2);
    std::string loaded;
    manager.setLoader([&](const char* path) {
        loaded = path;
        return true;
    });
    FMessage chosen(1002);
    chosen.setInt("Tag", 0);
    EXPECT_EQ(manager.handleMessage(chosen), 1);
    EXPECT_TRUE(loaded.empty());
    FMessenger::dispatchMessages();
    EXPECT_EQ(loaded, blue);
    chosen.setInt("Tag", 7); // no such pack: nothing posted
    EXPECT_EQ(manager.handleMessage(chosen), 1);
    EXPECT_FALSE(FMessenger::hasPending(&manager));
}
