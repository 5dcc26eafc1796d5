// The deck's feeder through the engine, rendered offline: sources made by sox in the sizes and
// layouts the engine reads play at their positions with silence between them, exactly as an
// independent reader of the files says; a locate into a segment plays from that offset; the
// transport's stop time cuts; a channel without a source and the preview pair stay silent.
#include "deckplayfixture.h"

#include <fstream>

#include "audiofile/audiomemorystream.h"
#include "support/testlabels.h"
#include "zrtmixer/zrtchannelports.h"

using decktest::frames;
using decktest::Placed;
using decktest::SegmentSource;

OXBEAM_TEST_LABEL(threaded, "DeckFeeder.*");

namespace {
class DeckFeeder : public decktest::DeckPlayFixture {};
} // namespace

TEST_F(DeckFeeder, monoSourcesOfEverySizePlayAtTheirPlacesWithSilenceBetween)
{
    const std::string s16 = make("s16.wav", {"-b", "16", "-c", "1"}, "synth 0.1 sine 440 vol 0.5");
    const std::string u8 = make("u8.wav", {"-b", "8", "-e", "unsigned-integer", "-c", "1"}, "synth 0.05 sine 300");
    const std::string s24 = make("s24.wav", {"-b", "24", "-c", "1"}, "synth 0.05 sine 600 vol 0.7");
    const std::string s32 = make("s32.wav", {"-b", "32", "-e", "signed-integer", "-c", "1"}, "synth 0.05 sine 800");
    const std::string f32 = make("f32.wav", {"-b", "32", "-e", "floating-point", "-c", "1"}, "synth 0.05 sine 900");

    // A memory block of 16-bit samples, as a recording's preview or a rendered clip would be.
    std::vector<int16_t> memory(2205);
    for (size_t i = 0; i < memory.size(); ++i)
        memory[i] = int16_t((int(i) * 7919) % 40000 - 20000);
    const std::string raw = path("memory.raw");
    std::ofstream(raw, std::ios::binary).write(reinterpret_cast<const char*>(memory.data()), std::streamsize(memory.size() * 2));
    FRef<AudioMemoryStream> block = FRef<AudioMemoryStream>::adopt(new AudioMemoryStream);
    ASSERT_TRUE(block->setChannels(1));
    ASSERT_TRUE(block->setBitsPerSample(16));
    ASSERT_EQ(block->write(int64_t(memory.size()), memory.data()), int64_t(memory.size()));

    const std::vector<Placed> timeline = {
        {s16, 0.01, 0.05, 0.02, 1.0f},
        {u8, 0.07, 0.03, 0.0, 1.0f},
        {s24, 0.11, 0.04, 0.005, 0.5f},
        {s32, 0.16, 0.03, 0.0, 1.0f},
        {f32, 0.2, 0.03, 0.01, 1.0f},
        {"", 0.24, 0.05, 0.0, 1.0f},
    };
    ZRTChannel* channel = addChannel(1);
    SegmentSource* source = feed(channel);
    for (const Placed& p : timeline)
        source->add(p.file.empty() ? static_cast<AudioStream*>(block.get()) : file(p.file), p.start, p.length, p.offset, p.gain);
    deck_->pollEngine();
    ASSERT_EQ(channel->getEngineChannel(), 0);
    solo(0);

    const auto played = render(0, frames(0.32), 2);
    checkRendered({played[0]}, 0, timeline, raw);
    EXPECT_GE(static_cast<ZRTChannelInput*>(channel->getInput())->getFedUpTo(), frames(0.32)) << "the engine reads ahead";

    // A locate into the first segment plays it from there, its file offset advanced.
    deck_->locate(TTime(TTimeDomain::seconds(), 0.03));
    EXPECT_GE(source->countLocates(), 1);
    const int32_t from = frames(0.03);
    const auto located = render(from, frames(0.1), 2);
    checkRendered({located[0]}, from, timeline, raw);

    // The memory block waits for the engine after its stream is gone.
    source->clear();
    block = {};
    EXPECT_EQ(deck_->countReleasedBuffers(), 1);
}

TEST_F(DeckFeeder, theStopTimeCutsAndAChannelWithoutASourceOrThePreviewPairIsSilent)
{
    const std::string s16 = make("long.wav", {"-b", "16", "-c", "1"}, "synth 0.3 sine 440 vol 0.5");
    const std::vector<Placed> timeline = {{s16, 0.0, 0.3, 0.0, 1.0f}};
    ZRTChannel* fed = addChannel(1);
    ZRTChannel* empty = addChannel(1);
    feed(fed)->add(file(s16), 0.0, 0.3, 0.0, 1.0f);
    deck_->pollEngine();

    transport_.setStopTime(0.1, false);
    deck_->locate(TTime(TTimeDomain::seconds(), 0.0));
    EXPECT_EQ(deck_->getEndLimit(), frames(0.1));
    solo(0);
    const auto cut = render(0, frames(0.2), 2);
    checkRendered({cut[0]}, 0, timeline, {}, frames(0.1));

    transport_.setStopTime(-1.0, false);
    deck_->locate(TTime(TTimeDomain::seconds(), 0.0));
    EXPECT_LT(deck_->getEndLimit(), 0);
    for (int32_t channel : {empty->getEngineChannel(), deck_->getPreviewChannel()}) {
        solo(channel);
        const auto silent = render(0, frames(0.1), 2);
        for (float v : silent[0])
            ASSERT_EQ(v, 0.0f) << "engine channel " << channel;
    }
}

TEST_F(DeckFeeder, aStereoSourceOnAStereoChannelPlaysBothSides)
{
    const std::string s24 = make("stereo.wav", {"-b", "24", "-c", "2"}, "synth 0.1 sine 500 sine 700");
    const std::vector<Placed> timeline = {{s24, 0.02, 0.06, 0.01, 1.0f}};
    ZRTChannel* channel = addChannel(1, true);
    feed(channel)->add(file(s24), 0.02, 0.06, 0.01, 1.0f);
    deck_->pollEngine();
    solo(channel->getEngineChannel(), true);
    const auto played = render(0, frames(0.1), 2);
    checkRendered(played, 0, timeline);
}
