// A clip's loop markers and loop 0 of its file: markers read from a loop that Python's struct put
// into a sox file, the loop rewritten when a write accessor closes (read back by sndfile-info and
// the oracle), and files left byte for byte by read accessors, formats without loops and failures.
#include "cliptestsupport.h"

#include "audio/clips/maudioclipaccessor.h"
#include "audiofile/audiofile.h"
#include "frame/base/fmessenger.h"
#include "frame/gui/controls/ualert.h"
#include "marker/mmarkerevent.h"

using namespace audiotest;

namespace {

class ClipLoops : public cliptest::ClipFolder {
protected:
    void SetUp() override
    {
        ClipFolder::SetUp();
        if (!haveTools())
            GTEST_SKIP() << "sox, sndfile-programs, python3-numpy and python3-soundfile are needed";
        UAlert::clearShownTexts();
    }
    // The alerts the clip posted once the lock is gone.
    static const std::vector<std::string>& alertsShown()
    {
        FMessenger::dispatchMessages();
        return UAlert::getShownTexts();
    }
};

TEST_F(ClipLoops, AWaveLoopBecomesMarkersAndMovingTheEndRewritesLoopZero)
{
    soxWave("loop.wav", 8000, 0.5); // 4000 frames
    addLoop("loop.wav", 1000, 3000);
    const std::string peaksBefore = oracle("peaks '" + path("loop.wav") + "'");
    FRef<PAudioClip> clip = clipOf("loop.wav");
    EXPECT_EQ(clip->getFrameCount(), 4000);
    EXPECT_EQ(clip->getMarkerPosition(PAudioClip::kLoopStart), 1000);
    EXPECT_EQ(clip->getMarkerPosition(PAudioClip::kLoopEnd), 3000);
    EXPECT_EQ(clip->getMarkerPosition(PAudioClip::kSyncPoint), 0);

    // Reading the markers leaves the file as it was.
    const Bytes before = readFile(path("loop.wav"));
    {
        auto reader = FRef<MAccessor>::adopt(clip->createAccessor(MAccessor::kRead));
        EXPECT_EQ(reader->count(), 2);
        EXPECT_TRUE(clip->getDescriptorFlags() & PMediaDescriptor::kAccessed);
    }
    EXPECT_FALSE(clip->getDescriptorFlags() & PMediaDescriptor::kAccessed);
    EXPECT_EQ(readFile(path("loop.wav")), before);

    {
        auto writer = FRef<MAudioClipAccessor>::adopt(new MAudioClipAccessor(clip.get(), MAccessor::kWrite, nullptr));
        MMarkerEvent* end = writer->findMarker(PAudioClip::kLoopEnd);
        ASSERT_NE(end, nullptr);
        EXPECT_STREQ(end->getName(), "Loop Right");
        EXPECT_TRUE(writer->moveMarker(end, 3500));
        // Until the accessor closes the file keeps the old loop.
        EXPECT_EQ(readFile(path("loop.wav")), before);
    }
    EXPECT_EQ(oracle("cues '" + path("loop.wav") + "'"), "1000\n3500");
    EXPECT_EQ(oracle("peaks '" + path("loop.wav") + "'"), peaksBefore);
    std::string info = run("sndfile-info '" + path("loop.wav") + "'");
    EXPECT_NE(info.find("cue "), std::string::npos) << info;
    EXPECT_NE(info.find("3500"), std::string::npos) << info;
    EXPECT_EQ(readFile(path("loop.wav")).size(), before.size());
    EXPECT_EQ(clipOf("loop.wav")->getMarkerPosition(PAudioClip::kLoopEnd), 3500);
    EXPECT_TRUE(alertsShown().empty());
}

TEST_F(ClipLoops, WithoutALoopTheMarkersAnswerTheEndsAndAFileWithoutLoopsStaysAsItWas)
{
    soxWave("plain.wav", 8000, 0.25); // 2000 frames, no cue chunk: the format keeps no loops here
    FRef<PAudioClip> clip = clipOf("plain.wav");
    EXPECT_EQ(clip->countEvents(), 0);
    EXPECT_EQ(clip->getMarkerPosition(PAudioClip::kLoopEnd), 2000);
    EXPECT_EQ(clip->getMarkerPosition(PAudioClip::kLoopStart), 0);

    const Bytes before = readFile(path("plain.wav"));
    clip->setMarkerPosition(PAudioClip::kLoopStart, 100);
    clip->setMarkerPosition(PAudioClip::kLoopEnd, 900);
    clip->setMarkerPosition(PAudioClip::kSyncPoint, 50);
    EXPECT_EQ(readFile(path("plain.wav")), before);
    EXPECT_EQ(clip->getMarkerPosition(PAudioClip::kLoopEnd), 900);
    EXPECT_EQ(clip->getMarkerPosition(PAudioClip::kSyncPoint), 50);
    EXPECT_TRUE(alertsShown().empty());
}

TEST_F(ClipLoops, ALoopThatCannotBeWrittenLeavesTheFileKeepsTheMarkersAndTellsTheUser)
{
    struct Case {
        const char* what;
        int64_t start, end;
        bool breakFile; // the file's RIFF head damaged behind the clip's back: the update fails
    };
    for (const Case& c : {Case{"only a start marker", 200, -1, false},
                          Case{"an end past what 32-bit fields hold", 200, (int64_t(1) << 32) + 5, false},
                          Case{"a header update that fails", 200, 2500, true}}) {
        SCOPED_TRACE(c.what);
        UAlert::clearShownTexts();
        soxWave("loop.wav", 8000, 0.5);
        addLoop("loop.wav", 1000, 3000);
        FRef<PAudioClip> clip = clipOf("loop.wav");
        if (c.breakFile) {
            Bytes broken = readFile(path("loop.wav"));
            broken[0] = 'X';
            writeFile(path("loop.wav"), broken);
        }
        const Bytes before = readFile(path("loop.wav"));
        {
            auto writer = FRef<MAudioClipAccessor>::adopt(new MAudioClipAccessor(clip.get(), MAccessor::kWrite, nullptr));
            EXPECT_TRUE(writer->moveMarker(writer->findMarker(PAudioClip::kLoopStart), c.start));
            MMarkerEvent* end = writer->findMarker(PAudioClip::kLoopEnd);
            if (c.end >= 0) {
                EXPECT_TRUE(writer->moveMarker(end, c.end));
            } else {
                ASSERT_TRUE(writer->remove(end));
                end->release();
            }
        }
        EXPECT_EQ(readFile(path("loop.wav")), before);
        EXPECT_EQ(clip->getMarkerPosition(PAudioClip::kLoopStart), c.start);
        EXPECT_EQ(clip->getMarkerPosition(PAudioClip::kLoopEnd), c.end >= 0 ? c.end : clip->getFrameCount());
        const bool told = c.end >= 0;
        ASSERT_EQ(alertsShown().size(), told ? 1u : 0u);
        if (told) {
            EXPECT_NE(alertsShown().front().find("\"loop\""), std::string::npos) << alertsShown().front();
        }
    }
}

} // namespace
