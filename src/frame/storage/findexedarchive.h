// FIndexedArchive: the object archive of documents and network messages, in which classes and
// shared objects are numbered in one sequence and objects carry no size.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "frame/storage/farchive.h"

class FClass;

// Owned by the code that writes or reads one object graph over a stream it owns; one thread.
// Objects read are owned by the callers of readObject; the archive keeps one reference to each
// reference-counted shared object it read until it ends, for the references that follow.
class FIndexedArchive : public FArchive {
public:
    FIndexedArchive(FStream* stream, bool writing);
    ~FIndexedArchive() override;

    bool writeObject(CmObject* object, bool shared) override;
    CmObject* readObject(const char* expectedClassName, bool shared) override;
    bool writeString(const CmCString& string) override;
    bool readString(CmCString& string) override;
    bool writeEmbedded(CmObject& object) override;
    bool readEmbedded(CmObject& object) override;
    // The version stored with a class of that name read so far. The data stores no versions of
    // ancestors, so an ancestor (an event's "MEvent" part) answers the version this program has:
    // documents and messages in this form are written by the program that reads them. 0 for a
    // class the program does not know.
    int32_t getClassVersion(const char* className) override;
    // Takes over a reference that readObject gave and releases it when the archive ends.
    bool keepObject(CmObject* object) override;

    // A class reference: its number with the top bit set, or -1, its name and its version.
    bool writeClass(const FClass& classObject);
    // The class of a class reference (null for the null object, an object number or an unknown
    // class); `number` gets the value read, `classVersion` the version stored with the class.
    const FClass* readClass(int32_t& number, int32_t& classVersion);

    // The number registered for an address when writing, 0 when none.
    int32_t findIndex(const void* address) const;
    void addIndex(const void* address);

private:
    // What a number read from the data stands for; a reference must name an entry of its kind.
    struct Entry {
        enum Kind { None, Class, Object } kind = None;
        int32_t version = 0;
        const FClass* classObject = nullptr;
        CmObject* object = nullptr; // the list's reference; null for a plain object or a failed one
    };

    int32_t nextIndex_ = 1;
    std::unordered_map<const void*, int32_t> written_; // writing: classes and shared objects by address
    std::vector<Entry> read_;                          // reading: entry 0 stands for nothing
    std::vector<CmObject*> kept_;                      // references handed over by keepObject
    int32_t depth_ = 0;                                // objects being read inside one another
};
