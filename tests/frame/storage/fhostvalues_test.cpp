// A plug-in's value made by the host services: types, reads and writes, string lists and listeners.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/base/fhostinterfaces.h"

namespace {

// A plug-in's listener object: counts its references and records what it was told.
struct Listener : CmValueListenerInterface {
    int32_t queryInterface(const uint8_t* iid, void** object) override
    {
        if (cmSameIID(iid, kCmValueListenerIID) || cmSameIID(iid, kCmUnknownIID)) {
            addRef();
            *object = this;
            return cmresult::kOk;
        }
        *object = nullptr;
        return cmresult::kNoInterface;
    }
    uint32_t addRef() override { return static_cast<uint32_t>(++count); }
    uint32_t release() override { return static_cast<uint32_t>(--count); }
    int32_t findValue(const char*, CmValueInterface** value) override
    {
        *value = nullptr;
        return cmresult::kFalse;
    }
    int32_t valueChanged(CmValueInterface* value, int32_t tag) override
    {
        heard.push_back(tag);
        if (log)
            log->push_back(name);
        lastValue = value ? value->getValue() : -99;
        return cmresult::kOk;
    }

    int count = 1;
    std::vector<int32_t> heard;
    std::vector<std::string>* log = nullptr;
    std::string name;
    int32_t lastValue = 0;
};

// Answers no listener interface.
struct Stranger : IUnknown {
    int32_t queryInterface(const uint8_t*, void** object) override
    {
        *object = nullptr;
        return cmresult::kNoInterface;
    }
    uint32_t addRef() override { return 1; }
    uint32_t release() override { return 1; }
};

CmValueInterface* newValue()
{
    return FHostApplication::get().asServices()->createValue();
}

CmValueSourceInterface* sourceOf(CmValueInterface* value)
{
    void* object = nullptr;
    EXPECT_EQ(value->queryInterface(kCmValueSourceIID.data(), &object), cmresult::kOk);
    return static_cast<CmValueSourceInterface*>(object);
}

} // namespace

TEST(FHostValue, WithoutAValueReadsAreZeroAndWritesDoNothing)
{
    CmValueInterface* value = newValue();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->createValue(4), cmresult::kFalse);
    EXPECT_EQ(value->createValue(-1), cmresult::kFalse);
    value->setValue(5);
    value->setMax(9);
    EXPECT_EQ(value->getValue(), 0);
    EXPECT_EQ(value->getMax(), 0);
    EXPECT_EQ(value->getMin(), 0);
    char text[CmValueInterface::kTextSize] = "untouched";
    value->getText(text);
    EXPECT_STREQ(text, "untouched");
    EXPECT_FALSE(value->setStringAt(0, "x"));
    EXPECT_EQ(value->countStrings(), 0);
    EXPECT_EQ(value->release(), 0u);
}

TEST(FHostValue, TypesAndTheirValues)
{
    CmValueInterface* number = newValue();
    ASSERT_EQ(number->createValue(CmValueInterface::kInteger), cmresult::kOk);
    EXPECT_EQ(number->createValue(CmValueInterface::kSwitch), cmresult::kFalse); // the first type stays
    EXPECT_EQ(number->getMax(), 1);
    number->setMax(100);
    number->setMin(-10);
    number->setValue(42);
    EXPECT_EQ(number->getValue(), 42);
    number->setValue(500);
    EXPECT_EQ(number->getValue(), 100);
    char text[CmValueInterface::kTextSize];
    number->getText(text);
    EXPECT_STREQ(text, "100");
    number->setText("-4");
    EXPECT_EQ(number->getValue(), -4);
    EXPECT_FALSE(number->containsString("x"));
    number->release();

    CmValueInterface* words = newValue();
    ASSERT_EQ(words->createValue(CmValueInterface::kText), cmresult::kOk);
    words->setText(std::string(200, 'w').c_str());
    words->getText(text);
    EXPECT_EQ(std::string(text), std::string(127, 'w'));
    // A cut never splits a character.
    words->setText((std::string(126, 'a') + "\xC3\xA9").c_str());
    words->getText(text);
    EXPECT_EQ(std::string(text), std::string(126, 'a'));
    words->release();
}

TEST(FHostValue, StringListsTellTheListenersOnly)
{
    CmValueInterface* list = newValue();
    ASSERT_EQ(list->createValue(CmValueInterface::kStringList), cmresult::kOk);
    void* object = nullptr;
    EXPECT_EQ(list->queryInterface(kCmStringListValueIID.data(), &object), cmresult::kOk);
    EXPECT_EQ(object, static_cast<void*>(list));
    list->release();

    Listener owner, other;
    list->setListener(&owner, 7);
    CmValueSourceInterface* source = sourceOf(list);
    EXPECT_EQ(source->addListener(&other), cmresult::kOk);

    const char* texts[] = {"Low", "Mid", "High", nullptr};
    list->setStrings(texts);
    list->addString("Top");
    EXPECT_EQ(list->countStrings(), 4);
    EXPECT_TRUE(list->containsString("Mid"));
    EXPECT_FALSE(list->containsString("mid"));
    EXPECT_TRUE(list->setStringAt(1, "Middle"));
    EXPECT_FALSE(list->setStringAt(9, "x"));
    EXPECT_TRUE(list->removeStringAt(0));
    EXPECT_FALSE(list->removeStringAt(-1));
    EXPECT_EQ(other.heard.size(), 6u);
    EXPECT_TRUE(owner.heard.empty());

    list->setText("High");
    EXPECT_EQ(list->getValue(), 1);
    EXPECT_EQ(owner.heard, std::vector<int32_t>{7});
    EXPECT_EQ(other.heard.back(), 7);
    char text[CmValueInterface::kTextSize];
    list->getText(text);
    EXPECT_STREQ(text, "High");

    list->removeAll();
    EXPECT_EQ(list->countStrings(), 0);
    source->release();
    EXPECT_EQ(list->release(), 0u);
    EXPECT_EQ(other.count, 1); // the list's reference went with the object
}

TEST(FHostValue, ChangesReachOwnerFirstThenListenersInOrder)
{
    CmValueInterface* value = newValue();
    value->createValue(CmValueInterface::kInteger);
    value->setMax(10);
    std::vector<std::string> log;
    Listener owner, first, second;
    owner.log = first.log = second.log = &log;
    owner.name = "owner";
    first.name = "first";
    second.name = "second";
    value->setListener(&owner, 3);
    CmValueSourceInterface* source = sourceOf(value);
    source->addListener(&first);
    source->addListener(&second);
    EXPECT_EQ(owner.count, 1); // not retained
    EXPECT_EQ(first.count, 2);

    value->setValue(6);
    EXPECT_EQ(log, (std::vector<std::string>{"owner", "first", "second"}));
    EXPECT_EQ(second.lastValue, 6);
    value->setValue(6); // no change, nothing told
    EXPECT_EQ(log.size(), 3u);

    source->release();
    value->release();
}

TEST(FHostValue, AddAndRemoveListeners)
{
    CmValueInterface* value = newValue();
    value->createValue(CmValueInterface::kSwitch);
    CmValueSourceInterface* source = sourceOf(value);
    Listener twice;
    Stranger stranger;
    EXPECT_EQ(source->addListener(&stranger), cmresult::kInvalidArgument);
    EXPECT_EQ(source->addListener(nullptr), cmresult::kInvalidArgument);
    EXPECT_EQ(source->addListener(&twice), cmresult::kOk);
    EXPECT_EQ(source->addListener(&twice), cmresult::kOk);
    EXPECT_EQ(twice.count, 3);

    value->setValue(1);
    EXPECT_EQ(twice.heard.size(), 2u);

    EXPECT_EQ(source->removeListener(&twice), cmresult::kOk);
    EXPECT_EQ(source->removeListener(&twice), cmresult::kOk);
    EXPECT_EQ(source->removeListener(&twice), cmresult::kFalse);
    EXPECT_EQ(source->removeListener(&stranger), cmresult::kInvalidArgument);
    EXPECT_EQ(twice.count, 1);
    source->release();
    value->release();
}
