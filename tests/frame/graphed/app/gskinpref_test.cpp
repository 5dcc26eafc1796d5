// The skin preference page: the packs of the skins folder in its list, the chosen pack's contact
// and preview, and applying: the chosen skin loads, its views are rebuilt and it is remembered;
// a failed load can be retried.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "apptesting.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fref.h"
#include "frame/graphed/app/gskinpref.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/controls/ualert.h"
#include "frame/gui/controls/uimage.h"
#include "frame/gui/core/framelayertestsupport.h"
#include "frame/values/ustringvalue.h"
#include "frame/gui/skins/fskinmanager.h"
#include "frame/gui/skins/uiwizard.h"
#include "skinpacks.h"

namespace {

class SkinPreference : public FrameOnLayerTest {
protected:
    SkinPreference() : FrameOnLayerTest("Skin Preference Test") {}
};

} // namespace

TEST_F(SkinPreference, ShowsThePacksAndAppliesTheChosenOne)
{
    TestApplication application;
    skintest::ScratchFolder folder;
    const skinpacks::Packs packs = skinpacks::writePacks(folder.path, application.getName().getText());
    application.setSkinManager(new FSkinManager(application.getName().getText(), folder.path.c_str()));
    UIWizard* wizard = UIWizard::getInstance();
    ASSERT_TRUE(application.loadSkin(packs.blue.c_str()));
    skintest::ValueDelegate delegate;
    UView* page = wizard->createView("Page", &delegate, nullptr);
    ASSERT_TRUE(page);
    wizard->registerBaseView(page, "Page", &delegate);
    EXPECT_EQ(page->getSize(), URect(0, 0, 200, 100));

    GSkinPreference preference;
    auto view = FRef<UView>::adopt(preference.createView(URect(0, 0, 400, 300)));
    GSkinPrefView* pageView = preference.getView();
    ASSERT_TRUE(pageView);
    UStringListValue* list = pageView->getSkinList();
    ASSERT_EQ(list->getCount(), 2);
    EXPECT_STREQ(list->getStringAt(0), "Blue - Blue.xml");
    EXPECT_STREQ(list->getStringAt(1), "Green - skin.xml");
    EXPECT_EQ(pageView->getShownIndex(), 0); // the skin in force

    // The contact shows without "mailto:" and always links to a mail address.
    struct Shown {
        int32_t index;
        const char* author;
        const char* contact;
        const char* url;
        bool preview;
    };
    for (const Shown& s : {Shown{0, "Blue Studio", "blue@example.org", "mailto:blue@example.org", false},
                           Shown{1, "Green Studio", "green@example.org", "mailto:green@example.org", true}}) {
        list->setUserValue(s.index); // as the option menu does
        EXPECT_STREQ(pageView->getAuthorLabel()->getName(), s.author);
        EXPECT_STREQ(pageView->getContactLabel()->getName(), s.contact);
        EXPECT_STREQ(pageView->getContactUrl(), s.url);
        EXPECT_EQ((pageView->getPreview()->getFlags() & UView::kVisible) != 0, s.preview) << s.index;
    }

    // Choosing Green and back again before applying loads nothing.
    UIDescription* before = wizard->getDescription();
    list->setUserValue(1);
    list->setUserValue(0);
    preference.apply();
    EXPECT_EQ(wizard->getDescription(), before);

    // Applying Green loads it, rebuilds the skin's views and remembers it.
    list->setUserValue(1);
    preference.apply();
    EXPECT_EQ(pageView->getShownIndex(), 1);
    EXPECT_EQ(page->getSize(), URect(0, 0, 300, 120));
    EXPECT_EQ(FSkinManager::get()->getCurrent(), FSkinManager::get()->getPack(1));
    EXPECT_EQ(FDefaultPool::get()->getString("UApplication", "LastSkinfile"), std::string(packs.green.c_str()));

    // A pack broken since it was listed fails to load, says so, and stays chosen for a retry.
    const std::string blueText = [&] {
        std::ifstream file(packs.blue);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }();
    skintest::writeFile(packs.blue, "<skin><header>");
    UAlert::clearShownTexts();
    UAlert::queueAnswer(1);
    list->setUserValue(0);
    preference.apply();
    EXPECT_EQ(pageView->getShownIndex(), 1);
    ASSERT_EQ(UAlert::getShownTexts().size(), 1u);
    EXPECT_NE(UAlert::getShownTexts()[0].find("is no valid skin file for this application!"), std::string::npos);
    EXPECT_EQ(page->getSize(), URect(0, 0, 300, 120));
    skintest::writeFile(packs.blue, blueText);
    preference.apply();
    EXPECT_EQ(pageView->getShownIndex(), 0);
    EXPECT_EQ(page->getSize(), URect(0, 0, 200, 100));

    preference.closeView();
    EXPECT_FALSE(preference.getView());
    preference.apply(); // without a page: nothing
    wizard->unregisterBaseView(page);
    page->release();
}
