// The attribute list a plug-in creates by class id: kinds, removal and copying.
#include <gtest/gtest.h>

#include <string>

#include "frame/base/fhostclasses.h"
#include "frame/base/fhostinterfaces.h"

namespace {

CmAttributesInterface* newAttributes()
{
    if (!FHostClassEntry::createInstance(kCmLanguageIID.data()))
        registerFHostClasses();
    IUnknown* unknown = FHostClassEntry::createInstance(kCmAttributesIID.data());
    if (!unknown)
        return nullptr;
    void* object = nullptr;
    unknown->queryInterface(kCmAttributesIID.data(), &object);
    unknown->release();
    return static_cast<CmAttributesInterface*>(object);
}

} // namespace

TEST(FHostAttributes, EachKindIsReadOnlyAsItself)
{
    CmAttributesInterface* list = newAttributes();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isEmpty());
    EXPECT_TRUE(list->setInt("Count", int64_t(1) << 40));
    EXPECT_TRUE(list->setFloat("Gain", -0.5));
    EXPECT_TRUE(list->setString("Name", "Echo"));
    EXPECT_TRUE(list->setString("Digits", "12"));
    EXPECT_FALSE(list->isEmpty());

    int64_t number = -1;
    double real = -1;
    EXPECT_TRUE(list->getInt("Count", &number));
    EXPECT_EQ(number, int64_t(1) << 40);
    EXPECT_TRUE(list->getFloat("Gain", &real));
    EXPECT_EQ(real, -0.5);
    EXPECT_STREQ(list->getString("Name"), "Echo");

    // A text of digits is still a text.
    number = -1;
    EXPECT_FALSE(list->getInt("Digits", &number));
    EXPECT_EQ(number, -1);
    EXPECT_EQ(list->getIntValue("Digits"), 0);
    EXPECT_FALSE(list->getFloat("Count", &real));
    EXPECT_EQ(list->getFloatValue("Name"), 0.0);
    EXPECT_EQ(list->getString("Count"), nullptr);
    EXPECT_EQ(list->getString("Missing"), nullptr);
    EXPECT_EQ(list->getIntValue("Count"), int64_t(1) << 40);
    EXPECT_EQ(list->getFloatValue("Gain"), -0.5);

    // Setting another kind replaces the attribute.
    EXPECT_TRUE(list->setFloat("Count", 2.5));
    EXPECT_FALSE(list->getInt("Count", &number));
    EXPECT_EQ(list->getFloatValue("Count"), 2.5);

    EXPECT_FALSE(list->setInt(nullptr, 1));
    EXPECT_FALSE(list->getInt("Count", nullptr));
    EXPECT_FALSE(list->contains(nullptr));
    EXPECT_EQ(list->release(), 0u);
}

TEST(FHostAttributes, RemoveAndCopy)
{
    CmAttributesInterface* from = newAttributes();
    CmAttributesInterface* to = newAttributes();
    from->setInt("A", 1);
    from->setFloat("B", 2.0);
    from->setString("C", "three");
    EXPECT_TRUE(from->contains("B"));
    EXPECT_TRUE(from->remove("B"));
    EXPECT_FALSE(from->remove("B"));
    EXPECT_FALSE(from->contains("B"));
    from->setFloat("D", 4.0);

    to->setString("A", "old");
    EXPECT_EQ(from->copyTo(to), 3);
    EXPECT_EQ(to->getIntValue("A"), 1);
    EXPECT_STREQ(to->getString("C"), "three");
    EXPECT_EQ(to->getFloatValue("D"), 4.0);
    EXPECT_EQ(from->copyTo(nullptr), 0);

    EXPECT_TRUE(from->remove("A"));
    EXPECT_TRUE(from->remove("C"));
    EXPECT_TRUE(from->remove("D"));
    EXPECT_TRUE(from->isEmpty());
    EXPECT_EQ(from->copyTo(to), 0);
    from->release();
    to->release();
}
