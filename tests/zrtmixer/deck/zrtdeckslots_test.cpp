// The deck's engine channel slots: where mixer channels play, what is refused before it would pass
// the engine's ranges, the deck's ports per engine channel, and the ports of channels.
#include "deckfixture.h"

#include "aoperator/ahostbusses.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "zrtmixer/deck/zrtports.h"
#include "zrtmixer/zrtchannelports.h"

using decktest::DeckFixture;

namespace {

class DeckSlots : public DeckFixture {};

// Stands for what a channel's output feeds (a track's input): counts the messages it hears.
class HearingInput : public PInput {
public:
    HearingInput() : PInput(nullptr, "Track Input") {}
    int32_t handleMessage(FMessage& message) override
    {
        heard.push_back(message.getId());
        return 1;
    }
    std::vector<int32_t> heard;
};

struct PlannedChannel {
    int32_t kind; // 1 audio, 2 group
    bool stereo;
};

} // namespace

TEST_F(DeckSlots, channelsTakeTheirSlotsInMixerOrder)
{
    struct Case {
        const char* name;
        std::vector<PlannedChannel> channels;
        std::vector<int32_t> slots; // each channel's engine channel
        int32_t preview;
        int32_t engineChannels;
        int32_t groupSlots;
    };
    const Case cases[] = {
        {"no channels", {}, {}, 0, 2, 0},
        {"three mono, one stereo", {{1, false}, {1, false}, {1, false}, {1, true}}, {0, 1, 2, 4}, 6, 8, 0},
        {"stereo after mono groups", {{2, false}, {2, true}}, {96, 98}, 0, 2, 4},
        {"audio and groups interleaved", {{2, true}, {1, false}, {2, false}, {1, true}}, {96, 0, 98, 2}, 4, 6, 3},
        {"an odd mono count rounds the preview up", {{1, false}}, {0}, 2, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(deck_->openPorts());
        std::vector<ZRTChannel*> made;
        for (const PlannedChannel& planned : c.channels) {
            made.push_back(addChannel(planned.kind));
            ASSERT_NE(made.back(), nullptr);
            made.back()->setFlags(planned.stereo ? ZRTChannel::kStereo : ZRTChannel::kMono);
        }
        EXPECT_TRUE(deck_->needsRebuild() || c.channels.empty());
        deck_->pollEngine(); // the idle tick rebuilds what changed
        EXPECT_FALSE(deck_->needsRebuild());
        for (size_t i = 0; i < made.size(); ++i) {
            EXPECT_EQ(made[i]->getEngineChannel(), c.slots[i]) << i;
            EXPECT_EQ(deck_->getSlotChannel(c.slots[i]), made[i]);
            if (c.channels[i].stereo) {
                EXPECT_EQ(deck_->getSlotChannel(c.slots[i] + 1), nullptr) << "a pair's partner slot stays empty";
            }
        }
        EXPECT_EQ(deck_->getPreviewChannel(), c.preview);
        EXPECT_EQ(deck_->getPlaybackChannelCount(), c.engineChannels);
        EXPECT_EQ(SM_getNumChannels(), c.engineChannels);
        EXPECT_EQ(deck_->getInputCount(), c.engineChannels);
        EXPECT_EQ(deck_->getGroupSlotCount(), c.groupSlots);
        EXPECT_EQ(AHostBusses::getInstance().countRows(), c.groupSlots);
        TearDown();
        SetUp();
    }
}

TEST_F(DeckSlots, stereoPairsBeyondTheAudioSlotsAreRefusedAndNoSlotPassesTheTable)
{
    ASSERT_TRUE(deck_->openPorts());
    for (int i = 0; i < 95; ++i)
        ASSERT_NE(addChannel(1), nullptr) << i;
    ZRTChannel* last = addChannel(1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(addChannel(1), nullptr) << "a 97th audio channel";
    EXPECT_FALSE(mixer_->canBeStereo(last, true)) << "its pair would need slots 96 and 97";
    EXPECT_TRUE(mixer_->canBeStereo(last, false));

    // Made stereo behind the mixer's back (a stored set-up): the rebuild gives it no slot.
    last->setFlags(ZRTChannel::kStereo);
    ASSERT_TRUE(deck_->rebuildSlots(true));
    EXPECT_EQ(last->getEngineChannel(), -1);
    EXPECT_EQ(deck_->getPlaybackChannelCount(), 96 + 2);
    for (int32_t slot = 0; slot < 96; ++slot)
        EXPECT_NE(deck_->getSlotChannel(slot), last);
    EXPECT_EQ(deck_->getSlotChannel(352), nullptr);
    EXPECT_EQ(deck_->getSlotChannel(-1), nullptr);
}

TEST_F(DeckSlots, groupChannelsStopAtTheLastGroupSlot)
{
    ASSERT_TRUE(deck_->openPorts());
    for (int i = 0; i < 127; ++i)
        ASSERT_NE(addChannel(2), nullptr) << i; // stereo pairs: 254 slots
    EXPECT_NE(addChannel(2), nullptr) << "the 128th pair takes 350 and 351";
    EXPECT_EQ(addChannel(2), nullptr) << "nothing is left past 351";
    ASSERT_TRUE(deck_->rebuildSlots(true));
    EXPECT_EQ(deck_->getGroupSlotCount(), 256);
    EXPECT_NE(deck_->getSlotChannel(350), nullptr);
}

TEST_F(DeckSlots, theEngineChannelCountDropsTheHighestPortsFirstAndNeverGoesBelowTwo)
{
    ASSERT_TRUE(deck_->openPorts());
    EXPECT_EQ(deck_->setEngineChannelCount(5), 5);
    EXPECT_EQ(SM_getNumChannels(), 5);
    PPort* first = deck_->getInput(0);
    EXPECT_EQ(deck_->setEngineChannelCount(1), 2);
    EXPECT_EQ(deck_->getInputCount(), 2);
    EXPECT_EQ(deck_->getOutputCount(), 2);
    EXPECT_EQ(deck_->getInput(0), first) << "the lowest ports stay";
    EXPECT_EQ(ZRTDeck::getEngineChannelCount(), 2);
}

TEST_F(DeckSlots, aDeletedChannelLeavesItsSlotAndTheNextRebuild)
{
    ASSERT_TRUE(deck_->openPorts());
    ZRTChannel* a = addChannel(1);
    ZRTChannel* b = addChannel(1);
    ASSERT_TRUE(deck_->rebuildSlots(true));
    EXPECT_EQ(b->getEngineChannel(), 1);
    a->setRecordEnabled(true);
    b->setFlags(ZRTChannel::kStereo);
    b->setRecordEnabled(true);
    EXPECT_EQ(deck_->countRecordInputs(), 3);

    ASSERT_TRUE(deck_->releaseTrackChannel(channels_[0].release()));
    EXPECT_EQ(deck_->getSlotChannel(0), nullptr);
    EXPECT_TRUE(deck_->needsRebuild());
    deck_->pollEngine();
    EXPECT_EQ(b->getEngineChannel(), 0);
    EXPECT_EQ(mixer_->getChannelCount(), 1);
    EXPECT_EQ(deck_->countRecordInputs(), 2);
}

TEST_F(DeckSlots, thePortsOfChannelsAndOfTheDeckCarryAudioSegmentsOnly)
{
    ZRTChannel channel;
    ZRTInput engineInput(nullptr, "Channel 1", 0);
    ZRTOutput engineOutput(nullptr, "Channel 1", 0);
    PPort* ports[] = {channel.getInput(), channel.getOutput(), &engineInput, &engineOutput};
    for (PPort* port : ports) {
        EXPECT_TRUE(port->supportsType("PAudioSegment")) << port->getClassName();
        EXPECT_FALSE(port->supportsType("PMidiEvent")) << port->getClassName();
        EXPECT_FALSE(port->supportsType("PAudioSegmentX")) << port->getClassName();
        EXPECT_FALSE(port->supportsType(nullptr)) << port->getClassName();
    }
    EXPECT_STREQ(channel.getInput()->getPortName().getText(), "Input");
    EXPECT_STREQ(channel.getOutput()->getPortName().getText(), "Output");

    // A port made by its class's factory has no channel: invalidating it only forgets how far it was fed.
    FRef<CmObject> made = FRef<CmObject>::adopt(ZRTChannelInput::classObject().createObject());
    ASSERT_TRUE(made && made->isKindOf<ZRTChannelInput>());
    auto* input = static_cast<ZRTChannelInput*>(made.get());
    input->setFedUpTo(1000);
    input->invalidate(0);
    EXPECT_EQ(input->getFedUpTo(), -1);
}

TEST_F(DeckSlots, aMessageToAnEngineChannelsOutputReachesWhatTheChannelInThatSlotFeeds)
{
    ASSERT_TRUE(deck_->openPorts());
    (void)addChannel(1);
    ZRTChannel* second = addChannel(1);
    deck_->pollEngine();
    FRef<HearingInput> track = FRef<HearingInput>::adopt(new HearingInput);
    ASSERT_TRUE(second->getOutput()->connect(track.get()));
    FMessage message("RecordEnable");
    deck_->getOutput(1)->forwardMessage(message);
    deck_->getOutput(0)->forwardMessage(message); // the first channel feeds nothing
    deck_->getOutput(2)->forwardMessage(message); // the preview pair's slot is empty
    EXPECT_EQ(track->heard, std::vector<int32_t>{message.getId()});
    (void)second->getOutput()->disconnect(track.get());
}
