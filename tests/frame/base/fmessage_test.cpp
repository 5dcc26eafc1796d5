// Messages: ids from names, typed attributes and copies.
#include <gtest/gtest.h>

#include "frame/base/cmstring.h"
#include "frame/base/fclassregistry.h"
#include "frame/base/fmessage.h"
#include "messagetestsupport.h"

namespace {

TEST(Message, IdsFromNames)
{
    struct Case {
        const char* name;
        int32_t id;
    };
    for (const Case& c : {Case{"A", 5065}, Case{"AB", 25326}, Case{"\xE9", 4977}, Case{"", 0}, Case{nullptr, 0}}) {
        FMessage message(c.name);
        EXPECT_EQ(message.getId(), c.id) << (c.name ? c.name : "null");
        EXPECT_TRUE(message.isName(c.name));
        EXPECT_TRUE(message.isId(c.id));
    }
    // Long names wrap in 32 bits rather than overflow.
    FMessage longName("a long message name that goes well beyond sixteen characters");
    EXPECT_EQ(static_cast<uint32_t>(longName.getId()), FMessage::hashName("a long message name that goes well beyond sixteen characters"));
    EXPECT_FALSE(FMessage("Before Close").isName("before close"));
    EXPECT_EQ(FMessage(1001).getId(), 1001);
    EXPECT_EQ(FMessage().getId(), 0);
}

TEST(Message, TypedAttributes)
{
    FMessage message(1);
    MessageProbe held;
    EXPECT_TRUE(message.setInt("Int", -1));
    EXPECT_TRUE(message.setFloat("Float", 0.5f));
    EXPECT_TRUE(message.setObject("Object", &held, false));

    EXPECT_EQ(message.getInt("Int"), -1);
    EXPECT_EQ(message.getFloat("Float"), 0.5f);
    EXPECT_EQ(message.getObject("Object"), &held);
    // Missing entries and entries of another kind answer 0 or null.
    EXPECT_EQ(message.getInt("Missing"), 0);
    EXPECT_EQ(message.getInt("Float"), 0);
    EXPECT_EQ(message.getInt("Object"), 0);
    EXPECT_EQ(message.getFloat("Int"), 0.0f);
    EXPECT_EQ(message.getObject("Int"), nullptr);
    // The integer is kept as 64 bits, sign-extended.
    EXPECT_EQ(message.getAttributes().find(FMessage::hashName("Int"))->getInt64(), -1);

    // A setter replaces the entry of the same key, kind included.
    EXPECT_TRUE(message.setInt("Float", 7));
    EXPECT_EQ(message.getInt("Float"), 7);
    EXPECT_EQ(message.getFloat("Float"), 0.0f);

    // A null object removes the entry; removing twice fails the second time.
    EXPECT_TRUE(message.setObject("Object", nullptr, false));
    EXPECT_EQ(message.getObject("Object"), nullptr);
    EXPECT_EQ(message.getAttributes().find(FMessage::hashName("Object")), nullptr);
    EXPECT_TRUE(message.removeAttribute("Int"));
    EXPECT_FALSE(message.removeAttribute("Int"));
    EXPECT_FALSE(FMessage(2).removeAttribute("Int")); // no table at all
}

TEST(Message, ObjectsOwnedOrHeld)
{
    MessageProbe::destroyed = 0;
    MessageProbe held;
    {
        FMessage message(1);
        message.setObject("Owned", new MessageProbe, true);
        message.setObject("Held", &held, false);
        auto* text = new CmString("text");
        message.setObject("Text", text, true);
        EXPECT_STREQ(static_cast<CmString*>(message.getObject("Text"))->getText(), "text");
    }
    EXPECT_EQ(MessageProbe::destroyed, 1); // the owned probe only; the held one is still alive

    // Replacing an owned object releases the old one.
    FMessage message(1);
    message.setObject("Owned", new MessageProbe, true);
    message.setObject("Owned", &held, false);
    EXPECT_EQ(MessageProbe::destroyed, 2);
}

TEST(Message, CopiesCloneEntriesButNotTransientOnes)
{
    MessageProbe::destroyed = 0;
    MessageProbe held;
    auto* source = new FMessage("Copy me");
    source->setInt("Int", 3);
    source->setObject("Owned", new MessageProbe, true);
    source->setObject("Held", &held, false);
    source->getAttributes().setInt64(FMessage::hashName("Transient"), 9, true);

    auto* copy = static_cast<FMessage*>(source->clone());
    EXPECT_EQ(copy->getId(), source->getId());
    EXPECT_EQ(copy->getRetainCount(), 1);
    EXPECT_EQ(copy->getInt("Int"), 3);
    EXPECT_EQ(copy->getObject("Held"), &held);
    EXPECT_NE(copy->getObject("Owned"), nullptr);
    EXPECT_NE(copy->getObject("Owned"), source->getObject("Owned")); // an owned object is cloned
    EXPECT_EQ(copy->getAttributes().find(FMessage::hashName("Transient")), nullptr);
    EXPECT_EQ(source->getInt("Transient"), 9);

    source->release();
    EXPECT_EQ(MessageProbe::destroyed, 1);
    copy->release();
    EXPECT_EQ(MessageProbe::destroyed, 2);

    // No table is made for a message without entries.
    FMessage empty(5);
    FMessage emptyCopy(empty);
    EXPECT_EQ(emptyCopy.getAttributes().items, nullptr);
}

TEST(Message, RegisteredAndCreatableByName)
{
    CmObject* made = FClassRegistry::get()->find("FMessage")->createObject();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->isKindOf("FShared"));
    EXPECT_EQ(static_cast<FMessage*>(made)->getId(), 0);
    made->release();
}

} // namespace
