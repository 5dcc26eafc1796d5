// Class tests by type: isKindOf<T>() and the checked cast fCast<T> over the class information.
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

OX_UNREGISTERED_CLASS(KindBase)
OX_UNREGISTERED_CLASS(KindDerived)
OX_UNREGISTERED_CLASS(KindOther)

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

} // namespace
