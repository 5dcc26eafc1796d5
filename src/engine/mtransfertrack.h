// MTransferTrack and MTransferFolder: the rows of a transfer matrix: copies of one track's events
// relative to the copied range, and folders that nest the rows of their inner tracks.
#pragma once

#include <cstdint>

#include "collect/cmidlinkedlist.h"
#include "collect/cmilinkedlist.h"
#include "frame/base/cmcstring.h"
#include "transport/ttimedomain.h"

class MContext;
class MEvent;

// Owned by the transfer matrix (or folder) that holds it; made by the copying code and read by the
// pasting code on the main thread. Owns its events; lives only in memory.
class MTransferTrack : public CmILink {
    OX_CLASS(MTransferTrack, CmILink)
public:
    // For the context's track: its class name, the context's event and domain.
    MTransferTrack(const MContext* context, int32_t rowIndex);
    // The same source, row and domain, with a clone of every event.
    MTransferTrack(const MTransferTrack& other);
    MTransferTrack& operator=(const MTransferTrack&) = delete;
    ~MTransferTrack() override;

    virtual bool isFolder() const { return false; }

    // Appends the event; the track takes over the caller's reference.
    void addEvent(MEvent* event);
    // The first event, or null; the next ones through the events' links.
    MEvent* getFirstEvent() const;
    int32_t countEvents() const { return events_.getCount(); }

    const CmCString& getSourceClass() const { return sourceClass_; }
    MEvent* getSourceEvent() const { return sourceEvent_; }
    int32_t getRowIndex() const { return rowIndex_; }
    void setRowIndex(int32_t index) { rowIndex_ = index; }
    // The domain of the events' starts.
    const TTimeDomain& getDomain() const { return domain_; }

private:
    class Events : public CmIDLinkedList {
    public:
        using CmIDLinkedList::getHead;
    };
    Events events_; // mode 1: owns the events
    CmCString sourceClass_;
    MEvent* sourceEvent_ = nullptr; // not counted: only compared with
    int32_t rowIndex_ = 0;
    TTimeDomain domain_;
};

// A row copied from a folder's summary: the rows of the tracks inside it, numbered in the folder's
// track order. Owned as a transfer track.
class MTransferFolder : public MTransferTrack {
    OX_CLASS(MTransferFolder, MTransferTrack)
public:
    MTransferFolder(const MContext* context, int32_t rowIndex);
    // The transfer-track part and a clone of every child.
    MTransferFolder(const MTransferFolder& other);

    bool isFolder() const override { return true; }
    // Appends the child; the folder owns it.
    void addChild(MTransferTrack* track);
    MTransferTrack* getFirstChild() const;
    int32_t countChildren() const { return children_.getCount(); }

private:
    class Children : public CmILinkedList {
    public:
        using CmILinkedList::getHead;
    };
    Children children_; // mode 1: owns the children
};
