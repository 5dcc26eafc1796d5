// Every container made by class name answers the type tests of its whole class chain.
#include <gtest/gtest.h>

#include <vector>

#include "frame/base/fclassregistry.h"

TEST(ContainerKinds, CreatedByNameWithTheirWholeChain)
{
    const std::vector<std::vector<const char*>> chains = {
        {"CmDictionary", "CmDLinkedList", "CmContainer", "FShared", "CmObject"},
        {"CmBTreeDictionary", "CmBTree", "CmContainer", "FShared", "CmObject"},
        {"CmHashDictionary", "CmHashTable", "CmContainer", "FShared", "CmObject"},
        {"CmArray", "CmContainer", "FShared", "CmObject"},
        {"CmOrderedArray", "CmContainer", "FShared", "CmObject"},
        {"CmStack", "CmLinkedList", "CmContainer", "FShared", "CmObject"},
    };
    for (const auto& chain : chains) {
        CmObject* object = FClassRegistry::get()->createObject(chain[0]);
        ASSERT_NE(object, nullptr) << chain[0];
        EXPECT_TRUE(object->isClass(chain[0]));
        for (const char* name : chain)
            EXPECT_TRUE(object->isKindOf(name)) << chain[0] << " is a " << name;
        EXPECT_FALSE(object->isKindOf("CmLinkedList") && chain[1] != std::string("CmLinkedList")) << chain[0];
        CmObject* copy = object->clone();
        EXPECT_TRUE(copy->isClass(chain[0]));
        copy->release();
        object->release();
    }
}
