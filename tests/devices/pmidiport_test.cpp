// MIDI port connections: one connection ended among several (inputs may share a sink), and an
// input cut off from every output that feeds it.
#include <gtest/gtest.h>

#include "devices/pmidiport.h"

namespace {

TEST(PMidiPort, EndingOneConnectionKeepsTheOthersEvenOnASharedSink)
{
    PMidiLoopback shared, own;
    auto* device = new PMidiPortDevice("Interface");
    PMidiInput* a = device->addInput("A", &shared);
    PMidiInput* b = device->addInput("B", &shared);
    PMidiInput* c = device->addInput("C", &own);
    PMidiOutput* first = device->addOutput("Out 1");
    PMidiOutput* second = device->addOutput("Out 2");
    for (PMidiInput* input : {a, b, c})
        ASSERT_TRUE(first->connectInput(input));
    ASSERT_TRUE(second->connectInput(c));

    EXPECT_TRUE(first->disconnectInput(a));
    EXPECT_FALSE(first->disconnectInput(a)); // no longer connected
    EXPECT_EQ(first->countTargets(), 2);
    const PMidiEvent note({0x90, 60, 100}, -1.0);
    EXPECT_TRUE(first->send(note));
    EXPECT_EQ(shared.size(), 1); // through B only
    EXPECT_EQ(own.size(), 1);

    c->disconnectSources();
    EXPECT_EQ(first->countTargets(), 1);
    EXPECT_EQ(second->countTargets(), 0);
    EXPECT_FALSE(second->send(note));
    EXPECT_EQ(first->getPeer(0), b);
    device->release();
}

} // namespace
