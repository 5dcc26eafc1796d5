// Track lists and their accessor: list order, insertion next to anchors, filters, activation order,
// both stored forms with unknown and damaged entries, one announcement per write access.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/mlistnode.h"
#include "engine/mroot.h"
#include "engine/mtempotrackevent.h"
#include "engine/mtrack.h"
#include "engine/mtrackevent.h"
#include "engine/mtracklist.h"
#include "engine/mtracklistaccessor.h"
#include "frame/base/cmobjectpredicate.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fref.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/findexedarchive.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "testevents.h"
#include "testtracks.h"
#include "testtracks_events.h"

namespace {

std::vector<std::string> names(MDataNode& list)
{
    std::vector<std::string> result;
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(list.createAccessor(MAccessor::kRead));
    while (MEvent* event = accessor->getNext())
        result.push_back(event->getName());
    return result;
}

void trackListFill(MTrackList& list, std::initializer_list<const char*> trackNames)
{
    for (const char* name : trackNames)
        list.insertEvent(newTrackEvent(name));
}

// Accepts the track events whose names start with 'B'.
class StartsWithB : public CmObjectPredicate {
public:
    bool accept(CmObject* object) override { return static_cast<MEvent*>(object)->getName()[0] == 'B'; }
};

} // namespace

TEST(MTrackList, KeepsInsertionOrderAndInsertsNextToAnchors)
{
    FRef<MTrackList> list = FRef<MTrackList>::adopt(new MTrackList("Tracks"));
    trackListFill(*list, {"Drums", "Bass"});
    EXPECT_EQ(names(*list), (std::vector<std::string>{"Drums", "Bass"}));
    EXPECT_EQ(list->getEventAt(1)->getParentNode(), list.get());
    EXPECT_EQ(list->getEventAt(2), nullptr);
    EXPECT_EQ(list->getEventAt(-1), nullptr);

    FRef<MTrackList> other = FRef<MTrackList>::adopt(new MTrackList("Other"));
    trackListFill(*other, {"Elsewhere"});
    MEvent* stranger = other->getEventAt(0);
    {
        FRef<MTrackListAccessor> accessor = FRef<MTrackListAccessor>::adopt(static_cast<MTrackListAccessor*>(list->createAccessor(MAccessor::kWrite)));
        MEvent* drums = accessor->getAt(0);
        EXPECT_TRUE(accessor->insertBefore(drums, newTrackEvent("Vocals")));
        EXPECT_TRUE(accessor->insertAfter(drums, newTrackEvent("Brass")));
        MTrackEvent* orphan = newTrackEvent("Orphan");
        EXPECT_FALSE(accessor->insertAfter(stranger, orphan)) << "the anchor must stand in the list";
        orphan->release();
        EXPECT_EQ(accessor->indexOf(stranger), -1);
        EXPECT_FALSE(accessor->remove(stranger));
        EXPECT_FALSE(list->removeEvent(stranger));
        accessor->setCurrent(stranger);
        EXPECT_TRUE(accessor->isAtEnd());
        EXPECT_EQ(accessor->indexOf(drums), 1);
    }
    EXPECT_EQ(names(*list), (std::vector<std::string>{"Vocals", "Drums", "Brass", "Bass"}));
    EXPECT_EQ(names(*other), (std::vector<std::string>{"Elsewhere"}));

    // Filtered both ways; removing the current track moves on to the next.
    StartsWithB filter;
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(list->createAccessor(MAccessor::kWrite));
    accessor->setFilter(&filter);
    accessor->toLast();
    EXPECT_STREQ(accessor->getPrevious()->getName(), "Bass");
    EXPECT_STREQ(accessor->getPrevious()->getName(), "Brass");
    EXPECT_EQ(accessor->getPrevious(), nullptr);
    accessor->toFirst();
    EXPECT_STREQ(accessor->getCurrent()->getName(), "Brass");
    MEvent* brass = accessor->getCurrent();
    EXPECT_TRUE(accessor->removeCurrent());
    EXPECT_EQ(brass->getParentNode(), nullptr);
    brass->release(); // handed back by the list
    EXPECT_STREQ(accessor->getCurrent()->getName(), "Bass");
    EXPECT_STREQ(accessor->getNext()->getName(), "Bass");
    EXPECT_EQ(accessor->count(), 3);
    accessor->setCurrent(accessor->getAt(0)); // "Vocals", rejected
    EXPECT_STREQ(accessor->getNext()->getName(), "Bass");
    EXPECT_TRUE(accessor->isAtEnd());
}

TEST(MTrackList, ActivatesInOrderAndDeactivatesInReverse)
{
    std::vector<std::string> log;
    FRef<MTrackList> list = FRef<MTrackList>::adopt(new MTrackList);
    for (const char* name : {"A", "B", "C"}) {
        auto* node = new MListNode(name);
        auto* track = new MTrack;
        list->insertEvent(new LoggingTrackEvent(node, track, &log));
        node->release();
        track->release();
    }
    list->activateNode();
    list->deactivateNode();
    EXPECT_EQ(log, (std::vector<std::string>{"+A", "+B", "+C", "-C", "-B", "-A"}));
}

TEST(MTrackList, ATrackThatStandsInItsOwnListIsRefused)
{
    // Damaged data can list a track event inside the track list that is its own node: the two would
    // keep each other alive forever.
    auto* inner = new MTrackList("Inner");
    auto* track = new MTrack;
    FRef<MTrackEvent> event = FRef<MTrackEvent>::adopt(new MTrackEvent(inner, track));
    inner->release();
    track->release();
    event->retain(); // the list's reference
    inner->insertEvent(event.get());
    FMemoryStream stream;
    {
        FObjectArchive writer(&stream, true);
        ASSERT_TRUE(writer.writeObject(event.get(), true));
    }
    event->setNode(nullptr); // the cycle made on purpose is broken again

    FRef<CmObject> read = FRef<CmObject>::adopt(archiveReadBack(stream, "MTrackEvent"));
    ASSERT_TRUE(read);
    MDataNode* list = static_cast<MTrackEvent*>(read.get())->getNode();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->countEvents(), 0);
}

TEST(MTrackList, TheRootsTimeTracksAreRefusedAsListedTracks)
{
    // Damaged data can list a root's tempo track among the tracks of the root's own node. The
    // track's node would then take the root's time interfaces, which hold the track: a circle that
    // nothing breaks, and the whole song would never be freed.
    FRef<MRoot> root = FRef<MRoot>::adopt(new MRoot(nullptr, "Song"));
    FRef<MTrackList> list = FRef<MTrackList>::adopt(new MTrackList("Tracks"));
    MTempoTrackEvent* tempo = root->getTempoTrack();
    tempo->retain(); // the list's reference
    list->insertEvent(tempo);
    root->setNode(list.get());
    FMemoryStream stream;
    {
        FIndexedArchive writer(&stream, true);
        ASSERT_TRUE(writer.writeObject(root.get(), true));
    }
    list->removeEvent(tempo);
    tempo->release();

    stream.rewind();
    FIndexedArchive reader(&stream, false);
    FRef<CmObject> read = FRef<CmObject>::adopt(reader.readObject("MRoot", true));
    ASSERT_TRUE(read) << "archive error " << reader.error;
    auto* readRoot = static_cast<MRoot*>(read.get());
    ASSERT_NE(readRoot->getNode(), nullptr);
    EXPECT_EQ(readRoot->getNode()->countEvents(), 0);
    EXPECT_NE(readRoot->getTempoTrack(), nullptr);
}

TEST(MTrackList, ATrackStandingAloneInAnotherListIsNotLinkedAgain)
{
    // Damaged data can name one track in two lists. Standing alone in the first, it has no links to
    // show it: linking it into the second would chain both lists through it.
    FRef<MTrackList> first = FRef<MTrackList>::adopt(new MTrackList("First"));
    FRef<MTrackList> second = FRef<MTrackList>::adopt(new MTrackList("Second"));
    trackListFill(*first, {"Bass"});
    FMemoryStream stream;
    {
        FIndexedArchive writer(&stream, true);
        ASSERT_TRUE(writer.writeObject(first.get(), true));
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(first->createAccessor(MAccessor::kRead));
        MEvent* bass = accessor->getNext();
        ASSERT_TRUE(first->removeEvent(bass)); // hands its reference over to the second list
        ASSERT_TRUE(second->insertEvent(bass)); // written as a reference to the track above
        ASSERT_TRUE(writer.writeObject(second.get(), true));
    }
    stream.rewind();
    FIndexedArchive reader(&stream, false);
    FRef<CmObject> readFirst = FRef<CmObject>::adopt(reader.readObject("MTrackList", true));
    FRef<CmObject> readSecond = FRef<CmObject>::adopt(reader.readObject("MTrackList", true));
    ASSERT_TRUE(readFirst && readSecond) << "archive error " << reader.error;
    EXPECT_EQ(names(*static_cast<MTrackList*>(readFirst.get())), std::vector<std::string>{"Bass"});
    EXPECT_EQ(static_cast<MTrackList*>(readSecond.get())->countEvents(), 0);
}

TEST(MTrackList, StoredFormsSkipUnknownTracksAndRefuseDamagedCounts)
{
    FRef<MTrackList> list = FRef<MTrackList>::adopt(new MTrackList("Song"));
    trackListFill(*list, {"One"});
    auto* node = new MListNode("Two");
    auto* track = new MTrack;
    list->insertEvent(new LoggingTrackEvent(node, track, nullptr));
    node->release();
    track->release();
    trackListFill(*list, {"Three"});

    FMemoryStream stream;
    FRef<MTrackList> read = FRef<MTrackList>::adopt(static_cast<MTrackList*>(archiveCopy(list.get(), "MTrackList", &stream)));
    ASSERT_TRUE(read);
    EXPECT_EQ(names(*read), (std::vector<std::string>{"One", "Two", "Three"}));
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(read->getEventAt(i)->getParentNode(), read.get());

    // A track class this program does not have is stepped over.
    {
        FMemoryStream patched(stream);
        const char from[] = "LoggingTrackEvent";
        for (int64_t i = 0; i + int64_t(sizeof from) <= patched.getSize(); ++i)
            if (std::memcmp(patched.getBuffer() + i, from, sizeof from) == 0)
                patched.getBuffer()[i] = 'X';
        FRef<MTrackList> partial = FRef<MTrackList>::adopt(static_cast<MTrackList*>(archiveReadBack(patched, "MTrackList")));
        ASSERT_TRUE(partial);
        EXPECT_EQ(names(*partial), (std::vector<std::string>{"One", "Three"}));
    }
    // A count beyond the data fails before anything is read.
    {
        FMemoryStream damaged;
        FRef<MTrackList> empty = FRef<MTrackList>::adopt(new MTrackList("Empty"));
        {
            FObjectArchive writer(&damaged, true);
            ASSERT_TRUE(writer.writeEmbedded(*empty));
        }
        const int32_t huge = 0x7FFFFFF0;
        std::memcpy(damaged.getBuffer() + damaged.getSize() - 4, &huge, 4);
        damaged.rewind();
        FObjectArchive reader(&damaged, false);
        FRef<MTrackList> target = FRef<MTrackList>::adopt(new MTrackList);
        EXPECT_FALSE(reader.readEmbedded(*target));
        EXPECT_EQ(target->countEvents(), 0);
    }
    // An entry of another kind in the place of a track is refused, the rest still loads.
    {
        FMemoryStream patched(stream);
        const char from[] = "LoggingTrackEvent";
        const char to[] = "MListAccessor\0\0\0";
        for (int64_t i = 0; i + int64_t(sizeof from) <= patched.getSize(); ++i)
            if (std::memcmp(patched.getBuffer() + i, from, sizeof from) == 0)
                std::memcpy(patched.getBuffer() + i, to, sizeof to);
        FRef<MTrackList> partial = FRef<MTrackList>::adopt(static_cast<MTrackList*>(archiveReadBack(patched, "MTrackList")));
        ASSERT_TRUE(partial);
        EXPECT_EQ(names(*partial), (std::vector<std::string>{"One", "Three"}));
    }

    FRef<FAttributes> attributes = FRef<FAttributes>::adopt(storedAttributes(*list));
    ASSERT_TRUE(attributes);
    FRef<MTrackList> restored = FRef<MTrackList>::adopt(new MTrackList);
    ASSERT_TRUE(restored->restore(*attributes));
    EXPECT_STREQ(restored->getName().getText(), "Song");
    EXPECT_EQ(names(*restored), (std::vector<std::string>{"One", "Two", "Three"}));
    EXPECT_EQ(restored->getEventAt(2)->getParentNode(), restored.get());

    FRef<MTrackList> clone = FRef<MTrackList>::adopt(static_cast<MTrackList*>(list->clone()));
    EXPECT_EQ(clone->countEvents(), 0) << "a cloned track list has no tracks";
}

TEST(MTrackList, WriteAccessAnnouncesOnceAndJoinsTheRoot)
{
    FRef<MRoot> root = FRef<MRoot>::adopt(new MRoot);
    auto* list = new MTrackList("Tracks");
    root->setNode(list);
    root->setFlag(MEvent::kOthersLocked, false); // as after its first activation
    list->release();
    ChangeCounter counter(list);
    { FRef<MAccessor> reading = FRef<MAccessor>::adopt(list->createAccessor(MAccessor::kRead)); }
    {
        FRef<MAccessor> writing = FRef<MAccessor>::adopt(list->createAccessor(MAccessor::kWrite));
        MTrackEvent* track = newTrackEvent("New");
        writing->insert(track);
        EXPECT_EQ(track->getNode()->getRoot(), root.get());
        EXPECT_EQ(track->getTrack()->getRoot(), root.get());
        writing->insert(newTrackEvent("Newer"));
    }
    FDependencies::flushDeferred();
    EXPECT_EQ(counter.count, 1);
}
