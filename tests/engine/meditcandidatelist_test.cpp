// The candidate list counts what its flags say and removes only the first pair of an event.
#include <gtest/gtest.h>

#include "engine/mcontext.h"
#include "engine/meditcandidatelist.h"
#include "testevents.h"

TEST(MEditCandidateList, CountsWhatItsFlagsSay)
{
    TestEvent event(1.0);
    auto* context = new MContext;
    {
        MEditCandidateList plain(0, 4);
        plain.add(&event, context);
        EXPECT_EQ(context->getRetainCount(), 1);
        EXPECT_EQ(event.getRetainCount(), 1);
    }
    MEditCandidateList holding(MEditCandidateList::kHoldsContexts | MEditCandidateList::kHoldsEvents);
    holding.add(&event, context);
    holding.add(&event, nullptr);
    EXPECT_EQ(context->getRetainCount(), 2);
    EXPECT_EQ(event.getRetainCount(), 3);
    context->release(); // the list keeps it alive
    MEditCandidateList taker(MEditCandidateList::kHoldsContexts | MEditCandidateList::kHoldsEvents);
    taker.takeFrom(holding);
    EXPECT_EQ(holding.getCount(), 0);
    ASSERT_EQ(taker.getCount(), 2);
    EXPECT_EQ(taker.getContext(0)->getRetainCount(), 1);
    EXPECT_TRUE(taker.remove(&event));
    ASSERT_EQ(taker.getCount(), 1);
    EXPECT_EQ(taker.getContext(0), nullptr); // the first pair went
    EXPECT_TRUE(taker.remove(&event));
    EXPECT_FALSE(taker.remove(&event));
    EXPECT_EQ(event.getRetainCount(), 1);
}
