// Class tests by type: isKindOf<T>(), isClass<T>() and the checked cast fCast<T> over the class
// objects.
#include <gtest/gtest.h>

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"

namespace {

class KindBase : public FShared {
    OX_CLASS(KindBase, FShared)
};

class KindDerived : public KindBase {
    OX_CLASS(KindDerived, KindBase)
};

class KindOther : public FShared {
    OX_CLASS(KindOther, FShared)
};

// A registered class below an unregistered one, and another of the same name in a different scope
// (the typed tests tell them apart; the tests by name cannot).
class KindRegistered : public KindDerived {
    OX_CLASS(KindRegistered, KindDerived)
};

namespace elsewhere {
class KindBase : public FShared {
    OX_CLASS(KindBase, FShared)
};
OX_UNREGISTERED_CLASS(KindBase)
} // namespace elsewhere

OX_UNREGISTERED_CLASS(KindBase)
OX_UNREGISTERED_CLASS(KindDerived)
OX_UNREGISTERED_CLASS(KindOther)
OX_REGISTER_CLASS(KindRegistered, 0)

// No class information of its own: answers every test as its base does.
struct KindPlain : KindDerived {};

TEST(KindOf, TypedTestsFollowTheClassChainAndTheCastAnswersNullOtherwise)
{
    KindBase base;
    KindDerived derived;
    KindOther other;
    KindPlain plain;

    EXPECT_TRUE(derived.isKindOf<KindBase>());
    EXPECT_TRUE(derived.isKindOf<FShared>());
    EXPECT_TRUE(derived.isKindOf<CmObject>());
    EXPECT_FALSE(base.isKindOf<KindDerived>());
    EXPECT_FALSE(other.isKindOf<KindBase>());
    EXPECT_TRUE(plain.isKindOf<KindDerived>());
    // Through a pointer to the root, the test still sees the object's own class.
    const CmObject* root = &derived;
    EXPECT_TRUE(root->isKindOf<KindDerived>());
    // The typed and the named test agree: names read from files still work.
    EXPECT_TRUE(root->isKindOf("KindBase"));

    CmObject* objects[] = {&base, &derived, &other, &plain, nullptr};
    const KindBase* asBase[] = {&base, &derived, nullptr, &plain, nullptr};
    const KindDerived* asDerived[] = {nullptr, &derived, nullptr, &plain, nullptr};
    for (size_t i = 0; i < std::size(objects); ++i) {
        EXPECT_EQ(fCast<KindBase>(objects[i]), asBase[i]) << i;
        EXPECT_EQ(fCast<KindDerived>(objects[i]), asDerived[i]) << i;
        const CmObject* constant = objects[i];
        EXPECT_EQ(fCast<KindDerived>(constant), asDerived[i]) << i;
    }
}

TEST(KindOf, TypedTestsCompareClassObjectsNotNames)
{
    KindDerived derived;
    KindRegistered registered;
    elsewhere::KindBase namesake;
    const CmObject* root = &registered;

    // Registered below unregistered: the chain of class objects runs through the unregistered ones.
    EXPECT_TRUE(root->isKindOf<KindDerived>());
    EXPECT_TRUE(root->isKindOf<KindBase>());
    EXPECT_TRUE(root->isKindOf<FShared>());
    EXPECT_FALSE(root->isKindOf<KindOther>());
    EXPECT_TRUE(root->isClass<KindRegistered>());
    EXPECT_FALSE(root->isClass<KindDerived>());
    EXPECT_TRUE(derived.isClass<KindDerived>());
    EXPECT_FALSE(derived.isClass<KindBase>());

    // The same name in another scope is another class.
    EXPECT_TRUE(namesake.isKindOf("KindBase"));
    EXPECT_FALSE(namesake.isKindOf<::KindBase>());
    EXPECT_EQ(fCast<::KindBase>(&namesake), nullptr);
    EXPECT_FALSE(derived.isKindOf<elsewhere::KindBase>());

    // A class object answers tests by name for the class it describes, but it is not an object of
    // that class: the typed tests and the cast see an FClass.
    CmObject* classObject = const_cast<FClass*>(&KindRegistered::classObject());
    EXPECT_TRUE(classObject->isKindOf("KindRegistered"));
    // By name through the unregistered classes between (an archive checks a stored class so).
    EXPECT_TRUE(classObject->isKindOf("FShared"));
    EXPECT_FALSE(classObject->isKindOf("KindOther"));
    // Its parent, as the registry and stored files know it, is the nearest registered ancestor.
    ASSERT_NE(KindRegistered::classObject().getParent(), nullptr);
    EXPECT_STREQ(KindRegistered::classObject().getParent()->getName(), "FShared");
    EXPECT_FALSE(classObject->isKindOf<KindDerived>());
    EXPECT_EQ(fCast<KindRegistered>(classObject), nullptr);
    EXPECT_TRUE(classObject->isKindOf<FClass>());
}

} // namespace
