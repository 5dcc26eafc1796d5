// The host class table, adapters, providers and deferred registrations.
#include <gtest/gtest.h>

#include "frame/base/cmhostwrapper.h"
#include "frame/base/fhostclasses.h"

namespace {

// Ids used by these tests only, so the process-wide tables hold nothing else under them.
constexpr CmIID kTwiceID = cmMakeIID(0x11111111, 0x2222, 0x3333, 0x0000000000000001);
constexpr CmIID kNullID = cmMakeIID(0x11111111, 0x2222, 0x3333, 0x0000000000000002);
constexpr CmIID kAdapterID = cmMakeIID(0x11111111, 0x2222, 0x3333, 0x0000000000000003);
constexpr CmIID kUnknownID = cmMakeIID(0x11111111, 0x2222, 0x3333, 0x00000000000000FF);

struct Counted : CmStaticInterface<CmListWindowInterface, kCmListWindowIID> {
    int32_t open(const char*) override { return 0; }
    int32_t show(bool) override { return 0; }
    int32_t addString(const char*) override { return 0; }
    int32_t removeAll() override { return 0; }
    int32_t countStrings() override { return 0; }
};
Counted first, second;
int laterCalls = 0;

IUnknown* makeFirst() { return &first; }
IUnknown* makeSecond() { ++laterCalls; return &second; }
IUnknown* makeNull() { return nullptr; }
CmObject* makeAdapter() { return new CmObject; }

IUnknown* acceptsShared(CmObject* object) { return object && object->isKindOf("FShared") ? &first : nullptr; }
IUnknown* acceptsAll(CmObject* object) { return object ? &second : nullptr; }

int deferredRuns = 0;
void deferredOne() { ++deferredRuns; }

} // namespace

TEST(FHostClassEntry, FirstRegistrationDecidesEvenWhenItsFactoryGivesNull)
{
    ASSERT_TRUE(FHostClassEntry::registerClass(kTwiceID.data(), &makeFirst));
    ASSERT_TRUE(FHostClassEntry::registerClass(kTwiceID.data(), &makeSecond));
    ASSERT_TRUE(FHostClassEntry::registerClass(kNullID.data(), &makeNull));
    ASSERT_TRUE(FHostClassEntry::registerClass(kNullID.data(), &makeSecond));

    EXPECT_EQ(FHostClassEntry::createInstance(kTwiceID.data()), static_cast<IUnknown*>(&first));
    EXPECT_EQ(FHostClassEntry::createInstance(kNullID.data()), nullptr);
    EXPECT_EQ(laterCalls, 0);
    EXPECT_EQ(FHostClassEntry::createInstance(kUnknownID.data()), nullptr);
    EXPECT_EQ(FHostClassEntry::createInstance(nullptr), nullptr);
}

TEST(FHostClassEntry, AdaptersAreNewObjectsForTheCaller)
{
    FHostClassEntry::registerAdapter(kAdapterID.data(), &makeAdapter);
    std::unique_ptr<CmObject> adapter(FHostClassEntry::createAdapter(kAdapterID.data()));
    EXPECT_NE(adapter, nullptr);
    EXPECT_EQ(FHostClassEntry::createAdapter(kUnknownID.data()), nullptr);
    // The host class table is a different table.
    EXPECT_EQ(FHostClassEntry::createInstance(kAdapterID.data()), nullptr);
}

TEST(FHostClassEntry, ProvidersAnswerInRegistrationOrder)
{
    FHostClassEntry::registerProvider(&acceptsShared);
    FHostClassEntry::registerProvider(&acceptsAll);
    FShared shared;
    CmObject plain;
    EXPECT_EQ(FHostClassEntry::createInterfaceFor(&shared), static_cast<IUnknown*>(&first));
    EXPECT_EQ(FHostClassEntry::createInterfaceFor(&plain), static_cast<IUnknown*>(&second));
    EXPECT_EQ(FHostClassEntry::createInterfaceFor(nullptr), nullptr);
}

TEST(FHostClassEntry, DeferredRegistrationsRunOnceThenANewListStarts)
{
    deferredRuns = 0;
    FHostClassEntry::deferRegistration(&deferredOne);
    FHostClassEntry::deferRegistration(&deferredOne);
    FHostClassEntry::runDeferredRegistrations();
    EXPECT_EQ(deferredRuns, 2);
    FHostClassEntry::runDeferredRegistrations();
    EXPECT_EQ(deferredRuns, 2);
    FHostClassEntry::deferRegistration(&deferredOne);
    FHostClassEntry::runDeferredRegistrations();
    EXPECT_EQ(deferredRuns, 3);
}

TEST(FHostClassEntry, EntriesCompareByIdAndClone)
{
    FHostClassEntry a(kTwiceID.data(), nullptr);
    FHostClassEntry b(kTwiceID.data(), reinterpret_cast<void*>(&makeFirst));
    FHostClassEntry c(kNullID.data(), nullptr);
    EXPECT_TRUE(a.isEqual(&b));
    EXPECT_FALSE(a.isEqual(&c));
    std::unique_ptr<CmObject> copy(b.clone());
    EXPECT_TRUE(copy->isEqual(&a));
    EXPECT_EQ(static_cast<FHostClassEntry*>(copy.get())->factory(), b.factory());
}
