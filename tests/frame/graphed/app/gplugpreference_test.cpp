// Plug-in preference pages: entered when the test editor module is scanned, built from its
// "preference" description, keyed, stored and restored through its parameters.
#include <gtest/gtest.h>

#include <string>

#include "frame/base/fcomponentregistry.h"
#include "frame/base/fref.h"
#include "frame/graphed/app/gplugpreference.h"
#include "frame/gui/core/uview.h"
#include "frame/gui/skins/uiviewtemplate.h"
#include "frame/gui/skins/uiwizard.h"
#include "frame/gui/skins/uplugdescription.h"
#include "frame/gui/skins/uplugskindelegate.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fnpath.h"
#include "frame/values/uvalue.h"

namespace {

// Stands in for the skin reader: any text gives the page template, a view of 300 by 200 whose
// control binds to "Gain".
UIDescription* readPage(const char*, int32_t)
{
    auto* description = new UIDescription;
    description->addTemplate(new UIViewTemplate("Knob Editor Page", [](USkinDelegate* delegate) -> UView* {
        EXPECT_NE(delegate->getValue("Gain"), nullptr);
        return new UView(URect(0, 0, 300, 200), "page");
    }));
    return description;
}

GPlugPreference* findPage()
{
    GPreferenceManager& manager = GPreferenceManager::getInstance();
    for (int32_t i = 0; i < manager.countPreferences(); ++i)
        if (std::string(manager.getPagePath(i)) == "Test Editors")
            if (auto* page = dynamic_cast<GPlugPreference*>(manager.getPreference(i)))
                return page;
    return nullptr;
}

} // namespace

TEST(PlugPreference, ScannedModulesBringTheirPagesWhichStoreTheirParameters)
{
    registerPlugPreferenceHook();
    registerPlugPreferenceHook(); // once is enough
    FComponentRegistry* registry = FComponentRegistry::get();
    ASSERT_NE(registry, nullptr);
    const int32_t before = GPreferenceManager::getInstance().countPreferences();
    FRef<FNPath> path = FRef<FNPath>::adopt(new FNPath(OXBEAM_TEST_EDITOR, FPath::kFile));
    ASSERT_TRUE(registry->scanFile(path.get())) << registry->getLastRefusal().getText();
    ASSERT_EQ(GPreferenceManager::getInstance().countPreferences(), before + 1);
    EXPECT_STREQ(GPreferenceManager::getInstance().getPagePath(before), "Test Editors");
    EXPECT_STREQ(plugPreferenceCacheKey(3).getText(), "Class 03 - Preference");

    GPlugPreference* page = findPage();
    ASSERT_NE(page, nullptr);
    EXPECT_STREQ(page->getName(), "Knob Editor");
    CmCString key;
    EXPECT_FALSE(page->getStorageKey(key));

    // Without a reader of skin texts there is no page.
    UPlugDescription::setReader(nullptr);
    EXPECT_EQ(page->createView(), nullptr);

    UPlugDescription::setReader(readPage);
    FRef<UView> view = FRef<UView>::adopt(page->createView());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->getSize().getWidth(), 300);
    EXPECT_GT(view->getSize().left, 0);
    ASSERT_TRUE(page->getStorageKey(key));
    EXPECT_EQ(std::string(key.getText()), std::string("Knob Editor") + page->getModuleName().getText());

    // Three parameter names, one without a value: two settings.
    page->getDelegate()->getValue("Gain")->setValue(33);
    FAttributes stored;
    ASSERT_TRUE(page->store(stored));
    int32_t gain = 0, mode = -1, missing = -1;
    EXPECT_TRUE(stored.getLong("Gain", &gain));
    EXPECT_TRUE(stored.getLong("Mode", &mode));
    EXPECT_FALSE(stored.getLong("Missing", &missing));
    EXPECT_EQ(gain, 33);
    EXPECT_EQ(mode, 0);

    stored.setInt64("Gain", 12);
    ASSERT_TRUE(page->restore(stored));
    EXPECT_EQ(page->getDelegate()->getValue("Gain")->getValue(), 12);

    page->viewClosed();
    EXPECT_FALSE(page->getStorageKey(key));
    EXPECT_FALSE(page->store(stored));
    UPlugDescription::setReader(nullptr);
    GPreferenceManager::destroy(); // the next tests start with an empty page tree
}
