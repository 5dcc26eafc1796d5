// FObjectArchive: the binary object archive, which writes graphs of objects as object slots (class
// declarations or references, a size and the object's body) and reads them back by class name.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "frame/storage/farchive.h"

class FClass;

// Owned by the code that writes or reads, for one pass over its stream; used on that thread only.
// Every offset in the data is relative to the stream position at construction, so archives can
// follow one another in one stream. Objects read are owned by the callers of readObject, except the
// references handed back through keepObject, which the archive releases when it ends. The table of
// shared objects read holds one reference to each reference-counted one until the archive ends.
class FObjectArchive : public FArchive {
public:
    FObjectArchive(FStream* stream, bool writing);
    ~FObjectArchive() override;

    bool writeObject(CmObject* object, bool shared) override;
    CmObject* readObject(const char* expectedClassName, bool shared) override;
    bool writeString(const CmCString& string) override;
    bool readString(CmCString& string) override;
    bool writeEmbedded(CmObject& object) override;
    bool readEmbedded(CmObject& object) override;
    int32_t getClassVersion(const char* className) override;
    bool keepObject(CmObject* object) override;
    bool ranOutOfData() const override { return ranOutOfData_; }

    // The class part of a slot and a size of 0 (null writes a null slot); read back as the class.
    bool writeClassReference(const FClass* classObject);
    const FClass* readClassReference();

private:
    // What the class part of a slot gave: a class with its stored version and body, or none and
    // the slot value (0 for null or a skipped object, positive for a shared reference).
    struct ClassPart {
        const FClass* classObject = nullptr;
        int16_t version = 0;
        int64_t bodyStart = 0; // stream position after the size field
        int32_t bodySize = 0;
        int32_t slot = 0;
    };
    struct ObjectEntry {
        int64_t offset;     // of the object's size field
        CmObject* object;   // the table's reference; null for a plain object or one that failed
        int32_t keepCount;  // references the archive releases at its end
    };
    struct ClassEntry {
        int64_t offset;              // of the declaration's marker
        const FClass* classObject;   // null for a class this program does not know
        int16_t version;             // -1 for an unknown class
    };

    int64_t relativePosition();
    bool fitsOffset(int64_t value, int64_t limit);
    bool writeClass(const FClass& classObject);
    bool writeDeclaration(int32_t marker, const FClass& classObject);

    ClassPart readClass();
    bool readClassName(std::string& name);
    bool readDeclaration(int64_t offset, ClassEntry* entry);
    bool readDeclarationAt(int64_t offset, int64_t referenceOffset, ClassEntry* entry);
    bool readBodySize(ClassPart& part);
    void skipBody(const ClassPart& part);
    const ClassEntry* findClass(int64_t offset) const;
    void insertClass(const ClassEntry& entry);
    ObjectEntry* findObject(int64_t offset);
    void insertObject(const ObjectEntry& entry);
    void retireObject(int64_t offset, CmObject* object);

    int64_t start_;
    int32_t depth_ = 0; // objects being read inside one another
    bool ranOutOfData_ = false;
    int64_t dataEnd_ = INT64_MAX; // reading: where the stream's data end, when the stream can tell

    // Writing: offsets of the classes declared and the shared objects written so far.
    std::unordered_map<const FClass*, int32_t> writtenClasses_;
    std::unordered_map<const CmObject*, int32_t> writtenObjects_;

    // Reading: sorted by offset.
    std::vector<ObjectEntry> objects_;
    std::vector<ClassEntry> classes_;
};
