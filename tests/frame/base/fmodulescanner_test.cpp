// Module scanning: the class cache across runs, stale and uncachable caches, modules without a
// factory, refused files, cache section names and the module lists.
#include <gtest/gtest.h>

#include "componenttestsupport.h"
#include "frame/base/fdefaults.h"
#include "frame/base/fref.h"
#include "frame/gui/core/umenu.h"
#include "frame/values/ustringvalue.h"

using namespace componenttest;

namespace {

FDefaults* section(const char* name)
{
    return FDefaultPool::get()->getSection(name, FModuleScanner::kCacheVersion, false);
}

} // namespace

TEST_F(ComponentsFolder, ScansOnceCachesAndSkipsLoadingWhileUnchanged)
{
    const fs::path file = install(OXBEAM_TEST_PLUGIN, "Echo.so");
    const int before = loads();
    {
        ProgramRun run;
        EXPECT_EQ(run.registry->scanAll(), 1);
        EXPECT_EQ(loads(), before + 1);
        FModuleBase* module = run.registry->findModule("Echo");
        ASSERT_NE(module, nullptr);
        EXPECT_FALSE(module->isLoaded()); // nothing of it runs after the scan
        EXPECT_EQ(module->getInstanceCount(), 0);
        EXPECT_EQ(run.registry->countComponents("Test Plug-in"), 1);

        FDefaults* cache = section("Components\\Echo");
        ASSERT_NE(cache, nullptr);
        EXPECT_EQ(cache->getInt("NumClasses"), 2);
        EXPECT_STREQ(cache->getString("Class 00 - CID"), "5A1E0C3B7D244F619B3A2C8E1F0D4A57");
        EXPECT_STREQ(cache->getString("Class 01 - Category"), "Service");
        EXPECT_STREQ(cache->getString("Vendor"), "Test Vendor");
        EXPECT_NE(cache->getInt("LastModified"), 0);

        EXPECT_EQ(run.registry->scanAll(), 0); // listed modules are not scanned again
        EXPECT_EQ(loads(), before + 1);
    }
    {
        ProgramRun second;
        EXPECT_EQ(second.registry->scanAll(), 1);
        EXPECT_EQ(loads(), before + 1); // from the cache
        const FComponent* echo = second.registry->findComponent("Test Plug-in", "Test Echo");
        ASSERT_NE(echo, nullptr);
        EXPECT_EQ(echo->getCardinality(), FComponent::kMany);
        EXPECT_EQ(second.registry->getCardinality("Service", 0), 1);
        EXPECT_STREQ(echo->getVendor().getText(), "Test Vendor");
        EXPECT_STREQ(echo->getModuleName().getText(), "Echo.so");
    }
    touch(file, 100); // a newer file makes the cache stale
    {
        ProgramRun third;
        EXPECT_EQ(third.registry->scanAll(), 1);
        EXPECT_EQ(loads(), before + 2);
        EXPECT_EQ(third.registry->countComponents("Test Plug-in"), 1);
    }
}

TEST_F(ComponentsFolder, ModulesThatForbidCachingAreLoadedEveryRun)
{
    install(OXBEAM_TEST_PLUGIN_NOCACHE, "Fresh.so");
    const int before = loads();
    for (int run = 1; run <= 2; ++run) {
        ProgramRun current;
        EXPECT_EQ(current.registry->scanAll(), 1);
        EXPECT_EQ(loads(), before + run);
        EXPECT_EQ(current.registry->countComponents("Test Plug-in"), 1);
        FDefaults* cache = section("Components\\Fresh");
        ASSERT_NE(cache, nullptr);
        EXPECT_EQ(cache->getInt("NumClasses"), -1);
        EXPECT_EQ(cache->getString("Class 00 - CID"), nullptr);
    }
}

TEST_F(ComponentsFolder, ModuleWithoutFactoryIsLeftOutAndNotLoadedTwice)
{
    const fs::path file = install(OXBEAM_TEST_PLUGIN_NOFACTORY, "Broken.so");
    ProgramRun run;
    const int before = loads();
    EXPECT_EQ(run.registry->scanAll(), 0);
    EXPECT_EQ(loads(), before + 1);
    EXPECT_EQ(run.registry->countModules(), 0);
    FRef<FNPath> path = FRef<FNPath>::adopt(new FNPath(file.c_str(), FPath::kFile));
    EXPECT_TRUE(run.registry->isFailedModule(path.get()));
    EXPECT_FALSE(run.registry->scanFile(path.get()));
    EXPECT_EQ(loads(), before + 1);
}

TEST_F(ComponentsFolder, FilesAndFoldersOthersCanWriteAreRefused)
{
    struct Case {
        const char* relative;
        const char* chmodTarget; // relative to the folder; the file itself when null
        fs::perms mode;
    } cases[] = {
        {"Open.so", nullptr, fs::perms(0664)},
        {"Wide.so", nullptr, fs::perms(0646)},
        {"Shared/Inner.so", "Shared", fs::perms(0775)},
    };
    for (const Case& c : cases) {
        const fs::path file = install(OXBEAM_TEST_PLUGIN, c.relative);
        fs::permissions(c.chmodTarget ? folder / c.chmodTarget : file, c.mode);
        ProgramRun run;
        const int before = loads();
        EXPECT_EQ(run.registry->scanAll(), 0) << c.relative;
        EXPECT_EQ(loads(), before) << c.relative;
        EXPECT_NE(std::string(run.registry->getLastRefusal().getText()).find("writable by others"), std::string::npos)
            << run.registry->getLastRefusal().getText();
        fs::remove_all(c.chmodTarget ? folder / c.chmodTarget : file);
    }

    // Loading checks again, whatever the cache said.
    const fs::path file = install(OXBEAM_TEST_PLUGIN, "Later.so");
    FRef<FNPath> path = FRef<FNPath>::adopt(new FNPath(file.c_str(), FPath::kFile));
    FRef<FModule> module = FRef<FModule>::adopt(new FModule(path.get()));
    fs::permissions(file, fs::perms(0666));
    EXPECT_EQ(module->getFactory(), nullptr);
    EXPECT_NE(std::string(module->getLoadError().getText()).find("Module refused"), std::string::npos);
}

TEST_F(ComponentsFolder, SectionNamesFollowTheFolderBelowComponents)
{
    ProgramRun run;
    const std::string inside = (folder / "Effects" / "Reverb.so").string();
    const std::string top = (folder / "Reverb.so").string();
    FRef<FNPath> insidePath = FRef<FNPath>::adopt(new FNPath(inside.c_str(), FPath::kFile));
    FRef<FNPath> topPath = FRef<FNPath>::adopt(new FNPath(top.c_str(), FPath::kFile));
    FRef<FNPath> outside = FRef<FNPath>::adopt(new FNPath("/opt/Reverb.so", FPath::kFile));
    FRef<FNPath> lookalike = FRef<FNPath>::adopt(new FNPath((program + "ComponentsOld/Reverb.so").c_str(), FPath::kFile));
    EXPECT_STREQ(run.registry->getSectionName(insidePath.get()).getText(), "Components\\Effects\\Reverb");
    EXPECT_STREQ(run.registry->getSectionName(topPath.get()).getText(), "Components\\Reverb");
    EXPECT_STREQ(run.registry->getSectionName(outside.get()).getText(), "Components\\Reverb");
    EXPECT_STREQ(run.registry->getSectionName(lookalike.get()).getText(), "Components\\Reverb");
}

TEST_F(ComponentsFolder, ModuleListsMenusAndDetaching)
{
    install(OXBEAM_TEST_PLUGIN, "Alpha.so");
    install(OXBEAM_TEST_PLUGIN, "Sub/Beta.so");
    ProgramRun run;
    EXPECT_EQ(run.registry->scanAll(), 2);
    EXPECT_EQ(run.registry->indexOfModule("Beta"), 1);
    EXPECT_EQ(run.registry->indexOfModule("Gamma"), -1);
    EXPECT_NE(section("Components\\Sub\\Beta"), nullptr);

    FRef<UStringListValue> list = FRef<UStringListValue>::adopt(run.registry->createModuleListValue("None"));
    ASSERT_EQ(list->getCount(), 4);
    EXPECT_STREQ(list->getStringAt(0), "None");
    EXPECT_STREQ(list->getStringAt(1), "-");
    EXPECT_STREQ(list->getStringAt(2), "Alpha");
    EXPECT_STREQ(list->getStringAt(3), "Beta");

    FRef<UMenu> menu = FRef<UMenu>::adopt(run.registry->createModuleMenu(nullptr));
    ASSERT_EQ(menu->countItems(), 2);
    EXPECT_STREQ(menu->getTitle().getText(), "No Title");
    EXPECT_EQ(menu->getItem(1)->getTag(), 1);
    EXPECT_STREQ(menu->getItem(1)->getText().getText(), "Beta");

    FRef<FModuleBase> detached = FRef<FModuleBase>::adopt(run.registry->detachModule(0));
    ASSERT_TRUE(detached);
    EXPECT_EQ(detached->getRetainCount(), 1);
    EXPECT_EQ(run.registry->countModules(), 1);
}

TEST_F(ComponentsFolder, CacheOfAnotherVersionIsRebuiltByLoading)
{
    install(OXBEAM_TEST_PLUGIN, "Echo.so");
    { ProgramRun first; ASSERT_EQ(first.registry->scanAll(), 1); }
    const std::string key = settingstest::storeKey() + "\\Components\\Echo";
    ASSERT_EQ(settingstest::storedText(key, ""), "1");
    ASSERT_TRUE(settingstest::setStoredText(key, "", "2"));
    const int before = loads();
    {
        ProgramRun second;
        EXPECT_EQ(second.registry->scanAll(), 1);
        EXPECT_EQ(loads(), before + 1);
        EXPECT_EQ(second.registry->countComponents("Test Plug-in"), 1);
    }
    EXPECT_EQ(settingstest::storedText(key, ""), "1");
    ProgramRun third;
    EXPECT_EQ(third.registry->scanAll(), 1);
    EXPECT_EQ(loads(), before + 1);
}
