// Peak images: the pairs computed from samples of every width, the peak file's bytes and names, the
// tests that decide whether a stored file still belongs to its audio, and keeping the pairs in step
// with edits.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "audiofile/audiotestsupport.h"
#include "audiofile/peaks/audioimage.h"
#include "audiofile/peaks/peakpairs.h"
#include "audiofile/peaks/peaktestsupport.h"

namespace {

using audiotest::Bytes;

// The pair bytes of an image, count x 2 of them.
Bytes pairsOf(AudioImage& image)
{
    Bytes out;
    for (int32_t i = 0; i < image.getCount(); ++i) {
        const uint8_t* pair = image.getPair(i);
        out.push_back(pair ? pair[0] : 0xEE);
        out.push_back(pair ? pair[1] : 0xEE);
    }
    return out;
}

Bytes bigEndian(std::initializer_list<int32_t> words)
{
    Bytes out;
    for (int32_t word : words)
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(word) >> shift));
    return out;
}

TEST(PeakPairs, eachWidthGivesThePeaksOfItsUpperSixteenBits)
{
    struct Case {
        const char* what;
        PeakSampleFormat format;
        Bytes sample;
        uint8_t positive, negative;
    };
    auto floatBytes = [](float value) {
        Bytes out(4);
        std::memcpy(out.data(), &value, 4);
        return out;
    };
    const PeakSampleFormat pcm16{1, 16, 1, 0}, pcm16be{1, 16, 1, 1}, pcm24{1, 24, 1, 0}, pcm24be{1, 24, 1, 1},
        float32{1, 32, 2, 0};
    const Case cases[] = {
        {"16-bit -32768", pcm16, {0x00, 0x80}, 0, 255},
        {"16-bit 32767", pcm16, {0xFF, 0x7F}, 255, 0},
        {"16-bit 0", pcm16, {0x00, 0x00}, 0, 0},
        {"16-bit 127", pcm16, {0x7F, 0x00}, 0, 0},
        {"16-bit 128", pcm16, {0x80, 0x00}, 1, 0},
        {"16-bit big-endian 256", pcm16be, {0x01, 0x00}, 2, 0},
        {"24-bit 0x800000", pcm24, {0x00, 0x00, 0x80}, 0, 255},
        {"24-bit big-endian 0x7FFFFF", pcm24be, {0x7F, 0xFF, 0xFF}, 255, 0},
        {"float 1.0", float32, floatBytes(1.0f), 255, 0},
        {"float 2.0", float32, floatBytes(2.0f), 255, 0},
        {"float -1.0", float32, floatBytes(-1.0f), 0, 255},
        {"float -0.5", float32, floatBytes(-0.5f), 0, 127},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A block of four frames, all the same sample.
        Bytes samples;
        for (int i = 0; i < 4; ++i)
            samples.insert(samples.end(), c.sample.begin(), c.sample.end());
        uint8_t pair[2] = {0xEE, 0xEE};
        uint8_t* out = pair;
        float positive = 0, negative = 0;
        int32_t counter = 0;
        EXPECT_EQ(computePeakPairs(samples.data(), 3, c.format, out, &positive, &negative, counter, 4), 0);
        EXPECT_EQ(out, pair);
        EXPECT_EQ(computePeakPairs(samples.data(), 1, c.format, out, &positive, &negative, counter, 4), 1);
        EXPECT_EQ(pair[0], c.positive);
        EXPECT_EQ(pair[1], c.negative);
        EXPECT_EQ(counter, 0);
    }
}

TEST(AudioImage, computesOnePairPerBlockAndChannel)
{
    // 257 stereo frames: two blocks, the second of one frame.
    auto stream = peaktest::memory(2, 257, [](int32_t f, int32_t c) -> int16_t {
        if (f == 256)
            return c ? -32768 : 128;
        return c ? 32767 : static_cast<int16_t>(-(f * 100 % 30000));
    });
    auto image = FRef<AudioImage>::adopt(new AudioImage(stream.get(), nullptr, false));
    EXPECT_TRUE(image->isIncomplete());
    ASSERT_TRUE(image->compute(0, 0));
    EXPECT_FALSE(image->isIncomplete());
    EXPECT_EQ(image->getDataSize(-1), 8);
    // The left channel's largest magnitude in block 0 is that of frame 255, 25500.
    EXPECT_EQ(pairsOf(*image), (Bytes{0, 25500 >> 7, 255, 0, 1, 0, 0, 255}));
    EXPECT_TRUE(image->getFlags() & AudioImage::kChanged);

    auto empty = FRef<AudioImage>::adopt(new AudioImage(peaktest::memory(1, 0, peaktest::varied).get(), nullptr, false));
    EXPECT_FALSE(empty->isIncomplete());
    EXPECT_TRUE(empty->update());
}

TEST(AudioImage, reshapeShiftsThePairsByTheRoundedBlockCount)
{
    struct Case {
        int64_t start, delta;
        int32_t countAfter;
        int32_t firstMovedFrom; // the pair index that now stands at the start's pair, -1: unchanged
    };
    for (const Case c : {Case{0, -128, 18, 2}, Case{0, -127, 20, -1}, Case{512, -300, 18, 6},
                         Case{0, -100000, 0, -1}}) {
        SCOPED_TRACE(std::to_string(c.start) + " " + std::to_string(c.delta));
        auto stream = peaktest::memory(2, 2560, peaktest::varied);
        auto image = FRef<AudioImage>::adopt(new AudioImage(stream.get(), nullptr, false));
        ASSERT_TRUE(image->compute(0, 0));
        const Bytes before = pairsOf(*image);
        ASSERT_TRUE(image->reshape(c.start, c.delta));
        EXPECT_EQ(image->getCount(), c.countAfter);
        if (c.firstMovedFrom >= 0) {
            const auto at = static_cast<size_t>(c.start / 256 * 2 * 2);
            EXPECT_EQ(image->getPair(static_cast<int32_t>(at / 2))[0], before[static_cast<size_t>(c.firstMovedFrom) * 2]);
        }
    }

    // An insertion moves the pairs behind the start and computes the new range.
    auto stream = peaktest::memory(1, 1024, peaktest::varied);
    auto image = FRef<AudioImage>::adopt(new AudioImage(stream.get(), nullptr, false));
    ASSERT_TRUE(image->compute(0, 0));
    const Bytes before = pairsOf(*image);
    // 512 loud frames inserted at frame 256.
    auto edited = peaktest::memory(1, 1536, [](int32_t f, int32_t c) {
        return f < 256 ? peaktest::varied(f, c) : f < 768 ? int16_t(32767) : peaktest::varied(f - 512, c);
    });
    image->setStream(edited.get());
    ASSERT_TRUE(image->reshape(256, 512));
    EXPECT_EQ(image->getPair(1)[0], 255);
    EXPECT_EQ(image->getPair(2)[0], 255);
    EXPECT_EQ(image->getCount(), 6);
    EXPECT_EQ(image->getPair(3)[0], before[2]);
    EXPECT_EQ(image->getPair(5)[0], before[6]);
}

class PeakFiles : public audiotest::FileFolder {
protected:
    void SetUp() override
    {
        FileFolder::SetUp();
        std::filesystem::create_directories(path("Images"));
        std::filesystem::create_directories(path("Audio"));
        images_ = FRef<FNPath>::adopt(new FNPath(path("Images").c_str(), FPath::kFolder));
    }
    FRef<FNPath> images_;
};

TEST_F(PeakFiles, theStereoExampleHasTheDocumentedBytes)
{
    // A short full path, so that the header names it in full.
    std::string folder = "/tmp/piffXXXXXX";
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    const std::string audio = folder + "/a.wav";
    auto file = peaktest::wave(audio, 2, 300, [](int32_t f, int32_t c) -> int16_t {
        return static_cast<int16_t>(f < 256 ? (c ? -1000 : 2000) : (c ? 640 : -32768));
    });
    auto peak = FRef<FNPath>::adopt(new FNPath((folder + "/a.peak").c_str(), FPath::kFile));
    auto image = FRef<AudioImage>::adopt(new AudioImage(file.get(), peak.get(), false));
    ASSERT_TRUE(image->compute(0, 0));
    ASSERT_TRUE(image->save());
    const Bytes bytes = audiotest::readFile(folder + "/a.peak");
    std::filesystem::remove_all(folder);

    Bytes expected = {'P', 'I', 'F', 'F'};
    const Bytes words = bigEndian({100, 96, 2, 300, 256, -1, 0});
    expected.insert(expected.end(), words.begin(), words.end());
    Bytes name(64, 0);
    std::copy(audio.begin(), audio.end(), name.begin());
    expected.insert(expected.end(), name.begin(), name.end());
    const Bytes pairs = {2000 >> 7, 0, 0, 1000 >> 7, 0, 255, 640 >> 7, 0};
    expected.insert(expected.end(), pairs.begin(), pairs.end());
    EXPECT_EQ(bytes, expected);
}

TEST_F(PeakFiles, headersNamePathsHashFoldersAndRefuseOtherVersions)
{
    EXPECT_EQ(AudioImage::hashPath("abc"), 683);
    EXPECT_EQ(AudioImage::hashPath("C:/A"), 353);
    EXPECT_EQ(AudioImage::hashPath(""), 0);

    struct Case {
        int32_t version, channels, blockSize;
        bool valid;
    };
    for (const Case c : {Case{100, 2, 256, true}, Case{99, 2, 256, true}, Case{101, 2, 256, false},
                         Case{100, 0, 256, false}, Case{100, 2, 0, false}}) {
        PeakFileHeader header;
        header.version = c.version;
        header.channels = c.channels;
        header.blockSize = c.blockSize;
        EXPECT_EQ(header.isValid(), c.valid) << c.version << " " << c.channels << " " << c.blockSize;
        PeakFileHeader expected = header;
        expected.version = 100;
        EXPECT_EQ(header.matches(expected, false), c.version == 100);
    }

    // 63 bytes name the file in full; 64 give the name and the hash of its folder.
    auto stream = peaktest::memory(1, 10, peaktest::varied);
    for (size_t length : {63u, 64u}) {
        const std::string folderText = "/f/" + std::string(length - 3 - 6, 'x') + "/";
        auto audio = FRef<FNPath>::adopt(new FNPath((folderText + "a.wav").c_str(), FPath::kFile));
        ASSERT_EQ(std::string(audio->fullPath().getText()).size(), length);
        PeakFileHeader header;
        AudioImage::fillHeader(stream.get(), header, audio.get());
        if (length == 63) {
            EXPECT_STREQ(header.name, audio->fullPath().getText());
            EXPECT_EQ(header.hash, 0);
        } else {
            EXPECT_STREQ(header.name, "a.wav");
            EXPECT_EQ(header.hash, AudioImage::hashPath(folderText.c_str()));
        }
    }
}

TEST_F(PeakFiles, namesCarryAHashOnlyForAudioOutsideTheProject)
{
    auto stream = peaktest::memory(1, 10, peaktest::varied);
    auto peakName = [&](const std::string& audio) {
        auto audioPath = FRef<FNPath>::adopt(new FNPath(audio.c_str(), FPath::kFile));
        auto peak = FRef<FNPath>::adopt(AudioImage::makePeakPath(stream.get(), images_.get(), audioPath.get()));
        return std::string(peak->getName().getText());
    };
    EXPECT_EQ(peakName(path("Audio/Take 1.wav")), "Take 1.peak");
    EXPECT_EQ(peakName(path("Images/Take 1.wav")), "Take 1.peak");
    const std::string elsewhere = path("Other/Take 1.wav");
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", std::abs(AudioImage::hashPath(elsewhere.c_str())));
    EXPECT_EQ(peakName(elsewhere), std::string("Take 1") + digits + ".peak");

    // Long names are cut to the file system's 255 bytes without splitting a character.
    std::string longName;
    while (longName.size() < 300)
        longName += "\xC3\xA9"; // é
    const std::string cut = peakName(path("Audio/" + longName + ".wav"));
    EXPECT_LE(cut.size(), 255u);
    EXPECT_EQ(cut.substr(cut.size() - 5), ".peak");
    EXPECT_EQ((cut.size() - 5) % 2, 0u) << "a whole number of two-byte characters";
}

TEST_F(PeakFiles, anOlderPeakFileIsRecomputedAndRewrittenAnEqualOneLoaded)
{
    auto file = peaktest::wave(path("Audio/Bass.wav"), 1, 1000, peaktest::varied);
    auto peak = FRef<FNPath>::adopt(AudioImage::makePeakPath(file.get(), images_.get(), nullptr));
    const std::string peakFile = path("Images/Bass.peak");
    ASSERT_STREQ(peak->fullPath().getText(), peakFile.c_str());

    // A file of the right header whose pairs are all 0x42: loaded, it shows as such.
    auto made = FRef<AudioImage>::adopt(new AudioImage(file.get(), peak.get(), false));
    ASSERT_TRUE(made->compute(0, 0));
    const Bytes computed = pairsOf(*made);
    ASSERT_TRUE(made->save());
    Bytes stored = audiotest::readFile(peakFile);
    std::fill(stored.begin() + 96, stored.end(), 0x42);
    audiotest::writeFile(peakFile, stored);
    const auto audioTime = std::filesystem::last_write_time(path("Audio/Bass.wav"));

    std::filesystem::last_write_time(peakFile, audioTime);
    auto current = FRef<AudioImage>::adopt(new AudioImage(file.get(), peak.get(), true));
    EXPECT_EQ(pairsOf(*current), Bytes(computed.size(), 0x42));

    std::filesystem::last_write_time(peakFile, audioTime - std::chrono::seconds(1));
    auto stale = FRef<AudioImage>::adopt(new AudioImage(file.get(), peak.get(), true));
    EXPECT_EQ(stale->getCount(), 0);
    EXPECT_TRUE(stale->getFlags() & AudioImage::kTestingDate);
    ASSERT_TRUE(stale->update());
    EXPECT_EQ(pairsOf(*stale), computed);
    const Bytes rewritten = audiotest::readFile(peakFile);
    EXPECT_EQ(Bytes(rewritten.begin() + 96, rewritten.end()), computed);
}

TEST_F(PeakFiles, findImageAdoptsAFileMadeForTheAlternativePath)
{
    auto file = peaktest::wave(path("Other/Renamed.wav"), 2, 600, peaktest::varied);
    auto old = FRef<FNPath>::adopt(new FNPath(path("Other/Old.wav").c_str(), FPath::kFile));
    auto oldPeak = FRef<FNPath>::adopt(AudioImage::makePeakPath(file.get(), images_.get(), old.get()));
    // The peak file as it was written while the audio file had its old name.
    {
        auto image = FRef<AudioImage>::adopt(new AudioImage(file.get(), oldPeak.get(), false));
        ASSERT_TRUE(image->compute(0, 0));
        PeakFileHeader header;
        AudioImage::fillHeader(file.get(), header, old.get());
        Bytes bytes(96);
        header.toBytes(bytes.data());
        const Bytes pairs = pairsOf(*image);
        bytes.insert(bytes.end(), pairs.begin(), pairs.end());
        audiotest::writeFile(oldPeak->fullPath().getText(), bytes);
    }
    EXPECT_EQ(AudioImage::findImage(file.get(), images_.get(), nullptr), nullptr);
    auto found = FRef<AudioImage>::adopt(AudioImage::findImage(file.get(), images_.get(), old.get()));
    ASSERT_TRUE(found);
    EXPECT_FALSE(found->isIncomplete());
    auto own = FRef<FNPath>::adopt(AudioImage::makePeakPath(file.get(), images_.get(), nullptr));
    EXPECT_TRUE(std::filesystem::exists(own->fullPath().getText()));
    EXPECT_FALSE(std::filesystem::exists(oldPeak->fullPath().getText()));
    EXPECT_TRUE(AudioImage::checkPeakFile(own.get(), file.get(), nullptr));
}

TEST_F(PeakFiles, aPeakFileFollowsItsRenamedAudioFile)
{
    auto file = peaktest::wave(path("Audio/Kick.wav"), 1, 300, peaktest::varied);
    auto peak = FRef<FNPath>::adopt(AudioImage::makePeakPath(file.get(), images_.get(), nullptr));
    auto image = FRef<AudioImage>::adopt(new AudioImage(file.get(), peak.get(), false));
    ASSERT_TRUE(image->update());
    ASSERT_TRUE(std::filesystem::exists(path("Images/Kick.peak")));

    std::filesystem::rename(path("Audio/Kick.wav"), path("Audio/Snare.wav"));
    file->setPath(nativePath("Audio/Snare.wav").get());
    image->followAudioPath();
    EXPECT_STREQ(image->getPeakPath()->getName().getText(), "Snare.peak");
    EXPECT_FALSE(std::filesystem::exists(path("Images/Kick.peak")));
    EXPECT_TRUE(AudioImage::checkPeakFile(image->getPeakPath(), file.get(), nullptr));
    auto again = FRef<AudioImage>::adopt(AudioImage::findImage(file.get(), images_.get(), nullptr));
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->isIncomplete());
}

TEST(AudioImage, theProgressSwitchBelongsToEachThread)
{
    EXPECT_TRUE(AudioImage::getProgressSwitch());
    bool workerSaw = true;
    std::thread worker([&] {
        workerSaw = AudioImage::getProgressSwitch();
        AudioImage::setProgressSwitch(false);
    });
    worker.join();
    EXPECT_FALSE(workerSaw);
    EXPECT_TRUE(AudioImage::getProgressSwitch());
}

} // namespace
