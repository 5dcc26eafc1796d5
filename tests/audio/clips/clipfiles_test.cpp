// A clip's waveform image and files: the peak file in the project's "Images" folder with the values
// numpy computes, renaming that carries the peak file along, an edited clip's values through the
// pool cache, and replacing the stream with and without keeping its timing.
#include <filesystem>

#include "cliptestsupport.h"

#include "audio/clips/paimage.h"
#include "audio/clips/paudiocommand.h"
#include "audiofile/audiofile.h"
#include "audiofile/audiomemorystream.h"
#include "frame/base/cmstring.h"
#include "audiofile/cluster/audiocluster.h"
#include "audiofile/peaks/audioimage.h"
#include "audiofile/peaks/peakfileheader.h"
#include "engine/mevent.h"
#include "frame/base/fmessage.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "marker/mmarkerevent.h"

using namespace audiotest;
namespace fs = std::filesystem;

namespace {

class ClipFiles : public cliptest::ClipFolder {
protected:
    void SetUp() override
    {
        ClipFolder::SetUp();
        if (!haveTools())
            GTEST_SKIP() << "sox, sndfile-programs, python3-numpy and python3-soundfile are needed";
    }
    // The peak pairs of a peak file as the oracle prints them.
    static std::string pairsOf(const std::string& peakFile)
    {
        const Bytes bytes = readFile(peakFile);
        std::string out;
        for (size_t at = PeakFileHeader::kSize; at + 1 < bytes.size(); at += 2) {
            char pair[8];
            std::snprintf(pair, sizeof pair, "%s%02x%02x", out.empty() ? "" : " ", bytes[at], bytes[at + 1]);
            out += pair;
        }
        return out;
    }
};

// An event that records the messages a clip sends to its users.
class Listener : public MMarkerEvent {
public:
    int32_t handleMessage(FMessage& message) override
    {
        if (message.isName("Clip Rate Changed"))
            factors.push_back(message.getFloat("Factor"));
        return 1;
    }
    std::vector<float> factors;
};

TEST_F(ClipFiles, ThePeakFileLivesInImagesHoldsNumpysValuesAndFollowsARename)
{
    // The project's own audio, in its "Audio" folder beside "Images".
    auto audio = FRef<FNPath>::adopt(pool()->getAudioFolderPath());
    ASSERT_TRUE(audio);
    soxWave("Audio/Take.wav", 8000, 0.7, 2);
    FRef<PAudioClip> clip = clipOf("Audio/Take.wav");
    pool()->addMediaDescriptor(clip.get());
    PAudioImage* image = clip->getAudioImage(false);
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(image->requestWork(PAudioImage::kReadOrBuild));
    const fs::path peakFile = fs::path(folder_) / "Images" / "Take.peak";
    ASSERT_TRUE(fs::exists(peakFile));
    auto expected = FRef<FNPath>::adopt(clip->getPeakFilePath());
    ASSERT_TRUE(expected);
    EXPECT_EQ(std::string(expected->nativePath().getText()), peakFile.string());
    EXPECT_EQ(pairsOf(peakFile.string()), oracle("peaks '" + path("Audio/Take.wav") + "'"));

    ASSERT_TRUE(pool()->renameMedia(clip.get(), "Kick.wav"));
    EXPECT_FALSE(fs::exists(path("Audio/Take.wav")));
    EXPECT_TRUE(fs::exists(path("Audio/Kick.wav")));
    EXPECT_FALSE(fs::exists(peakFile));
    EXPECT_TRUE(fs::exists(fs::path(folder_) / "Images" / "Kick.peak"));
    EXPECT_STREQ(clip->getName().getText(), "Kick");
    EXPECT_EQ(clip->getStatus(), PMediaDescriptor::kAvailable);
    // A name that leaves the folder, or one that is taken, is refused and changes nothing.
    soxWave("Audio/Snare.wav", 8000, 0.1);
    for (const char* refused : {"../Kick.wav", "Snare.wav", ""}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(pool()->renameMedia(clip.get(), refused));
        EXPECT_TRUE(fs::exists(path("Audio/Kick.wav")));
    }
}

TEST_F(ClipFiles, AnEditedClipsValuesGoThroughThePoolCacheAndAWrongLengthIsRefused)
{
    soxWave("Edit.wav", 8000, 1.0);
    FRef<PAudioClip> clip = clipOf("Edit.wav");
    pool()->addMediaDescriptor(clip.get());
    // An unedited clip's image comes from its peak file: nothing for the cache.
    FMemoryStream unedited;
    {
        FObjectArchive writer(&unedited, true);
        EXPECT_FALSE(clip->writeImageData(writer));
    }
    auto silence = FRef<PAudioReplaceCommand>::adopt(new PAudioReplaceCommand(clip.get(), 1000, 0, 2000, nullptr));
    silence->performDirect();
    EXPECT_EQ(clip->getFrameCount(), 10000);
    EXPECT_FALSE(clip->isUnedited());
    PAudioImage* image = clip->getAudioImage(false);
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(image->requestWork(PAudioImage::kBuild));
    FMemoryStream cache;
    {
        FObjectArchive writer(&cache, true);
        ASSERT_TRUE(clip->writeImageData(writer));
    }
    const AudioImage& before = *image->getPeakImage();
    const auto values = before.getBlocks();
    const int32_t count = before.getCount();

    cache.rewind();
    {
        FObjectArchive reader(&cache, false);
        ASSERT_TRUE(clip->readImageData(reader));
    }
    ASSERT_NE(clip->getAudioImage(false), image);
    EXPECT_TRUE(clip->getAudioImage(false)->isFromCache());
    EXPECT_EQ(clip->getAudioImage(false)->getPeakImage()->getCount(), count);
    EXPECT_EQ(clip->getAudioImage(false)->getPeakImage()->getBlocks(), values);

    // The values of a clip of another length are not taken.
    auto longer = FRef<PAudioReplaceCommand>::adopt(new PAudioReplaceCommand(clip.get(), 0, 0, 300, nullptr));
    longer->performDirect();
    cache.rewind();
    FObjectArchive reader(&cache, false);
    EXPECT_FALSE(clip->readImageData(reader));
}

TEST_F(ClipFiles, ReplacingTheStreamKeepsTimingAcrossRatesAndCopiesTheImageAtTheSameRate)
{
    soxWave("a.wav", 8000, 0.5);
    soxWave("b.wav", 16000, 0.5);
    soxWave("c.wav", 8000, 0.25);
    FRef<PAudioClip> clip = clipOf("a.wav");
    pool()->addMediaDescriptor(clip.get());
    clip->setMarkerPosition(PAudioClip::kLoopStart, 100);
    clip->setMarkerPosition(PAudioClip::kLoopEnd, 300);
    auto user = FRef<Listener>::adopt(new Listener);
    clip->addUser(user.get());
    ASSERT_TRUE(clip->getAudioImage(false)->requestWork(PAudioImage::kReadOrBuild));

    EXPECT_FALSE(clip->setStream(clip->getCluster(), true));

    auto doubled = FRef<AudioFile>::adopt(new AudioFile(nativePath("b.wav").get()));
    ASSERT_TRUE(clip->setStream(doubled.get(), true));
    ASSERT_EQ(user->factors.size(), 1u);
    EXPECT_FLOAT_EQ(user->factors[0], 2.0f);
    EXPECT_EQ(clip->getMarkerPosition(PAudioClip::kLoopStart), 200);
    EXPECT_EQ(clip->getMarkerPosition(PAudioClip::kLoopEnd), 600);
    EXPECT_EQ(std::string(clip->getFile(0)->nativePath().getText()), path("b.wav"));

    // The same rate: no message, and the new image copies the old one's values.
    PAudioImage* old = clip->getAudioImage(false);
    ASSERT_TRUE(old->requestWork(PAudioImage::kReadOrBuild));
    const auto values = old->getPeakImage()->getBlocks();
    auto same = FRef<AudioFile>::adopt(new AudioFile(nativePath("b.wav").get()));
    ASSERT_TRUE(clip->setStream(same.get(), true));
    EXPECT_EQ(user->factors.size(), 1u);
    ASSERT_NE(clip->getAudioImage(false), old);
    EXPECT_EQ(clip->getAudioImage(false)->getPeakImage()->getBlocks(), values);
    EXPECT_EQ(clip->getAudioImage(false)->getPeakImage()->getPeakPath(), nullptr);

    // Without keeping the timing the markers come from the new file (it has none).
    auto other = FRef<AudioFile>::adopt(new AudioFile(nativePath("c.wav").get()));
    ASSERT_TRUE(clip->setStream(other.get(), false));
    EXPECT_EQ(clip->countEvents(), 0);
    EXPECT_EQ(clip->getMarkerPosition(PAudioClip::kLoopEnd), 2000);
    clip->removeUser(user.get());

    // A stream that is neither a cluster nor a file leaves the clip without one.
    auto plain = FRef<AudioMemoryStream>::adopt(new AudioMemoryStream);
    ASSERT_TRUE(clip->setStream(plain.get(), false));
    EXPECT_EQ(clip->getCluster(), nullptr);
    EXPECT_EQ(clip->getFrameCount(), 0);
    EXPECT_EQ(clip->getFileCount(), 1);
}

TEST_F(ClipFiles, TextsIconsAndAttributes)
{
    soxWave("Info.wav", 44100, 0.5, 2);
    FRef<PAudioClip> clip = clipOf("Info.wav");
    CmCString text;
    ASSERT_TRUE(clip->getInfoText(text));
    EXPECT_STREQ(text.getText(), "44.100 kHz   16 bits   Stereo   0.500 s");
    ASSERT_TRUE(clip->getTypeText(text));
    EXPECT_FALSE(clip->getDescriptionText(text));
    EXPECT_TRUE(clip->isFileUncompressed());
    UBitmap* plainIcon = clip->getIcon();
    ASSERT_NE(plainIcon, nullptr);
    clip->setRexData(new CmString("slices"));
    EXPECT_NE(clip->getRexData(), nullptr);
    EXPECT_NE(clip->getIcon(), plainIcon);

    EXPECT_EQ(clip->getHitpointThreshold(), -1.0);
    clip->getAttributes().setInt64("HPThreshold", 3); // not a float: no threshold
    EXPECT_EQ(clip->getHitpointThreshold(), -1.0);
    clip->setHitpointThreshold(0.25);
    EXPECT_EQ(clip->getHitpointThreshold(), 0.25);
    EXPECT_EQ(clip->getLoopTempo(), 0.0);
    clip->setLoopTempo(128.0);
    EXPECT_EQ(clip->getLoopTempo(), 128.0);

    PAudioClip empty;
    EXPECT_EQ(empty.getFrameCount(), 0);
    EXPECT_EQ(empty.getFileCount(), 1);
    EXPECT_FALSE(empty.isFileAvailable(-1));
    EXPECT_FALSE(empty.isRecording());
    EXPECT_FALSE(empty.hasEditHistory());
    EXPECT_EQ(empty.getAudioImage(false), nullptr);
}

} // namespace
