// AudioAccessor: opening and refusing streams, format reconciling, positions and lengths across a
// rate change, and reads that never pass the caller's frames whatever the converter makes.
#include <cmath>

#include "audiotestsupport.h"

#include "audiofile/audioaccessor.h"
#include "audiofile/audiofile.h"
#include "audiofile/audioformat.h"

using namespace audiotest;

namespace {

class Accessor : public FileFolder {
protected:
    // A file of `frames` frames of a sine, written through an accessor that adopts the creator's open.
    FRef<AudioFile> sineFile(const std::string& name, float rate, int32_t bits, int32_t channels, int64_t frames)
    {
        auto file = FRef<AudioFile>::adopt(new AudioFile(nativePath(name).get()));
        file->setSampleRate(rate);
        file->setChannels(channels);
        file->setBitsPerSample(bits);
        EXPECT_TRUE(file->create());
        {
            AudioAccessor writer(file.get(), AudioAccessor::kAdoptOpen | AudioAccessor::kWrite | 1, 0);
            EXPECT_TRUE(writer.isValid());
            writer.setBitsPerSample(32);
            writer.setSampleFormat(AudioStream::kFloat);
            writer.setFrameSize(4 * channels);
            std::vector<float> samples(static_cast<size_t>(frames * channels));
            for (size_t i = 0; i < samples.size(); ++i)
                samples[i] = 0.8f * static_cast<float>(std::sin(0.003 * static_cast<double>(i / static_cast<size_t>(channels))));
            EXPECT_EQ(writer.write(frames, samples.data(), true), frames);
        }
        EXPECT_EQ(file->getOpenCount(), 0);
        return FRef<AudioFile>::adopt(new AudioFile(nativePath(name).get()));
    }
};

TEST_F(Accessor, refusesReadOnlyStreamsForWritingAndClosesAnAdoptedOpen)
{
    auto file = sineFile("a.wav", 44100.0f, 16, 1, 10);
    ASSERT_TRUE(file->open(AudioStream::kOpenRead));
    struct ReadOnly : AudioFile {
        using AudioFile::AudioFile;
        bool isReadOnly() const override { return true; }
    };
    FRef<ReadOnly> readOnly = FRef<ReadOnly>::adopt(new ReadOnly(nativePath("a.wav").get()));
    ASSERT_TRUE(readOnly->open(AudioStream::kOpenRead));
    {
        AudioAccessor refused(readOnly.get(), AudioAccessor::kWrite | AudioAccessor::kAdoptOpen, 0);
        EXPECT_FALSE(refused.isValid());
        EXPECT_EQ(readOnly->getOpenCount(), 0);
    }
    file->close();
}

TEST_F(Accessor, equalFormatsReadStraightFromTheStream)
{
    auto file = sineFile("a.wav", 44100.0f, 16, 2, 100);
    AudioAccessor reader(file.get(), 2, 0);
    ASSERT_TRUE(reader.isValid());
    std::vector<int16_t> frames(2 * 100);
    EXPECT_EQ(reader.read(60, frames.data()), 60);
    EXPECT_EQ(reader.read(60, frames.data()), 40);
    EXPECT_EQ(reader.read(60, frames.data()), 0);
    EXPECT_EQ(reader.getPosition(), 100);
}

TEST_F(Accessor, reconcilesFrameSizeAndBits)
{
    AudioAccessor accessor;
    accessor.setChannels(2);
    accessor.setBitsPerSample(24);
    EXPECT_EQ(accessor.getFrameSize(), 6);
    accessor.setFrameSize(8); // 24-bit samples in 4-byte containers
    EXPECT_EQ(accessor.getBitsPerSample(), 24);
    accessor.setChannels(2);
    EXPECT_EQ(accessor.getFrameSize(), 8);
    accessor.setBitsPerSample(16);
    EXPECT_EQ(accessor.getFrameSize(), 4);
    accessor.setFrameSize(2);
    EXPECT_EQ(accessor.getBitsPerSample(), 8);
    AudioFormat format(48000.0f, 32, 2);
    accessor.setFormat(format, 0);
    EXPECT_EQ(accessor.getSampleFormat(), AudioStream::kFloat);
    EXPECT_EQ(accessor.getFrameSize(), 8);
}

struct RateCase {
    int32_t quality;
    int64_t length;
};

TEST_F(Accessor, positionsAndLengthsAcrossARateChange)
{
    auto file = sineFile("a.wav", 48000.0f, 16, 1, 48000);
    for (const RateCase c : {RateCase{0, 44109}, RateCase{1, 44134}}) {
        AudioAccessor reader(file.get(), 2, c.quality);
        reader.setSampleRate(44100.0f);
        EXPECT_EQ(reader.getLength(), c.length);
        EXPECT_EQ(reader.setPosition(44100), 44099);
        EXPECT_EQ(reader.getPosition(), 44099);
    }
}

// Whatever the rate converter makes of a block, a read hands out at most the frames asked for and
// keeps the rest for the next one: reading in blocks of mixed sizes gives the frames of one read.
TEST_F(Accessor, readsInBlocksOfMixedSizesEqualOneReadOfTheWhole)
{
    auto file = sineFile("b.wav", 48000.0f, 24, 2, 20000);
    for (int32_t quality : {0, 1}) {
        auto read = [&](std::vector<int64_t> sizes) {
            AudioAccessor reader(file.get(), 2, quality);
            reader.setSampleRate(44100.0f);
            reader.setBitsPerSample(32);
            reader.setSampleFormat(AudioStream::kFloat);
            reader.setFrameSize(8);
            std::vector<float> all;
            for (size_t i = 0;; ++i) {
                const int64_t n = sizes[i % sizes.size()];
                // A guard frame behind the block shows any write past the frames asked for.
                std::vector<float> block(static_cast<size_t>(2 * n + 2), 12345.0f);
                const int64_t got = reader.read(n, block.data());
                EXPECT_LE(got, n);
                EXPECT_EQ(block[static_cast<size_t>(2 * n)], 12345.0f);
                if (got <= 0)
                    break;
                all.insert(all.end(), block.begin(), block.begin() + 2 * got);
            }
            return all;
        };
        const std::vector<float> whole = read({100000});
        EXPECT_NEAR(static_cast<double>(whole.size()) / 2, 20000.0 * 44100 / 48000, 12.0) << quality;
        EXPECT_EQ(read({1, 7, 333, 4096, 50}), whole) << quality;
    }
}

TEST_F(Accessor, writesConvertIntoTheStreamsFormat)
{
    auto file = sineFile("c.wav", 22050.0f, 16, 1, 1000);
    EXPECT_EQ(file->getLength(), 1000);
    AudioAccessor reader(file.get(), 2, 0);
    std::vector<int16_t> samples(1000);
    ASSERT_EQ(reader.read(1000, samples.data()), 1000);
    EXPECT_EQ(samples[0], 0);
    EXPECT_NEAR(samples[500], 0.8 * std::sin(1.5) * 32767, 2);
}

TEST_F(Accessor, aBigEndianStreamReadsInTheMachinesOrder)
{
    struct BigEndian : AudioFile {
        using AudioFile::AudioFile;
        int32_t getByteOrder() override { return 1; }
    };
    auto plain = sineFile("d.wav", 44100.0f, 16, 1, 10);
    FRef<BigEndian> file = FRef<BigEndian>::adopt(new BigEndian(nativePath("d.wav").get()));
    AudioAccessor reader(file.get(), 2, 0);
    EXPECT_EQ(reader.getByteOrder(), 0);
    int16_t swapped[10] = {}, straight[10] = {};
    ASSERT_EQ(reader.read(10, swapped), 10);
    AudioAccessor direct(plain.get(), 2, 0);
    ASSERT_EQ(direct.read(10, straight), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(static_cast<uint16_t>(swapped[i]), static_cast<uint16_t>((straight[i] & 0xFF) << 8 | (straight[i] >> 8 & 0xFF)));
}

} // namespace
