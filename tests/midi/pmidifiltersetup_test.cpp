// The MIDI setup's options and filters: the filter tests by kind of message, channel and
// controller, the chase filter, the defaults and the attribute form the settings store keeps.
#include <gtest/gtest.h>

#include "frame/base/fref.h"
#include "frame/storage/fattributes.h"
#include "midi/pmidifiltersetup.h"
#include "midi/pmidisetup.h"

namespace {

TEST(MidiFilterSetup, TestsFollowTheKindOfMessage)
{
    PMidiFilterSetup filter;
    struct Case {
        uint8_t status;
        bool record; // by default only system messages are filtered, in both groups
    };
    for (const Case& c : {Case{0x90, false}, Case{0x80, false}, Case{0xB0, false}, Case{0xF0, true},
                          Case{0xF8, true}, Case{0x40, false}}) {
        EXPECT_EQ(filter.isRecordFiltered(c.status), c.record) << int(c.status);
        EXPECT_EQ(filter.isThruFiltered(c.status), c.record) << int(c.status);
    }
    filter.setStates(0x1); // record notes only
    EXPECT_TRUE(filter.isRecordFiltered(0x80)) << "a note-off is a note";
    EXPECT_TRUE(filter.isRecordFiltered(0x90));
    EXPECT_FALSE(filter.isThruFiltered(0x90));
    EXPECT_FALSE(filter.isRecordFiltered(0xF8));

    EXPECT_TRUE(filter.isControllerFiltered(123)) << "all notes off";
    EXPECT_FALSE(filter.isControllerFiltered(7));
    EXPECT_FALSE(filter.isControllerFiltered(500));
    filter.setChannelFiltered(15, true);
    filter.setChannelFiltered(16, true);
    EXPECT_TRUE(filter.isChannelFiltered(15));
    EXPECT_FALSE(filter.isChannelFiltered(16));
    EXPECT_EQ(filter.getChannelStates(), 0x8000u);

    PMidiChaseFilterSetup chase;
    EXPECT_TRUE(chase.isFiltered(0x90)) << "notes are not chased";
    EXPECT_TRUE(chase.isFiltered(0xF0));
    EXPECT_FALSE(chase.isFiltered(0xB0));
}

TEST(MidiSetup, OptionsAndFiltersComeBackFromTheirAttributes)
{
    PMidiSetup& setup = PMidiSetup::get();
    setup.reset();
    EXPECT_EQ(setup.states, 0x883u);
    EXPECT_TRUE(setup.isState(PMidiSetup::kThruActive));
    EXPECT_EQ(setup.lengthCorrection, -2);
    EXPECT_EQ(setup.recordCatchRange, 100);
    EXPECT_TRUE(setup.isChaseFiltered(0x90));

    setup.setState(PMidiSetup::kResetOnStop, true);
    setup.lengthCorrection = -7;
    setup.playParameterDelay = 3;
    setup.filters.setStates(0x7F);
    setup.filters.setChannelFiltered(2, true);
    setup.filters.setControllerFiltered(64, true);
    setup.chaseFilters.setStates(0x4);
    auto attributes = FRef<FAttributes>::adopt(new FAttributes);
    ASSERT_TRUE(setup.store(*attributes));

    setup.reset();
    ASSERT_TRUE(setup.restore(*attributes));
    EXPECT_TRUE(setup.isState(PMidiSetup::kResetOnStop));
    EXPECT_EQ(setup.lengthCorrection, -7);
    EXPECT_EQ(setup.playParameterDelay, 3);
    EXPECT_EQ(setup.filters.getStates(), 0x7Fu);
    EXPECT_TRUE(setup.filters.isChannelFiltered(2));
    EXPECT_TRUE(setup.filters.isControllerFiltered(64));
    EXPECT_EQ(setup.chaseFilters.getStates(), 0x4u);

    // Missing keys leave the settings as they are.
    auto empty = FRef<FAttributes>::adopt(new FAttributes);
    ASSERT_TRUE(setup.restore(*empty));
    EXPECT_EQ(setup.lengthCorrection, -7);
    setup.reset();
}

} // namespace
