// Tests of actions: attributes as tagged values, sub-action trees, the order of the work, copies,
// dispatch and enable queries, descriptions and the dump.
#include <gtest/gtest.h>

#include <sstream>

#include "actiontesting.h"
#include "collect/cmlinkedlist.h"
#include "frame/base/fclass.h"
#include "frame/base/fclassregistry.h"
#include "frame/base/fmessenger.h"
#include "frame/base/fref.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gcommandhandlers.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udesktop.h"
#include "support/classtesting.h"

using namespace actiontesting;

namespace {

// A plain (not reference-counted) object that counts how many of it are alive.
class CountedObject : public CmObject {
public:
    CountedObject() { ++alive; }
    CountedObject(const CountedObject& other) : CmObject(other) { ++alive; }
    ~CountedObject() override { --alive; }
    CmObject* clone() const override { return new CountedObject(*this); }
    static inline int alive = 0;
};

class CategoryFilter : public GActionFilter {
public:
    explicit CategoryFilter(const char* category) : category_(category) {}
    bool matches(GAction* action) override { return action->getCategory().compare(category_) == 0; }

private:
    const char* category_;
};

GAction* makeAction(const char* category, CmObject* target = nullptr)
{
    auto* action = new GAction(category, "Name");
    action->setTarget(target);
    return action;
}

} // namespace

TEST(GActionAttributes, IntegersAndPointersKeepTheirKind)
{
    FRef<GAction> action = FRef<GAction>::adopt(new GAction("Edit", "Cut"));
    FRef<CmString> text = FRef<CmString>::adopt(new CmString("x"));

    // An integer that looks like an address is never handed out as a pointer.
    action->addInt("Value", 0x1000);
    EXPECT_EQ(action->getObject("Value"), nullptr);
    EXPECT_EQ(action->getInt("Value"), 0x1000);

    // A pointer keeps all its bits and is never read as an integer.
    action->addObject("Text", text.get(), false);
    EXPECT_EQ(action->getObject("Text"), text.get());
    EXPECT_EQ(action->getInt("Text"), 0);

    // Switching kinds in place: an owned object is released when it becomes an integer.
    action->setObject("Value", text.get(), true);
    EXPECT_EQ(text->getRetainCount(), 2);
    EXPECT_EQ(action->getObject("Value"), text.get());
    action->setInt("Value", -7);
    EXPECT_EQ(text->getRetainCount(), 1);
    EXPECT_EQ(action->getInt("Value"), -7);
    EXPECT_EQ(action->getObject("Value"), nullptr);

    EXPECT_EQ(action->getInt("Missing"), 0);
    EXPECT_EQ(action->getObject("Missing"), nullptr);
    EXPECT_FALSE(action->removeAttribute("Missing"));
}

TEST(GActionAttributes, OwnedObjectsAreRetainedUntilTheAttributeGoes)
{
    FRef<CmString> first = FRef<CmString>::adopt(new CmString("a"));
    FRef<CmString> second = FRef<CmString>::adopt(new CmString("b"));
    FRef<GAction> action = FRef<GAction>::adopt(new GAction("Edit", "Cut"));

    action->addObject("Item", first.get(), true);
    EXPECT_EQ(first->getRetainCount(), 2);
    action->setObject("Item", first.get(), true); // same object, same way: nothing changes
    EXPECT_EQ(first->getRetainCount(), 2);
    action->setObject("Item", first.get(), false); // no longer owned
    EXPECT_EQ(first->getRetainCount(), 1);
    action->setObject("Item", second.get(), true);
    EXPECT_EQ(second->getRetainCount(), 2);
    EXPECT_EQ(first->getRetainCount(), 1);
    EXPECT_TRUE(action->removeAttribute("Item"));
    EXPECT_EQ(second->getRetainCount(), 1);

    action->addObject("Item", second.get(), true);
    action->clearAttributes();
    EXPECT_EQ(second->getRetainCount(), 1);
    EXPECT_EQ(action->getAttributes().getCount(), 0);
}

TEST(GActionAttributes, FirstOfANameCountsAndRemovalTakesIt)
{
    FRef<CmString> text = FRef<CmString>::adopt(new CmString("x"));
    FRef<GAction> action = FRef<GAction>::adopt(new GAction("Edit", "Cut"));
    action->addObject("Both", text.get(), false);
    action->addInt("Both", 42);

    EXPECT_EQ(action->getInt("Both"), 0); // the object attribute comes first
    EXPECT_TRUE(action->removeAttribute("Both"));
    EXPECT_EQ(action->getInt("Both"), 42);
    EXPECT_EQ(action->getObject("Both"), nullptr);

    action->setInt("Both", 43); // only the value changes
    EXPECT_EQ(action->getAttributes().getCount(), 1);
    EXPECT_EQ(action->getInt("Both"), 43);
    EXPECT_EQ(action->getInt("both"), 0); // names compare exactly
}

TEST(GActionCopies, DuplicateLeavesTargetAndSubActionsBehind)
{
    std::vector<std::string> log;
    LoggingTarget target("T", log);
    FRef<CmString> shared = FRef<CmString>::adopt(new CmString("s"));
    const int aliveBefore = CountedObject::alive;
    auto* plain = new CountedObject;

    FRef<GAction> action = FRef<GAction>::adopt(makeAction("Edit", &target));
    action->setTitle("Cut Notes");
    action->setReversible(true);
    action->addObject("Shared", shared.get(), true);
    action->addObject("Plain", plain, true); // a plain object: the attribute becomes its owner
    action->addInt("Count", 3);
    action->addSubAction(makeAction("Sub", &target));

    FRef<GAction> copy = FRef<GAction>::adopt(action->duplicate());
    EXPECT_EQ(copy->getRetainCount(), 1);
    EXPECT_STREQ(copy->getCategory().getText(), "Edit");
    EXPECT_STREQ(copy->getName().getText(), "Name");
    EXPECT_STREQ(copy->getTitle().getText(), "Cut Notes");
    EXPECT_EQ(copy->getTarget(), nullptr);
    EXPECT_FALSE(copy->isReversible());
    EXPECT_EQ(copy->countSubActions(true), 0);
    EXPECT_EQ(copy->getInt("Count"), 3);
    EXPECT_EQ(copy->getObject("Shared"), shared.get()); // shared, one more reference
    EXPECT_EQ(shared->getRetainCount(), 3);
    EXPECT_NE(copy->getObject("Plain"), plain); // a plain owned object is cloned
    EXPECT_EQ(CountedObject::alive, aliveBefore + 2);

    copy.reset();
    action.reset();
    EXPECT_EQ(CountedObject::alive, aliveBefore);
    EXPECT_EQ(shared->getRetainCount(), 1);
}

TEST(GActionCopies, CloneIsDeep)
{
    std::vector<std::string> log;
    LoggingTarget target("T", log);
    FRef<GAction> action = FRef<GAction>::adopt(makeAction("Top", &target));
    action->setReversible(true);
    auto* sub = makeAction("Sub", &target);
    sub->addSubAction(makeAction("Leaf"));
    action->addSubAction(sub);
    action->addInt("Count", 5);

    FRef<GAction> copy = FRef<GAction>::adopt(static_cast<GAction*>(action->clone()));
    EXPECT_EQ(copy->getRetainCount(), 1);
    EXPECT_TRUE(copy->isReversible());
    EXPECT_EQ(copy->getTarget(), &target);
    EXPECT_EQ(copy->getInt("Count"), 5);
    ASSERT_EQ(copy->countSubActions(true), 2);
    auto* copiedSub = static_cast<GAction*>(copy->getSubActions().at(0));
    EXPECT_NE(copiedSub, sub);
    EXPECT_STREQ(copiedSub->getCategory().getText(), "Sub");
    EXPECT_STREQ(static_cast<GAction*>(copiedSub->getSubActions().at(0))->getCategory().getText(), "Leaf");
}

TEST(GActionTree, CountFindCollect)
{
    // A(B(C), D)
    FRef<GAction> a = FRef<GAction>::adopt(makeAction("A"));
    auto* b = makeAction("B");
    auto* c = makeAction("C");
    auto* d = makeAction("D");
    b->addSubAction(c);
    a->addSubAction(b);
    a->addSubAction(d);

    EXPECT_EQ(a->countSubActions(false), 2);
    EXPECT_EQ(a->countSubActions(true), 3);
    EXPECT_EQ(b->countSubActions(false), 1);

    CategoryFilter findC("C");
    CategoryFilter findA("A");
    EXPECT_EQ(a->findSubAction(findC), c);
    EXPECT_EQ(a->findSubAction(findA), nullptr); // only descendants are searched

    CmLinkedList collected;
    a->collectSubActions(collected);
    ASSERT_EQ(collected.getCount(), 3);
    EXPECT_EQ(collected.at(0), b);
    EXPECT_EQ(collected.at(1), c);
    EXPECT_EQ(collected.at(2), d);

    EXPECT_FALSE(a->hasTarget());
    AnsweringReceiver target;
    c->setTarget(&target);
    EXPECT_TRUE(a->hasTarget());
    EXPECT_TRUE(a->refersTo(&target));
    EXPECT_FALSE(d->refersTo(&target));
    EXPECT_FALSE(a->refersTo(nullptr));
}

TEST(GActionTree, RemovingALeafTakesParentsLeftWithoutTarget)
{
    struct Case {
        bool middleHasTarget;
        int countAfter; // direct sub-actions of A left after removing C from A(B(C))
    };
    for (const Case& test : {Case{false, 0}, Case{true, 1}}) {
        SCOPED_TRACE(test.middleHasTarget);
        AnsweringReceiver target;
        FRef<GAction> a = FRef<GAction>::adopt(makeAction("A"));
        auto* b = makeAction("B", test.middleHasTarget ? &target : nullptr);
        FRef<GAction> c = FRef<GAction>::adopt(makeAction("C", &target));
        c->retain(); // one reference for the tree, one kept here
        b->addSubAction(c.get());
        a->addSubAction(b);

        EXPECT_TRUE(a->removeSubAction(c.get()));
        EXPECT_EQ(c->getRetainCount(), 1);
        EXPECT_EQ(a->countSubActions(false), test.countAfter);
        EXPECT_FALSE(a->removeSubAction(c.get()));
    }
    FRef<GAction> empty = FRef<GAction>::adopt(makeAction("E"));
    EXPECT_FALSE(empty->removeSubAction(empty.get()));
}

TEST(GActionWork, SubActionsComeBeforeTheTarget)
{
    std::vector<std::string> log;
    LoggingTarget a("A", log), b("B", log), top("Top", log);
    FRef<GAction> action = FRef<GAction>::adopt(makeAction("Edit", &top));
    action->addSubAction(makeAction("Edit", &a));
    action->addSubAction(makeAction("Edit", &b));

    action->perform();
    action->undo();
    action->redo();
    const std::vector<std::string> expected{"A do",   "B do",   "Top do",   "B undo", "A undo",
                                            "Top undo", "A redo", "B redo", "Top redo"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(top.lastAction, action.get());
    EXPECT_TRUE(action->isReversible());
}

TEST(GActionWork, OnlyWhatCanBeUndoneStays)
{
    std::vector<std::string> log;
    struct Case {
        const char* name;
        bool withTarget, targetMarks, subMarks;
        bool reversible;
        int subsLeft;
    };
    const Case cases[] = {
        {"target that does not mark", true, false, false, false, 0},
        {"target that marks", true, true, false, true, 0},
        {"no target, subs not reversible", false, false, false, false, 0},
        {"no target, a reversible sub", false, false, true, true, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        LoggingTarget top("Top", log, test.targetMarks);
        LoggingTarget marking("Sub", log, true);
        LoggingTarget refusing("Sub", log, false);
        FRef<GAction> action = FRef<GAction>::adopt(makeAction("Edit", test.withTarget ? &top : nullptr));
        action->addSubAction(makeAction("Edit", &refusing));
        if (test.subMarks)
            action->addSubAction(makeAction("Edit", &marking));
        EXPECT_TRUE(action->perform());
        EXPECT_EQ(action->isReversible(), test.reversible);
        EXPECT_EQ(action->countSubActions(false), test.subsLeft);
    }
}

class GActionDispatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        controller_.setApplication(&application);
        UDesktop::setFrontPanel(&panel);
        UDesktop::setFrontWindow(&window);
        GCommandHandlers::addHandler(&first);
        GCommandHandlers::addHandler(&second);
    }
    void TearDown() override
    {
        GCommandHandlers::removeHandler(&first);
        GCommandHandlers::removeHandler(&second);
        UDesktop::setFrontPanel(nullptr);
        UDesktop::setFrontWindow(nullptr);
        controller_.setApplication(nullptr);
    }
    // Sets the answers of panel, window, first handler, second handler and application.
    void answers(int32_t p, int32_t w, int32_t h1, int32_t h2, int32_t app)
    {
        panel.answer = p;
        window.answer = w;
        first.answer = h1;
        second.answer = h2;
        application.answer = app;
    }
    // The receivers that saw the message id, in order of asking.
    std::string askedWith(int32_t id) const
    {
        std::string asked;
        const std::pair<const AnsweringReceiver*, char> all[] = {
            {&panel, 'P'}, {&window, 'W'}, {&first, '1'}, {&second, '2'}, {&application, 'A'}};
        for (const auto& [receiver, letter] : all)
            asked += receiver->count(id) ? std::string(1, letter) : "";
        return asked;
    }

    UController controller_;
    AnsweringReceiver panel, window, first, second, application;
};

TEST_F(GActionDispatch, FirstNonZeroAnswerEndsTheRequest)
{
    struct Case {
        int32_t p, w, h1, h2, app;
        int32_t result;
        const char* asked;
    };
    const Case cases[] = {
        {5, 1, 1, 1, 1, 5, "P"},          {0, -1, 1, 1, 1, -1, "PW"},
        {0, 0, 0, 3, 1, 3, "PW12"},       {0, 0, 0, 0, 0, 0, "PW12A"},
        {0, 0, 0, 0, 9, 9, "PW12A"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.asked);
        answers(test.p, test.w, test.h1, test.h2, test.app);
        for (AnsweringReceiver* receiver : {&panel, &window, &first, &second, &application})
            receiver->seen.clear();
        FRef<GAction> action = FRef<GAction>::adopt(new GAction("Edit", "Undo"));
        EXPECT_EQ(action->dispatch(), test.result);
        EXPECT_EQ(askedWith(kActionExecute), test.asked);
    }
}

TEST_F(GActionDispatch, RefusedWhileTheMessengerIsSuspended)
{
    answers(1, 1, 1, 1, 1);
    FMessenger::setSuspended(true);
    FRef<GAction> action = FRef<GAction>::adopt(new GAction("Edit", "Undo"));
    EXPECT_EQ(action->dispatch(), -1);
    EXPECT_TRUE(FMessenger::setSuspended(false)); // the state was put back as it was
    EXPECT_EQ(askedWith(kActionExecute), "");
    EXPECT_EQ(action->dispatch(), 1);
}

TEST_F(GActionDispatch, EnableQueryPassesThePanelBy)
{
    struct Case {
        int32_t p, w, h1, h2, app;
        bool enabled;
        const char* asked;
    };
    const Case cases[] = {
        {1, 0, 0, 0, 0, false, "W12A"}, {0, -2, 1, 1, 1, false, "W"},
        {0, 0, 0, 4, -1, true, "W12"},  {0, 0, 0, 0, 1, true, "W12A"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.asked);
        answers(test.p, test.w, test.h1, test.h2, test.app);
        for (AnsweringReceiver* receiver : {&panel, &window, &first, &second, &application})
            receiver->seen.clear();
        FRef<GAction> action = FRef<GAction>::adopt(new GAction("Edit", "Redo"));
        EXPECT_EQ(action->queryState(), test.enabled);
        EXPECT_EQ(askedWith(kActionQueryState), test.asked);
    }
}

TEST_F(GActionDispatch, WithoutWindowsOrHandlersTheApplicationAnswers)
{
    TearDown();
    controller_.setApplication(&application);
    FRef<GAction> action = FRef<GAction>::adopt(new GAction("Edit", "Redo"));
    EXPECT_EQ(action->dispatch(), 0);
    EXPECT_FALSE(action->queryState());
    application.answer = 2;
    EXPECT_EQ(action->dispatch(), 2);
    EXPECT_TRUE(action->queryState());
    EXPECT_TRUE(GCommandHandlers::addHandler(&first));
    EXPECT_FALSE(GCommandHandlers::addHandler(&first)); // registered once only
}

TEST(GActionDescription, TargetsAndSubActionsWriteIntoOneString)
{
    std::vector<std::string> log;
    LoggingTarget silent("Top", log), speaking("Sub", log);
    speaking.describes = true;
    FRef<GAction> action = FRef<GAction>::adopt(makeAction("Edit", &silent));
    action->addSubAction(makeAction("Edit", &speaking));
    CmString text;
    EXPECT_TRUE(action->getDescription(text));
    EXPECT_STREQ(text.getText(), "Sub");

    FRef<GAction> bare = FRef<GAction>::adopt(makeAction("Edit", &silent));
    EXPECT_FALSE(bare->getDescription(text));
}

TEST(GActionDump, ShowsTextsTargetAndAttributes)
{
    FRef<GAction> action = FRef<GAction>::adopt(new GAction("Edit", "Cut"));
    action->setTitle("Cut Notes");
    action->setReversible(true);
    action->addInt("Tag", 255);
    std::ostringstream out;
    action->dump(out);
    const std::string text = out.str();
    EXPECT_EQ(text.rfind("Action Edit-Cut Cut Notes Reversible\nNo Action Target\n", 0), 0u) << text;
    EXPECT_NE(text.find("Action Attribute - Tag: 0xff\n"), std::string::npos) << text;
}

TEST(GActionRegistry, ClassesAreMadeByNameWithTheirParents)
{
    struct Case {
        const char* name;
        const char* parent;
    };
    const Case cases[] = {
        {"GAction", "FShared"},
        {"GActionAttribute", "CmObject"},
        {"GActionProcessorBase", "FShared"},
        {"GActionProcessor", "GActionProcessorBase"},
        {"GFilteredActionProcessor", "GActionProcessorBase"},
        {"GCombinedActionProcessor", "GActionProcessorBase"},
    };
    for (const Case& test : cases) {
        FRef<CmObject> made = FRef<CmObject>::adopt(classtesting::makeByName(test.name, test.parent));
    }
    FRef<GAction> empty = FRef<GAction>::adopt(static_cast<GAction*>(FClassRegistry::get()->createObject("GAction")));
    EXPECT_TRUE(empty->getCategory().isEmpty());
    EXPECT_FALSE(empty->isReversible());
    EXPECT_EQ(empty->getRetainCount(), 1);
}
