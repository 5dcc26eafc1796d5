// The synchronisation and metronome settings: defaults only into an empty section, the time code
// source and machine control round trip (unknown texts read as none), the send-port pairs, and
// every metronome key.
#include <gtest/gtest.h>

#include "collect/cmarray.h"
#include "frame/base/cmstring.h"
#include "frame/base/fcast.h"
#include "frame/base/fdefaults.h"
#include "frame/base/fref.h"
#include "transport/tsyncsettings.h"

namespace {

FRef<FDefaults> section(const char* name) { return FRef<FDefaults>::adopt(new FDefaults(name, 0)); }

TEST(SyncSettings, DefaultsGoOnlyIntoAnEmptySection)
{
    auto fresh = section("Transport");
    syncsettings::writeDefaults(*fresh);
    EXPECT_STREQ(fresh->getString("TimecodeSource"), "None");
    EXPECT_STREQ(fresh->getString("MachineControl"), "None");
    const TMtcReader::Settings reader = syncsettings::readReader(*fresh);
    EXPECT_EQ(reader.dropOutFrames, 10);
    EXPECT_EQ(reader.lockFrames, 5);
    EXPECT_TRUE(reader.ignoreHours);

    auto used = section("Transport");
    used->setInt("LockFrames", 8);
    syncsettings::writeDefaults(*used);
    EXPECT_EQ(used->getString("TimecodeSource"), nullptr);
    const TMtcReader::Settings kept = syncsettings::readReader(*used);
    EXPECT_EQ(kept.lockFrames, 8);
    EXPECT_EQ(kept.dropOutFrames, 25); // the reader's own default
}

TEST(SyncSettings, SourceMachineControlAndClockPortsRoundTrip)
{
    struct Case {
        const char* stored;
        int32_t source;
        const char* written;
    };
    for (const Case c : {Case{"MTC Reader", TSyncSettings::kMidiTimecode, "MTC Reader"},
                         Case{"ZRT Multitrack", TSyncSettings::kMultitrack, "ZRT Multitrack"},
                         Case{"ZRT System Link", TSyncSettings::kSystemLink, "ZRT System Link"},
                         Case{"mtc reader", TSyncSettings::kNone, "None"}}) {
        auto transport = section("Transport");
        transport->setString("TimecodeSource", c.stored);
        transport->setString("MachineControl", "MMC Master");
        TSyncSettings settings = syncsettings::read(*transport);
        EXPECT_EQ(settings.source, c.source) << c.stored;
        EXPECT_TRUE(settings.machineControlMaster);
        syncsettings::store(*transport, settings);
        EXPECT_STREQ(transport->getString("TimecodeSource"), c.written);
        EXPECT_STREQ(transport->getString("MachineControl"), "MMC Master");
    }

    auto transport = section("Transport");
    TSyncSettings settings;
    settings.clockPorts = {{"Interface", "Out 1"}, {"Synth", "MIDI In"}};
    syncsettings::store(*transport, settings);
    const auto* list = fCast<CmContainer>(transport->getObject("MCLSendPorts", "CmContainer"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getCount(), 4);
    EXPECT_EQ(syncsettings::read(*transport).clockPorts, settings.clockPorts);
    EXPECT_STREQ(transport->getString("MachineControl"), "None");
}

TEST(SyncSettings, PortPairsWithAMissingOrForeignElementAreSkipped)
{
    auto transport = section("Transport");
    auto* list = new CmArray(0, 10);
    list->ownership = CmOwnership::kOwns;
    list->add(new CmString("A"));
    list->add(new CmArray(0, 10)); // not a text: this pair goes
    list->add(new CmString("B"));
    list->add(new CmString("Port B"));
    list->add(new CmString("C")); // no partner
    transport->setObject("MTCSendPorts", list);
    EXPECT_EQ(syncsettings::readPorts(*transport, "MTCSendPorts"), (std::vector<TPortName>{{"B", "Port B"}}));
    EXPECT_TRUE(syncsettings::readPorts(*transport, "MCLSendPorts").empty());
}

TEST(SyncSettings, MetronomeKeysRoundTripAndMissingKeysKeepDefaults)
{
    auto metronome = section("Metronome");
    metronome->setInt("Channel", 3);
    TMetronomeSettings read = syncsettings::readMetronome(*metronome);
    EXPECT_EQ(read.channel, 3);
    EXPECT_EQ(read.beepVolume, 0x3FFF);
    EXPECT_EQ(read.precountBars, 2);

    TMetronomeSettings changed;
    changed.highNote = 76;
    changed.precount = 0;
    changed.countBaseD = 8;
    changed.inPlay = 0;
    syncsettings::storeMetronome(*metronome, changed);
    read = syncsettings::readMetronome(*metronome);
    EXPECT_EQ(read.highNote, 76);
    EXPECT_EQ(read.precount, 0);
    EXPECT_EQ(read.countBaseD, 8);
    EXPECT_EQ(read.inPlay, 0);
    EXPECT_EQ(read.channel, 9);
}

} // namespace
