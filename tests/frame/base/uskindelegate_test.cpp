// Skin delegates: the defaults, the forwarder with and without a target, and the chain's answers,
// reference count and ownership of its members.
#include <gtest/gtest.h>

#include <vector>

#include "frame/base/fmessage.h"
#include "frame/base/uskindelegate.h"

namespace {

// Stand-ins for the skin's types: only their addresses are compared.
int gSlots[8];
template <class T>
T* fake(int index)
{
    return reinterpret_cast<T*>(&gSlots[index]);
}

// A delegate with fixed answers that records what it was asked.
struct Member : USkinDelegate {
    CmObject* owner = nullptr;
    int32_t answer = 0;
    UValue* value = nullptr;
    bool flag = false;
    UView* view = nullptr;
    bool replaceView = false; // checkView answers `view` instead of its argument
    int asked = 0;
    int retains = 0;
    int releases = 0;
    std::vector<intptr_t> notified;

    void retainDelegate() override { ++retains; }
    void releaseDelegate() override { ++releases; }
    CmObject* getOwner() override { return owner; }
    int32_t handleMessage(FMessage&) override { return ++asked, answer; }
    UValue* getValue(const char*) override { return ++asked, value; }
    bool hasFlag(const char*) override { return ++asked, flag; }
    USkinDelegate* getSubDelegate(const char*) override { return this; }
    UView* createView(UIViewTemplate*, void*) override { return ++asked, view; }
    UView* checkView(UView* v, UIViewTemplate*) override { return ++asked, replaceView ? view : v; }
    void notify(intptr_t a, intptr_t b) override { notified.insert(notified.end(), {a, b}); }
};

// Answers only the one operation every delegate must.
struct Minimal : USkinDelegate {
    UValue* getValue(const char*) override { return nullptr; }
};

TEST(SkinDelegate, DefaultsAnswerNothing)
{
    Minimal delegate;
    FMessage message(1);
    delegate.retainDelegate();
    delegate.releaseDelegate();
    EXPECT_EQ(delegate.getOwner(), nullptr);
    EXPECT_EQ(delegate.handleMessage(message), 0);
    EXPECT_FALSE(delegate.hasFlag("x"));
    EXPECT_EQ(delegate.getSubDelegate("x"), nullptr);
    EXPECT_EQ(delegate.createView(fake<UIViewTemplate>(0), nullptr), nullptr);
    EXPECT_EQ(delegate.checkView(fake<UView>(1), fake<UIViewTemplate>(0)), fake<UView>(1));
}

TEST(SkinDelegate, ForwarderPassesToItsTargetOrAnswersNeutrally)
{
    FMessage message(1);
    USkinDelegateForwarder forwarder;
    EXPECT_EQ(forwarder.getOwner(), nullptr);
    EXPECT_EQ(forwarder.handleMessage(message), 0);
    EXPECT_EQ(forwarder.getValue("a"), nullptr);
    EXPECT_FALSE(forwarder.hasFlag("a"));
    EXPECT_EQ(forwarder.createView(fake<UIViewTemplate>(0), nullptr), nullptr);
    EXPECT_EQ(forwarder.checkView(fake<UView>(1), nullptr), fake<UView>(1));
    forwarder.retainDelegate();
    forwarder.releaseDelegate();
    forwarder.notify(1, 2);

    Member target;
    target.owner = reinterpret_cast<CmObject*>(fake<int>(2));
    target.answer = 7;
    target.value = fake<UValue>(3);
    target.flag = true;
    target.view = fake<UView>(4);
    target.replaceView = true;
    forwarder.setTarget(&target);
    EXPECT_EQ(forwarder.getOwner(), target.owner);
    EXPECT_EQ(forwarder.handleMessage(message), 7);
    EXPECT_EQ(forwarder.getValue("a"), fake<UValue>(3));
    EXPECT_TRUE(forwarder.hasFlag("a"));
    EXPECT_EQ(forwarder.createView(nullptr, nullptr), fake<UView>(4));
    EXPECT_EQ(forwarder.checkView(fake<UView>(1), nullptr), fake<UView>(4));
    EXPECT_EQ(forwarder.getSubDelegate("a"), nullptr); // never passed on
    forwarder.retainDelegate();
    forwarder.releaseDelegate();
    forwarder.notify(5, 6);
    EXPECT_EQ(target.retains, 1);
    EXPECT_EQ(target.releases, 1);
    EXPECT_EQ(target.notified, (std::vector<intptr_t>{5, 6}));
}

TEST(SkinDelegateChain, EmptyChainAnswersNeutrally)
{
    USkinDelegateChain chain;
    FMessage message(1);
    EXPECT_EQ(chain.getCount(), 0);
    EXPECT_EQ(chain.getOwner(), nullptr);
    EXPECT_EQ(chain.handleMessage(message), 0);
    EXPECT_EQ(chain.getValue("a"), nullptr);
    EXPECT_FALSE(chain.hasFlag("a"));
    EXPECT_EQ(chain.createView(nullptr, nullptr), nullptr);
    EXPECT_EQ(chain.checkView(fake<UView>(1), nullptr), fake<UView>(1));
    chain.notify(1, 2);
}

TEST(SkinDelegateChain, AsksMembersInOrderUntilOneAnswers)
{
    Member first, second, third;
    first.owner = reinterpret_cast<CmObject*>(fake<int>(0));
    second.answer = 3;
    second.value = fake<UValue>(5);
    second.flag = true;
    second.view = fake<UView>(6);
    third.answer = 4;
    third.value = fake<UValue>(7);
    USkinDelegateChain chain(&first);
    chain.addDelegate(&second);
    chain.addDelegate(&third);
    chain.addDelegate(nullptr); // ignored
    EXPECT_EQ(chain.getCount(), 3);

    FMessage message(1);
    EXPECT_EQ(chain.getOwner(), first.owner);
    EXPECT_EQ(chain.handleMessage(message), 3);
    EXPECT_EQ(chain.getValue("recordState"), fake<UValue>(5));
    EXPECT_TRUE(chain.hasFlag("a"));
    EXPECT_EQ(chain.createView(nullptr, nullptr), fake<UView>(6));
    EXPECT_EQ(third.asked, 0); // the second member answered each question
    EXPECT_EQ(chain.getSubDelegate("a"), nullptr);

    chain.notify(8, 9); // to every member
    for (Member* member : {&first, &second, &third})
        EXPECT_EQ(member->notified, (std::vector<intptr_t>{8, 9}));

    // checkView: the first member that answers something other than the view wins, even null.
    first.replaceView = true;
    first.view = fake<UView>(2);
    second.replaceView = true;
    second.view = nullptr;
    second.asked = 0;
    EXPECT_EQ(chain.checkView(fake<UView>(1), nullptr), fake<UView>(2));
    EXPECT_EQ(second.asked, 0);
    first.replaceView = false;
    EXPECT_EQ(chain.checkView(fake<UView>(1), nullptr), nullptr); // the second drops it

    chain.removeDelegate(&first);
    EXPECT_EQ(chain.getOwner(), nullptr); // now the second member's owner
    EXPECT_EQ(chain.getCount(), 2);
}

TEST(SkinDelegateChain, CountsReferencesAndOwnsMembersWhenAsked)
{
    Member a, b;
    {
        // A non-owning chain never touches its members' counts.
        auto* chain = new USkinDelegateChain(&a, false);
        chain->addDelegate(&b);
        chain->removeDelegate(&b);
        chain->releaseDelegate(); // count 1 -> deleted
        EXPECT_EQ(a.retains + a.releases + b.retains + b.releases, 0);
    }

    auto* chain = new USkinDelegateChain(&a, true);
    chain->addDelegate(&b);
    chain->addDelegate(&b); // held twice, retained twice
    EXPECT_EQ(a.retains, 1);
    EXPECT_EQ(b.retains, 2);
    chain->removeDelegate(&b); // its first entry
    EXPECT_EQ(b.releases, 1);
    chain->removeDelegate(&b);
    chain->removeDelegate(&b); // not held any more: nothing
    EXPECT_EQ(b.releases, 2);
    chain->addDelegate(&b);

    chain->retainDelegate();
    EXPECT_EQ(chain->getRetainCount(), 2);
    chain->releaseDelegate();
    EXPECT_EQ(a.releases, 0);
    chain->releaseDelegate(); // deleted: each member released once
    EXPECT_EQ(a.releases, 1);
    EXPECT_EQ(b.releases, 3);
}

} // namespace
