// Edit contexts: listed while they live, found by event and node, and keeping their parent alive.
#include <gtest/gtest.h>

#include "collect/cmlinkedlist.h"
#include "engine/meditcontext.h"
#include "engine/mdatanode.h"
#include "engine/mpartevent.h"
#include "engine/mpartnode.h"
#include "engine/mroot.h"
#include "engine/mtrackevent.h"
#include "testroot.h"
#include "engine/mlistnode.h"
#include "testevents.h"
#include "frame/base/fref.h"

TEST(MEditContext, ListedWhileAliveAndCountsItsParent)
{
    TestEvent event(2.0, 1.0);
    event.setOffset(0.5);
    auto* node = new MListNode("Lane");
    auto* parent = new MEditContext(nullptr, node);
    EXPECT_EQ(MEditContext::findForNode(node), parent);
    auto* child = new MEditContext(parent, &event);
    EXPECT_EQ(child->getParent(), parent);
    EXPECT_EQ(child->getRememberedOffset(), 0.5);
    parent->release(); // the child keeps it
    EXPECT_EQ(MEditContext::findForNode(node), parent);
    {
        FRef<MEditContext> copy = FRef<MEditContext>::adopt(new MEditContext(*child));
        CmLinkedList found;
        EXPECT_TRUE(MEditContext::collectForEvent(&event, found));
        EXPECT_EQ(found.getCount(), 2);
    }
    child->release();
    EXPECT_EQ(MEditContext::findForNode(node), nullptr);
    CmLinkedList none;
    EXPECT_FALSE(MEditContext::collectForEvent(&event, none));
    node->release();
}

namespace {

// A project with track "Keys": parts "One" at 2 s and "Two" at 8 s, a note at 1 s inside "One";
// edit contexts down to the note.
struct EditChain {
    EditChain() : root(fAdopt(new MRoot(nullptr, "Song"))), song(root.get())
    {
        one = song.part;
        two = new MPartEvent;
        two->setStart(8.0);
        two->setLength(4.0);
        auto* node = new MPartNode("Two");
        two->setNode(node);
        node->release();
        song.track->getNode()->insertEvent(two);
        note = new TestEvent(1.0, 0.5);
        one->getNode()->insertEvent(note);
        rootContext = new MEditContext(root.get());
        trackContext = new MEditContext(rootContext, song.track);
        oneContext = new MEditContext(trackContext, one);
        twoContext = new MEditContext(trackContext, two);
        noteContext = new MEditContext(oneContext, note);
    }
    ~EditChain()
    {
        for (MEditContext* context : {noteContext, twoContext, oneContext, trackContext, rootContext})
            if (context)
                context->release();
    }
    // Moves the note from part "One" into part "Two" at the same local start.
    void moveNote()
    {
        one->getNode()->removeEvent(note);
        one->getNode()->setFlags(MDataNode::kEventsChanged);
        two->getNode()->insertEvent(note);
    }

    FRef<MRoot> root;
    SmallSong song;
    MPartEvent* one;
    MPartEvent* two;
    TestEvent* note;
    MEditContext* rootContext;
    MEditContext* trackContext;
    MEditContext* oneContext;
    MEditContext* twoContext;
    MEditContext* noteContext;
};

} // namespace

TEST(MEditContext, FollowsItsEventIntoAPartThatHasAnEditContext)
{
    EditChain chain;
    EXPECT_DOUBLE_EQ(chain.noteContext->getOrigin().getValueIn(TTimeDomain::seconds()), 3.0);
    chain.moveNote();
    ChangeCounter changes(chain.noteContext);
    chain.noteContext->update(chain.root.get(), 1);
    EXPECT_EQ(chain.noteContext->getParent(), chain.twoContext);
    EXPECT_DOUBLE_EQ(chain.noteContext->getOrigin().getValueIn(TTimeDomain::seconds()), 9.0);
    EXPECT_EQ(changes.count, 1);

    // Without an edit context on the new part the old parent stays.
    EditChain alone;
    alone.twoContext->release();
    alone.twoContext = nullptr;
    alone.moveNote();
    alone.noteContext->update(alone.root.get(), 1);
    EXPECT_EQ(alone.noteContext->getParent(), alone.oneContext);
}

TEST(MEditContext, AnnouncesAMovedOriginOrOffsetOnly)
{
    EditChain chain;
    ChangeCounter changes(chain.noteContext);
    chain.noteContext->update(chain.root.get(), 1);
    EXPECT_EQ(changes.count, 0) << "nothing moved";

    // The part moved: a root change re-derives the context below it.
    chain.one->setStart(4.0);
    chain.one->getNode()->extendRange(0.0, 1.0, true);
    chain.oneContext->refresh();
    chain.noteContext->update(chain.root.get(), 1);
    EXPECT_DOUBLE_EQ(chain.noteContext->getOrigin().getValueIn(TTimeDomain::seconds()), 5.0);
    EXPECT_EQ(changes.count, 1);

    // Any other sender only compares the offset.
    chain.note->setOffset(0.25);
    chain.noteContext->update(chain.song.track, 1);
    EXPECT_EQ(changes.count, 2);
    EXPECT_DOUBLE_EQ(chain.noteContext->getRememberedOffset(), 0.25);
    chain.noteContext->update(chain.song.track, 1);
    EXPECT_EQ(changes.count, 2);
}
