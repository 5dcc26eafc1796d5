// Takes recorded through the dummy driver into audio files: the file is created with its header, the
// engine writes the samples behind the data offset, and the last close writes the sizes. The result
// passes sndfile-info and libsndfile reads the samples our reader reads.
#include "enginefixture.h"

#include "vurovo/dummydriver.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

#include "audiofile/audiofile.h"
#include "frame/base/fref.h"
#include "frame/storage/fnpath.h"
#include "support/missingtool.h"

using vurovotest::EngineFixture;

namespace {

void sineInput(void*, float* const* inputs, int count, int frames)
{
    static int64_t frame = 0;
    for (int p = 0; p < count; ++p)
        for (int i = 0; i < frames; ++i)
            inputs[p][i] = 0.5f * static_cast<float>(std::sin(0.01 * static_cast<double>(frame + i) + p));
    frame += frames;
}

struct Take {
    int format; // the engine's record format: 2 16-bit, 3 24-bit, 4 32-bit
    int isFloat;
    int bits;
};

class AudioFileRecording : public EngineFixture, public ::testing::WithParamInterface<Take> {
protected:
    void SetUp() override
    {
        vurovo::DummyDriver::setInputSource(&sineInput, nullptr);
        EngineFixture::SetUp();
    }
    void TearDown() override
    {
        EngineFixture::TearDown();
        vurovo::DummyDriver::setInputSource(nullptr, nullptr);
    }
};

TEST_P(AudioFileRecording, aTakeBecomesAWaveFileThatOthersRead)
{
    const Take take = GetParam();
    const std::string name = path("take.wav");
    auto native = FRef<FNPath>::adopt(new FNPath(name.c_str(), FPath::kFile));
    auto file = FRef<AudioFile>::adopt(new AudioFile(native.get()));
    file->setSampleRate(44100.0f);
    file->setChannels(2);
    file->setBitsPerSample(take.bits);
    if (take.isFloat)
        file->setSampleFormat(AudioStream::kFloat);
    ASSERT_TRUE(file->create());
    file->setRecording(true);

    ASSERT_EQ(SM_setRecordFormat(take.format, take.isFloat), 1);
    ASSERT_EQ(SM_setStereo(2, 1), 1);
    ASSERT_EQ(SM_setChannelInput(2, 4), 1);
    ASSERT_EQ(SM_set_recfile(name.c_str(), static_cast<int32_t>(file->getDataOffset()), 2), 1);
    ASSERT_EQ(SM_record_enable(1, 2), 1);
    ASSERT_EQ(SM_startNow(), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(SM_record(1, 0b100), 0b100);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(SM_record(0, 0b100), 0b100);
    SM_stop();
    SM_releaseFile(-1);

    EXPECT_GT(file->updateLength(), 1000);
    file->setRecording(false);
    ASSERT_TRUE(file->close());

    std::string out;
    ASSERT_EQ(vurovotest::runProgram({"sndfile-info", name}, out), 0) << out;
    EXPECT_EQ(out.find("rror"), std::string::npos) << out;
    auto again = FRef<AudioFile>::adopt(new AudioFile(native.get()));
    ASSERT_TRUE(again->isValid());
    EXPECT_EQ(again->getLength(), file->getLength());
    EXPECT_EQ(again->getSampleFormat(), take.isFloat ? AudioStream::kFloat : AudioStream::kSigned);
    ASSERT_TRUE(again->open(AudioStream::kOpenRead));
    std::vector<uint8_t> frames(static_cast<size_t>(again->getLength() * again->getFrameSize()));
    ASSERT_EQ(again->seek(0), 0);
    ASSERT_EQ(again->read(again->getLength(), frames.data()), again->getLength());
    again->close();
    writeBytes(path("take.raw"), frames);
    ASSERT_EQ(vurovotest::runProgram({"/usr/bin/python3", std::string(OXBEAM_SOURCE_TESTS) + "/audiofile/waveoracle.py",
                                      "compare", name, path("take.raw"), std::to_string(take.bits),
                                      std::to_string(again->getSampleFormat()), "2"},
                                     out),
              0)
        << out;
}

INSTANTIATE_TEST_SUITE_P(Formats, AudioFileRecording,
                         ::testing::Values(Take{2, 0, 16}, Take{3, 0, 24}, Take{4, 1, 32}),
                         [](const auto& info) { return std::to_string(info.param.bits) + (info.param.isFloat ? "float" : "int"); });

} // namespace
