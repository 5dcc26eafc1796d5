// MTransferMatrix: the package in which copied track content travels through drag and drop and
// the clipboard: rows of copied events over a common range, the virtual groups that tie the copies
// together, and loose objects.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "collect/cmidlinkedlist.h"
#include "collect/cmilinkedlist.h"
#include "frame/base/cmobject.h"
#include "frame/base/fref.h"

class CmObjectPredicate;
class MContext;
class MEvent;
class MTransferTrack;
class MVirtualGroupEvent;

// A loose object of a matrix (a clip from the pool, for example) with its offset in seconds from
// the matrix's origin. Owned by its matrix; holds one reference to the object.
class MTransferEntry {
public:
    explicit MTransferEntry(CmObject* object, double offset = 0.0);
    MTransferEntry(const MTransferEntry& other);
    MTransferEntry& operator=(const MTransferEntry&) = delete;
    ~MTransferEntry();

    CmObject* getObject() const { return object_.get(); }
    double getOffset() const { return offset_; }

private:
    FRef<CmObject> object_;
    double offset_;
};

// A time range of a block of track rows to copy: rows firstRow to lastRow, of which those marked
// in `selected` (every row of the block when it is empty). Times in seconds.
struct MTransferRange {
    double start = 0.0;
    double end = 0.0;
    int32_t firstRow = 0;
    int32_t lastRow = 0;
    std::vector<bool> selected;
};

// Reference-counted: made by the copying code, shared by the drag or clipboard package, released
// when the package goes. Main thread. Owns its entries, rows and groups; its content is never
// linked into a project (pasting copies it again).
class MTransferMatrix : public FShared {
    OX_CLASS(MTransferMatrix, FShared)
public:
    MTransferMatrix();
    // Entries sharing the objects, clones of the rows, and groups rebuilt around the cloned events.
    MTransferMatrix(const MTransferMatrix& other);
    MTransferMatrix& operator=(const MTransferMatrix&) = delete;
    ~MTransferMatrix() override;

    void addEntry(std::unique_ptr<MTransferEntry> entry);
    int32_t countEntries() const { return int32_t(entries_.size()); }
    MTransferEntry* getEntry(int32_t index) const;

    // Appends the row; the matrix owns it.
    void addTrack(MTransferTrack* track);
    MTransferTrack* getFirstTrack() const;
    int32_t countTracks() const { return tracks_.getCount(); }
    // Without a name the first row; otherwise the first row copied from a track of that class.
    MTransferTrack* findTrack(const char* className) const;
    // The row index of the first row; -1 without rows.
    int32_t getFirstTrackIndex() const;

    // A new group of that name, held by the matrix (the answer is borrowed).
    MVirtualGroupEvent* addGroup(const char* name);
    // Unmarks the members and releases the group; false for a group that is not one of this
    // matrix's.
    bool removeGroup(MEvent* group);
    // The first group holding that very event; null when none does.
    MVirtualGroupEvent* findGroupOf(const MEvent* event) const;
    int32_t countGroups() const { return groups_.getCount(); }
    MVirtualGroupEvent* getFirstGroup() const;

    double getOrigin() const { return origin_; }
    void setOrigin(double seconds) { origin_ = seconds; }
    double getLength() const { return length_; }
    void setLength(double seconds) { length_ = seconds; }

    // Copies of the events that the filter takes from the rows (the contexts of the track rows, in
    // the order of the track views), regrouped as the originals are grouped in the project; with
    // shareContent the copies share their content (copy mode 2). A folder's summary row (an
    // MTransferFolderSource) copies the folder whole, and the rows inside it are passed over.
    // Always a matrix (reference for the caller), possibly without rows.
    static MTransferMatrix* copyEvents(const std::vector<MContext*>& rows, CmObjectPredicate& filter,
                                       bool shareContent);
    // Copies of a time range of a block of rows through each row's edit methods, with the copy
    // mode passed on; one row (empty or not) for every row copied. Null when the range is empty or
    // no row was copied.
    static MTransferMatrix* copyRange(const std::vector<MContext*>& rows, const MTransferRange& range, int32_t mode);

private:
    class Tracks : public CmILinkedList {
    public:
        using CmILinkedList::getHead;
    };
    class Groups : public CmIDLinkedList {
    public:
        using CmIDLinkedList::getHead;
    };
    bool holdsGroup(const MEvent* group) const;

    std::vector<std::unique_ptr<MTransferEntry>> entries_;
    Tracks tracks_; // mode 1
    Groups groups_; // mode 1: MVirtualGroupEvents
    double origin_ = 0.0;
    double length_ = 0.0;
};
