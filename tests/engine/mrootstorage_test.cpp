// The engine root's stored forms: a project saved and loaded back in both forms, the older class
// versions, persistent event ids and their 16-bit range, auto saves and the devices stream.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/commands/maccessor.h"
#include "engine/mpartevent.h"
#include "engine/msignaturetrackevent.h"
#include "engine/mtempoevent.h"
#include "engine/mtempomap.h"
#include "engine/mtempotrackevent.h"
#include "engine/mtracklist.h"
#include "engine/testevents.h"
#include "engine/testroot.h"
#include "engine/testtracks.h"
#include "engine/testtracks_events.h"
#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/findexedarchive.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fnpath.h"
#include "frame/storage/fobjectarchive.h"
#include "frame/storage/fstream.h"
#include "marker/pmarkerdevice.h"
#include "media/ppool.h"
#include "timeedit/editors/pzoommemory.h"
#include "timeedit/rows/ptracklist.h"

namespace {

// Stand-ins for classes that older projects or other subsystems store beside the root.
class MAutoFadeSetting : public FShared {
    OX_CLASS(MAutoFadeSetting, FShared)
public:
    bool writeTo(FArchive& archive) override { return archive.stream->writeInt32(fadeIn); }
    bool readFrom(FArchive& archive) override { return archive.stream->readInt32(&fadeIn); }
    int32_t fadeIn = 0;
};
OX_REGISTER_CLASS(MAutoFadeSetting, 0)

// A project with a track, a part with two notes, a tempo change, a signature change and ids.
FRef<MRoot>* newSong()
{
    auto* root = new FRef<MRoot>(FRef<MRoot>::adopt(new MRoot(nullptr, "Song")));
    MRoot* song = root->get();
    song->setLength(300.0);
    FRef<FNPath> folder = FRef<FNPath>::adopt(new FNPath("/tmp/songs/", FPath::kFolder));
    song->setProjectFolder(folder.get());
    SmallSong small(song);
    FRef<MAccessor>::adopt(song->getTempoTrack()->getNode()->createAccessor(MAccessor::kWrite))
        ->insert(new MTempoEvent(1920.0, 90.0f, mtempo::kJump));
    song->getSignatureTrack()->setSignature(3840, 3, 4);
    MDataNode* notes = small.part->getNode();
    EXPECT_EQ(song->getEventId(notes->getEventAt(1)), 1);
    EXPECT_EQ(song->getEventId(small.part), 2);
    EXPECT_EQ(song->getEventId(small.part), 2) << "an event keeps its id";
    return root;
}

void expectSong(MRoot* root)
{
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(root->isModified());
    EXPECT_DOUBLE_EQ(root->getLength(), 300.0);
    ASSERT_NE(root->getProjectFolder(), nullptr);
    EXPECT_STREQ(root->getProjectFolder()->getName().getText(), "songs");
    ASSERT_NE(root->getPool(), nullptr);
    EXPECT_EQ(root->getPool()->getRoot(), root);
    ASSERT_NE(root->getMarkerDevice(), nullptr);
    EXPECT_STREQ(PMarkerDevice::of(root)->getName().getText(), "Marker");
    EXPECT_EQ(root->getMarkerDevice()->getMarkerTrack()->getRoot(), root);
    EXPECT_FLOAT_EQ(root->getTempoTrack()->getTempo(0.0), 120.0f);
    EXPECT_FLOAT_EQ(root->getTempoTrack()->getTempo(1920.0), 90.0f);
    EXPECT_NEAR(root->getTempoInterface()->musicalToSeconds(2400.0), 2.0 + 60.0 / 90.0, 1e-6);
    EXPECT_EQ(root->getSignatureTrack()->getMusicalPosition(3, 0, 0), 3840 + 1440);
    ASSERT_NE(PTrackList::of(root), nullptr);
    EXPECT_EQ(PTrackList::of(root)->getRoot(), root);

    MDataNode* tracks = root->getNode();
    ASSERT_EQ(tracks->countEvents(), 1);
    auto* track = static_cast<MTrackEvent*>(tracks->getEventAt(0));
    EXPECT_STREQ(track->getName(), "Keys");
    EXPECT_EQ(track->getTrack()->getNumber(), 1) << "tracks are numbered afresh";
    ASSERT_EQ(track->getNode()->countEvents(), 1);
    MEvent* part = track->getNode()->getEventAt(0);
    EXPECT_DOUBLE_EQ(part->getStart(), 2.0);
    EXPECT_DOUBLE_EQ(part->getLength(), 4.0);
    ASSERT_EQ(part->getNode()->countEvents(), 2);
    EXPECT_DOUBLE_EQ(part->getNode()->getEventAt(1)->getStart(), 1.5);
    EXPECT_EQ(part->getNode()->getRoot(), root);

    EXPECT_EQ(root->countEventIds(), 2);
    EXPECT_EQ(root->findEventById(1, true), part->getNode()->getEventAt(1));
    EXPECT_EQ(root->findEventById(2, true), part);
    EXPECT_EQ(root->getEventId(part->getNode()->getEventAt(0)), 3);
}

TEST(MRootStorage, AProjectLoadsBackEqualFromTheBinaryArchive)
{
    CmAutoPtr<FRef<MRoot>> song(newSong());
    (*song)->setModified();
    FRef<CmObject> read = FRef<CmObject>::adopt(archiveCopy(song->get(), "MRoot"));
    ASSERT_TRUE(read);
    expectSong(static_cast<MRoot*>(read.get()));
    EXPECT_FALSE((*song)->isModified()) << "saving marks the project saved";
}

TEST(MRootStorage, AProjectLoadsBackEqualFromTheIndexedArchive)
{
    // The form of documents and messages: the event-id table hands the archive references it must
    // keep, or every listed event would outlive the project.
    CmAutoPtr<FRef<MRoot>> song(newSong());
    FMemoryStream stream;
    {
        FIndexedArchive writer(&stream, true);
        ASSERT_TRUE(writer.writeObject(song->get(), true));
    }
    stream.rewind();
    FIndexedArchive reader(&stream, false);
    FRef<CmObject> read = FRef<CmObject>::adopt(reader.readObject("MRoot", true));
    ASSERT_TRUE(read) << "archive error " << reader.error;
    expectSong(static_cast<MRoot*>(read.get()));
}

TEST(MRootStorage, AProjectLoadsBackEqualFromItsAttributes)
{
    CmAutoPtr<FRef<MRoot>> song(newSong());
    FRef<FAttributes> stored = FRef<FAttributes>::adopt(storedAttributes(*song->get()));
    ASSERT_TRUE(stored);
    FRef<MRoot> read = FRef<MRoot>::adopt(new MRoot);
    ASSERT_TRUE(read->restore(*stored));
    expectSong(read.get());

    // Without its pool the set is refused.
    FRef<FAttributes> damaged = FRef<FAttributes>::adopt(storedAttributes(*song->get()));
    damaged->setAttributes("Pool", nullptr); // removes the entry
    FRef<MRoot> refused = FRef<MRoot>::adopt(new MRoot);
    EXPECT_FALSE(refused->restore(*damaged));
}

TEST(MRootStorage, CutDataIsRefusedWithoutHarm)
{
    CmAutoPtr<FRef<MRoot>> song(newSong());
    FMemoryStream whole;
    FRef<CmObject> first = FRef<CmObject>::adopt(archiveCopy(song->get(), "MRoot", &whole));
    ASSERT_TRUE(first);
    for (int64_t size : {whole.getSize() / 4, whole.getSize() / 2, whole.getSize() - 3}) {
        FMemoryStream cut(whole.getBuffer(), size);
        FRef<CmObject> read = FRef<CmObject>::adopt(archiveReadBack(cut, "MRoot"));
        EXPECT_FALSE(read) << size;
    }
}

// Writes a root in the layout of an older class version, under the name "XRoot" patched to "MRoot".
class XRoot : public MGroupEvent {
    OX_CLASS(XRoot, MGroupEvent)
public:
    XRoot() : MGroupEvent("Old") {}
    bool writeTo(FArchive& archive) override
    {
        FRef<FNPath> folder = FRef<FNPath>::adopt(new FNPath("/tmp/old/", FPath::kFolder));
        FRef<PPool> pool = FRef<PPool>::adopt(new PPool);
        PMarkerDevice marker("Old Marker", nullptr);
        FRef<MTempoTrackEvent> tempo = FRef<MTempoTrackEvent>::adopt(new MTempoTrackEvent(100.0f));
        FRef<MSignatureTrackEvent> signature = FRef<MSignatureTrackEvent>::adopt(new MSignatureTrackEvent(3, 4));
        FRef<PZoomLocations> zoom = FRef<PZoomLocations>::adopt(new PZoomLocations);
        FRef<PTrackList> model = FRef<PTrackList>::adopt(new PTrackList);
        FRef<MAutoFadeSetting> fades = FRef<MAutoFadeSetting>::adopt(new MAutoFadeSetting);
        fades->fadeIn = 12;
        bool ok = MGroupEvent::writeTo(archive) && archive.writeObject(folder.get(), true) &&
                  archive.writeObject(pool.get(), true) && marker.writeTo(archive) &&
                  archive.writeObject(tempo.get(), true) && archive.writeObject(signature.get(), true);
        if (layout >= 1 && layout <= 4)
            ok = ok && archive.writeObject(zoom.get(), true);
        if (layout >= 1 && layout <= 3)
            ok = ok && archive.writeObject(model.get(), true);
        if (layout >= 2)
            ok = ok && archive.writeObject(fades.get(), true);
        if (layout >= 3) {
            MEvent* track = getNode()->getEventAt(0);
            ok = ok && archive.stream->writeInt16(1) && archive.stream->writeInt16(int16_t(40000)) &&
                 archive.writeObject(track, true);
        }
        return ok;
    }
    static inline int16_t layout = 5;
};
OX_REGISTER_CLASS(XRoot, 5)

TEST(MRootStorage, OlderClassVersionsLoad)
{
    struct Case {
        int16_t version;
        int32_t ids;
    };
    const Case cases[] = {{0, 0}, {1, 0}, {3, 1}, {4, 1}, {5, 1}};
    for (const Case& c : cases) {
        FRef<XRoot> old = FRef<XRoot>::adopt(new XRoot);
        FRef<MAccessor>::adopt(old->getNode()->createAccessor(MAccessor::kWriteUnlocked))->insert(newTrackEvent("Old"));
        XRoot::layout = c.version;
        FMemoryStream stream;
        {
            FObjectArchive writer(&stream, true);
            ASSERT_TRUE(writer.writeObject(old.get(), true));
        }
        for (int64_t i = 0; i + 6 <= stream.getSize(); ++i)
            if (std::memcmp(stream.getBuffer() + i, "XRoot", 6) == 0)
                std::memcpy(stream.getBuffer() + i, "MRoot", 5);
        patchVersion(stream, "MRoot", c.version);
        FRef<CmObject> object = FRef<CmObject>::adopt(archiveReadBack(stream, "MRoot"));
        ASSERT_TRUE(object) << c.version;
        auto* root = static_cast<MRoot*>(object.get());
        EXPECT_FLOAT_EQ(root->getTempoTrack()->getTempo(0.0), 100.0f) << c.version;
        EXPECT_STREQ(PMarkerDevice::of(root)->getName().getText(), "Old Marker");
        ASSERT_NE(PTrackList::of(root), nullptr);
        EXPECT_EQ(PTrackList::of(root)->getRoot(), root);
        EXPECT_EQ(PTrackList::of(root)->countEntries(), 1) << c.version;
        EXPECT_EQ(root->countEventIds(), c.ids) << c.version;
        if (c.ids) {
            EXPECT_EQ(root->findEventById(int16_t(40000), true), root->getNode()->getEventAt(0))
                << "an id above 32767 in an older file reads back negative";
        }
    }
}

TEST(MRootStorage, PrunedIdsStayUnusedUntilTheRangeIsSpent)
{
    FRef<MRoot> root = FRef<MRoot>::adopt(new MRoot(nullptr, "Ids"));
    SmallSong song(root.get());
    MDataNode* notes = song.part->getNode();
    auto* loose = new TestEvent(9.0);
    EXPECT_EQ(root->getEventId(nullptr), 0);
    EXPECT_EQ(root->getEventId(notes->getEventAt(0)), 1);
    EXPECT_EQ(root->getEventId(loose), 2);
    EXPECT_EQ(root->getEventId(notes->getEventAt(1)), 3);
    EXPECT_EQ(root->findEventById(2, false), loose);
    EXPECT_EQ(root->findEventById(2, true), nullptr) << "not in the tree";
    FMemoryStream stream;
    FRef<CmObject>::adopt(archiveCopy(root.get(), "MRoot", &stream));
    EXPECT_EQ(root->countEventIds(), 2) << "saving drops the entry of the event outside the tree";
    EXPECT_EQ(root->getEventId(song.part), 4);

    // A destroyed event leaves the table at once.
    EXPECT_EQ(root->getEventId(loose), 5);
    loose->release();
    EXPECT_EQ(root->findEventById(5, false), nullptr);

    // Past 32767 the ids of events gone from the tree are given out again, never a live one's.
    FRef<FAttributes> stored = FRef<FAttributes>::adopt(storedAttributes(*root));
    while (FAttributes* item = stored->getNextAttributes("Event IDs")) {
        if (item->getInt64Value("ID") == 4)
            item->setInt64("ID", 32767);
        item->release();
    }
    FRef<MRoot> read = FRef<MRoot>::adopt(new MRoot);
    ASSERT_TRUE(read->restore(*stored));
    MEvent* readPart = read->findEventById(32767, true);
    ASSERT_NE(readPart, nullptr);
    EXPECT_EQ(read->getEventId(readPart->getNode()->getEventAt(0)), 1);
    auto* extra = new TestEvent(20.0);
    FRef<MAccessor>::adopt(readPart->getNode()->createAccessor(MAccessor::kWriteUnlocked))->insert(extra);
    EXPECT_EQ(read->getEventId(extra), 2) << "the lowest id no live event holds";
}

TEST(MRootStorage, AnAutoSaveLeavesTheProjectModified)
{
    FRef<MRoot> root = FRef<MRoot>::adopt(new MRoot(nullptr, "Auto"));
    root->setModified();
    MRoot::setAutoSaving(true);
    FRef<CmObject> copy = FRef<CmObject>::adopt(archiveCopy(root.get(), "MRoot"));
    MRoot::setAutoSaving(false);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(root->isModified());
    FAttributes attributes;
    root->store(attributes);
    EXPECT_FALSE(root->isModified());
}

TEST(MRootStorage, AnInactiveRootHandsBackItsDevicesUntouched)
{
    FRef<MRoot> root = FRef<MRoot>::adopt(new MRoot(nullptr, "Devices"));
    EXPECT_EQ(root->getDevices(), nullptr);
    auto* devices = new FMemoryStream;
    EXPECT_TRUE(devices->writeInt32(0x01020304));
    root->setDevices(devices);
    FMemoryStream* back = root->getDevices();
    ASSERT_EQ(back, devices);
    EXPECT_EQ(back->getPosition(), 0);
    EXPECT_EQ(back->getSize(), 4);
    EXPECT_NE(back->swapBytes, 0);
}

} // namespace
