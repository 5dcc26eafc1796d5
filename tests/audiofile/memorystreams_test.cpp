// The memory stream (silence outside its frames, growth, the block's hand-over, both stored forms
// and the limits a loaded stream keeps to) and the windowed stream over another stream.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <numeric>
#include <vector>

#include "audiofile/audiomanipstream.h"
#include "audiofile/audiomemorystream.h"
#include "frame/base/fref.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A mono 8-bit stream holding the bytes 1..n, so that each frame shows where it came from.
FRef<AudioMemoryStream> counting(int32_t frames)
{
    auto stream = FRef<AudioMemoryStream>::adopt(new AudioMemoryStream);
    stream->setBitsPerSample(8);
    Bytes values(static_cast<size_t>(frames));
    std::iota(values.begin(), values.end(), uint8_t(1));
    EXPECT_EQ(stream->write(frames, values.data()), frames);
    stream->seek(0);
    return stream;
}

Bytes readAt(AudioStream& stream, int64_t position, int64_t frames)
{
    Bytes out(static_cast<size_t>(frames * stream.getFrameSize()), 0xEE);
    stream.seek(position);
    EXPECT_EQ(stream.read(frames, out.data()), frames);
    return out;
}

TEST(AudioMemoryStream, readsSilenceOutsideItsFramesAndAlwaysTheCountAsked)
{
    FRef<AudioMemoryStream> stream = counting(100);
    const Bytes before = readAt(*stream, -10, 100);
    EXPECT_EQ(Bytes(before.begin(), before.begin() + 10), Bytes(10, 0));
    EXPECT_EQ(before[10], 1);
    EXPECT_EQ(before[99], 90);
    EXPECT_EQ(stream->getPosition(), 90);
    const Bytes after = readAt(*stream, 95, 10);
    EXPECT_EQ(after, (Bytes{96, 97, 98, 99, 100, 0, 0, 0, 0, 0}));

    // 8-bit unsigned silence is the middle value.
    stream->setSampleFormat(AudioStream::kUnsigned);
    EXPECT_EQ(readAt(*stream, 200, 3), Bytes(3, 0x80));
    auto empty = FRef<AudioMemoryStream>::adopt(new AudioMemoryStream);
    EXPECT_EQ(readAt(*empty, 0, 4), Bytes(8, 0));
    EXPECT_EQ(empty->getPosition(), 4);
}

TEST(AudioMemoryStream, writesGrowTheBlockAndClearTheConsumersWord)
{
    FRef<AudioMemoryStream> stream = counting(10);
    stream->getData()[0] = 7;
    stream->seek(-1);
    const uint8_t one = 42;
    EXPECT_EQ(stream->write(1, &one), 0);
    stream->seek(20);
    EXPECT_EQ(stream->write(1, &one), 1);
    EXPECT_EQ(stream->getLength(), 21);
    EXPECT_EQ(stream->getDataSize(), 4 + 21);
    EXPECT_EQ(stream->getData()[0], 0);
    // A shorter length keeps the block whole.
    EXPECT_TRUE(stream->setLength(5));
    EXPECT_EQ(stream->getDataSize(), 25);
}

int gReleased = 0;
void countRelease(void* block)
{
    ++gReleased;
    AudioMemoryStream::freeData(block);
}

TEST(AudioMemoryStream, aReleaseHookReceivesEachBlockOnceAndClonesAreIndependent)
{
    gReleased = 0;
    {
        FRef<AudioMemoryStream> stream = counting(4);
        stream->setReleaseHook(&countRelease);
        auto copy = FRef<AudioMemoryStream>::adopt(static_cast<AudioMemoryStream*>(stream->clone()));
        const uint8_t changed = 99;
        copy->seek(0);
        copy->write(1, &changed);
        EXPECT_EQ(readAt(*stream, 0, 1), Bytes{1});
        EXPECT_FALSE(stream->isEqual(copy.get()));
    }
    EXPECT_EQ(gReleased, 2);
}

TEST(AudioMemoryStream, bothStoredFormsKeepBlockAndFormat)
{
    FRef<AudioMemoryStream> stream = counting(6);
    stream->setChannels(2);
    stream->setSampleRate(22050.0f);

    FMemoryStream bytes;
    {
        FObjectArchive writer(&bytes, true);
        ASSERT_TRUE(writer.writeObject(stream.get(), true));
    }
    bytes.rewind();
    FObjectArchive reader(&bytes, false);
    auto read = FRef<CmObject>::adopt(reader.readObject("AudioMemoryStream", true));
    ASSERT_TRUE(read);
    auto* again = static_cast<AudioMemoryStream*>(read.get());
    EXPECT_TRUE(again->isEqual(stream.get()));
    EXPECT_EQ(again->getChannels(), 2);
    EXPECT_EQ(again->getSampleRate(), 22050.0f);
    EXPECT_EQ(again->getLength(), 3);

    auto attributes = FRef<FAttributes>::adopt(new FAttributes);
    ASSERT_TRUE(stream->store(*attributes));
    AudioMemoryStream restored;
    ASSERT_TRUE(restored.restore(*attributes));
    EXPECT_TRUE(restored.isEqual(stream.get()));
    EXPECT_EQ(restored.getLength(), 3);
    AudioMemoryStream none;
    FAttributes empty;
    EXPECT_FALSE(none.restore(empty));
}

// A stored stream whose length or format does not fit its block is refused or cut to the block, so
// that no read or in-place play runs past it.
TEST(AudioMemoryStream, aLoadedStreamNeverClaimsMoreThanItsBlockHolds)
{
    struct Case {
        const char* what;
        int64_t frameCount;
        int64_t bits;
        int64_t channels;
        bool restores;
        int64_t length;
    };
    const Case cases[] = {
        {"length beyond the block", 1000000, 16, 1, true, 8},
        {"negative length", -5, 16, 1, true, 0},
        {"odd width", 4, 12, 1, false, 0},
        {"no channels", 4, 16, 0, false, 0},
        {"fitting", 4, 16, 2, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes block(4 + 16, 0x11); // 16 bytes of frames
        FAttributes attributes;
        attributes.setBinary("Data", block.data(), static_cast<int32_t>(block.size()));
        attributes.setInt64("FrameCount", c.frameCount);
        attributes.setInt64("Sample Size", c.bits);
        attributes.setInt64("Channels", c.channels);
        AudioMemoryStream stream;
        EXPECT_EQ(stream.restore(attributes), c.restores);
        EXPECT_EQ(stream.getLength(), c.length);
        Bytes out(static_cast<size_t>(stream.getFrameSize()) * 10);
        stream.seek(0);
        EXPECT_EQ(stream.read(10, out.data()), 10);
    }
}

TEST(AudioManipStream, readsTheWindowWhereItLiesAndTheWrappedStreamElsewhere)
{
    FRef<AudioMemoryStream> below = counting(200);
    auto window = FRef<AudioManipStream>::adopt(new AudioManipStream(below.get()));
    const Bytes drawn(10, 0xAA);
    window->seek(100);
    ASSERT_EQ(window->write(10, drawn.data()), 10);
    EXPECT_EQ(window->first, 100);
    EXPECT_EQ(window->last, 109);

    Bytes expected;
    for (int f = 95; f < 115; ++f)
        expected.push_back(f >= 100 && f < 110 ? 0xAA : static_cast<uint8_t>(f + 1));
    EXPECT_EQ(readAt(*window, 95, 20), expected);
    EXPECT_EQ(window->getPosition(), 115);

    // Reads that start inside, end inside, lie inside and span the window.
    EXPECT_EQ(readAt(*window, 105, 7), (Bytes{0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 111, 112}));
    EXPECT_EQ(readAt(*window, 98, 3), (Bytes{99, 100, 0xAA}));
    EXPECT_EQ(readAt(*window, 102, 2), (Bytes{0xAA, 0xAA}));
    EXPECT_EQ(window->getPosition(), 104);

    // A write in front of the window extends it with silence between.
    const Bytes front(5, 0xBB);
    window->seek(90);
    ASSERT_EQ(window->write(5, front.data()), 5);
    EXPECT_EQ(window->first, 90);
    EXPECT_EQ(readAt(*window, 89, 8), (Bytes{90, 0xBB, 0xBB, 0xBB, 0xBB, 0xBB, 0, 0}));
    EXPECT_EQ(window->getLength(), 200);
    EXPECT_EQ(readAt(*below, 100, 1), Bytes{101});
}

} // namespace
