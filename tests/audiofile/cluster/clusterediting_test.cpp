// Editing a cluster: the segments each edit leaves (one table), undo by copy and insert, the sibling
// file of the next edit, and which edit files a purge deletes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "audiofile/audiofile.h"
#include "audiofile/audiotestsupport.h"
#include "audiofile/cluster/audiocluster.h"
#include "frame/base/fref.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fnpath.h"
#include "frame/storage/fobjectarchive.h"

namespace {

// A segment written with its stream's file name ("-" for silence).
struct Seg {
    std::string file;
    int64_t offset, start, length;
    bool operator==(const Seg&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seg& s)
{
    return out << "{" << s.file << ", " << s.offset << ", " << s.start << ", " << s.length << "}";
}

std::vector<Seg> segmentsOf(const AudioCluster& cluster)
{
    std::vector<Seg> out;
    for (const AClusterSegment& s : cluster.getSegments()) {
        std::string name = "-";
        if (s.stream && s.stream->getPath()) {
            CmCString base;
            s.stream->getPath()->getNameWithoutExtension(base);
            name = base.getText();
        }
        out.push_back({name, s.offset, s.start, s.length});
    }
    return out;
}

class ClusterEditing : public audiotest::FileFolder {
protected:
    // A mono 16-bit WAVE file whose samples count the frames.
    FRef<FNPath> wave(const std::string& name, int32_t frames)
    {
        FRef<FNPath> native = nativePath(name + ".wav");
        auto file = FRef<AudioFile>::adopt(new AudioFile(native.get()));
        EXPECT_TRUE(file->create());
        std::vector<int16_t> samples(static_cast<size_t>(frames));
        for (int32_t i = 0; i < frames; ++i)
            samples[static_cast<size_t>(i)] = static_cast<int16_t>(i);
        EXPECT_EQ(file->write(frames, samples.data()), frames);
        EXPECT_TRUE(file->close());
        return native;
    }
    FRef<AudioCluster> cluster(const std::string& name, int32_t frames)
    {
        return FRef<AudioCluster>::adopt(new AudioCluster(wave(name, frames).get()));
    }
};

TEST_F(ClusterEditing, eachEditLeavesOrderedContiguousSegments)
{
    struct Case {
        const char* what;
        std::function<FRef<AudioCluster>()> edit;
        std::vector<Seg> segments;
        int64_t length;
    };
    const std::vector<Case> cases = {
        {"remove inside one file",
         [&] {
             auto c = cluster("F", 1000);
             EXPECT_TRUE(c->removeRange(100, 100));
             return c;
         },
         {{"F", 0, 0, 100}, {"F", 200, 100, 800}},
         900},
        {"inserting the removed range back merges to one segment",
         [&] {
             auto c = cluster("F", 1000);
             auto removed = FRef<AudioCluster>::adopt(c->copyRange(100, 100));
             c->removeRange(100, 100);
             EXPECT_TRUE(c->insertRange(100, 100, removed.get()));
             return c;
         },
         {{"F", 0, 0, 1000}},
         1000},
        {"silence past the end fills the gap and merges with it",
         [&] {
             auto c = cluster("F", 1000);
             EXPECT_TRUE(c->insertRange(2000, 10, nullptr));
             return c;
         },
         {{"F", 0, 0, 1000}, {"-", 0, 1000, 1010}},
         2010},
        {"removing everything leaves an empty silent segment",
         [&] {
             auto c = cluster("F", 1000);
             EXPECT_TRUE(c->removeRange(0, 5000));
             return c;
         },
         {{"-", 0, 0, 0}},
         0},
        {"remove across two files",
         [&] {
             auto c = cluster("a", 300);
             c->removeRange(150, 150);
             auto b = cluster("b", 150);
             EXPECT_TRUE(c->insertRange(150, 150, b.get()));
             EXPECT_TRUE(c->removeRange(100, 100));
             return c;
         },
         {{"a", 0, 0, 100}, {"b", 50, 100, 100}},
         200},
        {"a split whose offsets do not continue stays two segments",
         [&] {
             auto c = cluster("a", 300);
             EXPECT_TRUE(c->removeRange(50, 100));
             return c;
         },
         {{"a", 0, 0, 50}, {"a", 150, 50, 150}},
         200},
        {"silence a range",
         [&] {
             auto c = cluster("F", 300);
             auto former = FRef<AudioCluster>::adopt(c->silenceRange(100, 50));
             EXPECT_EQ(segmentsOf(*former), (std::vector<Seg>{{"F", 100, 0, 50}}));
             return c;
         },
         {{"F", 0, 0, 100}, {"-", 0, 100, 50}, {"F", 150, 150, 150}},
         300},
        {"a source shorter than the length changes nothing",
         [&] {
             auto c = cluster("F", 300);
             auto shorter = FRef<AudioCluster>::adopt(c->copyRange(0, 10));
             EXPECT_FALSE(c->insertRange(5, 20, shorter.get()));
             return c;
         },
         {{"F", 0, 0, 300}},
         300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FRef<AudioCluster> edited = c.edit();
        EXPECT_EQ(segmentsOf(*edited), c.segments);
        EXPECT_EQ(edited->getLength(), c.length);
    }
}

TEST_F(ClusterEditing, undoByCopyAndInsertRestoresTheSegments)
{
    auto clip = cluster("Take", 1000);
    auto original = FRef<AudioCluster>::adopt(static_cast<AudioCluster*>(clip->clone()));
    auto processed = FRef<AudioCluster>::adopt(clip->createSibling(nullptr));
    ASSERT_TRUE(processed);
    std::vector<int16_t> loud(200, 1000);
    ASSERT_EQ(processed->write(200, loud.data()), 200);
    processed->close();

    auto undo = FRef<AudioCluster>::adopt(clip->copyRange(100, 200));
    ASSERT_TRUE(clip->replaceRange(100, 200, processed.get()));
    EXPECT_EQ(segmentsOf(*clip), (std::vector<Seg>{{"Take", 0, 0, 100}, {"Take1", 0, 100, 200}, {"Take", 300, 300, 700}}));
    EXPECT_EQ(clip->countFiles(), 2);

    ASSERT_TRUE(clip->removeRange(100, 200));
    ASSERT_TRUE(clip->insertRange(100, 200, undo.get()));
    EXPECT_EQ(segmentsOf(*clip), segmentsOf(*original));
    EXPECT_TRUE(clip->isEqual(original.get()));
    EXPECT_TRUE(clip->isSimple());
}

TEST_F(ClusterEditing, aSiblingTakesTheNextFreeNumberOfItsName)
{
    auto take = cluster("Take 07", 10);
    take->insertRange(10, 10, cluster("Take 08", 10).get());
    take->insertRange(20, 10, cluster("Take 12", 10).get());
    auto sibling = FRef<AudioCluster>::adopt(take->createSibling(nullptr));
    ASSERT_TRUE(sibling);
    EXPECT_STREQ(sibling->getPath()->getName().getText(), "Take 13.wav");
    EXPECT_TRUE(std::filesystem::exists(path("Take 13.wav")));

    auto bass = cluster("Bass", 10);
    auto first = FRef<AudioCluster>::adopt(bass->createSibling(nullptr));
    ASSERT_TRUE(first);
    EXPECT_STREQ(first->getPath()->getName().getText(), "Bass1.wav");
    EXPECT_EQ(first->getSampleRate(), bass->getSampleRate());

    auto notAFolder = FRef<FNPath>::adopt(new FNPath(path("Bass.wav").c_str(), FPath::kFile));
    EXPECT_EQ(bass->createSibling(notAFolder.get()), nullptr);
}

TEST_F(ClusterEditing, purgeDeletesOnlyUnarchivedEditFilesThatTheClusterAloneHolds)
{
    auto clip = cluster("Vox", 100);
    auto makeEdit = [&](int64_t at) {
        auto edit = FRef<AudioCluster>::adopt(clip->createSibling(nullptr));
        std::vector<int16_t> frames(10, 7);
        EXPECT_EQ(edit->write(10, frames.data()), 10);
        edit->close();
        EXPECT_TRUE(clip->replaceRange(at, 10, edit.get()));
        return edit->getMainAudioFile()->getPath()->fullPath();
    };
    const CmCString alone = makeEdit(0);
    const CmCString heldElsewhere = makeEdit(20);
    const CmCString archived = makeEdit(40);
    FRef<AudioFile> otherOwner = FRef<AudioFile>::retain(clip->fileAt(2));
    {
        FMemoryStream bytes;
        FObjectArchive writer(&bytes, true);
        ASSERT_TRUE(writer.writeObject(clip->fileAt(3), true));
    }

    clip->purge();
    EXPECT_TRUE(std::filesystem::exists(alone.getText())) << "still used by a segment";
    clip->setDiscardAll(true);
    clip->purge();
    EXPECT_FALSE(std::filesystem::exists(alone.getText()));
    EXPECT_TRUE(std::filesystem::exists(heldElsewhere.getText()));
    EXPECT_TRUE(std::filesystem::exists(archived.getText()));
    EXPECT_TRUE(std::filesystem::exists(path("Vox.wav")));
    EXPECT_EQ(clip->countFiles(), 1);
}

TEST_F(ClusterEditing, takeOverFileLeavesTheFileAsTheOnlySegment)
{
    auto clip = cluster("Gtr", 100);
    auto edit = FRef<AudioCluster>::adopt(clip->createSibling(nullptr));
    std::vector<int16_t> frames(10, 3);
    edit->write(10, frames.data());
    edit->close();
    clip->replaceRange(0, 10, edit.get());
    const CmCString editPath = edit->getMainAudioFile()->getPath()->fullPath();
    edit.reset();

    auto frozen = FRef<AudioFile>::adopt(new AudioFile(wave("Gtr frozen", 100).get()));
    ASSERT_TRUE(clip->open(AudioStream::kOpenRead));
    std::vector<int16_t> some(10);
    ASSERT_EQ(clip->read(10, some.data()), 10);
    ASSERT_TRUE(clip->takeOverFile(frozen.get()));
    EXPECT_EQ(frozen->getOpenCount(), 1) << "the file joins the open cluster";
    clip->seek(0);
    ASSERT_EQ(clip->read(10, some.data()), 10);
    EXPECT_EQ(some[9], 9);
    ASSERT_TRUE(clip->close());
    EXPECT_EQ(frozen->getOpenCount(), 0);
    EXPECT_EQ(segmentsOf(*clip), (std::vector<Seg>{{"Gtr frozen", 0, 0, 100}}));
    EXPECT_EQ(clip->getMainStream(), frozen.get());
    EXPECT_TRUE(clip->isSimple());
    EXPECT_FALSE(std::filesystem::exists(editPath.getText()));
    EXPECT_TRUE(std::filesystem::exists(path("Gtr.wav")));
}

} // namespace
