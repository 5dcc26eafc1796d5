// Clips saved and read again: the object archive and the attribute tree give back the same bytes,
// archives of the older versions load, and damaged ones are refused or lose only what is damaged.
#include <cstring>

#include "cliptestsupport.h"

#include "audio/clips/paudiocommand.h"
#include "audio/clips/paudioeditdata.h"
#include "audiofile/audiofile.h"
#include "audiofile/audiomemorystream.h"
#include "audiofile/cluster/audiocluster.h"
#include "collect/cmlinkedlist.h"
#include "engine/commands/maccessor.h"
#include "frame/base/fclass.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "frame/storage/fstream.h"
#include "marker/mmarkerevent.h"

using namespace audiotest;

namespace {

Bytes bytesOf(const FMemoryStream& stream)
{
    return Bytes(stream.getBuffer(), stream.getBuffer() + stream.getSize());
}

Bytes archived(CmObject& object)
{
    FMemoryStream stream;
    {
        FObjectArchive writer(&stream, true);
        EXPECT_TRUE(writer.writeObject(&object, true));
    }
    return bytesOf(stream);
}

Bytes archivedTree(PAudioClip& clip)
{
    auto attributes = FRef<FAttributes>::adopt(new FAttributes);
    EXPECT_TRUE(clip.store(*attributes));
    return archived(*attributes);
}

FRef<CmObject> readBack(const Bytes& bytes, const char* className)
{
    FMemoryStream stream(bytes.data(), int64_t(bytes.size()));
    FObjectArchive reader(&stream, false);
    return FRef<CmObject>::adopt(reader.readObject(className, true));
}

// A clip with a loop, a sync point, a hitpoint threshold and an edit in its history.
class ClipStorage : public cliptest::ClipFolder {
protected:
    void SetUp() override
    {
        ClipFolder::SetUp();
        if (!haveTools())
            GTEST_SKIP() << "sox, sndfile-programs, python3-numpy and python3-soundfile are needed";
        soxWave("saved.wav", 8000, 0.5);
        clip_ = clipOf("saved.wav");
        clip_->setMarkerPosition(PAudioClip::kLoopStart, 100);
        clip_->setMarkerPosition(PAudioClip::kLoopEnd, 900);
        clip_->setMarkerPosition(PAudioClip::kSyncPoint, 40);
        clip_->setHitpointThreshold(0.5);
        clip_->setLoopTempo(120.0); // made up by the clip: not saved
        auto cut = FRef<PAudioReplaceCommand>::adopt(new PAudioReplaceCommand(clip_.get(), 500, 200, 0, nullptr));
        cut->setName("Cut");
        cut->performDirect();
        ASSERT_EQ(clip_->countEdits(), 1);
    }
    FRef<PAudioClip> clip_;
};

TEST_F(ClipStorage, BothFormsReadBackToTheSameBytes)
{
    const Bytes first = archived(*clip_);
    FRef<CmObject> read = readBack(first, "PAudioClip");
    auto* again = fCast<PAudioClip>(read.get());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(archived(*again), first);
    EXPECT_EQ(again->getFrameCount(), 3800);
    EXPECT_EQ(again->getMarkerPosition(PAudioClip::kLoopEnd), 900);
    EXPECT_EQ(again->getMarkerPosition(PAudioClip::kSyncPoint), 40);
    EXPECT_EQ(again->getHitpointThreshold(), 0.5);
    EXPECT_EQ(again->getLoopTempo(), 0.0);
    ASSERT_EQ(again->countEdits(), 1);
    EXPECT_EQ(again->getEditAt(0)->getCommand()->getClip(), again);
    EXPECT_STREQ(again->getEditAt(0)->getDescription(), "Cut");
    EXPECT_TRUE(again->isEqual(clip_.get()));

    const Bytes tree = archivedTree(*clip_);
    FRef<CmObject> attributes = readBack(tree, "FAttributes");
    ASSERT_TRUE(attributes);
    auto restored = FRef<PAudioClip>::adopt(new PAudioClip);
    ASSERT_TRUE(restored->restore(*static_cast<FAttributes*>(attributes.get())));
    EXPECT_EQ(archivedTree(*restored), tree);
    EXPECT_EQ(restored->getMarkerPosition(PAudioClip::kLoopStart), 100);
    ASSERT_EQ(restored->countEdits(), 1);
    EXPECT_EQ(restored->getEditAt(0)->getPosition(), 500);
}

// Writes a clip's record in the layout of an older version under the name "PAudioClip": version 0
// has a path after the cluster, version 2 the threshold and the slice data after the history.
class OlderClip : public PAudioClip {
public:
    OlderClip(PAudioClip& source, int16_t version) : PAudioClip(source), version_(version) {}
    const FClass& getClass() const override { return PAudioClip::classObject(); }
    bool writeTo(FArchive& archive) override
    {
        if (!PMediaDescriptor::writeTo(archive) || !archive.writeObject(getCluster(), true))
            return false;
        auto path = FRef<FNPath>::adopt(new FNPath("/old/saved.wav", FPath::kFile));
        if (version_ == 0 && !archive.writeObject(path.get(), true))
            return false;
        CmLinkedList history;
        if (!history.writeTo(archive))
            return false;
        return version_ != 2 || (archive.stream->writeFloat(0.75f) && archive.writeObject(nullptr, true));
    }

private:
    int16_t version_;
};

// The archive of the clip with the version its class declaration records replaced.
Bytes archivedAsVersion(PAudioClip& clip, int16_t version)
{
    Bytes bytes = archived(clip);
    FMemoryStream probe;
    EXPECT_TRUE(probe.writeInt16(PAudioClip::classObject().getFlags()));
    const Bytes stored = bytesOf(probe);
    const char name[] = "PAudioClip";
    auto at = std::search(bytes.begin(), bytes.end(), name, name + std::strlen(name));
    EXPECT_NE(at, bytes.end());
    auto flags = std::search(at, bytes.end(), stored.begin(), stored.end());
    EXPECT_NE(flags, bytes.end());
    FMemoryStream patch;
    EXPECT_TRUE(patch.writeInt16(version));
    std::copy(patch.getBuffer(), patch.getBuffer() + 2, flags);
    return bytes;
}

TEST_F(ClipStorage, OlderVersionsLoadANewerOneIsRefused)
{
    FRef<PAudioClip> plain = clipOf("saved.wav");
    plain->setMarkerPosition(PAudioClip::kSyncPoint, 40);
    struct Case {
        int16_t version;
        bool loads;
        double threshold;
    };
    for (const Case& c : {Case{0, true, -1.0}, Case{1, true, -1.0}, Case{2, true, 0.75}, Case{4, false, 0.0}}) {
        SCOPED_TRACE(c.version);
        OlderClip older(*plain, c.version < 4 ? c.version : 1);
        FRef<CmObject> read = readBack(archivedAsVersion(older, c.version), "PAudioClip");
        auto* loaded = fCast<PAudioClip>(read.get());
        if (!c.loads) {
            EXPECT_EQ(loaded, nullptr);
            continue;
        }
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->getFrameCount(), 4000);
        EXPECT_EQ(loaded->getMarkerPosition(PAudioClip::kSyncPoint), 40);
        EXPECT_EQ(loaded->countEdits(), 0);
        EXPECT_EQ(loaded->getHitpointThreshold(), c.threshold);
    }
}

TEST_F(ClipStorage, DamagedStatesLoseOnlyWhatIsDamaged)
{
    // Markers outside the audio go; the clip stays.
    FRef<PAudioClip> copy = FRef<PAudioClip>::adopt(static_cast<PAudioClip*>(clip_->clone()));
    {
        auto writer = FRef<MAccessor>::adopt(copy->MListNode::createAccessor(MAccessor::kWrite));
        auto* stray = new MMarkerEvent;
        stray->setId(PAudioClip::kSyncPoint);
        stray->setStart(1.0e9);
        ASSERT_TRUE(writer->insert(stray));
    }
    FRef<CmObject> read = readBack(archived(*copy), "PAudioClip");
    auto* loaded = fCast<PAudioClip>(read.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->countEvents(), 3);

    // An attribute tree without its cluster makes no clip.
    auto tree = FRef<FAttributes>::adopt(new FAttributes);
    ASSERT_TRUE(clip_->store(*tree));
    auto noCluster = FRef<FAttributes>::adopt(new FAttributes);
    ASSERT_TRUE(clip_->store(*noCluster));
    auto* entry = noCluster->getTable().find("Cluster");
    ASSERT_NE(entry, nullptr);
    noCluster->getTable().setObject("Cluster", nullptr, FAttributeTable::kBorrowed);
    auto restored = FRef<PAudioClip>::adopt(new PAudioClip);
    EXPECT_FALSE(restored->restore(*noCluster));
    EXPECT_EQ(restored->getCluster(), nullptr);

    // History entries that are no commands are left out.
    auto strangers = FRef<FAttributes>::adopt(new FAttributes);
    ASSERT_TRUE(clip_->store(*strangers));
    auto path = FRef<FNPath>::adopt(new FNPath("/x.wav", FPath::kFile));
    strangers->appendObject("Edit History", path.get());
    auto withStrangers = FRef<PAudioClip>::adopt(new PAudioClip);
    ASSERT_TRUE(withStrangers->restore(*strangers));
    EXPECT_EQ(withStrangers->countEdits(), 1);
}

} // namespace
