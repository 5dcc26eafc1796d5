// The recording peak writer: pairs that grow while samples arrive, the ring's wrap and overflow,
// the pre-record buffer, and a producer and a consumer on two threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "audiofile/audiomemorystream.h"
#include "audiofile/peaks/audioimage.h"
#include "audiofile/peaks/audioimagewriter.h"
#include "audiofile/peaks/peaktestsupport.h"
#include "support/testlabels.h"

OXBEAM_TEST_LABEL(threaded, "AudioImageWriter.*");

namespace {

// The take as it will be on disk, and an image that the writer fills.
struct Take {
    explicit Take(int32_t channels, int32_t frames) : stream(peaktest::memory(channels, frames, peaktest::varied))
    {
        stream->setLength(0); // recorded: the frames arrive through the writer first
        image = FRef<AudioImage>::adopt(new AudioImage(stream.get(), nullptr, false));
        writer.reset(image->createWriter());
        writer->reset();
    }
    const uint8_t* frame(int32_t f) { return stream->getData() + stream->getDataOffset() + f * stream->getFrameSize(); }
    // What compute makes of the whole take.
    std::vector<uint8_t> computed(int32_t frames)
    {
        stream->setLength(frames);
        auto reference = FRef<AudioImage>::adopt(new AudioImage(stream.get(), nullptr, false));
        EXPECT_TRUE(reference->compute(0, 0));
        std::vector<uint8_t> out;
        for (int32_t i = 0; i < reference->getCount(); ++i)
            out.insert(out.end(), reference->getPair(i), reference->getPair(i) + 2);
        return out;
    }
    std::vector<uint8_t> pairs()
    {
        std::vector<uint8_t> out;
        for (int32_t i = 0; i < image->getCount(); ++i)
            out.insert(out.end(), image->getPair(i), image->getPair(i) + 2);
        return out;
    }

    FRef<AudioMemoryStream> stream;
    FRef<AudioImage> image;
    std::unique_ptr<AudioImageWriter> writer;
};

TEST(AudioImageWriter, pairsGrowBlockByBlockAndAcrossTheRingsWrap)
{
    // Stereo: the ring holds 2 x 16384 bytes, 8192 blocks; a take of 20000 blocks wraps it twice.
    const int32_t frames = 20000 * 256 + 100;
    Take take(2, frames);
    ASSERT_TRUE(take.writer->write(take.frame(0), 255));
    take.writer->transfer();
    EXPECT_EQ(take.image->getCount(), 0) << "255 frames make no block";
    ASSERT_TRUE(take.writer->write(take.frame(255), 1));
    take.writer->transfer();
    EXPECT_EQ(take.image->getCount(), 2);
    EXPECT_EQ(take.writer->getFramesCovered(), 256);

    for (int32_t at = 256; at < frames;) {
        const int32_t n = std::min(frames - at, 3000 + at % 7);
        ASSERT_TRUE(take.writer->write(take.frame(at), n)) << at;
        at += n;
        take.writer->transfer();
    }
    EXPECT_EQ(take.writer->getFramesWritten(), frames);
    // The last, unfinished block comes from the finished file.
    take.stream->setLength(frames);
    EXPECT_TRUE(take.writer->finish());
    const std::vector<uint8_t> ours = take.pairs(), reference = take.computed(frames);
    ASSERT_EQ(ours.size(), reference.size());
    const auto differ = std::mismatch(ours.begin(), ours.end(), reference.begin());
    EXPECT_EQ(differ.first, ours.end()) << "first difference at byte " << (differ.first - ours.begin());
}

TEST(AudioImageWriter, aConsumerThatFallsBehindEndsInOverflowAndARecomputedImage)
{
    const int32_t frames = 9000 * 256;
    Take take(1, frames);
    // More than the ring holds without a transfer between.
    bool refused = false;
    for (int32_t at = 0; at < frames && !refused; at += 25600)
        refused = !take.writer->write(take.frame(at), 25600);
    EXPECT_TRUE(refused);
    EXPECT_TRUE(take.writer->hasOverflowed());
    EXPECT_FALSE(take.writer->write(take.frame(0), 1));
    EXPECT_FALSE(take.writer->finish());
    // What the owner then does.
    take.stream->setLength(frames);
    take.image->reset();
    ASSERT_TRUE(take.image->compute(0, 0));
    EXPECT_EQ(take.pairs(), take.computed(frames));
}

TEST(AudioImageWriter, aPreRecordBufferHandsItsPairsOverAndOverflowsWhenFull)
{
    const PeakSampleFormat stereo{2, 16, 1, 0};
    PreRecordPeakBuffer full(2);
    std::vector<int16_t> silence(2 * 4096);
    int32_t taken = 0;
    while (full.write(silence.data(), 4096, stereo))
        taken += 4096;
    EXPECT_EQ(taken, 131072) << "2048 bytes hold 512 stereo blocks";
    EXPECT_TRUE(full.hasOverflowed());
    PreRecordPeakBuffer narrow(1);
    EXPECT_FALSE(narrow.write(silence.data(), 1, stereo)) << "more channels than the track was armed with";

    const int32_t frames = 10 * 256 + 77;
    Take take(2, frames);
    PreRecordPeakBuffer early(2);
    ASSERT_TRUE(early.write(take.frame(0), 1000, stereo));
    take.writer->takeOver(early);
    EXPECT_EQ(early.getFrames(), 0);
    ASSERT_TRUE(take.writer->write(take.frame(1000), frames - 1000));
    take.writer->transfer();
    take.stream->setLength(frames);
    EXPECT_TRUE(take.writer->finish());
    EXPECT_EQ(take.pairs(), take.computed(frames));
}

TEST(AudioImageWriter, producerAndConsumerOnTheirOwnThreads)
{
    const int32_t frames = 30000 * 256 + 5;
    Take take(2, frames);
    std::atomic<bool> done{false};
    std::thread recorder([&] {
        for (int32_t at = 0; at < frames; at += 512) {
            if (!take.writer->write(take.frame(at), std::min(512, frames - at)))
                break;
            if (at % (512 * 64) == 0)
                std::this_thread::yield();
        }
        done = true;
    });
    while (!done) {
        take.writer->transfer();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    recorder.join();
    take.writer->transfer();
    take.stream->setLength(frames);
    if (take.writer->hasOverflowed()) {
        EXPECT_FALSE(take.writer->finish());
        return;
    }
    EXPECT_TRUE(take.writer->finish());
    EXPECT_EQ(take.pairs(), take.computed(frames));
}

} // namespace
