// The binary object archive: object slots, class declarations and references, shared objects and
// the reading tables that resolve them.
#include "frame/storage/fobjectarchive.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "frame/base/cmstring.h"
#include "frame/base/fclass.h"
#include "frame/base/fclassregistry.h"
#include "frame/storage/fstream.h"

namespace {

// First values of a slot that are not offsets.
constexpr int32_t kNullSlot = 0;
constexpr int32_t kOwnClassMarker = -1;
constexpr int32_t kAncestorMarker = -2;
constexpr uint32_t kClassReferenceBit = 0x80000000u;

// A class reference stores its offset in 31 bits, and the two highest of those would read as the
// markers; a shared reference is a positive 32-bit value.
constexpr int64_t kMaxClassOffset = 0x7FFFFFFD;
constexpr int64_t kMaxObjectOffset = 0x7FFFFFFF;

// Class names are stored like any string, whose readers accept 10,000 bytes with the terminator.
constexpr int32_t kMaxNameLength = 10000;

// Takes a reference to the object when it counts them, and tells whether it did: a plain object's
// retain changes nothing (events, for one, count references without being FShared).
bool objectArchiveRetainIfCounted(CmObject& object)
{
    const int32_t before = object.getRetainCount();
    object.retain();
    return object.getRetainCount() > before;
}

} // namespace

FObjectArchive::FObjectArchive(FStream* stream, bool writing) : FArchive(stream, writing)
{
    start_ = stream->getPosition();
    if (!writing) {
        // Where the data end, so that no stored size can send a skip or a read past them.
        const int64_t end = stream->seek(0, FSeekMode::kEnd);
        stream->seek(start_, FSeekMode::kSet);
        if (end >= start_)
            dataEnd_ = end;
    }
}

FObjectArchive::~FObjectArchive()
{
    // The kept references, then the table's own, newest first.
    for (auto entry = objects_.rbegin(); entry != objects_.rend(); ++entry) {
        if (!entry->object)
            continue;
        for (int32_t i = 0; i < entry->keepCount; ++i)
            entry->object->release();
        entry->object->release();
    }
}

int64_t FObjectArchive::relativePosition() { return stream->getPosition() - start_; }

// ---- Writing ----

bool FObjectArchive::fitsOffset(int64_t value, int64_t limit)
{
    if (value >= 0 && value <= limit)
        return true;
    // Stored offsets and sizes are 32-bit: past that the data could not be read back right.
    setError(kBadData);
    return false;
}

bool FObjectArchive::writeObject(CmObject* object, bool shared)
{
    if (!object)
        return stream->writeLong(kNullSlot);
    if (shared) {
        auto written = writtenObjects_.find(object);
        if (written != writtenObjects_.end())
            return stream->writeLong(written->second);
    }
    if (!writeClass(object->getClass()))
        return false;

    const int64_t sizePosition = stream->getPosition();
    const int64_t offset = sizePosition - start_;
    if (!fitsOffset(offset, kMaxObjectOffset) || !stream->writeLong(0))
        return false;
    // Entered before the body, so that the object's own body can refer back to it.
    if (shared)
        writtenObjects_[object] = static_cast<int32_t>(offset);

    // The object's answer is not consulted: its failure shows in `error` or in the stream.
    (void)object->writeTo(*this);

    const int64_t end = stream->getPosition();
    const int64_t size = end - sizePosition - 4;
    if (!fitsOffset(size, kMaxObjectOffset))
        return false;
    const bool patched = stream->seek(sizePosition, FSeekMode::kSet) == sizePosition && stream->writeLong(static_cast<int32_t>(size));
    stream->seek(end, FSeekMode::kSet);
    return patched;
}

bool FObjectArchive::writeDeclaration(int32_t marker, const FClass& classObject)
{
    const int64_t offset = relativePosition();
    if (!fitsOffset(offset, kMaxClassOffset))
        return false;
    if (!stream->writeLong(marker) || !stream->writeString(classObject.getName()) ||
        !stream->writeInt16(static_cast<int16_t>(classObject.getFlags())))
        return false;
    writtenClasses_[&classObject] = static_cast<int32_t>(offset);
    return true;
}

bool FObjectArchive::writeClass(const FClass& classObject)
{
    auto written = writtenClasses_.find(&classObject);
    if (written != writtenClasses_.end())
        return stream->writeLong(static_cast<int32_t>(static_cast<uint32_t>(written->second) | kClassReferenceBit));
    // Every ancestor not yet declared, nearest first, so that readers can ask for each one's version.
    for (const FClass* ancestor = classObject.getParent(); ancestor && !writtenClasses_.count(ancestor);
         ancestor = ancestor->getParent())
        if (!writeDeclaration(kAncestorMarker, *ancestor))
            return false;
    return writeDeclaration(kOwnClassMarker, classObject);
}

bool FObjectArchive::writeClassReference(const FClass* classObject)
{
    if (!classObject)
        return stream->writeLong(kNullSlot);
    return writeClass(*classObject) && stream->writeLong(0);
}

bool FObjectArchive::writeString(const CmCString& string) { return string.write(*stream); }

bool FObjectArchive::writeEmbedded(CmObject& object) { return object.writeTo(*this); }

// ---- Reading ----

CmObject* FObjectArchive::readObject(const char* expectedClassName, bool shared)
{
    const ClassPart part = readClass();
    if (!part.classObject) {
        if (error != 0 || part.slot == kNullSlot)
            return nullptr;
        if (part.slot < 0) {
            setError(kBadData);
            return nullptr;
        }
        const ObjectEntry* entry = findObject(part.slot);
        if (!entry || !entry->object) {
            setError(kBadData);
            return nullptr;
        }
        CmObject* object = entry->object;
        if (expectedClassName && !object->isKindOf(expectedClassName)) {
            setError(kWrongClass);
            return nullptr;
        }
        object->retain();
        return object;
    }

    // Nothing is constructed from the data unless its class is of the kind the caller expects.
    if (expectedClassName && !part.classObject->isKindOf(expectedClassName)) {
        setError(kWrongClass);
        skipBody(part);
        return nullptr;
    }
    CmObject* object = part.classObject->createObject();
    if (!object) {
        setError(kBadData);
        skipBody(part);
        return nullptr;
    }
    if (expectedClassName && !object->isKindOf(expectedClassName)) {
        object->release();
        setError(kWrongClass);
        skipBody(part);
        return nullptr;
    }
    // A class whose count starts at 0 is counted by its holders: the reader is the first one, so
    // that the table's reference ending with the archive does not take the object with it.
    if (object->getRetainCount() == 0)
        object->retain();

    // Entered before the body, so that references from inside the body resolve to the object. The
    // table holds a reference of its own to the end of the archive, so that a later reference never
    // reaches an object that its first reader has released. A plain object has one owner, its
    // reader, so the table cannot keep it and references to it fail.
    const int64_t offset = part.bodyStart - 4 - start_;
    if (shared)
        insertObject({offset, objectArchiveRetainIfCounted(*object) ? object : nullptr, 0});

    const int32_t savedVersion = static_cast<int16_t>(version);
    version = part.version;
    // Objects read their members through this same call (see kMaxNesting).
    bool read = false;
    if (depth_ < kMaxNesting) {
        ++depth_;
        beginReading(object);
        read = object->readFrom(*this);
        endReading();
        --depth_;
    }
    version = savedVersion;

    if (!read) {
        if (shared)
            retireObject(offset, object);
        object->release();
        setError(kReadFromFailed);
        skipBody(part);
        return nullptr;
    }
    // Skips what a newer writer added, or steps back over what the object read too far.
    if (stream->getPosition() != part.bodyStart + part.bodySize)
        skipBody(part);
    return object;
}

FObjectArchive::ClassPart FObjectArchive::readClass()
{
    ClassPart part;
    int64_t offset = relativePosition();
    int32_t value = 0;
    if (!stream->readLong(&value)) {
        ranOutOfData_ = true;
        setError(kBadData);
        return part;
    }

    while (value == kAncestorMarker) {
        ClassEntry entry{};
        if (!readDeclaration(offset, &entry)) {
            setError(kWrongClass);
            return part;
        }
        insertClass(entry);
        offset = relativePosition();
        if (!stream->readLong(&value)) {
            ranOutOfData_ = true;
            setError(kBadData);
            return part;
        }
    }

    part.slot = value;
    if (value >= 0) // null, or a shared reference for readObject to resolve
        return part;

    ClassEntry entry{};
    if (value == kOwnClassMarker) {
        // A failure here leaves the slot value -1, which readObject reports.
        if (!readDeclaration(offset, &entry) || !readBodySize(part))
            return part;
        insertClass(entry);
    } else {
        if (!readBodySize(part))
            return part;
        const int64_t target = static_cast<uint32_t>(value) & ~kClassReferenceBit;
        const ClassEntry* found = findClass(target);
        if (found) {
            entry = *found;
        } else {
            // The declaration lay in bytes that a reader skipped: read it where it stands.
            if (!readDeclarationAt(target, offset, &entry)) {
                setError(kBadData);
                return part;
            }
            insertClass(entry);
        }
    }

    if (entry.classObject) {
        part.classObject = entry.classObject;
        part.version = entry.version;
        return part;
    }
    // A class this program does not know: its object reads as null, and reading goes on after it.
    skipBody(part);
    part.slot = kNullSlot;
    return part;
}

bool FObjectArchive::readClassName(std::string& name)
{
    int32_t length = 0;
    if (!stream->readLong(&length)) {
        ranOutOfData_ = true;
        return false;
    }
    if (length < 0 || length > kMaxNameLength)
        return false;
    if (length > dataEnd_ - stream->getPosition()) {
        ranOutOfData_ = true;
        return false;
    }
    name.assign(static_cast<size_t>(length), '\0');
    if (length > 0 && !stream->readBytes(name.data(), length)) {
        ranOutOfData_ = true;
        return false;
    }
    name.resize(std::strlen(name.c_str())); // up to the terminator
    return true;
}

bool FObjectArchive::readDeclaration(int64_t offset, ClassEntry* entry)
{
    std::string name;
    int16_t classVersion = 0;
    if (!readClassName(name))
        return false;
    if (!stream->readInt16(&classVersion)) {
        ranOutOfData_ = true;
        return false;
    }
    const FClassRegistry* registry = FClassRegistry::get();
    const FClass* classObject = registry && !name.empty() ? registry->find(name.c_str()) : nullptr;
    *entry = {offset, classObject, classObject ? classVersion : int16_t(-1)};
    return true;
}

bool FObjectArchive::readDeclarationAt(int64_t offset, int64_t referenceOffset, ClassEntry* entry)
{
    // A declaration always comes before the slots that refer to it.
    if (offset >= referenceOffset)
        return false;
    const int64_t resume = stream->getPosition();
    const int64_t where = start_ + offset;
    int32_t marker = 0;
    const bool found = stream->seek(where, FSeekMode::kSet) == where && stream->readLong(&marker) &&
                       (marker == kOwnClassMarker || marker == kAncestorMarker) && readDeclaration(offset, entry);
    stream->seek(resume, FSeekMode::kSet);
    return found;
}

bool FObjectArchive::readBodySize(ClassPart& part)
{
    int32_t size = 0;
    if (!stream->readLong(&size)) {
        ranOutOfData_ = true;
        setError(kBadData);
        return false;
    }
    part.bodyStart = stream->getPosition();
    if (size < 0 || size > dataEnd_ - part.bodyStart) {
        ranOutOfData_ = size >= 0;
        setError(kBadData);
        return false;
    }
    part.bodySize = size;
    return true;
}

void FObjectArchive::skipBody(const ClassPart& part) { stream->seek(part.bodyStart + part.bodySize, FSeekMode::kSet); }

const FClass* FObjectArchive::readClassReference()
{
    const ClassPart part = readClass();
    if (!part.classObject && part.slot != kNullSlot)
        setError(kBadData); // an object reference or a broken declaration is no class
    return part.classObject;
}

bool FObjectArchive::readString(CmCString& string) { return string.read(*stream); }

bool FObjectArchive::readEmbedded(CmObject& object) { return object.readFrom(*this); }

int32_t FObjectArchive::getClassVersion(const char* className)
{
    for (const ClassEntry& entry : classes_)
        if (entry.classObject && entry.classObject->isClass(className))
            return entry.version;
    return 0;
}

bool FObjectArchive::keepObject(CmObject* object)
{
    if (!object)
        return false;
    for (auto entry = objects_.rbegin(); entry != objects_.rend(); ++entry) {
        if (entry->object == object) {
            ++entry->keepCount;
            return true;
        }
    }
    return false;
}

// ---- Reading tables ----
// Entries with equal offsets stay in insertion order; a search finds the first of them.

const FObjectArchive::ClassEntry* FObjectArchive::findClass(int64_t offset) const
{
    auto entry = std::lower_bound(classes_.begin(), classes_.end(), offset,
                                  [](const ClassEntry& e, int64_t o) { return e.offset < o; });
    return entry != classes_.end() && entry->offset == offset ? &*entry : nullptr;
}

void FObjectArchive::insertClass(const ClassEntry& entry)
{
    auto at = std::upper_bound(classes_.begin(), classes_.end(), entry.offset,
                               [](int64_t o, const ClassEntry& e) { return o < e.offset; });
    classes_.insert(at, entry);
}

FObjectArchive::ObjectEntry* FObjectArchive::findObject(int64_t offset)
{
    auto entry = std::lower_bound(objects_.begin(), objects_.end(), offset,
                                  [](const ObjectEntry& e, int64_t o) { return e.offset < o; });
    return entry != objects_.end() && entry->offset == offset ? &*entry : nullptr;
}

void FObjectArchive::insertObject(const ObjectEntry& entry)
{
    auto at = std::upper_bound(objects_.begin(), objects_.end(), entry.offset,
                               [](int64_t o, const ObjectEntry& e) { return o < e.offset; });
    objects_.insert(at, entry);
}

void FObjectArchive::retireObject(int64_t offset, CmObject* object)
{
    // The entry stays, without its object, so that later references to the offset fail; the
    // references the archive was keeping for it, and the table's own, are given up now.
    for (ObjectEntry* entry = findObject(offset); entry && entry != objects_.data() + objects_.size() &&
                                                  entry->offset == offset;
         ++entry) {
        if (entry->object != object)
            continue;
        for (int32_t i = 0; i < entry->keepCount; ++i)
            object->release();
        object->release();
        entry->object = nullptr;
        entry->keepCount = 0;
        return;
    }
}
