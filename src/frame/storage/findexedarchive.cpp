// The indexed object archive: one numbering of classes and shared objects, objects without sizes.
#include "frame/storage/findexedarchive.h"

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"
#include "frame/base/fclass.h"
#include "frame/base/fclassregistry.h"
#include "frame/storage/fstream.h"

namespace {
constexpr int32_t kNewClass = -1;
constexpr uint32_t kClassBit = 0x80000000u;

// Takes a reference to the object when it counts them, and tells whether it did: a plain object's
// retain changes nothing (events, for one, count references without being FShared).
bool retainIfCounted(CmObject& object)
{
    const int32_t before = object.getRetainCount();
    object.retain();
    return object.getRetainCount() > before;
}
} // namespace

FIndexedArchive::FIndexedArchive(FStream* stream, bool writing) : FArchive(stream, writing)
{
    if (!writing)
        read_.push_back(Entry{});
}

FIndexedArchive::~FIndexedArchive()
{
    for (CmObject* object : kept_)
        object->release();
    for (auto entry = read_.rbegin(); entry != read_.rend(); ++entry)
        if (entry->object)
            entry->object->release();
}

int32_t FIndexedArchive::findIndex(const void* address) const
{
    const auto found = written_.find(address);
    return found == written_.end() ? 0 : found->second;
}

void FIndexedArchive::addIndex(const void* address)
{
    // The first registration of an address keeps its number.
    if (written_.emplace(address, nextIndex_).second)
        ++nextIndex_;
}

bool FIndexedArchive::writeClass(const FClass& classObject)
{
    if (const int32_t number = findIndex(&classObject))
        return stream->writeLong(static_cast<int32_t>(static_cast<uint32_t>(number) | kClassBit));
    const bool written = stream->writeLong(kNewClass) && stream->writeString(classObject.getClassName()) &&
                         stream->writeInt16(static_cast<int16_t>(classObject.getVersion()));
    addIndex(&classObject);
    return written;
}

bool FIndexedArchive::writeObject(CmObject* object, bool shared)
{
    if (!object)
        return stream->writeLong(0);
    if (shared) {
        if (const int32_t number = findIndex(object))
            return stream->writeLong(number);
    }
    if (!writeClass(object->getClass()))
        return false;
    if (shared)
        addIndex(object);
    (void)object->writeTo(*this); // its answer is the object's own business
    return true;
}

const FClass* FIndexedArchive::readClass(int32_t& number, int32_t& classVersion)
{
    classVersion = 0;
    number = 0;
    if (!stream->readLong(&number)) {
        setError(kBadData);
        return nullptr;
    }
    if (number >= 0)
        return nullptr; // the null object or an object reference
    if (number == kNewClass) {
        CmCString name;
        int16_t storedVersion = 0;
        if (!name.read(*stream) || !stream->readInt16(&storedVersion)) {
            setError(kBadData);
            return nullptr;
        }
        Entry entry;
        entry.kind = Entry::Class;
        entry.version = storedVersion;
        entry.classObject = FClassRegistry::get()->find(name.getText());
        read_.push_back(entry);
        classVersion = storedVersion;
        if (!entry.classObject)
            setError(kBadData); // a class this program does not know
        return entry.classObject;
    }
    const uint32_t index = static_cast<uint32_t>(number) & ~kClassBit;
    if (index >= read_.size() || read_[index].kind != Entry::Class) {
        setError(kBadData); // a class reference must name a class read before
        return nullptr;
    }
    classVersion = read_[index].version;
    if (!read_[index].classObject)
        setError(kBadData);
    return read_[index].classObject;
}

CmObject* FIndexedArchive::readObject(const char* expectedClassName, bool shared)
{
    if (error != 0)
        return nullptr;
    int32_t number = 0;
    int32_t classVersion = 0;
    const FClass* classObject = readClass(number, classVersion);
    if (!classObject) {
        if (error != 0 || number == 0)
            return nullptr;
        // A reference to an object read before.
        const auto index = static_cast<size_t>(number);
        if (index >= read_.size() || read_[index].kind != Entry::Object || !read_[index].object) {
            setError(kBadData);
            return nullptr;
        }
        CmObject* object = read_[index].object;
        if (expectedClassName && !object->isKindOf(expectedClassName)) {
            setError(kWrongClass);
            return nullptr;
        }
        object->retain();
        return object;
    }

    // Nothing is constructed from the data unless its class is of the kind the caller expects.
    if (expectedClassName && !classObject->isKindOf(expectedClassName)) {
        setError(kWrongClass);
        return nullptr;
    }
    CmObject* object = classObject->createObject();
    if (!object) {
        setError(kBadData);
        return nullptr;
    }
    size_t entryIndex = 0;
    if (shared) {
        // Entered before the body, so that references from inside it resolve to the object. The
        // list keeps a reference of its own to the end of the archive, so that no later reference
        // reaches an object its first reader released; a plain object, which has one owner, is
        // not kept and references to it fail.
        Entry entry;
        entry.kind = Entry::Object;
        if (retainIfCounted(*object))
            entry.object = object;
        entryIndex = read_.size();
        read_.push_back(entry);
    }
    bool read = false;
    if (depth_ < kMaxNesting) {
        const int32_t savedVersion = version;
        version = classVersion;
        ++depth_;
        beginReading(object);
        read = object->readFrom(*this);
        endReading();
        --depth_;
        version = savedVersion;
    }
    if (!read) {
        // References taken from inside the body keep the object alive; it is released, not deleted.
        if (shared && read_[entryIndex].object) {
            read_[entryIndex].object = nullptr;
            object->release();
        }
        object->release();
        setError(kReadFromFailed);
        return nullptr;
    }
    return object;
}

int32_t FIndexedArchive::getClassVersion(const char* className)
{
    if (!className)
        return 0;
    for (const Entry& entry : read_)
        if (entry.kind == Entry::Class && entry.classObject && entry.classObject->isClass(className))
            return entry.version;
    const FClass* known = FClassRegistry::get()->find(className);
    return known ? known->getVersion() : 0;
}

bool FIndexedArchive::keepObject(CmObject* object)
{
    if (!object)
        return false;
    kept_.push_back(object);
    return true;
}

bool FIndexedArchive::writeString(const CmCString& string) { return string.write(*stream); }

bool FIndexedArchive::readString(CmCString& string)
{
    if (string.read(*stream))
        return true;
    setError(kBadData);
    return false;
}

bool FIndexedArchive::writeEmbedded(CmObject& object) { return object.writeTo(*this); }
bool FIndexedArchive::readEmbedded(CmObject& object) { return object.readFrom(*this); }
