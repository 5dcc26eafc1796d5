// The tempo and signature tracks in a root: their nodes take the musical domain of the two tracks
// while attached and seconds after, and the tracks' counts come back to their owner.
#include <gtest/gtest.h>

#include "engine/mroot.h"
#include "engine/msignaturetrackevent.h"
#include "engine/msignaturetracknode.h"
#include "engine/mtempotrackevent.h"
#include "engine/mtempotracknode.h"
#include "frame/base/fref.h"
#include "transport/ttime.h"

namespace {

TEST(TimeTracksInARoot, NodesConvertThroughBothTracksWhileAttached)
{
    FRef<MRoot> root = FRef<MRoot>::adopt(new MRoot);
    FRef<MTempoTrackEvent> tempo = FRef<MTempoTrackEvent>::adopt(new MTempoTrackEvent(120.0f));
    FRef<MSignatureTrackEvent> signature = FRef<MSignatureTrackEvent>::adopt(new MSignatureTrackEvent(3, 4));
    EXPECT_EQ(tempo->getTrackFlags() & 0x2, 0x2u);
    EXPECT_EQ(signature->getTrackFlags() & 0x2, 0x2u);
    EXPECT_FALSE(signature->canDuplicate());

    root->setInterfaces(&tempo->getInterface(), &signature->getInterface());
    tempo->setRoot(root.get());
    signature->setRoot(root.get());
    for (MDataNode* node : {static_cast<MDataNode*>(tempo->getTempoNode()),
                            static_cast<MDataNode*>(signature->getSignatureNode())}) {
        const TTimeDomain& domain = node->getDomainRef();
        ASSERT_TRUE(domain.isMusical());
        EXPECT_EQ(domain.getTempoTrack(), &tempo->getInterface());
        EXPECT_EQ(domain.getSignatureTrack(), &signature->getInterface());
        EXPECT_EQ(node->getRoot(), root.get());
        const TTime bar(domain, 1440.0); // one bar of 3/4
        EXPECT_DOUBLE_EQ(bar.getValueIn(TTimeDomain::seconds()), 1.5);
        EXPECT_EQ(domain.getSignatureTrack()->getBarLength(0), 1440.0);
    }
    tempo->setRoot(nullptr);
    signature->setRoot(nullptr);
    root->setInterfaces(nullptr, nullptr);
    EXPECT_FALSE(tempo->getTempoNode()->getDomainRef().isMusical());
    EXPECT_EQ(tempo->getRetainCount(), 1);
    EXPECT_EQ(signature->getRetainCount(), 1);
}

} // namespace
