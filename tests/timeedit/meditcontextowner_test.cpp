// The edit context owner: which context is current and which gets activated, finding the context of
// an event, and walking each node's events once.
#include <gtest/gtest.h>

#include "engine/meditcontext.h"
#include "timeviewfixture.h"

namespace {

// Counts activations; an edit context or a plain one.
template <class Base>
class CountingContext : public Base {
public:
    CountingContext(MRoot* root, MDataNode* node) : Base(root, node) {}
    void setActive(bool active, bool second) override
    {
        (active ? activated : deactivated) += 1;
        Base::setActive(active, second);
    }
    int activated = 0;
    int deactivated = 0;
};

} // namespace

TEST(MEditContextOwner, CurrentContextAndActivation)
{
    TestTimeEditor editor;
    auto first = fAdopt(new CountingContext<MEditContext>(editor.root.get(), editor.node.get()));
    auto second = fAdopt(new CountingContext<MContext>(editor.root.get(), editor.node.get()));
    auto outside = fAdopt(new CountingContext<MEditContext>(editor.root.get(), editor.node.get()));
    TestNoteView view(URect(0, 0, 100, 100), first.get(), nullptr);
    view.addContext(second.get());
    EXPECT_EQ(view.getEvent(), editor.root.get()); // the root, not the context's own event

    view.setContext(first.get()); // already current: nothing happens
    EXPECT_EQ(first->activated + first->deactivated, 0);
    view.setContext(second.get());
    EXPECT_EQ(first->deactivated, 1);
    EXPECT_EQ(second->activated, 1);
    EXPECT_EQ(view.getContext(), second.get());
    view.setContext(outside.get()); // a plain current context stays active; the list is unchanged
    EXPECT_EQ(second->deactivated, 0);
    EXPECT_EQ(outside->activated, 1);
    EXPECT_EQ(view.getContext(), second.get());
    EXPECT_EQ(view.countContexts(), 2);

    // Both contexts show one node: its events are visited once, with the first context.
    editor.addNote(1.0, 1.0, 60);
    editor.addNote(2.0, 1.0, 61);
    std::vector<std::pair<MEvent*, MContext*>> events;
    EXPECT_TRUE(view.collectAllEvents(events));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].second, second.get());
    EXPECT_EQ(view.findContextFor(events[1].first), second.get());
    EXPECT_TRUE(view.removeContext(second.get()));
    EXPECT_FALSE(view.removeContext(second.get()));
    EXPECT_EQ(view.getContext(), first.get());
}
