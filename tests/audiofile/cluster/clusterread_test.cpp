// Reading a cluster: segments over several files (one at another rate) against what libsndfile and
// numpy make of the files, silence and positions outside the segments, missing files and their
// repair, the play events, and loads that must not keep a segment of a stream the cluster lacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "audiofile/audiofile.h"
#include "audiofile/audiotestsupport.h"
#include "audiofile/cluster/audiocluster.h"
#include "audiofile/cluster/paudiosegment.h"
#include "collect/cmidlinkedlist.h"
#include "frame/base/fref.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fnpath.h"
#include "frame/storage/fobjectarchive.h"
#include "support/missingtool.h"

namespace {

class ClusterRead : public audiotest::FileFolder {
protected:
    // A stereo 16-bit WAVE file of two sines (a different pitch per file).
    FRef<AudioFile> wave(const std::string& name, float rate, int32_t frames, double pitch)
    {
        auto file = FRef<AudioFile>::adopt(new AudioFile(nativePath(name).get()));
        file->setSampleRate(rate);
        file->setChannels(2);
        EXPECT_TRUE(file->create());
        std::vector<int16_t> samples(static_cast<size_t>(frames) * 2);
        for (int32_t i = 0; i < frames; ++i) {
            samples[2 * static_cast<size_t>(i)] = static_cast<int16_t>(12000 * std::sin(pitch * i));
            samples[2 * static_cast<size_t>(i) + 1] = static_cast<int16_t>(-9000 * std::sin(0.5 * pitch * i));
        }
        EXPECT_EQ(file->write(frames, samples.data()), frames);
        EXPECT_TRUE(file->close());
        return file;
    }
    FRef<AudioCluster> over(AudioStream* stream) { return FRef<AudioCluster>::adopt(new AudioCluster(stream)); }
    // A cluster restored with one segment that claims `length` frames of the stream.
    FRef<AudioCluster> claiming(AudioStream* stream, int64_t length)
    {
        auto claims = FRef<FAttributes>::adopt(new FAttributes);
        claims->appendObject("Substreams", stream);
        auto* entry = new FAttributes;
        AClusterSegment longer(stream, 0, 0, length);
        EXPECT_TRUE(longer.store(*entry));
        claims->appendAttributes("Segments", entry);
        auto cluster = FRef<AudioCluster>::adopt(new AudioCluster);
        EXPECT_TRUE(cluster->restore(*claims));
        return cluster;
    }

    std::vector<int16_t> readAll(AudioCluster& cluster, int64_t from, int64_t frames)
    {
        std::vector<int16_t> out(static_cast<size_t>(frames * cluster.getChannels()), 0x5555);
        cluster.seek(from);
        EXPECT_EQ(cluster.read(frames, out.data()), frames);
        return out;
    }
};

TEST_F(ClusterRead, segmentsOverSeveralFilesReadWhatTheFilesHold)
{
    if (!audiotest::haveTool("/usr/bin/python3 -c 'import numpy, soundfile'"))
        SKIP_FOR_MISSING_TOOL() << "python3-numpy and python3-soundfile are needed";
    FRef<AudioFile> main = wave("main.wav", 44100, 3000, 0.01);
    FRef<AudioFile> other = wave("other.wav", 44100, 2000, 0.03);
    FRef<AudioFile> slower = wave("slower.wav", 22050, 1000, 0.05);
    auto clip = over(main.get());
    auto part = FRef<AudioCluster>::adopt(over(other.get())->copyRange(300, 700));
    ASSERT_TRUE(clip->replaceRange(500, 700, part.get()));
    ASSERT_TRUE(clip->insertRange(1500, 400, nullptr));
    // Frames of a segment count at the cluster's rate: 1500 of them cover 750 of the slower file.
    auto slowerPart = FRef<FAttributes>::adopt(new FAttributes);
    slowerPart->appendObject("Substreams", slower.get());
    auto* entry = new FAttributes;
    AClusterSegment whole(slower.get(), 0, 0, 1500);
    ASSERT_TRUE(whole.store(*entry));
    slowerPart->appendAttributes("Segments", entry);
    AudioCluster source;
    ASSERT_TRUE(source.restore(*slowerPart));
    ASSERT_TRUE(clip->insertRange(2000, 1500, &source));
    ASSERT_EQ(clip->getLength(), 3000 + 400 + 1500);

    ASSERT_TRUE(clip->open(AudioStream::kOpenRead));
    const std::vector<int16_t> ours = readAll(*clip, 0, clip->getLength());
    // Short reads that each touch one or two segments give the same frames.
    std::vector<int16_t> inPieces;
    clip->seek(0);
    for (int64_t at = 0; at < clip->getLength(); at += 333) {
        const std::vector<int16_t> piece = readAll(*clip, at, std::min<int64_t>(333, clip->getLength() - at));
        inPieces.insert(inPieces.end(), piece.begin(), piece.end());
    }
    ASSERT_EQ(inPieces.size(), ours.size());
    for (size_t i = 0; i < ours.size(); ++i)
        ASSERT_EQ(inPieces[i], ours[i]) << "frame " << i / 2;
    clip->close();
    audiotest::writeFile(path("ours.raw"),
                         audiotest::Bytes(reinterpret_cast<const uint8_t*>(ours.data()),
                                          reinterpret_cast<const uint8_t*>(ours.data() + ours.size())));
    std::string command = "/usr/bin/python3 " + std::string(OXBEAM_SOURCE_TESTS) +
                          "/audiofile/cluster/clusteroracle.py 44100 2 '" + path("ours.raw") + "'";
    for (const AClusterSegment& s : clip->getSegments()) {
        const std::string file = s.stream ? s.stream->getPath()->fullPath().getText() : "-";
        command += " '" + file + ":" + std::to_string(s.offset) + ":" + std::to_string(s.length) + "'";
    }
    int status = 0;
    const std::string out = audiotest::run(command, &status);
    EXPECT_EQ(status, 0) << out;
}

TEST_F(ClusterRead, framesOutsideTheSegmentsAreSilenceAndAShortLastFileShortensItsSegment)
{
    FRef<AudioFile> file = wave("a.wav", 44100, 100, 0.1);
    auto clip = over(file.get());
    std::vector<int16_t> direct(200);
    file->open(AudioStream::kOpenRead);
    file->seek(0);
    file->read(100, direct.data());
    file->close();

    // Ten frames from -5: five silent, then frames 0 to 4.
    std::vector<int16_t> got = readAll(*clip, -5, 10);
    EXPECT_EQ(std::vector<int16_t>(got.begin(), got.begin() + 10), std::vector<int16_t>(10, 0));
    EXPECT_EQ(std::vector<int16_t>(got.begin() + 10, got.end()), std::vector<int16_t>(direct.begin(), direct.begin() + 10));
    EXPECT_EQ(clip->getPosition(), 5);
    // Past the end: the full count, silence behind the last frame.
    got = readAll(*clip, 98, 4);
    EXPECT_EQ(got[4], 0);
    EXPECT_EQ(got[0], direct[196]);

    // A last segment claiming more than its file holds is cut to the file by a read, closed or
    // open (an open cluster reads short pieces ahead).
    struct Case {
        bool open;
        int64_t from, frames, got;
    };
    std::vector<int16_t> buffer(2 * 150);
    for (const Case& c : {Case{false, 0, 150, 100}, Case{true, 90, 60, 10}}) {
        FRef<AudioCluster> restored = claiming(file.get(), 150);
        ASSERT_TRUE(!c.open || restored->open(AudioStream::kOpenRead));
        restored->seek(c.from);
        EXPECT_EQ(restored->read(c.frames, buffer.data()), c.got) << "open " << c.open;
        EXPECT_EQ(restored->getLength(), 100) << "open " << c.open;
        EXPECT_TRUE(!c.open || restored->close());
    }

    // Writing serves a cluster of one segment only.
    clip->insertRange(50, 10, nullptr);
    EXPECT_EQ(clip->write(1, buffer.data()), -1);
}

// An open cluster reads short pieces from frames it read ahead: frames written over them since
// come back as written.
TEST_F(ClusterRead, anOpenClusterReadsBackFramesWrittenOverOnesItReadAhead)
{
    FRef<AudioFile> take = wave("d.wav", 44100, 400, 0.1);
    auto clip = over(take.get());
    ASSERT_TRUE(clip->open(AudioStream::kOpenWrite));
    const std::vector<int16_t> before = readAll(*clip, 100, 50);
    const std::vector<int16_t> written(2 * 50, 777);
    clip->seek(100);
    ASSERT_EQ(clip->write(50, written.data()), 50);
    EXPECT_NE(before, written);
    EXPECT_EQ(readAll(*clip, 100, 50), written);
    EXPECT_TRUE(clip->close());
}

TEST_F(ClusterRead, aMissingFileMakesTheClusterInvalidUntilSetPathFindsIt)
{
    auto missing = nativePath("take.wav");
    auto clip = FRef<AudioCluster>::adopt(new AudioCluster(missing.get()));
    EXPECT_FALSE(clip->isValid());
    EXPECT_EQ(clip->getLength(), 0);
    wave("found.wav", 44100, 64, 0.2);
    ASSERT_TRUE(clip->setPath(nativePath("found.wav").get()));
    EXPECT_TRUE(clip->isValid());
    EXPECT_EQ(clip->getLength(), 64);
    std::vector<int16_t> buffer(2 * 64);
    clip->seek(0);
    EXPECT_EQ(clip->read(64, buffer.data()), 64);
}

TEST_F(ClusterRead, aSegmentOfAnUnreadableFileFailsTheRead)
{
    FRef<AudioFile> file = wave("b.wav", 44100, 64, 0.2);
    auto clip = over(file.get());
    std::filesystem::remove(path("b.wav"));
    std::vector<int16_t> buffer(2 * 64, 0x1234);
    clip->seek(3);
    EXPECT_EQ(clip->read(10, buffer.data()), -1);
    EXPECT_EQ(clip->getPosition(), 3);
    EXPECT_FALSE(clip->isValid());
}

TEST_F(ClusterRead, playEventsAreInSecondsAndSkipSilence)
{
    FRef<AudioFile> file = wave("c.wav", 44100, 44100, 0.1);
    auto clip = over(file.get());
    ASSERT_TRUE(clip->insertRange(22050, 44100, nullptr));
    CmIDLinkedList events;
    clip->collectSegments(events, 11025, 88200);
    ASSERT_EQ(events.getCount(), 2);
    auto first = FRef<PAudioSegment>::adopt(static_cast<PAudioSegment*>(events.removeFirst()));
    EXPECT_EQ(first->getStream(), file.get());
    EXPECT_DOUBLE_EQ(first->getTime(), 0.0);
    EXPECT_DOUBLE_EQ(first->getOffset(), 0.25);
    EXPECT_DOUBLE_EQ(first->getEnd(), 0.25);
    EXPECT_EQ(first->getGain(), 1.0f);
    auto second = FRef<PAudioSegment>::adopt(static_cast<PAudioSegment*>(events.removeFirst()));
    EXPECT_DOUBLE_EQ(second->getTime(), 1.25);
    EXPECT_DOUBLE_EQ(second->getOffset(), 0.5);
    EXPECT_DOUBLE_EQ(second->getEnd(), 1.75);
}

TEST_F(ClusterRead, storedFormsRoundTripAndDamagedOnesLoadNothing)
{
    FRef<AudioFile> a = wave("a.wav", 44100, 100, 0.1);
    FRef<AudioFile> b = wave("b.wav", 44100, 100, 0.2);
    auto clip = over(a.get());
    clip->replaceRange(10, 20, over(b.get()).get());

    FMemoryStream bytes;
    {
        FObjectArchive writer(&bytes, true);
        ASSERT_TRUE(writer.writeObject(clip.get(), true));
    }
    bytes.rewind();
    {
        FObjectArchive reader(&bytes, false);
        auto read = FRef<CmObject>::adopt(reader.readObject("AudioCluster", true));
        ASSERT_TRUE(read);
        auto* again = static_cast<AudioCluster*>(read.get());
        EXPECT_EQ(again->getSegments().size(), 3u);
        EXPECT_EQ(again->countFiles(), 2);
        EXPECT_EQ(again->getLength(), 100);
    }

    auto attributes = FRef<FAttributes>::adopt(new FAttributes);
    ASSERT_TRUE(clip->store(*attributes));
    AudioCluster restored;
    ASSERT_TRUE(restored.restore(*attributes));
    EXPECT_TRUE(restored.isEqual(clip.get()));

    // Segments of a stream the cluster does not hold, with a gap, or negative, load nothing.
    struct Case {
        const char* what;
        AudioStream* stream;
        int64_t offset, start, length;
    };
    FRef<AudioFile> stranger = wave("c.wav", 44100, 100, 0.3);
    for (const Case& c : {Case{"a stream not among the substreams", stranger.get(), 0, 10, 5},
                          Case{"a gap", a.get(), 0, 12, 5}, Case{"a negative offset", a.get(), -4, 10, 5},
                          Case{"a negative length", a.get(), 0, 10, -5}}) {
        SCOPED_TRACE(c.what);
        auto damaged = FRef<FAttributes>::adopt(new FAttributes);
        damaged->appendObject("Substreams", a.get());
        auto* first = new FAttributes;
        AClusterSegment head(a.get(), 0, 0, 10);
        ASSERT_TRUE(head.store(*first));
        damaged->appendAttributes("Segments", first);
        auto* second = new FAttributes;
        AClusterSegment bad(c.stream, c.offset, c.start, c.length);
        ASSERT_TRUE(bad.store(*second));
        damaged->appendAttributes("Segments", second);
        AudioCluster loaded;
        EXPECT_FALSE(loaded.restore(*damaged));
        EXPECT_TRUE(loaded.getSegments().empty());
        EXPECT_TRUE(loaded.getSubstreams().empty());
    }

    // A third entry without "Start" ends the segments there.
    auto partial = FRef<FAttributes>::adopt(new FAttributes);
    ASSERT_TRUE(clip->store(*partial));
    AudioCluster twoOfThree;
    auto* cut = new FAttributes;
    cut->setInt64("Offset", 30);
    cut->setInt64("Length", 70);
    partial = FRef<FAttributes>::adopt(new FAttributes);
    partial->appendObject("Substreams", a.get());
    partial->appendObject("Substreams", b.get());
    for (const AClusterSegment& s : clip->getSegments()) {
        if (&s == &clip->getSegments().back())
            break;
        auto* entry = new FAttributes;
        AClusterSegment copy = s;
        ASSERT_TRUE(copy.store(*entry));
        partial->appendAttributes("Segments", entry);
    }
    partial->appendAttributes("Segments", cut);
    ASSERT_TRUE(twoOfThree.restore(*partial));
    EXPECT_EQ(twoOfThree.getSegments().size(), 2u);
}

} // namespace
