// The deck's life on the Dummy driver: activation opens the engine and registers the deck with the
// transport, deactivation undoes it; the buffer and driver settings as the user may have left them;
// driver switches and sample rates; the engine's status flags as alerts.
#include "deckfixture.h"

#include <cerrno>
#include <cstring>

#include "aoperator/aoperatorsystem.h"
#include "frame/base/fdefaults.h"
#include "support/testlabels.h"
#include "vurovo/engine.h"

using decktest::DeckFixture;

OXBEAM_TEST_LABEL(threaded, "Deck.*");

namespace {

class Deck : public DeckFixture {};

char currentDriver[32];
const char* driverName()
{
    SM_getCurrentZORBDriverName(currentDriver);
    return currentDriver;
}

} // namespace

TEST_F(Deck, activationOpensTheEngineAndRegistersTheClientsDeactivationClosesIt)
{
    EXPECT_EQ(ZRTDeck::get(), deck_.get());
    EXPECT_STREQ(deck_->getName().getText(), "ZRT Multitrack");
    ASSERT_TRUE(deck_->openPorts());
    EXPECT_TRUE(ZRTDeck::isEngineOpen());
    EXPECT_EQ(transport_.countTransportClients(), 1);
    EXPECT_TRUE(deck_->isClockActive()) << "without a transport device the deck is the clock itself";
    EXPECT_TRUE(areAudioOperatorsRunning());
    // No channels: the preview pair alone.
    EXPECT_EQ(SM_getNumChannels(), 2);
    EXPECT_EQ(deck_->getPlaybackChannelCount(), 2);
    EXPECT_EQ(deck_->getPreviewChannel(), 0);
    ASSERT_EQ(deck_->getInputCount(), 2);
    EXPECT_STREQ(deck_->getInput(1)->getPortName().getText(), "Channel 2");
    EXPECT_STREQ(deck_->getOutput(0)->getPortName().getText(), "Channel 1");
    // Blocks run: the operator system hears them through the deck's external-process slot.
    const long before = countAudioOperatorBlocks();
    for (int i = 0; i < 400 && countAudioOperatorBlocks() == before; ++i)
        usleep(5000);
    EXPECT_GT(countAudioOperatorBlocks(), before);

    EXPECT_TRUE(deck_->closePorts());
    EXPECT_FALSE(ZRTDeck::isEngineOpen());
    EXPECT_EQ(transport_.countTransportClients(), 0);
    EXPECT_FALSE(deck_->isClockActive());
    EXPECT_FALSE(areAudioOperatorsRunning());
    EXPECT_FALSE(deck_->closePorts()) << "closing a closed engine";
    // And it opens again.
    EXPECT_TRUE(deck_->openPorts());
    EXPECT_TRUE(alerts_.texts.empty());
}

TEST_F(Deck, settingsOutsideTheirRangesAreClampedAndAnUnknownDriverLeavesTheCurrentOne)
{
    struct Case {
        const char* channelMemory;
        const char* diskBufferSize;
        int32_t expectedMemory;
        int32_t expectedDisk;
    };
    const Case cases[] = {
        {nullptr, nullptr, 4, 131072}, // missing: the defaults
        {"3", "32768", 3, 32768},      // the lowest
        {"8", "262144", 8, 262144},    // the highest
        {"0", "1", 3, 32768},          // below
        {"99", "99999999", 8, 262144}, // above
        {"-5", "-1", 3, 32768},        // negative
    };
    for (const Case& c : cases) {
        FDefaults* settings = pool_.getSection(ZRTDeck::kDeviceName, 0, true);
        ASSERT_NE(settings, nullptr);
        (void)settings->setObject("ChannelMemory", nullptr);
        (void)settings->setObject("DiskBufferSize", nullptr);
        if (c.channelMemory)
            settings->setInt("ChannelMemory", std::atoi(c.channelMemory));
        if (c.diskBufferSize)
            settings->setInt("DiskBufferSize", std::atoi(c.diskBufferSize));
        int32_t memory = 0;
        int32_t disk = 0;
        ZRTDeck::getBufferSettings(memory, disk);
        EXPECT_EQ(memory, c.expectedMemory) << c.channelMemory;
        EXPECT_EQ(disk, c.expectedDisk) << c.diskBufferSize;
    }
    pool_.getSection(ZRTDeck::kDeviceName, 0, true)->setString("ZorbDriver", "No Such Driver");
    ASSERT_TRUE(deck_->openPorts());
    EXPECT_STREQ(driverName(), "Dummy");
}

TEST_F(Deck, aResetKeepsTheChannelsAndARefusedSwitchAlertsAndLeavesTheTransportStopped)
{
    ASSERT_TRUE(deck_->openPorts());
    ZRTChannel* mono = addChannel(1);
    ZRTChannel* stereo = addChannel(1, true);
    ASSERT_TRUE(deck_->rebuildSlots(true));
    EXPECT_EQ(stereo->getEngineChannel(), 2);

    EXPECT_TRUE(deck_->resetDriver());
    EXPECT_EQ(deck_->getSlotChannel(0), mono);
    EXPECT_EQ(deck_->getSlotChannel(2), stereo);
    EXPECT_EQ(SM_getNumChannels(), 6);
    EXPECT_TRUE(alerts_.texts.empty());

    EXPECT_FALSE(deck_->setDriver("No Such Driver"));
    ASSERT_EQ(alerts_.texts.size(), 1u);
    EXPECT_NE(alerts_.texts[0].find("No Such Driver"), std::string::npos) << alerts_.texts[0];
    EXPECT_EQ(transport_.getRequestedState(), TGTransport::kStopped);
    EXPECT_FALSE(deck_->isRunning());
    // The engine's processing is not left locked: a configuration change goes through.
    EXPECT_EQ(SM_setStereo(0, 0), 1);
}

TEST_F(Deck, aSampleRateIsTakenExactlyOrRefusedAndTheDeckKeepsWhatTheEngineRuns)
{
    ASSERT_TRUE(deck_->openPorts());
    EXPECT_EQ(deck_->setSampleRate(48000.0f), 1);
    EXPECT_EQ(deck_->getSampleRate(), 48000.0f);
    EXPECT_EQ(transport_.getSampleRate(), 48000.0f);
    // The menu lists the rates of the driver's mask, in the table's order.
    ASSERT_GT(deck_->getSampleRateCount(), 0);
    EXPECT_EQ(deck_->getSampleRateAt(0), 11025);
    EXPECT_EQ(deck_->setSampleRate(12345.0f), 0);
    int32_t running = 0;
    SM_getSampleRates(&running, 1);
    EXPECT_EQ(deck_->getSampleRate(), float(running));
    EXPECT_EQ(deck_->setSampleRate(0.0f), 0);
    EXPECT_EQ(deck_->setSampleRate(44100.0f), 1);
}

TEST_F(Deck, freeCountsFollowTheEngineChannelsAndTheHostBusRows)
{
    ASSERT_TRUE(deck_->openPorts());
    (void)addChannel(1);
    (void)addChannel(2);
    ASSERT_TRUE(deck_->rebuildSlots(true));
    EXPECT_EQ(deck_->getFreeCount(1), 96 - 4); // one audio channel rounded to a pair, and the preview pair
    EXPECT_EQ(deck_->getFreeCount(4), (256 - 2) / 2);
    EXPECT_EQ(deck_->getFreeCount(2), 0);
}

TEST_F(Deck, statusFlagsBecomeAlertsAndThoseAfterASlowDiskWaitForTheNextTick)
{
    ASSERT_TRUE(deck_->openPorts());
    vurovo::Engine& engine = vurovo::Engine::get();
    engine.systemError.store(ENOSPC);
    engine.raise(SM_FLAG_DISK_TOO_SLOW | SM_FLAG_SYSTEM_ERROR | SM_FLAG_NO_INPUT | SM_FLAG_NO_OUTPUT);
    deck_->pollEngine();
    ASSERT_EQ(alerts_.texts.size(), 1u);
    EXPECT_EQ(alerts_.texts[0], std::string("Audio Engine Record Error: ") + std::strerror(ENOSPC));
    deck_->pollEngine();
    ASSERT_EQ(alerts_.texts.size(), 3u) << "the flags the first tick did not reach";
    EXPECT_EQ(alerts_.texts[1], "Audio Engine Error: No sound input");
    EXPECT_EQ(alerts_.texts[2], "Audio Engine Error: No sound output");
    deck_->pollEngine();
    EXPECT_EQ(alerts_.texts.size(), 3u) << "each is shown once";

    engine.systemError.store(EIO);
    engine.raise(SM_FLAG_SYSTEM_ERROR);
    deck_->pollEngine();
    ASSERT_EQ(alerts_.texts.size(), 4u);
    EXPECT_EQ(alerts_.texts[3], std::string("Audio Engine System Error: ") + std::strerror(EIO));

    engine.raise(SM_FLAG_TOO_MANY_SEGMENTS | SM_FLAG_NO_MEMORY);
    deck_->pollEngine();
    ASSERT_EQ(alerts_.texts.size(), 6u);
    EXPECT_EQ(alerts_.texts[4], "Audio Engine Error: Not enough memory");
    EXPECT_EQ(alerts_.texts[5], "Audio Engine Error: Too many audio segments");
    EXPECT_FALSE(deck_->isRunning());
}

TEST_F(Deck, aReleasedMemoryBlockIsFreedOnceTheEngineIsDoneWithIt)
{
    ASSERT_TRUE(deck_->openPorts());
    auto* used = static_cast<int32_t*>(std::calloc(1, 64));
    auto* done = static_cast<int32_t*>(std::calloc(1, 64));
    *done = 1; // the engine sets the first word once it has stopped reading
    ZRTDeck::bufferReleased(used);
    ZRTDeck::bufferReleased(done);
    ZRTDeck::bufferReleased(nullptr);
    EXPECT_EQ(deck_->countReleasedBuffers(), 2);
    deck_->pollEngine();
    EXPECT_EQ(deck_->countReleasedBuffers(), 1);
    EXPECT_TRUE(deck_->closePorts());
    EXPECT_EQ(deck_->countReleasedBuffers(), 0) << "closing the engine frees the rest";
}
