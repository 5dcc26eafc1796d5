// Elements and a test double archive shared by the container tests.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "collect/cmidlinkedlist.h"
#include "collect/cmilinkedlist.h"
#include "frame/base/cmobject.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fmemorystream.h"

// A shared element with a value: equal and ordered by value; the tag tells equal items apart.
// Every destruction is logged by value.
class Item : public FShared {
    OX_CLASS(Item, FShared)
public:
    explicit Item(int value = 0, int tag = 0) : value(value), tag(tag) {}
    Item(const Item& other) : FShared(other), value(other.value), tag(other.tag) {}
    ~Item() override;

    bool isEqual(const CmObject* other) const override;
    int32_t compare(const CmObject* other) const override;
    void dump(std::ostream& out) const override { out << "Item " << value << '\n'; }
    bool writeTo(FArchive& archive) override;
    bool readFrom(FArchive& archive) override;

    bool isOdd(void*) { return value % 2 != 0; }

    int value;
    int tag;
    static std::vector<int> destroyed; // values, in order of destruction
};

// Intrusive elements that count retains and releases instead of deleting themselves, so the
// test keeps them on the stack.
class DLinkItem : public CmIDLink {
    OX_CLASS(DLinkItem, CmIDLink)
public:
    explicit DLinkItem(int value = 0) : value(value) {}
    bool isEqual(const CmObject* other) const override;
    int32_t compare(const CmObject* other) const override;
    void retain() override { ++retains; }
    void release() override { ++releases; }
    int value;
    int retains = 0;
    int releases = 0;
};

class LinkItem : public CmILink {
    OX_CLASS(LinkItem, CmILink)
public:
    explicit LinkItem(int value = 0) : value(value) {}
    bool isEqual(const CmObject* other) const override;
    void retain() override { ++retains; }
    void release() override { ++releases; }
    int value;
    int retains = 0;
    int releases = 0;
};

// The values of a container in iteration order.
std::vector<int> valuesOf(const CmContainer& container);
// The same walking backwards from the last element.
std::vector<int> valuesBackwardOf(const CmContainer& container);

// A binary archive double in the manner of the object archive: numbers go to a memory stream; an
// object slot is -1 for null, the index of an object met before (shared), or -2 followed by the
// class name and the object's own record. Reading creates objects by class name. Reading can be
// made to fail after a number of objects, writing after a number of objects.
class TestArchive : public FArchive {
public:
    TestArchive() : FArchive(&stream_, true) {}
    ~TestArchive() override;

    // Starts reading what was written, from the beginning.
    void rewind() { stream->rewind(); }
    void failReadsAfter(int32_t objects) { readLimit_ = objects; }
    void failWritesAfter(int32_t objects) { writeLimit_ = objects; }
    int32_t objectsRead() const { return static_cast<int32_t>(read_.size()); }
    FMemoryStream& memory() { return stream_; }

    bool writeObject(CmObject* object, bool shared) override;
    CmObject* readObject(const char* expectedClassName, bool shared) override;
    bool writeString(const CmCString&) override { return false; }
    bool writeEmbedded(CmObject&) override { return false; }
    bool readString(CmCString&) override { return false; }
    bool readEmbedded(CmObject&) override { return false; }

private:
    CmObject* fail(int32_t code);

    FMemoryStream stream_;
    std::vector<const CmObject*> written_;
    std::vector<CmObject*> read_; // not owned: each went to its reader
    int32_t readLimit_ = -1;
    int32_t writeLimit_ = -1;
};
