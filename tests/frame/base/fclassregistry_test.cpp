// The class registry: classes of the library found and created by name alone, aliases, exact
// names, and the iterator over the classes of one kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "frame/base/fclass.h"
#include "frame/base/fclassregistry.h"
#include "support/testlabels.h"

namespace {

class AliasTarget : public FShared {
    OX_CLASS(AliasTarget, FShared)
};
OX_REGISTER_CLASS(AliasTarget, 3)
FClass gAlias(const_cast<FClass&>(AliasTarget::classObject()), "Alias Target");

class NotCreatable : public CmObject {
    OX_CLASS(NotCreatable, CmObject)
};
OX_UNREGISTERED_CLASS(NotCreatable)

std::vector<std::string> namesOf(CmIterator* iterator, bool backwards = false)
{
    CmAutoPtr<CmIterator> guard(iterator);
    std::vector<std::string> names;
    if (backwards)
        iterator->last();
    while (!iterator->isDone()) {
        CmObject* classObject = backwards ? iterator->previous() : iterator->next();
        names.push_back(static_cast<FClass*>(classObject)->getName());
    }
    return names;
}

OXBEAM_TEST_LABEL(threaded, "FClassRegistry.LibraryClassesAreFoundAndCreatedByNameAlone");
TEST(FClassRegistry, LibraryClassesAreFoundAndCreatedByNameAlone)
{
    FClassRegistry* registry = FClassRegistry::get();
    ASSERT_NE(registry, nullptr);
    for (const char* name : {"CmLinkedList", "CmDLinkedList", "CmStack", "CmArray", "CmOrderedArray", "CmBTree",
                             "CmBTreeDictionary", "CmIDLinkedList", "CmILinkedList", "CmIDLink", "CmILink",
                             "CmAssociation", "FShared", "FThreadShared", "CmObject"}) {
        const FClass* classObject = registry->find(name);
        ASSERT_NE(classObject, nullptr) << name;
        EXPECT_STREQ(classObject->getName(), name);
        CmObject* object = registry->createObject(name);
        ASSERT_NE(object, nullptr) << name;
        EXPECT_STREQ(object->getClassName(), name);
        EXPECT_EQ(&object->getClass(), classObject);
        object->release();
    }
    EXPECT_TRUE(registry->isKindOf("CmBTree"));
    EXPECT_TRUE(registry->isKindOf("CmContainer"));
    EXPECT_EQ(registry->createObject("CmContainer"), nullptr); // abstract: no factory
    EXPECT_EQ(registry->createObject("No Such Class"), nullptr);
    EXPECT_EQ(registry->find(static_cast<const char*>(nullptr)), nullptr);
}

TEST(FClassRegistry, NamesAreExactAndCaseSensitive)
{
    FClassRegistry* registry = FClassRegistry::get();
    for (const char* name : {"cmlinkedlist", "CMLINKEDLIST", "CmLinkedList ", " CmLinkedList", "CmLinked", ""})
        EXPECT_EQ(registry->find(name), nullptr) << '"' << name << '"';
    EXPECT_EQ(registry->find("NotCreatable"), nullptr); // an empty class object is not registered
    EXPECT_FALSE(registry->containsObject(&NotCreatable::classObject()));
    NotCreatable object;
    EXPECT_TRUE(object.isKindOf("CmObject"));
}

TEST(FClassRegistry, AliasCreatesTheSameClassAndBecomesItsPersistentName)
{
    FClassRegistry* registry = FClassRegistry::get();
    const FClass& target = AliasTarget::classObject();
    EXPECT_EQ(registry->find("Alias Target"), &gAlias);
    EXPECT_EQ(registry->find("AliasTarget"), &target);
    EXPECT_STREQ(target.getName(), "AliasTarget");
    EXPECT_STREQ(target.getPersistentName(), "Alias Target");
    EXPECT_EQ(target.getVersion(), 3);
    for (const char* name : {"Alias Target", "AliasTarget"}) {
        CmObject* object = registry->createObject(name);
        ASSERT_NE(object, nullptr) << name;
        EXPECT_TRUE(object->isClass("AliasTarget"));
        object->release();
    }
    // The alias knows only its own name.
    EXPECT_TRUE(gAlias.isKindOf("Alias Target"));
    EXPECT_FALSE(gAlias.isKindOf("FShared"));
    EXPECT_TRUE(target.isKindOf("FShared"));
}

TEST(FClassRegistry, IteratorYieldsExactlyTheClassesOfTheKindInRegistryOrder)
{
    FClassRegistry* registry = FClassRegistry::get();
    const std::vector<std::string> all = namesOf(registry->createIterator());
    ASSERT_EQ(static_cast<int32_t>(all.size()), registry->getCount());
    for (size_t i = 1; i < all.size(); ++i)
        EXPECT_LE(registry->find(all[i - 1].c_str())->compare(registry->find(all[i].c_str())), 0);

    for (const char* kind : {"CmContainer", "FShared", "CmObject", "CmLinkedList"}) {
        std::vector<std::string> expected;
        for (const std::string& name : all)
            if (registry->find(name.c_str())->isKindOf(kind))
                expected.push_back(name);
        EXPECT_EQ(namesOf(registry->createIterator(kind)), expected) << kind;
        std::vector<std::string> backwards = namesOf(registry->createIterator(kind), true);
        std::reverse(backwards.begin(), backwards.end());
        EXPECT_EQ(backwards, expected) << kind;
    }

    const std::vector<std::string> containers = namesOf(registry->createIterator("CmContainer"));
    const std::set<std::string> found(containers.begin(), containers.end());
    const std::set<std::string> expected = {"CmContainer",    "CmLinkedList",      "CmDLinkedList",  "CmStack",
                                            "CmArray",        "CmOrderedArray",    "CmBTree",        "CmBTreeDictionary",
                                            "CmIDLinkedList", "CmILinkedList",     "FClassRegistry"};
    for (const std::string& name : expected)
        EXPECT_TRUE(found.count(name)) << name;
    EXPECT_FALSE(found.count("CmAssociation"));
    EXPECT_FALSE(found.count("FShared"));
    EXPECT_FALSE(found.count("Alias Target"));

    EXPECT_TRUE(namesOf(registry->createIterator("")).empty());
    EXPECT_TRUE(namesOf(registry->createIterator(static_cast<const char*>(nullptr))).empty());
    EXPECT_TRUE(namesOf(registry->createIterator("No Such Kind")).empty());
}

TEST(FClassRegistry, TakesNamedClassObjectsOnly)
{
    FClassRegistry local;
    CmObject plain;
    FClass empty;
    EXPECT_FALSE(local.add(&plain));
    EXPECT_FALSE(local.add(&empty));
    EXPECT_FALSE(local.add(nullptr));
    EXPECT_TRUE(local.add(const_cast<FClass*>(&AliasTarget::classObject())));
    EXPECT_EQ(local.getCount(), 1);
    EXPECT_EQ(local.find("AliasTarget"), &AliasTarget::classObject());
}

} // namespace
