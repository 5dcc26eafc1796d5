// The panner registry's lookups: a channel's panner copy writing and reading its plug-in state, and
// plug-in instances found among panners and channel copies, the oldest entry first.
#include <gtest/gtest.h>

#include "aoperator/aoperator.h"
#include "aoperator/aopxyz.h"
#include "frame/base/fref.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fseekmode.h"
#include "zrtinterfaces/aneffect.h"
#include "zrtmixer/zrtchannel.h"

namespace {

// An operator with its plug-in open on the given instance record.
FRef<AOperator> openOperator(void* effect, int16_t program = 0)
{
    FRef<AOperator> op = fAdopt(new AOperator);
    FRef<ANEffect> node = fAdopt(new ANEffect("Panner"));
    node->setEffect(effect);
    op->setEffectNode(node.get());
    op->setProgram(program);
    return op;
}

int pluginA, pluginB, pluginC; // stand for plug-in instance records

} // namespace

TEST(AOpXYZ, AnEmptyRegistryFindsNothingAndLeavesTheStream)
{
    AOpXYZ registry;
    FRef<ZRTChannel> channel = fAdopt(new ZRTChannel("Audio 1"));
    FMemoryStream stream;
    EXPECT_FALSE(registry.hasEffect(&pluginA));
    EXPECT_EQ(registry.findChannelOfEffect(&pluginA), nullptr);
    EXPECT_FALSE(registry.writeChannelPannerState(channel.get(), stream));
    EXPECT_FALSE(registry.readChannelPannerState(channel.get(), stream));
    EXPECT_EQ(stream.getSize(), 0);
}

TEST(AOpXYZ, InstancesAreFoundAmongPannersButChannelsOnlyAmongCopies)
{
    AOpXYZ registry;
    FRef<ZRTChannel> one = fAdopt(new ZRTChannel("Audio 1"));
    FRef<ZRTChannel> two = fAdopt(new ZRTChannel("Audio 2"));
    FRef<AOperator> panner = openOperator(&pluginA);
    FRef<AOperator> closed = fAdopt(new AOperator); // no effect node yet
    registry.addPanner(panner.get());
    registry.addPanner(closed.get());
    EXPECT_TRUE(registry.hasEffect(&pluginA));
    EXPECT_EQ(registry.findChannelOfEffect(&pluginA), nullptr) << "a panner is no channel copy";
    EXPECT_FALSE(registry.hasEffect(nullptr)) << "an operator without a node never matches";

    FRef<AOperator> copyOne = openOperator(&pluginB);
    FRef<AOperator> copyTwo = openOperator(&pluginB);
    registry.setChannelPanner(one.get(), panner.get(), copyOne.get());
    registry.setChannelPanner(two.get(), panner.get(), copyTwo.get());
    EXPECT_TRUE(copyOne->isChannelCopy());
    EXPECT_EQ(registry.findChannelOfEffect(&pluginB), one.get()) << "the oldest entry wins";

    // Replacing a channel's panner drops its old entry: the instance now belongs to channel two.
    FRef<AOperator> newCopy = openOperator(&pluginC);
    registry.setChannelPanner(one.get(), panner.get(), newCopy.get());
    EXPECT_EQ(registry.findChannelOfEffect(&pluginB), two.get());
    EXPECT_EQ(registry.findChannelOfEffect(&pluginC), one.get());
    EXPECT_EQ(registry.findChannelPanner(one.get()), newCopy.get());
}

TEST(AOpXYZ, AChannelsCopyWritesAndReadsItsState)
{
    AOpXYZ registry;
    FRef<ZRTChannel> channel = fAdopt(new ZRTChannel("Audio 1"));
    FRef<ZRTChannel> other = fAdopt(new ZRTChannel("Audio 2"));
    FRef<AOperator> panner = openOperator(&pluginA);
    FRef<AOperator> copy = openOperator(&pluginB, 7);
    registry.addPanner(panner.get());
    registry.setChannelPanner(channel.get(), panner.get(), copy.get());

    FMemoryStream stream;
    ASSERT_TRUE(registry.writeChannelPannerState(channel.get(), stream));
    EXPECT_EQ(stream.getSize(), 10) << "program, 0, switch and size";
    EXPECT_FALSE(registry.writeChannelPannerState(other.get(), stream)) << "another channel's entry is not its";

    copy->setProgram(1);
    copy->getEffectNode()->setSwitchedOn(false);
    ASSERT_EQ(stream.seek(0, FSeekMode::kSet), 0);
    ASSERT_TRUE(registry.readChannelPannerState(channel.get(), stream));
    EXPECT_EQ(copy->getProgram(), 7);
    EXPECT_TRUE(copy->getEffectNode()->isSwitchedOn());

    // A stored state above 100000 bytes is refused, and so is a stream that ends early.
    FMemoryStream big;
    ASSERT_TRUE(big.writeInt16(3) && big.writeInt16(0) && big.writeInt16(1) && big.writeInt32(100001));
    ASSERT_EQ(big.seek(0, FSeekMode::kSet), 0);
    EXPECT_FALSE(registry.readChannelPannerState(channel.get(), big));
    EXPECT_EQ(copy->getProgram(), 7);
    FMemoryStream shortStream;
    ASSERT_TRUE(shortStream.writeInt16(3));
    ASSERT_EQ(shortStream.seek(0, FSeekMode::kSet), 0);
    EXPECT_FALSE(registry.readChannelPannerState(channel.get(), shortStream));
}
