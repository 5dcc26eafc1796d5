// WAVE files checked against independent tools: sox makes files that we read with soxi's format and
// libsndfile's samples; coded files are refused with their record; files we write pass sndfile-info
// and read back in libsndfile sample for sample. Files are made at test time in the build folder.
#include <cmath>

#include "audiotestsupport.h"

#include "audiofile/audioaccessor.h"
#include "audiofile/audioattribute.h"
#include "audiofile/audiofile.h"
#include "audiofile/codecattributes.h"
#include "support/missingtool.h"

using namespace audiotest;

namespace {

const std::string kOracle = std::string(OXBEAM_SOURCE_TESTS) + "/audiofile/waveoracle.py";

class WaveOracle : public FileFolder {
protected:
    void SetUp() override
    {
        FileFolder::SetUp();
        if (!haveTool("sox --version") || !haveTool("sndfile-info --version") ||
            !haveTool("/usr/bin/python3 -c 'import soundfile'"))
            GTEST_SKIP_FOR_TOOLS = true;
    }
    bool GTEST_SKIP_FOR_TOOLS = false;

    std::string soxi(const std::string& option, const std::string& file)
    {
        std::string out = run("soxi " + option + " '" + path(file) + "'");
        while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
            out.pop_back();
        return out;
    }

    // Our reader's frames of the whole file, compared with libsndfile's samples.
    void expectSamplesOfLibsndfile(const std::string& name)
    {
        auto file = FRef<AudioFile>::adopt(new AudioFile(nativePath(name).get()));
        ASSERT_TRUE(file->isValid()) << name;
        ASSERT_TRUE(file->open(AudioStream::kOpenRead));
        std::vector<uint8_t> frames(static_cast<size_t>(file->getLength() * file->getFrameSize()));
        ASSERT_EQ(file->seek(0), 0);
        if (!frames.empty())
            ASSERT_EQ(file->read(file->getLength(), frames.data()), file->getLength()) << name;
        file->close();
        writeFile(path(name + ".raw"), frames);
        int status = 0;
        const std::string out = run("/usr/bin/python3 " + kOracle + " compare '" + path(name) + "' '" + path(name + ".raw") +
                                    "' " + std::to_string(file->getBitsPerSample()) + " " +
                                    std::to_string(file->getSampleFormat()) + " " + std::to_string(file->getChannels()),
                                    &status);
        EXPECT_EQ(status, 0) << name << ": " << out;
    }
};

#define REQUIRE_TOOLS()                                                                              \
    if (GTEST_SKIP_FOR_TOOLS)                                                                        \
    SKIP_FOR_MISSING_TOOL() << "sox, sndfile-programs and python3-soundfile are needed"

struct SoxCase {
    const char* name;
    const char* options;
};

TEST_F(WaveOracle, soxFilesOpenWithSoxisFormatAndLibsndfilesSamples)
{
    REQUIRE_TOOLS();
    const SoxCase cases[] = {
        {"u8.wav", "-c 1 -b 8 -e unsigned-integer"},   {"s16.wav", "-c 2 -b 16 -e signed-integer"},
        {"s24.wav", "-c 2 -b 24 -e signed-integer"},   {"s32.wav", "-c 1 -b 32 -e signed-integer"},
        {"f32.wav", "-c 2 -b 32 -e floating-point"},   {"six.wav", "-c 6 -b 16 -e signed-integer"},
        {"s24pcm.wav", "-c 2 -b 24 -e signed-integer -t wavpcm"},
    };
    for (const SoxCase& c : cases) {
        int status = 0;
        const std::string out =
            run(std::string("sox -n -r 48000 ") + c.options + " '" + path(c.name) + "' synth 0.05 sine 440 gain -3", &status);
        ASSERT_EQ(status, 0) << out;
        auto file = FRef<AudioFile>::adopt(new AudioFile(nativePath(c.name).get()));
        ASSERT_TRUE(file->isValid()) << c.name;
        EXPECT_EQ(std::to_string(static_cast<int>(file->getSampleRate())), soxi("-r", c.name)) << c.name;
        EXPECT_EQ(std::to_string(file->getChannels()), soxi("-c", c.name)) << c.name;
        EXPECT_EQ(std::to_string(file->getBitsPerSample()), soxi("-b", c.name)) << c.name;
        EXPECT_EQ(std::to_string(file->getLength()), soxi("-s", c.name)) << c.name;
        expectSamplesOfLibsndfile(c.name);
    }
}

TEST_F(WaveOracle, pythonsTestFilesAndHandMadeCasesReadAsLibsndfileReadsThem)
{
    REQUIRE_TOOLS();
    const std::string audiodata = "/usr/lib/python3.11/test/audiodata/";
    if (!std::filesystem::exists(audiodata + "pluck-pcm16.wav"))
        SKIP_FOR_MISSING_TOOL() << "libpython3.11-testsuite is needed";
    for (const char* name : {"pluck-pcm16.wav", "pluck-pcm24.wav", "pluck-pcm32.wav"}) {
        std::filesystem::copy_file(audiodata + name, path(name));
        expectSamplesOfLibsndfile(name);
    }
    int status = 0;
    const std::string out = run("/usr/bin/python3 " + kOracle + " make '" + folder_ + "'", &status);
    ASSERT_EQ(status, 0) << out;
    for (const char* name : {"cues4.wav", "cueafterdata.wav", "oddchunk.wav", "bits20.wav"})
        expectSamplesOfLibsndfile(name);
    auto cues = FRef<AudioFile>::adopt(new AudioFile(nativePath("cues4.wav").get()));
    EXPECT_EQ(cues->getLoopCount(), 2);
    auto bits20 = FRef<AudioFile>::adopt(new AudioFile(nativePath("bits20.wav").get()));
    EXPECT_EQ(bits20->getBitsPerSample(), 24);
}

TEST_F(WaveOracle, codedFilesAreRefusedWithTheirFormatRecordKept)
{
    REQUIRE_TOOLS();
    struct Coded {
        const char* encoding;
        int32_t tag;
    };
    for (const Coded c : {Coded{"ima-adpcm", 0x11}, Coded{"ms-adpcm", 2}, Coded{"a-law", 6}, Coded{"u-law", 7},
                          Coded{"gsm-full-rate", 0x31}}) {
        const std::string name = std::string(c.encoding) + ".wav";
        int status = 0;
        const std::string out = run("sox -n -r 8000 -c 1 -e " + std::string(c.encoding) + " '" + path(name) +
                                    "' synth 0.05 sine 440", &status);
        ASSERT_EQ(status, 0) << out;
        auto file = FRef<AudioFile>::adopt(new AudioFile(nativePath(name).get()));
        EXPECT_FALSE(file->isValid()) << name;
        EXPECT_TRUE(file->getFileFlags() & AudioFile::kDecodedData) << name;
        EXPECT_FALSE(file->hasPlainData());
        ASSERT_EQ(file->getAttributes().size(), 1u) << name;
        auto* record = dynamic_cast<CodecAttributes*>(file->getAttributes()[0]->getObject());
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->formatTag, c.tag) << name;
        EXPECT_EQ(record->sampleRate, 8000);
    }
}

struct Written {
    const char* name;
    int32_t channels;
    int32_t bits;
    int64_t dataOffset;
    const char* infoLine; // a line sndfile-info prints for the file
};

TEST_F(WaveOracle, filesWeWritePassSndfileInfoAndReadBackInLibsndfile)
{
    REQUIRE_TOOLS();
    for (const Written w : {Written{"stereo16.wav", 2, 16, 104, "Channels      : 2"},
                            Written{"float.wav", 1, 32, 116, "WAVE_FORMAT_IEEE_FLOAT"},
                            Written{"six24.wav", 6, 24, 128, "Channel Mask  : 0x3F"}}) {
        auto file = FRef<AudioFile>::adopt(new AudioFile(nativePath(w.name).get()));
        file->setChannels(w.channels);
        file->setBitsPerSample(w.bits);
        if (w.channels == 6)
            file->setObjectAttribute(CodecAttributes::kAttributeName, extensibleRecord(6, 24, 44100, 0x3F));
        ASSERT_TRUE(file->create());
        EXPECT_EQ(file->getDataOffset(), w.dataOffset) << w.name;
        std::vector<float> put(static_cast<size_t>(441 * w.channels));
        for (size_t i = 0; i < put.size(); ++i)
            put[i] = 0.7f * static_cast<float>(std::sin(0.05 * static_cast<double>(i)));
        {
            AudioAccessor writer(file.get(), AudioAccessor::kAdoptOpen | AudioAccessor::kWrite | 1, 0);
            writer.setBitsPerSample(32);
            writer.setSampleFormat(AudioStream::kFloat);
            writer.setFrameSize(4 * w.channels);
            ASSERT_EQ(writer.write(441, put.data(), true), 441);
        }
        writeFile(path(std::string(w.name) + ".put"),
                  Bytes(reinterpret_cast<const uint8_t*>(put.data()), reinterpret_cast<const uint8_t*>(put.data() + put.size())));
        int status = 0;
        const std::string info = run("sndfile-info '" + path(w.name) + "'", &status);
        EXPECT_EQ(status, 0) << info;
        EXPECT_NE(info.find(w.infoLine), std::string::npos) << info;
        EXPECT_EQ(info.find("rror"), std::string::npos) << info;
        EXPECT_EQ(info.find("Should be"), std::string::npos) << info;
        const std::string out = run("/usr/bin/python3 " + kOracle + " samples '" + path(w.name) + "' '" +
                                    path(std::string(w.name) + ".put") + "'", &status);
        EXPECT_EQ(status, 0) << w.name << ": " << out;
    }
}

} // namespace
