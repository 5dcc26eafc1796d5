// A memory stream played in place by the engine: rendered offline, its samples come out exactly, and
// the release hook keeps its block alive for the engine after the stream is gone.
#include "enginefixture.h"

#include <cstring>
#include <vector>

#include "audiofile/audiomemorystream.h"
#include "frame/base/fref.h"

using vurovotest::EngineFixture;
using vurovotest::FeedEntry;

namespace {

// The deck's part: blocks handed over by dying streams, freed once the engine marked them done.
std::vector<void*> gHandedOver;
void takeBlock(void* block) { gHandedOver.push_back(block); }

uint32_t headerWord(const void* block)
{
    uint32_t word = 0;
    std::memcpy(&word, block, 4);
    return word;
}

class MemoryStreamPlayback : public EngineFixture {};

TEST_F(MemoryStreamPlayback, theEnginePlaysTheBlockInPlaceAndTheHookKeepsItAlive)
{
    // Rendered as the fades are: float stereo, written in blocks through the stream.
    constexpr int kFrames = 3000;
    auto stream = FRef<AudioMemoryStream>::adopt(new AudioMemoryStream);
    stream->setChannels(2);
    stream->setBitsPerSample(32);
    stream->setSampleFormat(AudioStream::kFloat);
    ASSERT_TRUE(stream->setLength(kFrames));
    for (int at = 0; at < kFrames; at += 500) {
        std::vector<float> frames(1000);
        for (int i = 0; i < 500; ++i) {
            frames[2 * static_cast<size_t>(i)] = static_cast<float>(at + i) / 4096.0f;
            frames[2 * static_cast<size_t>(i) + 1] = -static_cast<float>(at + i) / 8192.0f;
        }
        ASSERT_EQ(stream->write(500, frames.data()), 500);
    }
    stream->setReleaseHook(&takeBlock);

    SM_setStereo(0, 1);
    SM_setParam(0, SM_PARAM_GAINS, 16384, 0, 0);
    SM_setParam(1, SM_PARAM_GAINS, 0, 16384, 0);
    FeedEntry e;
    e.start = 50;
    e.length = kFrames;
    e.dataOffset = static_cast<int>(stream->getDataOffset());
    e.memory = stream->getData();
    e.sampleCode = 8;
    e.bits = 32;
    e.formatClass = 2;
    e.channels = 2;
    addFeed(e);
    const void* block = stream->getData();
    // The stream goes while the engine still plays from its block.
    gHandedOver.clear();
    stream.reset();
    ASSERT_EQ(gHandedOver.size(), 1u);
    EXPECT_EQ(gHandedOver.front(), block);

    const auto out = render(0, kFrames + 100);
    for (int p = 0; p < kFrames + 100; ++p) {
        const int frame = p - 50;
        const bool inside = frame >= 0 && frame < kFrames;
        ASSERT_EQ(out[0][static_cast<size_t>(p)], inside ? static_cast<float>(frame) / 4096.0f : 0.0f) << p;
        ASSERT_EQ(out[1][static_cast<size_t>(p)], inside ? -static_cast<float>(frame) / 8192.0f : 0.0f) << p;
    }
    clearFeed();
    SM_close();
    EXPECT_NE(headerWord(block), 0u) << "the engine is done with the block";
    AudioMemoryStream::freeData(gHandedOver.front());
    gHandedOver.clear();
}

} // namespace
