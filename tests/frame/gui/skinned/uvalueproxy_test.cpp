// The value proxy: a control bound to it follows the value it is re-pointed to, changes reach the
// proxy's dependents with their codes, and a value that dies leaves the proxy answering neutrally.
#include <gtest/gtest.h>

#include <vector>

#include "frame/base/fdependencies.h"
#include "frame/base/fref.h"
#include "frame/gui/controls/uvaluebox.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/ukeytable.h"
#include "frame/values/uvalue.h"
#include "frame/values/uvalueproxy.h"

namespace {

// Records the codes it hears from one sender.
class Listener : public CmObject {
public:
    void update(CmObject*, int32_t code) override { codes.push_back(code); }
    std::vector<int32_t> codes;
};

// Records the user changes that reach a bound target.
class Target : public CmObject {
public:
    void update(CmObject* sender, int32_t code) override
    {
        if (code == 1)
            senders.push_back(sender);
    }
    std::vector<CmObject*> senders;
};

bool pressUp(UValueBox& box)
{
    UKeyCode key;
    key.set(0, UKeys::kUp, 0);
    return box.onKeyDown(key);
}

} // namespace

// A slider is the control this is for; any control bound to a value shows the same binding, so a
// value box stands in for it here.
TEST(UValueProxy, ControlFollowsTheValueTheProxyIsRepointedTo)
{
    auto a = FRef<UIntValue>::adopt(new UIntValue(0, 100));
    auto b = FRef<UIntValue>::adopt(new UIntValue(0, 100));
    a->setValue(10);
    b->setValue(70);
    auto proxy = FRef<UValueProxy>::adopt(new UValueProxy(a.get()));
    UValueBox box(URect(0, 0, 60, 20), 0, proxy.get(), nullptr, 0);
    FDependencies::flushDeferred();
    EXPECT_EQ(box.getValue(), 10);

    Listener listener;
    proxy->addDependent(&listener);
    proxy->setValueObject(b.get());
    FDependencies::flushDeferred();
    EXPECT_EQ(listener.codes, std::vector<int32_t>{1});
    EXPECT_EQ(box.getValue(), 70);

    ASSERT_TRUE(pressUp(box));
    EXPECT_EQ(b->getValue(), 71);
    EXPECT_EQ(a->getValue(), 10);
    EXPECT_EQ(a->getRetainCount(), 1) << "the old value's reference went back";

    FDependencies::flushDeferred();
    listener.codes.clear();
    proxy->setValueObject(b.get());
    FDependencies::flushDeferred();
    EXPECT_TRUE(listener.codes.empty()) << "the same value again announces nothing";
    proxy->removeDependent(&listener);
}

TEST(UValueProxy, ChangesOfTheValueReachTheProxysDependentsWithTheirCode)
{
    auto a = FRef<UIntValue>::adopt(new UIntValue(0, 10));
    auto proxy = FRef<UValueProxy>::adopt(new UValueProxy(a.get()));
    Listener listener;
    proxy->addDependent(&listener);
    FDependencies::flushDeferred();
    listener.codes.clear();
    a->CmObject::changed(5);
    EXPECT_EQ(listener.codes, std::vector<int32_t>{5});
    proxy->removeDependent(&listener);
}

TEST(UValueProxy, TargetGoesThroughToTheValueAndIsTakenOverFromTheNext)
{
    Target target;
    Target other;
    auto a = FRef<UIntValue>::adopt(new UIntValue(0, 10));
    auto b = FRef<UIntValue>::adopt(new UIntValue(0, 10));
    b->setTarget(&other, 7);
    auto proxy = FRef<UValueProxy>::adopt(new UValueProxy(a.get()));
    proxy->setTarget(&target, 3);
    EXPECT_EQ(a->getTarget(), &target);
    EXPECT_EQ(a->getTag(), 3);

    proxy->setUserValue(4);
    EXPECT_EQ(target.senders, std::vector<CmObject*>{a.get()}) << "a user change of the value itself";

    proxy->setValueObject(b.get());
    EXPECT_EQ(proxy->getTarget(), &other);
    EXPECT_EQ(proxy->getTag(), 7);
    EXPECT_EQ(a->getTarget(), &target) << "the old value keeps its binding";
    a->setTarget(nullptr, 0);
    b->setTarget(nullptr, 0);
}

TEST(UValueProxy, AValueThatDiesLeavesTheProxyAnsweringNeutrally)
{
    auto proxy = FRef<UValueProxy>::adopt(new UValueProxy());
    EXPECT_EQ(proxy->getValueObject(), nullptr);
    {
        UIntValue b(5, 50); // dies while the proxy holds it
        b.setValue(20);
        proxy->setValueObject(&b);
        EXPECT_EQ(proxy->getMax(), 50);
        EXPECT_TRUE(proxy->isEnabled());
    }
    EXPECT_EQ(proxy->getValueObject(), nullptr);
    struct Reader {
        const char* name;
        int32_t answer;
        int32_t expected;
    };
    const Reader readers[] = {
        {"getMax", proxy->getMax(), 1},          {"getMin", proxy->getMin(), 0},
        {"clamp", proxy->clamp(9), 0},           {"isEnabled", proxy->isEnabled(), 0},
        {"isFlag2000", proxy->isFlag2000(), 0},  {"isFlag8000", proxy->isFlag8000(), 1},
        {"getStyle", proxy->getStyle(), 0},      {"isEditing", proxy->isEditing(), 0},
    };
    for (const Reader& reader : readers)
        EXPECT_EQ(reader.answer, reader.expected) << reader.name;
    EXPECT_EQ(proxy->getNormalized(), 0.0f);
    proxy->setUserValue(3); // nothing to change, nothing to crash
    CmCString text("kept");
    proxy->getText(text);
    EXPECT_STREQ(text.getText(), "kept");
}
