// Virtual groups: membership kept in step with the grouped flag, the filtered accessor, the group
// event's selection and shared copies, and groups never surviving a save and load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/commands/maccessor.h"
#include "engine/commands/mvgroupcreatecommand.h"
#include "engine/mgroupevent.h"
#include "engine/mroot.h"
#include "engine/mtrackevent.h"
#include "engine/mtracklist.h"
#include "engine/mvirtualgroup.h"
#include "engine/mvirtualgroupevent.h"
#include "engine/mvnodeaccessor.h"
#include "frame/base/fref.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/storage/fattributes.h"
#include "testevents.h"
#include "testtracks.h"
#include "testtracks_events.h"

namespace {

bool virtualGroupGrouped(const MEvent* event) { return event->getFlags() & MEvent::kVirtualGroupMember; }

// The starts of the members an accessor walks from where it stands.
std::vector<double> walk(MAccessor& accessor)
{
    std::vector<double> starts;
    while (MEvent* event = accessor.getNext())
        starts.push_back(event->getStart());
    return starts;
}

// Five events at 0 to 4 s, all in one group.
struct FiveMembers {
    FiveMembers() : group(new MVirtualGroupEvent("Verse"))
    {
        for (int i = 0; i < 5; ++i) {
            events.push_back(new TestEvent(double(i)));
            EXPECT_TRUE(group->getNode()->insertEvent(events.back()));
        }
    }
    ~FiveMembers()
    {
        group->release();
        for (TestEvent* event : events)
            event->release();
    }
    FiveMembers(const FiveMembers&) = delete;
    FiveMembers& operator=(const FiveMembers&) = delete;
    MVNodeAccessor* accessor() { return static_cast<MVNodeAccessor*>(group->createNodeAccessor(MAccessor::kRead)); }

    std::vector<TestEvent*> events; // one reference each
    MVirtualGroupEvent* group;
};

} // namespace

TEST(MVirtualGroup, AnEventJoinsOneGroupAtATime)
{
    FRef<TestEvent> a = FRef<TestEvent>::adopt(new TestEvent(1.0));
    FRef<TestEvent> b = FRef<TestEvent>::adopt(new TestEvent(2.0));
    FRef<MVirtualGroup> first = FRef<MVirtualGroup>::adopt(new MVirtualGroup("First"));
    FRef<MVirtualGroup> second = FRef<MVirtualGroup>::adopt(new MVirtualGroup("Second"));

    EXPECT_TRUE(first->insertEvent(a.get()));
    EXPECT_TRUE(virtualGroupGrouped(a.get()));
    EXPECT_EQ(a->getRetainCount(), 2);
    EXPECT_FALSE(first->insertEvent(a.get()));  // not twice into the same group
    EXPECT_FALSE(second->insertEvent(a.get())); // nor into another
    EXPECT_FALSE(first->insertEvent(nullptr));
    EXPECT_TRUE(first->containsEvent(a.get()));
    EXPECT_FALSE(second->containsEvent(a.get()));
    EXPECT_EQ(first->countEvents(), 1);

    // A copy of a member is not grouped, and an equal event is not the member.
    FRef<MEvent> copy = FRef<MEvent>::adopt(a->copyEvent(0));
    EXPECT_FALSE(virtualGroupGrouped(copy.get()));
    EXPECT_FALSE(first->containsEvent(copy.get()));

    EXPECT_TRUE(first->insertEvent(b.get()));
    EXPECT_EQ(first->getEventAt(0), a.get()); // order of insertion, not of time
    EXPECT_EQ(first->getEventAt(1), b.get());
    EXPECT_EQ(first->getEventAt(2), nullptr);
    EXPECT_EQ(first->getEventAt(-1), nullptr);

    EXPECT_TRUE(first->removeEvent(a.get()));
    EXPECT_FALSE(virtualGroupGrouped(a.get()));
    EXPECT_EQ(a->getRetainCount(), 1);
    EXPECT_FALSE(first->removeEvent(a.get()));
    EXPECT_TRUE(second->insertEvent(a.get())); // free to join another group now
}

TEST(MVirtualGroup, TheAccessorWalksAndChangesTheMembers)
{
    FiveMembers m;
    FRef<MVNodeAccessor> accessor = FRef<MVNodeAccessor>::adopt(m.accessor());
    EXPECT_EQ(walk(*accessor), (std::vector<double>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(accessor->isAtEnd());
    accessor->toLast();
    std::vector<double> backwards;
    while (MEvent* event = accessor->getPrevious())
        backwards.push_back(event->getStart());
    EXPECT_EQ(backwards, (std::vector<double>{4, 3, 2, 1, 0}));

    // Placing next to a member is refused and changes nothing.
    FRef<TestEvent> outsider = FRef<TestEvent>::adopt(new TestEvent(9.0));
    EXPECT_FALSE(accessor->insertBefore(m.events[0], outsider.get()));
    EXPECT_FALSE(accessor->insertAfter(m.events[0], outsider.get()));
    EXPECT_FALSE(virtualGroupGrouped(outsider.get()));
    EXPECT_EQ(accessor->count(), 5);

    accessor->setCurrent(outsider.get());
    EXPECT_TRUE(accessor->isAtEnd());
    EXPECT_FALSE(accessor->removeCurrent());
    EXPECT_FALSE(accessor->remove(outsider.get()));
    EXPECT_FALSE(accessor->contains(outsider.get()));
    EXPECT_EQ(accessor->indexOf(outsider.get()), -1);
    EXPECT_EQ(accessor->indexOf(nullptr), -1);

    // Removing the current member moves on to the next one.
    accessor->setCurrent(m.events[2]);
    EXPECT_TRUE(accessor->removeCurrent());
    EXPECT_FALSE(virtualGroupGrouped(m.events[2]));
    EXPECT_EQ(accessor->getCurrent(), m.events[3]);
    EXPECT_TRUE(accessor->remove(m.events[3])); // the current one again
    EXPECT_EQ(accessor->getCurrent(), m.events[4]);
    EXPECT_TRUE(accessor->insert(outsider.get()));     // appended
    EXPECT_FALSE(accessor->insert(outsider.get()));
    accessor->toFirst();
    EXPECT_EQ(walk(*accessor), (std::vector<double>{0, 1, 4, 9}));
    EXPECT_TRUE(accessor->contains(outsider.get()));
    EXPECT_EQ(accessor->indexOf(outsider.get()), 3);
}

TEST(MVirtualGroup, AFilteredAccessorCountsOnlyAcceptedMembers)
{
    FiveMembers m;
    FRef<MVNodeAccessor> accessor = FRef<MVNodeAccessor>::adopt(m.accessor());
    accessor->getNext();
    EvenStarts even;
    accessor->setFilter(&even); // restarts at the first accepted member
    EXPECT_EQ(accessor->getCurrent(), m.events[0]);
    EXPECT_EQ(accessor->count(), 3);
    EXPECT_EQ(walk(*accessor), (std::vector<double>{0, 2, 4}));
    struct Case {
        int32_t index;
        double start; // -1: none
    };
    for (const Case c : {Case{0, 0}, Case{1, 2}, Case{2, 4}, Case{3, -1}, Case{-1, -1}}) {
        MEvent* event = accessor->getAt(c.index);
        EXPECT_EQ(event ? event->getStart() : -1.0, c.start) << c.index;
    }
    EXPECT_EQ(accessor->indexOf(m.events[4]), 2);
    EXPECT_EQ(accessor->indexOf(m.events[3]), -1);
    accessor->toLast();
    EXPECT_EQ(accessor->getCurrent(), m.events[4]);

    // Only the accepted members go; the others stay grouped.
    EXPECT_TRUE(accessor->removeAll());
    EXPECT_EQ(accessor->count(), 0);
    EXPECT_TRUE(accessor->isAtEnd());
    EXPECT_EQ(m.group->getNode()->countEvents(), 2);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(virtualGroupGrouped(m.events[size_t(i)]), i % 2 == 1) << i;

    FRef<MVirtualGroup> empty = FRef<MVirtualGroup>::adopt(new MVirtualGroup);
    FRef<MAccessor> none = FRef<MAccessor>::adopt(empty->createAccessor(MAccessor::kRead));
    EXPECT_EQ(none->count(), 0);
    EXPECT_TRUE(none->isAtEnd());
    EXPECT_EQ(none->getNext(), nullptr);
}

TEST(MVirtualGroupEvent, SelectsItsMembersAndHasNoExtent)
{
    FiveMembers m;
    m.group->setStart(3.0);
    m.group->setLength(5.0);
    EXPECT_EQ(m.group->getStart(), 0.0);
    EXPECT_EQ(m.group->getLength(), 0.0);
    EXPECT_STREQ(m.group->getName(), "Verse");

    for (bool selected : {true, false}) {
        m.group->setSelected(selected);
        EXPECT_EQ(m.group->isSelected(), selected);
        for (TestEvent* event : m.events)
            EXPECT_EQ(event->isSelected(), selected);
    }
}

TEST(MVirtualGroupEvent, ClonesShareTheGroupAndEitherMayGoFirst)
{
    for (bool originalFirst : {true, false}) {
        FRef<TestEvent> member = FRef<TestEvent>::adopt(new TestEvent(1.0));
        auto* group = new MVirtualGroupEvent("Chorus");
        MDataNode* node = group->getNode();
        node->insertEvent(member.get());
        node->retain(); // kept to watch the counts
        auto* clone = static_cast<MVirtualGroupEvent*>(group->clone());
        EXPECT_EQ(clone->getNode(), node);
        EXPECT_EQ(node->getRetainCount(), 3);
        EXPECT_EQ(node->getUsers().getCount(), 2);
        (originalFirst ? group : clone)->release();
        EXPECT_EQ(node->getRetainCount(), 2);
        EXPECT_EQ(node->getUsers().getCount(), 1);
        (originalFirst ? clone : group)->release();
        EXPECT_EQ(node->getRetainCount(), 1);
        EXPECT_EQ(node->getUsers().getCount(), 0);
        EXPECT_EQ(member->getRetainCount(), 2);
        node->release(); // the last reference lets the member go
        EXPECT_EQ(member->getRetainCount(), 1);
    }

    FRef<MVirtualGroupEvent> event = FRef<MVirtualGroupEvent>::adopt(new MVirtualGroupEvent);
    EXPECT_TRUE(event->setNode(nullptr));
    EXPECT_EQ(event->createNodeAccessor(MAccessor::kRead), nullptr);
    event->setSelected(true); // no members, no harm
}

// A group written alone comes back with its members marked; a project written with its groups
// comes back without any, and with no event marked.
TEST(MVirtualGroupEvent, GroupsAreWrittenButNeverLoadedIntoAProject)
{
    FRef<MGroupEvent> song = FRef<MGroupEvent>::adopt(new MGroupEvent("Song"));
    MTrackEvent* track = newTrackEvent("Keys");
    song->getNode()->insertEvent(track);
    std::vector<MEvent*> notes;
    for (double start : {1.0, 2.0, 3.0}) {
        notes.push_back(new TestEvent(start));
        track->getNode()->insertEvent(notes.back());
    }
    auto* group = new MVirtualGroupEvent("Riff");
    group->getNode()->insertEvent(notes[0]);
    group->getNode()->insertEvent(notes[2]);
    ASSERT_TRUE(song->addVirtualGroup(group));

    FRef<MVirtualGroupEvent> alone = FRef<MVirtualGroupEvent>::adopt(static_cast<MVirtualGroupEvent*>(archiveCopy(group, "MVirtualGroupEvent")));
    ASSERT_TRUE(alone);
    EXPECT_STREQ(alone->getName(), "Riff");
    ASSERT_EQ(alone->getNode()->countEvents(), 2);
    EXPECT_TRUE(virtualGroupGrouped(alone->getNode()->getEventAt(0)));
    EXPECT_EQ(alone->getNode()->getEventAt(1)->getStart(), 3.0);

    FRef<MGroupEvent> read = FRef<MGroupEvent>::adopt(static_cast<MGroupEvent*>(archiveCopy(song.get(), "MGroupEvent")));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->countVirtualGroups(), 0);
    std::vector<MTrackEvent*> tracks;
    read->collectTracks(tracks, false);
    ASSERT_EQ(tracks.size(), 1u);
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(tracks[0]->getNode()->createAccessor(MAccessor::kRead));
    EXPECT_EQ(accessor->count(), 3);
    while (MEvent* note = accessor->getNext())
        EXPECT_FALSE(virtualGroupGrouped(note)) << note->getStart();

    FRef<FAttributes> attributes = FRef<FAttributes>::adopt(storedAttributes(*song));
    FRef<MGroupEvent> restored = FRef<MGroupEvent>::adopt(new MGroupEvent);
    ASSERT_TRUE(restored->restore(*attributes));
    EXPECT_EQ(restored->countVirtualGroups(), 0);
    EXPECT_TRUE(virtualGroupGrouped(notes[0])); // the project in memory keeps its group
}

// The arrange window's "Group" command makes a real group; the members then select and go
// together, and undo takes the group back.
TEST(MVirtualGroupEvent, TheGroupCommandTiesEventsTogether)
{
    FRef<MRoot> root = FRef<MRoot>::adopt(new MRoot);
    auto* list = new MTrackList("Tracks");
    root->setNode(list);
    list->release();
    MTrackEvent* track = newTrackEvent("Keys");
    list->insertEvent(track);
    std::vector<MEvent*> notes;
    for (double start : {1.0, 2.0, 3.0}) {
        notes.push_back(new TestEvent(start));
        track->getNode()->insertEvent(notes.back());
    }

    auto* command = new MVGroupCreateCommand(root.get());
    command->addEvent(notes[0]);
    command->addEvent(notes[2]);
    command->execute("Group", root.get());
    MEvent* group = command->getGroup();
    command->release();
    ASSERT_TRUE(group);
    EXPECT_TRUE(group->isKindOf("MVirtualGroupEvent"));
    EXPECT_EQ(root->findChildHolding(notes[2]), group);
    EXPECT_EQ(root->findChildHolding(notes[1]), nullptr);

    group->setSelected(true);
    EXPECT_TRUE(notes[0]->isSelected());
    EXPECT_FALSE(notes[1]->isSelected());
    EXPECT_TRUE(notes[2]->isSelected());

    GActionProcessor& history = *root->getActionProcessor();
    history.undo();
    EXPECT_EQ(root->countVirtualGroups(), 0);
    for (MEvent* note : notes)
        EXPECT_FALSE(virtualGroupGrouped(note));
    history.redo();
    EXPECT_EQ(root->findChildHolding(notes[0]), group);
    EXPECT_TRUE(virtualGroupGrouped(notes[0]) && virtualGroupGrouped(notes[2]));
    history.clear();
}
