// A project for the track-list tests: the root "Song" with tracks appended by name, folders with
// tracks of their own, and automation tracks; its track list is the one the root makes.
#pragma once

#include <cstdint>

#include "engine/commands/maccessor.h"
#include "engine/mautomationnode.h"
#include "engine/mautomationtrackevent.h"
#include "engine/mfoldertrack.h"
#include "engine/mlistnode.h"
#include "engine/mroot.h"
#include "engine/mtrack.h"
#include "engine/mtracklist.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fmessenger.h"
#include "frame/base/fref.h"
#include "timeedit/rows/ptracklist.h"
#include "timeedit/rows/ptracklistentry.h"

// A plain part of the event area tests: a start and a length in seconds.
class TrackPart : public MEvent {
public:
    TrackPart(double start, double length) : start_(start), length_(length) {}
    void setStart(double start) override { start_ = start; }
    double getStart() const override { return start_; }
    void setLength(double length) override { length_ = length; }
    double getLength() const override { return length_; }

private:
    double start_;
    double length_;
};

// The track list's snap setting lives in the settings store and outlives each test (the tests of
// a program share one process): a track list made after this starts unsnapped, at its default
// row height.
struct UnsnappedTrackLists {
    UnsnappedTrackLists()
    {
        if (FDefaultPool* pool = FDefaultPool::get())
            pool->getSection("Tracklist", 0, true)->setInt("Snapped", 0);
    }
};

struct TrackListProject : UnsnappedTrackLists {
    TrackListProject() : root(fAdopt(new MRoot(nullptr, "Song")))
    {
        root->setFlag(MEvent::kOthersLocked, false); // as after its first activation
    }
    ~TrackListProject()
    {
        FDependencies::flushDeferred();
        FMessenger::dispatchMessages();
    }

    PTrackList& list() const { return *PTrackList::of(root.get()); }

    static void append(MDataNode* node, MEvent* event)
    {
        FRef<MAccessor>::adopt(node->createAccessor(MAccessor::kWrite))->insert(event);
    }
    // A plain part appended to the track's node, which keeps it; borrowed.
    static MEvent* addPart(MTrackEvent* track, double start, double length)
    {
        auto* part = new TrackPart(start, length);
        append(track->getNode(), part);
        return part;
    }
    // A plain track appended to the node (the root's when none is given); borrowed.
    MTrackEvent* addTrack(const char* name, MDataNode* node = nullptr)
    {
        auto* content = new MListNode(name);
        auto* event = new MTrackEvent(content, new MTrack);
        content->release();
        event->getTrack()->release();
        event->setName(name);
        append(node ? node : root->getNode(), event);
        return event;
    }
    // An open folder on the root's list; borrowed.
    MFolderTrack* addFolder(const char* name)
    {
        auto* folder = new MFolderTrack(root.get(), name);
        append(root->getNode(), folder);
        return folder;
    }
    // An automation track of the track, shown or not; borrowed.
    MAutomationTrackEvent* addAutomation(MTrackEvent* track, const char* name, bool shown)
    {
        if (!track->getAutomationNode()) {
            auto* node = new MAutomationNode(root.get());
            track->setAutomationNode(node);
            node->release();
        }
        auto* content = new MListNode(name);
        auto* lane = new MAutomationTrackEvent(content, nullptr);
        content->release();
        lane->setName(name);
        lane->setOpen(shown);
        track->getAutomationNode()->addAutomationTrack(lane);
        lane->release();
        return lane;
    }
    // The names of the rows in order, joined by spaces.
    std::string rows() const
    {
        std::string out;
        for (int32_t i = 0; i < list().count(); ++i)
            out += (i ? " " : "") + std::string(list().getTrackAt(i)->getName());
        return out;
    }

    FRef<MRoot> root;
};
