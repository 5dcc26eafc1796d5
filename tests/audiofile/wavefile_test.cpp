// WAVE files: the layouts we write, what we read (and refuse) from files of other makers, loops as
// cue points, and the 32-bit size limits.
#include <numeric>

#include "audiotestsupport.h"

#include "audiofile/audioattribute.h"
#include "audiofile/audiofile.h"
#include "audiofile/codecattributes.h"
#include "audiofile/wavefilehandler.h"
#include "frame/base/cmcstring.h"
#include "frame/storage/fstream.h"

using namespace audiotest;

namespace {

class WaveFile : public FileFolder {
protected:
    // A new file of the format with `frames` frames of a ramp written through the stream.
    FRef<AudioFile> makeFile(const std::string& name, int32_t channels, int32_t bits, float rate = 44100.0f)
    {
        auto file = FRef<AudioFile>::adopt(new AudioFile(nativePath(name).get()));
        file->setSampleRate(rate);
        file->setChannels(channels);
        file->setBitsPerSample(bits);
        return file;
    }
    static void writeRamp(AudioFile& file, int64_t frames)
    {
        std::vector<uint8_t> data(static_cast<size_t>(frames * file.getFrameSizeField()));
        std::iota(data.begin(), data.end(), uint8_t(1));
        ASSERT_EQ(file.write(frames, data.data()), frames);
    }
    FRef<AudioFile> openFile(const std::string& name)
    {
        return FRef<AudioFile>::adopt(new AudioFile(nativePath(name).get()));
    }
};

TEST_F(WaveFile, newStereo16BitFileHasTheDocumentedLayout)
{
    auto file = makeFile("stereo.wav", 2, 16);
    ASSERT_TRUE(file->create());
    EXPECT_EQ(file->getDataOffset(), 104);
    writeRamp(*file, 10);
    ASSERT_TRUE(file->close());
    const Bytes bytes = readFile(path("stereo.wav"));
    ASSERT_EQ(bytes.size(), 104u + 40u);
    EXPECT_EQ(idAt(bytes, 0), "RIFF");
    EXPECT_EQ(u32At(bytes, 4), 96u + 40u);
    EXPECT_EQ(idAt(bytes, 12), "fmt ");
    EXPECT_EQ(u32At(bytes, 16), 16u);
    EXPECT_EQ(u16At(bytes, 20), 1);          // PCM
    EXPECT_EQ(u32At(bytes, 28), 176400u);    // bytes per second
    EXPECT_EQ(u16At(bytes, 32), 4);          // block align
    EXPECT_EQ(idAt(bytes, 36), "cue ");
    EXPECT_EQ(u32At(bytes, 40), 52u);
    EXPECT_EQ(u32At(bytes, 44), 0u);
    EXPECT_EQ(idAt(bytes, 96), "data");
    EXPECT_EQ(u32At(bytes, 100), 40u);
}

TEST_F(WaveFile, floatFileGetsTwoFillerBytesAndReadsBack)
{
    auto file = makeFile("float.wav", 1, 32);
    ASSERT_TRUE(file->create());
    const float samples[] = {0.5f, -0.25f, 1.0f};
    ASSERT_EQ(file->write(3, samples), 3);
    ASSERT_TRUE(file->close());
    const Bytes bytes = readFile(path("float.wav"));
    EXPECT_EQ(idAt(bytes, 12), "Fake");
    EXPECT_EQ(u32At(bytes, 16), 2u);
    EXPECT_EQ(idAt(bytes, 22), "fmt ");
    EXPECT_EQ(u32At(bytes, 26), 18u);
    EXPECT_EQ(u16At(bytes, 30), 3); // IEEE float
    EXPECT_EQ(u32At(bytes, 4), 108u + 12u);
    EXPECT_EQ(idAt(bytes, 108), "data");

    // A 32-bit float file is read, not refused.
    auto again = openFile("float.wav");
    ASSERT_TRUE(again->isValid());
    EXPECT_EQ(again->getSampleFormat(), AudioStream::kFloat);
    EXPECT_EQ(again->getDataOffset(), 116);
    EXPECT_EQ(again->getLength(), 3);
    ASSERT_TRUE(again->open(AudioStream::kOpenRead));
    float back[3] = {};
    ASSERT_EQ(again->seek(0), 0);
    ASSERT_EQ(again->read(3, back), 3);
    EXPECT_EQ(std::vector<float>(back, back + 3), std::vector<float>(samples, samples + 3));
    again->close();
}

TEST_F(WaveFile, extensibleRecordIsWrittenAndNamesTheChannels)
{
    auto file = makeFile("six.wav", 6, 24);
    file->setSampleRate(48000.0f);
    file->setObjectAttribute(CodecAttributes::kAttributeName, extensibleRecord(6, 24, 48000, 0x3F));
    ASSERT_TRUE(file->create());
    writeRamp(*file, 4);
    ASSERT_TRUE(file->close());
    const Bytes bytes = readFile(path("six.wav"));
    EXPECT_EQ(u32At(bytes, 16), 40u);         // "fmt " size
    EXPECT_EQ(u32At(bytes, 4), 120u + 72u);   // no filler; 4 frames of 18 bytes
    EXPECT_EQ(u32At(bytes, 40), 0x3Fu);       // channel mask

    auto again = openFile("six.wav");
    ASSERT_TRUE(again->isValid());
    EXPECT_EQ(again->getBitsPerSample(), 24);
    EXPECT_EQ(again->getFrameSize(), 18);
    std::string names;
    for (int32_t channel = 0; channel < 6; ++channel) {
        CmCString name;
        ASSERT_TRUE(again->getChannelName(channel, name));
        names += std::string(name.getText()) + " ";
    }
    EXPECT_EQ(names, "L R C LFE Ls Rs ");
}

TEST_F(WaveFile, thirtyTwoBitFilesAreWrittenAsFloatWhateverRecordTheyCarry)
{
    auto file = makeFile("six32.wav", 6, 32);
    auto* record = new CodecAttributes;
    record->formatTag = 0xFFFE;
    record->bitsPerSample = 32;
    record->extraData = extensibleExtra(32, 0x3F, 1);
    file->setObjectAttribute(CodecAttributes::kAttributeName, record);
    ASSERT_TRUE(file->create());
    ASSERT_TRUE(file->close());
    const Bytes bytes = readFile(path("six32.wav"));
    EXPECT_EQ(u16At(bytes, 30), 3);
    EXPECT_EQ(u32At(bytes, 26), 18u);
    EXPECT_EQ(file->getSampleFormatField(), AudioStream::kFloat);
}

TEST_F(WaveFile, aLoopRoundTripsAsTwoCuePoints)
{
    auto file = makeFile("loop.wav", 1, 16);
    ASSERT_TRUE(file->addLoop(100, 200));
    EXPECT_FALSE(file->addLoop(300, 400)); // WAVE files keep one loop
    ASSERT_TRUE(file->create());
    writeRamp(*file, 300);
    ASSERT_TRUE(file->close());
    const Bytes bytes = readFile(path("loop.wav"));
    EXPECT_EQ(u32At(bytes, 44), 2u);
    EXPECT_EQ(u32At(bytes, 48 + 4), 100u);
    EXPECT_EQ(u32At(bytes, 72 + 4), 200u);

    auto again = openFile("loop.wav");
    int64_t start = 0, end = 0;
    ASSERT_EQ(again->getLoopCount(), 1);
    ASSERT_TRUE(again->getLoop(0, start, end));
    EXPECT_EQ(start, 100);
    EXPECT_EQ(end, 200);
}

TEST_F(WaveFile, anOddFormatChunkGetsItsPadByteAndACodedFileIsRefusedWithItsRecord)
{
    auto file = makeFile("coded.wav", 1, 4);
    auto* record = new CodecAttributes;
    record->formatTag = 0x11; // a coded format: its record decides the "fmt " fields
    record->bitsPerSample = 4;
    record->blockAlign = 256;
    record->extraData = {0xF9};
    file->setObjectAttribute(CodecAttributes::kAttributeName, record);
    ASSERT_TRUE(file->create());
    ASSERT_TRUE(file->close());
    const Bytes bytes = readFile(path("coded.wav"));
    EXPECT_EQ(u32At(bytes, 16), 19u);
    EXPECT_EQ(bytes[12 + 8 + 19], 0);              // the pad byte
    EXPECT_EQ(idAt(bytes, 12 + 8 + 20), "cue ");   // no filler: the sizes are already a multiple of 4
    EXPECT_EQ(u32At(bytes, 4) % 4, 0u);

    auto again = openFile("coded.wav");
    EXPECT_FALSE(again->isValid());
    EXPECT_TRUE(again->getFileFlags() & AudioFile::kDecodedData);
    ASSERT_EQ(again->getAttributes().size(), 1u);
    auto* kept = dynamic_cast<CodecAttributes*>(again->getAttributes()[0]->getObject());
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->formatTag, 0x11);
    EXPECT_EQ(kept->extraData, Bytes{0xF9});
}

// Headers made byte by byte: what a reader of files from elsewhere must take or refuse.
struct HeaderCase {
    const char* name;
    Bytes bytes;
    bool valid;
    int32_t bits;
    int32_t sampleFormat;
    int64_t length;
    int32_t maxLoops;
    int32_t loops;
};

Bytes frames(size_t n) { return Bytes(n, 0x11); }

Bytes pcm16(uint32_t rate = 44100) { return chunk("fmt ", fmtBody(1, 2, rate, 16)); }

std::vector<HeaderCase> headerCases()
{
    const Bytes cue2 = chunk("cue ", cueBody({10, 20}, 2));
    const Bytes cue4 = chunk("cue ", cueBody({10, 20, 30, 40}, 4));
    static const Bytes none;
    const Bytes extensible24 = extensibleExtra(24, 3, 1);
    const Bytes extensibleFloat = extensibleExtra(32, 3, 3);
    const Bytes extensiblePcm32 = extensibleExtra(32, 3, 1);
    Bytes shortFormat = fmtBody(1, 2, 44100, 16);
    shortFormat.resize(10);
    Bytes noAlign = fmtBody(1, 2, 44100, 16);
    noAlign[12] = noAlign[13] = 0;
    Bytes oddList = chunk("LIST", Bytes(5, 'x'));
    Bytes oddListPadded = oddList;
    oddListPadded.push_back(0);
    Bytes cutOff = riff({pcm16(), chunk("data", frames(40), 4000)});
    return {
        {"plain", riff({pcm16(), chunk("data", frames(40))}), true, 16, 1, 10, 0, 0},
        {"rate96000", riff({pcm16(96000), chunk("data", frames(40))}), true, 16, 1, 10, 0, 0},
        {"rate96001", riff({pcm16(96001), chunk("data", frames(40))}), false, 0, 0, 0, 0, 0},
        {"bits8", riff({chunk("fmt ", fmtBody(1, 1, 8000, 8)), chunk("data", frames(5))}), true, 8, 0, 5, 0, 0},
        {"bits20", riff({chunk("fmt ", fmtBody(1, 2, 44100, 20)), chunk("data", frames(60))}), true, 24, 1, 10, 0, 0},
        {"int32", riff({chunk("fmt ", fmtBody(1, 1, 44100, 32)), chunk("data", frames(8))}), true, 32, 1, 2, 0, 0},
        {"float32", riff({chunk("fmt ", fmtBody(3, 1, 44100, 32, &none)), chunk("data", frames(8))}), true, 32, 2, 2, 0, 0},
        {"extensible24", riff({chunk("fmt ", fmtBody(0xFFFE, 2, 44100, 24, &extensible24)), chunk("data", frames(60))}), true, 24, 1, 10, 0, 0},
        {"extensibleFloat", riff({chunk("fmt ", fmtBody(0xFFFE, 2, 44100, 32, &extensibleFloat)), chunk("data", frames(80))}), true, 32, 2, 10, 0, 0},
        {"extensibleInt32", riff({chunk("fmt ", fmtBody(0xFFFE, 2, 44100, 32, &extensiblePcm32)), chunk("data", frames(80))}), true, 32, 1, 10, 0, 0},
        {"twoCuePoints", riff({pcm16(), cue2, chunk("data", frames(40))}), true, 16, 1, 10, 1, 1},
        {"fourCuePoints", riff({pcm16(), cue4, chunk("data", frames(40))}), true, 16, 1, 10, 2, 2},
        {"cueAfterData", riff({pcm16(), chunk("data", frames(40)), cue2}), true, 16, 1, 10, 0, 0},
        {"cueCountBeyondChunk", riff({pcm16(), chunk("cue ", cueBody({10, 20}, 1000000000)), chunk("data", frames(40))}), true, 16, 1, 10, 1, 1},
        {"cueTooShort", riff({pcm16(), chunk("cue ", Bytes{1, 0}), chunk("data", frames(40))}), true, 16, 1, 10, 0, 0},
        {"oddChunkPadded", riff({oddListPadded, pcm16(), chunk("data", frames(40))}), true, 16, 1, 10, 0, 0},
        {"oddChunkUnpadded", riff({oddList, pcm16(), chunk("data", frames(40))}), true, 16, 1, 10, 0, 0},
        {"dataBeforeFormat", riff({chunk("data", frames(40)), pcm16()}), true, 16, 1, 10, 0, 0},
        {"cutOffRecording", cutOff, true, 16, 1, 10, 0, 0},
        {"formatTooShort", riff({chunk("fmt ", shortFormat), chunk("data", frames(40))}), false, 0, 0, 0, 0, 0},
        {"noChannels", riff({chunk("fmt ", fmtBody(1, 0, 44100, 16)), chunk("data", frames(40))}), false, 0, 0, 0, 0, 0},
        {"blockAlignZero", riff({chunk("fmt ", noAlign), chunk("data", frames(40))}), false, 0, 0, 0, 0, 0},
        {"bitsZero", riff({chunk("fmt ", fmtBody(1, 2, 44100, 0)), chunk("data", frames(40))}), false, 0, 0, 0, 0, 0},
        {"bits40", riff({chunk("fmt ", fmtBody(1, 2, 44100, 40)), chunk("data", frames(40))}), false, 0, 0, 0, 0, 0},
        {"chunkBeyondFile", riff({chunk("JUNK", Bytes(4, 0), 0xFFFFFFF0u), pcm16(), chunk("data", frames(40))}), false, 0, 0, 0, 0, 0},
        {"noData", riff({pcm16()}), false, 0, 0, 0, 0, 0},
        {"notWave", chunk("RIFF", Bytes{'A', 'V', 'I', ' '}), false, 0, 0, 0, 0, 0},
        {"notRiff", Bytes(64, 'x'), false, 0, 0, 0, 0, 0},
    };
}

class WaveHeaders : public WaveFile, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(WaveHeaders, areReadOrRefused)
{
    const HeaderCase& c = GetParam();
    writeFile(path("case.wav"), c.bytes);
    auto file = openFile("case.wav");
    ASSERT_EQ(file->isValid(), c.valid);
    if (!c.valid)
        return;
    EXPECT_EQ(file->getBitsPerSample(), c.bits);
    EXPECT_EQ(file->getSampleFormat(), c.sampleFormat);
    EXPECT_EQ(file->getFrameSize(), c.bits / 8 * file->getChannels());
    EXPECT_EQ(file->getLength(), c.length);
    EXPECT_EQ(file->getMaxLoops(), c.maxLoops);
    EXPECT_EQ(file->getLoopCount(), c.loops);
}

INSTANTIATE_TEST_SUITE_P(Cases, WaveHeaders, ::testing::ValuesIn(headerCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WaveFile, headerUpdateKeepsLoopsAndTheChunksOfOtherMakers)
{
    writeFile(path("other.wav"), riff({pcm16(), chunk("cue ", cueBody({10, 20, 30, 40}, 4)), chunk("data", frames(40))}));
    auto file = openFile("other.wav");
    ASSERT_TRUE(file->isValid());
    ASSERT_TRUE(file->setLoop(1, 11, 22));
    ASSERT_TRUE(file->updateHeader(false));
    auto again = openFile("other.wav");
    int64_t start = 0, end = 0;
    ASSERT_TRUE(again->getLoop(1, start, end));
    EXPECT_EQ(start, 11);
    EXPECT_EQ(end, 22);
    EXPECT_EQ(again->getLength(), 10);
    EXPECT_EQ(u32At(readFile(path("other.wav")), 4), readFile(path("other.wav")).size() - 8);
}

TEST_F(WaveFile, headerUpdateKeepsTheChunksBehindTheDataInsideTheRiffSize)
{
    // Other programs append notes and cue points behind the samples; they are left as they are,
    // and an update must not cut them off the RIFF form.
    const Bytes layout = riff({pcm16(), chunk("data", frames(40)), chunk("LIST", Bytes{'I', 'N', 'F', 'O', 'x'}),
                               chunk("cue ", cueBody({10, 20}, 2))});
    writeFile(path("behind.wav"), layout);
    auto file = openFile("behind.wav");
    ASSERT_TRUE(file->isValid());
    EXPECT_EQ(file->getLoopCount(), 0);
    ASSERT_TRUE(file->updateHeader(true));
    EXPECT_EQ(readFile(path("behind.wav")), layout);
}

TEST_F(WaveFile, aRecordingInterruptedBeforeItsUpdateOpensWithWhatItHolds)
{
    auto file = makeFile("take.wav", 2, 24);
    ASSERT_TRUE(file->create());
    file->setRecording(true);
    const int64_t offset = file->getDataOffset();
    file->close(); // recording: no header update
    // The engine writes the samples itself behind the data offset.
    Bytes bytes = readFile(path("take.wav"));
    ASSERT_EQ(static_cast<int64_t>(bytes.size()), offset);
    bytes.resize(bytes.size() + 6 * 1000 + 5, 0x22);
    writeFile(path("take.wav"), bytes);

    auto again = openFile("take.wav");
    ASSERT_TRUE(again->isValid());
    EXPECT_EQ(again->getLength(), 1000);
    ASSERT_TRUE(again->open(AudioStream::kOpenWrite));
    EXPECT_EQ(again->updateLength(), 1000);
    EXPECT_TRUE(again->updateHeader(true));
    again->close();
    EXPECT_EQ(u32At(readFile(path("take.wav")), static_cast<size_t>(offset) - 4), 6000u);
}

// Sizes past 4 GiB (a sparse file, so nothing is really written).
TEST_F(WaveFile, sizeFieldsNeverWrapPastFourGigabytes)
{
    auto file = makeFile("long.wav", 2, 24);
    ASSERT_TRUE(file->create());
    ASSERT_TRUE(file->close());
    const int64_t offset = file->getDataOffset();
    std::filesystem::resize_file(path("long.wav"), 0x120000000LL); // 4.5 GiB
    auto big = openFile("long.wav");
    ASSERT_TRUE(big->open(AudioStream::kOpenWrite));
    big->updateLength();
    EXPECT_EQ(big->getLength(), (0x120000000LL - offset) / 6);
    EXPECT_FALSE(big->updateHeader(true)); // the most whole frames that fit are written, and false
    // A write that would carry the data past the 32-bit sizes is refused.
    const uint8_t frame[6] = {};
    ASSERT_GE(big->seek(big->getLength()), 0);
    EXPECT_EQ(big->write(1, frame), -1);
    ASSERT_GE(big->seek(0), 0);
    EXPECT_EQ(big->write(1, frame), 1);
    big->setRecording(true); // leave the header alone at close
    big->close();
    const Bytes head = [&] {
        Bytes out(static_cast<size_t>(offset));
        std::ifstream in(path("long.wav"), std::ios::binary);
        in.read(reinterpret_cast<char*>(out.data()), offset);
        return out;
    }();
    const uint32_t dataSize = u32At(head, static_cast<size_t>(offset) - 4);
    EXPECT_EQ(dataSize % 6, 0u);
    EXPECT_GT(static_cast<int64_t>(dataSize) + 6 + offset - 8, 0xFFFFFFFFLL);
    EXPECT_EQ(u32At(head, 4), static_cast<uint32_t>(offset - 8 + dataSize));
}

TEST_F(WaveFile, sniffingNeedsTheFormatChunkRightAfterTheHeader)
{
    const Bytes plain = riff({pcm16(), chunk("data", frames(40))});
    EXPECT_NE(WaveFileHandler::sniff(plain.data(), static_cast<int32_t>(plain.size())), nullptr);
    EXPECT_EQ(WaveFileHandler::sniff(plain.data(), 14), nullptr);
    const Bytes later = riff({chunk("JUNK", Bytes(4, 0)), pcm16(), chunk("data", frames(40))});
    EXPECT_EQ(WaveFileHandler::sniff(later.data(), static_cast<int32_t>(later.size())), nullptr);
    // A WAVE file without its extension is still recognised by its content.
    writeFile(path("noextension"), plain);
    auto file = openFile("noextension");
    EXPECT_TRUE(file->isValid());
    EXPECT_EQ(file->getLength(), 10);
}

} // namespace
