// Checks shared by the tests of registered classes: found by name, with the expected parent, and made
// by name as an object of that class.
#pragma once

#include <gtest/gtest.h>

#include "frame/base/cmobject.h"
#include "frame/base/fclass.h"
#include "frame/base/fclassregistry.h"

namespace classtesting {

// The object made by name, handed to the caller with its reference (null, with a failure recorded, when
// the class is missing or cannot be made).
inline CmObject* makeByName(const char* name, const char* parent)
{
    SCOPED_TRACE(name);
    const FClass* found = FClassRegistry::get()->find(name);
    EXPECT_NE(found, nullptr);
    if (!found)
        return nullptr;
    EXPECT_NE(found->getParent(), nullptr);
    if (found->getParent()) {
        EXPECT_STREQ(found->getParent()->getName(), parent);
    }
    CmObject* made = found->createObject();
    EXPECT_NE(made, nullptr);
    if (made) {
        EXPECT_TRUE(made->isClass(name));
    }
    return made;
}

} // namespace classtesting
