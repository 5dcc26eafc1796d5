// A take recorded through the dummy driver while the recording peak writer fills its image from the
// record callback (the ring wrapping several times) ends with the pairs that the finished file gives.
#include "enginefixture.h"

#include "vurovo/dummydriver.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "audiofile/audiofile.h"
#include "audiofile/peaks/audioimage.h"
#include "audiofile/peaks/audioimagewriter.h"
#include "frame/base/fref.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fnpath.h"
#include "frame/storage/fobjectarchive.h"
#include "support/testlabels.h"

OXBEAM_TEST_LABEL(threaded, "ImageWriterRecording.*");

using vurovotest::EngineFixture;

namespace {

// Levels whose 16-bit peaks come out the same whether a float is truncated (the writer) or rounded
// (the reading accessor): none lies near a multiple of 128.
void levelsInput(void*, float* const* inputs, int count, int frames)
{
    static int64_t frame = 0;
    static const float levels[] = {0.3f, -0.6f, 0.1f, -0.2f, 0.45f};
    for (int p = 0; p < count; ++p)
        for (int i = 0; i < frames; ++i)
            inputs[p][i] = levels[((frame + i) / 3 + p) % 5] * (p % 2 ? -1.0f : 1.0f);
    frame += frames;
}

// The recorder's part on the record thread: a stereo pair arrives as two mono chunks, which are
// interleaved into memory reserved beforehand and handed to the writer.
struct Recorder {
    AudioImageWriter* writer = nullptr;
    std::vector<float> left;
    size_t leftFrames = 0;
    std::vector<float> interleaved;
    std::atomic<int> refused{0};
};
Recorder gRecorder;

int recorded(int32_t channel, const float* samples, int32_t count)
{
    Recorder& r = gRecorder;
    const auto frames = static_cast<size_t>(count);
    if (channel == 2) {
        r.leftFrames = std::min(frames, r.left.size());
        std::copy_n(samples, r.leftFrames, r.left.begin());
        return 1;
    }
    if (channel != 3 || frames != r.leftFrames)
        return 1;
    for (size_t i = 0; i < frames; ++i) {
        r.interleaved[2 * i] = r.left[i];
        r.interleaved[2 * i + 1] = samples[i];
    }
    if (!r.writer->write(r.interleaved.data(), count))
        ++r.refused;
    return 1;
}

// An image whose blocks are two frames long, as a stored image may give it, so that the ring of a
// short take wraps: the block size comes in with pair data of no pairs.
void useSmallBlocks(AudioImage& image)
{
    FMemoryStream bytes;
    {
        FObjectArchive writer(&bytes, true);
        (void)bytes.writeInt32(2);
        (void)bytes.writeUInt32(0);
        (void)bytes.writeUInt32(0);
    }
    bytes.rewind();
    FObjectArchive reader(&bytes, false);
    ASSERT_TRUE(image.readData(reader));
    ASSERT_EQ(image.getBlockSize(), 2);
}

class ImageWriterRecording : public EngineFixture {
protected:
    void SetUp() override
    {
        vurovo::DummyDriver::setInputSource(&levelsInput, nullptr);
        EngineFixture::SetUp();
    }
    void TearDown() override
    {
        EngineFixture::TearDown();
        vurovo::DummyDriver::setInputSource(nullptr, nullptr);
    }
};

TEST_F(ImageWriterRecording, theImageGrownWhileRecordingEqualsTheOneComputedFromTheFile)
{
    const std::string name = path("take.wav");
    auto native = FRef<FNPath>::adopt(new FNPath(name.c_str(), FPath::kFile));
    auto file = FRef<AudioFile>::adopt(new AudioFile(native.get()));
    file->setSampleRate(44100.0f);
    file->setChannels(2);
    file->setBitsPerSample(32);
    file->setSampleFormat(AudioStream::kFloat);
    ASSERT_TRUE(file->create());
    file->setRecording(true);

    auto image = FRef<AudioImage>::adopt(new AudioImage(file.get(), nullptr, false));
    useSmallBlocks(*image);
    std::unique_ptr<AudioImageWriter> writer(image->createWriter());
    writer->reset();
    gRecorder.writer = writer.get();
    gRecorder.left.assign(1 << 16, 0.0f);
    gRecorder.interleaved.assign(2 << 16, 0.0f);
    gRecorder.refused = 0;
    SM_setRecordCallback(&recorded);

    ASSERT_EQ(SM_setRecordFormat(4, 1), 1);
    ASSERT_EQ(SM_setStereo(2, 1), 1);
    ASSERT_EQ(SM_setChannelInput(2, 4), 1);
    ASSERT_EQ(SM_set_recfile(name.c_str(), static_cast<int32_t>(file->getDataOffset()), 2), 1);
    ASSERT_EQ(SM_record_enable(1, 2), 1);
    ASSERT_EQ(SM_startNow(), 1);
    EXPECT_EQ(SM_record(1, 0b100), 0b100);
    // The main thread's idle ticks; the ring holds 16384 frames, so the take wraps it.
    int64_t covered = 0;
    for (int tick = 0; tick < 120; ++tick) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        writer->transfer();
        EXPECT_GE(writer->getFramesCovered(), covered);
        covered = writer->getFramesCovered();
    }
    EXPECT_EQ(SM_record(0, 0b100), 0b100);
    SM_stop();
    SM_releaseFile(-1);
    writer->transfer();
    SM_setRecordCallback(nullptr);

    ASSERT_GT(file->updateLength(), 3 * 16384);
    file->setRecording(false);
    ASSERT_TRUE(file->close());
    EXPECT_EQ(gRecorder.refused.load(), 0);
    EXPECT_FALSE(writer->hasOverflowed());
    EXPECT_TRUE(writer->finish());
    EXPECT_FALSE(image->isIncomplete());

    std::vector<uint8_t> grown;
    for (int32_t i = 0; i < image->getCount(); ++i)
        grown.insert(grown.end(), image->getPair(i), image->getPair(i) + 2);
    image->reset();
    ASSERT_TRUE(image->compute(0, 0));
    std::vector<uint8_t> computed;
    for (int32_t i = 0; i < image->getCount(); ++i)
        computed.insert(computed.end(), image->getPair(i), image->getPair(i) + 2);
    ASSERT_EQ(grown.size(), computed.size());
    const auto differ = std::mismatch(grown.begin(), grown.end(), computed.begin());
    EXPECT_EQ(differ.first, grown.end()) << "first difference at byte " << (differ.first - grown.begin());
}

} // namespace
