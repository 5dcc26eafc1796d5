// Interface objects: queries and the one shared count of CmUnknown, the plug-in wrapper's forwarding
// and module instance counting, self-counting interface objects and the live-object count.
#include <gtest/gtest.h>

#include "frame/base/cmunknown.h"
#include "frame/base/fmodule.h"
#include "frame/base/fref.h"

namespace {

// An interface object that counts itself, as other subsystems make them.
struct SelfCounted final : IUnknown {
    static constexpr uint8_t kIID[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    int32_t count = 1;
    int* destroyed;
    explicit SelfCounted(int* flag) : destroyed(flag) { incrementObjectCount(); }
    ~SelfCounted()
    {
        ++*destroyed;
        decrementObjectCount();
    }
    int32_t queryInterface(const uint8_t* iid, void** object) override
    {
        if (FUID(iid) == fBaseUID() || FUID(iid) == FUID(kIID)) {
            addRef();
            *object = this;
            return cmresult::kOk;
        }
        *object = nullptr;
        return cmresult::kNoInterface;
    }
    uint32_t addRef() override { return static_cast<uint32_t>(++count); }
    uint32_t release() override
    {
        if (--count > 0)
            return static_cast<uint32_t>(count);
        delete this;
        return 0;
    }
};

} // namespace

TEST(CmUnknown, QueryAndCountsShareOneCount)
{
    CmUnknown* object = new CmUnknown;
    IUnknown* unknown = object->asUnknown();
    void* answer = reinterpret_cast<void*>(1);
    EXPECT_EQ(unknown->queryInterface(fBaseUID().getBytes(), &answer), cmresult::kOk);
    EXPECT_EQ(answer, unknown);
    EXPECT_EQ(object->getRetainCount(), 2);

    EXPECT_EQ(unknown->queryInterface(SelfCounted::kIID, &answer), cmresult::kNoInterface);
    EXPECT_EQ(answer, nullptr);
    EXPECT_EQ(object->getRetainCount(), 2);

    object->retain(); // a framework holder
    EXPECT_EQ(unknown->release(), 2u);
    EXPECT_EQ(unknown->addRef(), 3u);
    EXPECT_EQ(unknown->release(), 2u);
    object->release();
    EXPECT_EQ(CmUnknown::toUnknown(object), unknown);
    EXPECT_EQ(CmUnknown::fromUnknown(unknown), object);
    EXPECT_EQ(unknown->release(), 0u); // gone (the sanitizer sees any later use)

    EXPECT_TRUE(CmUnknown().isKindOf("FShared"));
    FShared plain;
    EXPECT_EQ(CmUnknown::toUnknown(&plain), nullptr);
}

TEST(CmUnknown, SelfCountedObjectsMoveTheLiveObjectCount)
{
    const int32_t before = getObjectCount();
    int destroyed = 0;
    SelfCounted* a = new SelfCounted(&destroyed);
    SelfCounted* b = new SelfCounted(&destroyed);
    void* answer = nullptr;
    EXPECT_EQ(a->queryInterface(SelfCounted::kIID, &answer), cmresult::kOk);
    EXPECT_EQ(answer, a);
    EXPECT_EQ(a->release(), 1u);
    EXPECT_EQ(a->release(), 0u);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(getObjectCount(), before + 1);
    b->release();
    EXPECT_EQ(getObjectCount(), before);

    delete new CmUnknown; // framework interface objects leave the count alone
    EXPECT_EQ(getObjectCount(), before);
}

TEST(CmDelegatingUnknown, ForwardsToOuterAndCountsModuleInstances)
{
    int destroyed = 0;
    FModuleBase* module = new FModuleBase;
    {
        auto* wrapper = new CmDelegatingUnknown(new SelfCounted(&destroyed), module);
        EXPECT_EQ(module->getInstanceCount(), 1);
        EXPECT_EQ(wrapper->asUnknown()->addRef(), 2u); // outer's answer
        EXPECT_EQ(wrapper->asUnknown()->release(), 1u);
        void* answer = nullptr;
        EXPECT_EQ(wrapper->asUnknown()->queryInterface(SelfCounted::kIID, &answer), cmresult::kOk);
        EXPECT_EQ(answer, wrapper->getOuter());
        static_cast<IUnknown*>(answer)->release();

        auto* copy = static_cast<CmDelegatingUnknown*>(wrapper->clone());
        EXPECT_EQ(module->getInstanceCount(), 2);
        EXPECT_TRUE(copy->isEqual(wrapper));
        CmDelegatingUnknown unowned;
        EXPECT_FALSE(copy->isEqual(&unowned));
        copy->release();
        EXPECT_EQ(destroyed, 0);
        wrapper->release();
    }
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(module->getInstanceCount(), 0);
    module->releaseInstance(nullptr); // a stray release never drives the count below 0
    EXPECT_EQ(module->getInstanceCount(), 0);
    EXPECT_EQ(module->getRetainCount(), 1); // the wrappers gave their module references back
    module->release();
}

TEST(CmUID, IsASharedIdThatClonesItsBytes)
{
    CmUID id(0x739A30DB, 0x22644812, 0x8FE9297A, 0x89EEF4FC);
    FRef<CmUID> copy = FRef<CmUID>::adopt(static_cast<CmUID*>(id.clone()));
    EXPECT_EQ(static_cast<const FUID&>(*copy), static_cast<const FUID&>(id));
    EXPECT_EQ(copy->getRetainCount(), 1);
    EXPECT_FALSE(copy->isEqual(&id)); // root identity
    EXPECT_TRUE(id.isKindOf("FShared"));
}
