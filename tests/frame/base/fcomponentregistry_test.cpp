// The component registry: order and lookups, objects and views, availability, menus and lists, and
// plug-in classes: instances by class id, module unloading, listeners, hooks and services.
#include <gtest/gtest.h>

#include <cfenv>

#include "collect/cmlinkedlist.h"
#include "componenttestsupport.h"
#include "frame/base/cmunknown.h"
#include "frame/base/fdefaults.h"
#include "frame/base/fref.h"
#include "frame/gui/core/umenu.h"
#include "frame/values/ustringvalue.h"

using namespace componenttest;

namespace {

const FUID kEchoCID(0x5A1E0C3B, 0x7D244F61, 0x9B3A2C8E, 0x1F0D4A57);

CmObject* makeShared(void*)
{
    return new FShared;
}

CmObject* makeNothing(void*)
{
    return nullptr;
}

CmObject* viewA(CmObject*, void*)
{
    return new CmUID(1, 0, 0, 0);
}

CmObject* viewB(CmObject*, void*)
{
    return new CmUID(2, 0, 0, 0);
}

uint32_t firstWord(CmObject* object)
{
    return object ? static_cast<CmUID*>(object)->getWord(1) : 0;
}

} // namespace

TEST(FComponentRegistry, KeepsComponentsSortedAndFindsThem)
{
    ProgramRun run;
    FComponentRegistry& registry = *run.registry;
    const FUID id(1, 2, 3, 4);
    registry.addComponent("Test Kind", "B", 1, makeShared);
    registry.addComponent("Test Kind", "A", FComponent::kMany, makeNothing, &id);
    registry.addComponent("Test Kind", "A", 1, makeShared); // same name: after the first
    registry.addComponent("Other Kind", "Z", 1, makeShared);

    EXPECT_EQ(registry.countComponents("Test Kind"), 3);
    EXPECT_STREQ(registry.getComponentName("Test Kind", 0), "A");
    EXPECT_EQ(registry.getCardinality("Test Kind", 0), FComponent::kMany);
    EXPECT_EQ(registry.getCardinality("Test Kind", 1), 1);
    EXPECT_STREQ(registry.getComponentName("Test Kind", 2), "B");
    EXPECT_EQ(registry.getComponentName("Test Kind", 3), nullptr);
    EXPECT_EQ(registry.getCardinality("Test Kind", 3), 1);
    EXPECT_EQ(registry.findComponent("Test Kind", "A")->getCreator(), &makeNothing);
    EXPECT_STREQ(registry.getComponentNameByID(id), "A");
    EXPECT_EQ(registry.findComponentByID(FUID(9, 9, 9, 9)), nullptr);

    FRef<CmObject> made = FRef<CmObject>::adopt(registry.createInstance(nullptr, "Test Kind", "B"));
    EXPECT_TRUE(made && made->isClass("FShared"));
    EXPECT_EQ(registry.createInstance(nullptr, "Test Kind", "A"), nullptr);

    EXPECT_EQ(registry.createMenu("Empty Kind", nullptr), nullptr);
    EXPECT_EQ(registry.createListValue("Empty Kind"), nullptr);
    FRef<UMenu> menu = FRef<UMenu>::adopt(registry.createMenu("Test Kind", nullptr));
    ASSERT_EQ(menu->countItems(), 3);
    EXPECT_STREQ(menu->getItem(2)->getText().getText(), "B");
    EXPECT_EQ(menu->getItem(2)->getTag(), 2);
    FRef<UStringListValue> list = FRef<UStringListValue>::adopt(registry.createListValue("Test Kind"));
    EXPECT_EQ(list->getCount(), 3);
}

TEST(FComponentRegistry, ObjectsFindTheirOwnClassBeforeABaseClass)
{
    ProgramRun run;
    FComponentRegistry& registry = *run.registry;
    registry.addComponent("Handlers", "CmContainer", 1, makeShared);
    registry.addComponent("Handlers", "FShared", 1, makeShared);
    CmLinkedList list;
    EXPECT_STREQ(registry.findComponentForObject(&list, "Handlers")->getName().getText(), "CmContainer");
    registry.addComponent("Handlers", "CmLinkedList", 1, makeShared);
    EXPECT_STREQ(registry.findComponentForObject(&list, "Handlers")->getName().getText(), "CmLinkedList");
    CmObject plain;
    EXPECT_EQ(registry.findComponentForObject(&plain, "Handlers"), nullptr);

    registry.addViewComponent("CmContainer", "Inspector View", "Base View", viewA);
    registry.addViewComponent("CmLinkedList", "Inspector View", "Own View", viewB);
    FRef<CmObject> view = FRef<CmObject>::adopt(registry.createView(&list, nullptr, "Inspector View", 0));
    EXPECT_EQ(firstWord(view.get()), 2u);
    FRef<CmObject> second = FRef<CmObject>::adopt(registry.createView(&list, nullptr, "Inspector View", 1));
    EXPECT_EQ(firstWord(second.get()), 2u); // one view of the exact class only; by kind, index 1 is Own View
    EXPECT_EQ(registry.countViews(&list, "Inspector View"), 2);
    EXPECT_STREQ(registry.getViewName(&list, "Inspector View", 0), "Base View");
    EXPECT_EQ(registry.getViewName(&list, "Inspector View", 2), nullptr);
}

TEST(FComponentRegistry, AvailabilityComesFromTheSettingsStore)
{
    ProgramRun run;
    const CmCString section = FComponentRegistry::getAvailabilitySection("Midi Module Class");
    EXPECT_STREQ(section.getText(), "Components\\Category Midi Module Class\\Available");
    FDefaultPool::get()->getSection(section.getText(), 0, true)->setInt("Arpeggio", 0);
    run.registry->addComponent("Midi Module Class", "Arpeggio", FComponent::kMany, makeShared);
    run.registry->addComponent("Midi Module Class", "Delay", FComponent::kMany, makeShared);
    FComponent* arpeggio = run.registry->findComponent("Midi Module Class", "Arpeggio");
    EXPECT_FALSE(arpeggio->isAvailable());
    EXPECT_TRUE(run.registry->findComponent("Midi Module Class", "Delay")->isAvailable());
    FRef<CmObject> made = FRef<CmObject>::adopt(run.registry->createInstance(nullptr, "Midi Module Class", "Arpeggio"));
    EXPECT_TRUE(arpeggio->isAvailable());
    run.registry->findComponent("Midi Module Class", "Delay")->setAvailable(false);
    run.registry->saveAvailability("Midi Module Class");
    FDefaults* stored = FDefaultPool::get()->getSection(section.getText(), 0, false);
    EXPECT_EQ(stored->getInt("Arpeggio"), 1);
    EXPECT_EQ(stored->getInt("Delay"), 0);
}

namespace {

// Creates an instance of every class it hears of while the module is being scanned.
struct GreedyListener : FComponentListener {
    FComponentRegistry* registry = nullptr;
    CmObject* made = nullptr;
    int fromCache = 0;
    void classFromCache(FModule*, const CmPlugClassInfo&, int32_t, FDefaults*) override { ++fromCache; }
    void classFromModule(FModule*, const CmPlugClassInfo& info, int32_t, FDefaults*) override
    {
        if (!made && FUID(info.cid) == kEchoCID)
            made = registry->createInstanceByID(nullptr, FUID(info.cid));
    }
};

CmObject* declineHook(CmObject*, const char*)
{
    return nullptr;
}

CmObject* hookResult = nullptr;
CmObject* keepHook(CmObject* instance, const char*)
{
    hookResult = instance;
    return instance;
}

} // namespace

TEST_F(ComponentsFolder, PluginInstancesKeepTheirModuleLoaded)
{
    install(OXBEAM_TEST_PLUGIN, "Echo.so");
    ProgramRun run;
    FComponentRegistry& registry = *run.registry;
    ASSERT_EQ(registry.scanAll(), 1);
    FModuleBase* module = registry.findModule("Echo");
    ASSERT_FALSE(module->isLoaded());

    CmObject* first = registry.createInstanceByID(nullptr, kEchoCID);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isKindOf("CmDelegatingUnknown"));
    EXPECT_TRUE(module->isLoaded());
    CmObject* second = registry.createInstance(nullptr, "Test Plug-in", "Test Echo");
    EXPECT_EQ(module->getInstanceCount(), 2);
    EXPECT_EQ(liveInstances(module), 2);

    IUnknown* unknown = CmUnknown::toUnknown(first);
    void* answer = nullptr;
    EXPECT_EQ(unknown->queryInterface(fBaseUID().getBytes(), &answer), cmresult::kOk);
    static_cast<IUnknown*>(answer)->release();

    first->release();
    EXPECT_TRUE(module->isLoaded());
    EXPECT_EQ(liveInstances(module), 1);
    module->unload(); // refused while an instance lives
    EXPECT_TRUE(module->isLoaded());
    second->release();
    EXPECT_FALSE(module->isLoaded());
    EXPECT_EQ(module->getInstanceCount(), 0);

    // A hook of the category decides: declining gives null and frees the instance.
    registry.addCategoryHook("Test Plug-in", declineHook);
    EXPECT_EQ(registry.createInstanceByID(nullptr, kEchoCID), nullptr);
    EXPECT_FALSE(module->isLoaded());
}

TEST_F(ComponentsFolder, HookTakesOverTheInstance)
{
    install(OXBEAM_TEST_PLUGIN, "Echo.so");
    ProgramRun run;
    run.registry->scanAll();
    run.registry->addCategoryHook("Other", declineHook);
    run.registry->addCategoryHook("Test Plug-in", keepHook);
    CmObject* made = run.registry->createInstanceByID(nullptr, kEchoCID);
    EXPECT_EQ(made, hookResult);
    ASSERT_NE(made, nullptr);
    made->release();
    EXPECT_FALSE(run.registry->findModule("Echo")->isLoaded());
}

TEST_F(ComponentsFolder, InstanceMadeDuringTheScanOutlivesTheScan)
{
    install(OXBEAM_TEST_PLUGIN, "Echo.so");
    ProgramRun run;
    GreedyListener listener;
    listener.registry = run.registry.get();
    run.registry->addListener(&listener);
    ASSERT_EQ(run.registry->scanAll(), 1);
    run.registry->removeListener(&listener);
    ASSERT_NE(listener.made, nullptr);
    FModuleBase* module = run.registry->findModule("Echo");
    EXPECT_TRUE(module->isLoaded());
    EXPECT_EQ(module->getInstanceCount(), 1);
    EXPECT_EQ(liveInstances(module), 1);
    listener.made->release();
    EXPECT_FALSE(module->isLoaded());
}

TEST_F(ComponentsFolder, CachedClassesReachListenersAndServicesStart)
{
    install(OXBEAM_TEST_PLUGIN, "Echo.so");
    { ProgramRun first; first.registry->scanAll(); }
    ProgramRun run;
    GreedyListener listener;
    listener.registry = run.registry.get();
    run.registry->addListener(&listener);
    ASSERT_EQ(run.registry->scanAll(), 1);
    EXPECT_EQ(listener.fromCache, 2);
    EXPECT_EQ(listener.made, nullptr);

    EXPECT_EQ(run.registry->startServices(nullptr), 1);
    EXPECT_EQ(run.registry->countRunningServices(), 1);
    FModuleBase* module = run.registry->findModule("Echo");
    EXPECT_TRUE(module->isLoaded());
    auto terminations = reinterpret_cast<int (*)()>(module->getProcAddress("TestPluginTerminations"));
    ASSERT_NE(terminations, nullptr);
    const int before = terminations();
    CmObject* keeper = run.registry->createInstanceByID(nullptr, kEchoCID); // keeps the module loaded
    run.registry->stopServices();
    EXPECT_EQ(run.registry->countRunningServices(), 0);
    EXPECT_EQ(terminations(), before + 1);
    EXPECT_EQ(liveInstances(module), 1);
    keeper->release();
    EXPECT_FALSE(module->isLoaded());
}

TEST_F(ComponentsFolder, PluginCallsKeepTheHostsFloatingPointStateAndExceptions)
{
    install(OXBEAM_TEST_PLUGIN, "Echo.so");
    ProgramRun run;
    ASSERT_EQ(std::fegetround(), FE_TONEAREST);
    ASSERT_EQ(run.registry->scanAll(), 1); // the module's load changes the rounding mode
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
    CmObject* made = run.registry->createInstanceByID(nullptr, kEchoCID);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);

    // A class whose creation throws inside the module gives null to the caller.
    auto* module = static_cast<FModule*>(run.registry->findModule("Echo"));
    run.registry->insertComponent(new FPluginComponent(module, "Test Plug-in", "Thrower", 1, FUID(7, 0, 0, 0)));
    EXPECT_EQ(run.registry->createInstance(nullptr, "Test Plug-in", "Thrower"), nullptr);
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
    made->release();
    EXPECT_FALSE(module->isLoaded());
}

TEST_F(ComponentsFolder, LookupsNeverScan)
{
    ProgramRun run;
    EXPECT_EQ(run.registry->scanAll(), 0);
    install(OXBEAM_TEST_PLUGIN, "Echo.so");
    const int before = loads();
    EXPECT_EQ(run.registry->countComponents("Test Plug-in"), 0);
    EXPECT_EQ(run.registry->findComponentByID(kEchoCID), nullptr);
    EXPECT_EQ(loads(), before);
    EXPECT_EQ(run.registry->scanAll(), 1); // an explicit refresh finds the new module
    EXPECT_EQ(run.registry->countComponents("Test Plug-in"), 1);
}
