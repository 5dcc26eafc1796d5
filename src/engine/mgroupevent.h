// MGroupEvent: the part whose node is a track list: it holds tracks and its virtual groups, passes
// its length on to all its tracks, and converts the older layout of automation tracks on reading.
#pragma once

#include <vector>

#include "collect/cmidlinkedlist.h"
#include "engine/mpartevent.h"

class MTrackEvent;

// Reference counted as an event; the engine root is the one subclass, otherwise made by the factory
// when a file is read. Main thread; its virtual-group list is changed inside commands.
class MGroupEvent : public MPartEvent {
    OX_CLASS(MGroupEvent, MPartEvent)
public:
    MGroupEvent();
    // With a new track list of that name as its node.
    explicit MGroupEvent(const char* name);
    // The part event; the virtual groups stay with the source (each can stand in one list only).
    MGroupEvent(const MGroupEvent& other);
    ~MGroupEvent() override;

    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;
    // Every track below the group takes the length too.
    void setLength(double length) override;

    // The track events of the node in order; each one's automation tracks after it, and with deep
    // the tracks inside it as well.
    virtual void collectTracks(std::vector<MTrackEvent*>& tracks, bool deep);

    // False when the list holds it already; marks its member events.
    bool addVirtualGroup(MEvent* group);
    // False when the list does not hold it; unmarks its member events; not released.
    bool removeVirtualGroup(MEvent* group);
    // The first virtual group whose node holds the event; null when none does.
    MEvent* findChildHolding(MEvent* event);
    int32_t countVirtualGroups() const { return virtualGroups_.getCount(); }

private:
    // Automation tracks that an older layout kept directly in the track list move below new device
    // tracks; the references the list gives back go to the archive.
    void convertAutomationTracks(FArchive& archive);
    bool holdsVirtualGroup(const MEvent* group) const;

    // The intrusive list with its head in reach.
    class Groups : public CmIDLinkedList {
    public:
        using CmIDLinkedList::getHead;
    };
    Groups virtualGroups_; // mode 0 while the group lives
};
