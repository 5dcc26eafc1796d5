// Attribute sets in binary object archives: the entry table with typed payloads and object
// sub-codes, and the reader that rebuilds a set from it without trusting any count it reads.
#include "frame/storage/fattributes.h"

#include <cstring>
#include <vector>

#include "collect/cmbuffer.h"
#include "collect/cmlinkedlist.h"
#include "frame/base/cmstring.h"
#include "frame/base/fref.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributelists.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/freadlimit.h"
#include "frame/storage/fstream.h"

namespace {

// Object sub-codes.
constexpr uint16_t kObjectList = 1;
constexpr uint16_t kIntList = 2;
constexpr uint16_t kFloatList = 3;
constexpr uint16_t kStringList = 4;
constexpr uint16_t kSubList = 5;
constexpr uint16_t kNestedSet = 6;
constexpr uint16_t kByteBlock = 7;
constexpr uint16_t kAnyObject = 8;

constexpr int32_t kMaxStringLength = 10000;
// Sets nested deeper than this in stored data are refused, so that no file can exhaust the stack.
constexpr int32_t kMaxNesting = 256;
thread_local int32_t gNesting = 0;

// The smallest stored size of one entry (an empty name and a kind) and of list items.
constexpr int64_t kMinEntrySize = 6;
constexpr int64_t kMinSlotSize = 4;

struct NestingGuard {
    NestingGuard() { ++gNesting; }
    ~NestingGuard() { --gNesting; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
};

// A count read from the data, checked against what its items need at least.
bool readCount(FStream& in, int64_t itemSize, int32_t* count)
{
    return in.readInt32(count) && *count >= 0 && int64_t(*count) * itemSize <= fBytesLeft(in);
}

// An object the set steps over (unknown class, failed read) - never data that ended early.
bool isSkippedObject(const FArchive& archive)
{
    return (archive.error == FArchive::kBadData || archive.error == FArchive::kReadFromFailed) &&
           !archive.ranOutOfData();
}

bool writeBytesOf(FStream& out, const void* bytes, int64_t size)
{
    if (!bytes || size <= 0)
        return out.writeInt32(0);
    if (size > INT32_MAX)
        return false;
    return out.writeInt32(static_cast<int32_t>(size)) && out.writeBytes(bytes, static_cast<int32_t>(size));
}

// A typed list: its sub-code, the count, then each item through writeItem; stops at the first
// failure.
template <class Items, class WriteItem>
bool writeTypedList(FStream& out, uint16_t code, Items& items, WriteItem writeItem)
{
    bool ok = out.writeUInt16(code) && out.writeInt32(items.getCount());
    for (int32_t i = 0; ok && i < items.getCount(); ++i)
        ok = writeItem(*items.at(i));
    return ok;
}

bool writeObjectPayload(FArchive& archive, CmObject* object)
{
    FStream& out = *archive.stream;
    auto sub = [&out](uint16_t code) { return out.writeUInt16(code); };
    if (object && object->isClass<FObjectList>())
        return writeTypedList(out, kObjectList, static_cast<FObjectList*>(object)->items,
                              [&archive](CmObject* item) { return archive.writeObject(item, true); });
    if (object && object->isClass<FIntList>())
        return writeTypedList(out, kIntList, static_cast<FIntList*>(object)->items,
                              [&out](int64_t item) { return out.writeInt64(item); });
    if (object && object->isClass<FFloatList>())
        return writeTypedList(out, kFloatList, static_cast<FFloatList*>(object)->items,
                              [&out](double item) { return out.writeDouble(item); });
    if (object && object->isClass<FStringList>())
        return writeTypedList(out, kStringList, static_cast<FStringList*>(object)->items,
                              [&out](const char* item) { return out.writeString(item); });
    if (object && object->isClass<CmLinkedList>()) {
        auto* list = static_cast<CmLinkedList*>(object);
        CmObject* first = list->at(0);
        if (first && first->isClass<CmString>()) {
            bool ok = sub(kStringList) && out.writeInt32(list->getCount());
            CmAutoPtr<CmIterator> walk(list->createIterator());
            while (ok && !walk->isDone()) {
                // A string object without text is written as a null text, as it was read.
                auto* string = dynamic_cast<CmString*>(walk->next());
                ok = out.writeString(string ? string->getString().getBuffer() : "");
            }
            return ok;
        }
    }
    if (object && object->isClass<FSubList>()) {
        CmArray* sets = static_cast<FSubList*>(object)->items;
        bool ok = sub(kSubList) && out.writeInt32(sets->getCount());
        for (int32_t i = 0; ok && i < sets->getCount(); ++i)
            ok = sets->at(i)->writeTo(archive);
        return ok;
    }
    if (object && object->isClass<FAttributes>())
        return sub(kNestedSet) && object->writeTo(archive);
    if (object && object->isClass<CmBuffer>()) {
        auto* buffer = static_cast<CmBuffer*>(object);
        return sub(kByteBlock) && writeBytesOf(out, buffer->getData(), buffer->getSize());
    }
    if (object && object->isClass<FBuffer>()) {
        auto* buffer = static_cast<FBuffer*>(object);
        return sub(kByteBlock) && writeBytesOf(out, buffer->data, buffer->size);
    }
    if (object && object->isClass<FMemoryStream>()) {
        auto* stream = static_cast<FMemoryStream*>(object);
        return sub(kByteBlock) && writeBytesOf(out, stream->getBuffer(), stream->getSize());
    }
    return sub(kAnyObject) && archive.writeObject(object, true);
}

} // namespace

bool FAttributes::writeTo(FArchive& archive)
{
    CmArray* items = table_.getItems();
    FStream& out = *archive.stream;
    if (!out.writeInt32(items->getCount()))
        return true; // the stream's failure shows in the archive's data
    for (int32_t i = 0; i < items->getCount(); ++i) {
        auto* entry = static_cast<FStringIDAttribute*>(items->at(i));
        const uint16_t kind = entry->kind();
        if (!entry->getName().write(out) || !out.writeUInt16(kind))
            return true;
        switch (kind) {
        case FAttributeValue::kInteger:
            if (!out.writeInt64(entry->getInt64()))
                return false;
            break;
        case FAttributeValue::kFloat:
            if (!out.writeDouble(entry->getFloat()))
                return false;
            break;
        case FAttributeValue::kString: {
            const char* text = entry->getText();
            const size_t length = text ? std::strlen(text) : 0;
            if (!out.writeInt32(static_cast<int32_t>(length)))
                return false;
            if (length > 0 && !out.writeBytes(text, static_cast<int32_t>(length)))
                return false;
            break;
        }
        case FAttributeValue::kObject:
            writeObjectPayload(archive, entry->getObject());
            break;
        default:
            break; // written with no payload
        }
    }
    return true;
}

namespace {

enum class SlotRead { kRead, kSkipped, kDamaged };

// One object read for an entry or a list: kRead with the object (null for a null slot or a class
// this program does not know); kSkipped for an object the archive could not make or that failed to
// read itself (its error is reset and reading goes on); kDamaged when nothing can follow safely.
SlotRead readOneObject(FArchive& archive, CmObject** object)
{
    *object = nullptr;
    if (fBytesLeft(*archive.stream) < kMinSlotSize)
        return SlotRead::kDamaged; // the data end before the slot
    *object = archive.refuseEnclosing(archive.readObject(nullptr, true));
    if (*object || archive.error == 0)
        return SlotRead::kRead;
    if (!isSkippedObject(archive))
        return SlotRead::kDamaged;
    archive.error = 0;
    return SlotRead::kSkipped;
}

// A list of fixed-size values, stored under the name only when it was read whole.
template <class List, class T>
bool readValueList(FStream& in, FAttributeTable& table, const char* name, bool (FStream::*readValue)(T*))
{
    FRef<List> list = FRef<List>::adopt(new List);
    int32_t count = 0;
    if (!readCount(in, sizeof(T), &count))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        T value{};
        if (!(in.*readValue)(&value) || !list->items.add(value))
            return false;
    }
    table.setObject(name, list.release(), FAttributeTable::kOwned);
    return true;
}

} // namespace

bool FAttributes::readFrom(FArchive& archive)
{
    if (gNesting >= kMaxNesting)
        return false;
    NestingGuard nesting;
    FStream& in = *archive.stream;
    int32_t count = 0;
    if (!readCount(in, kMinEntrySize, &count))
        return false;
    table_.getItems();
    for (int32_t i = 0; i < count; ++i) {
        CmCString name;
        uint16_t kind = 0;
        if (!name.read(in) || !in.readUInt16(&kind))
            return false;
        const char* key = name.getBuffer();
        switch (kind) {
        case FAttributeValue::kInteger: {
            int64_t value = 0;
            if (!in.readInt64(&value))
                return false;
            table_.setInt64(key, value);
            break;
        }
        case FAttributeValue::kFloat: {
            double value = 0.0;
            if (!in.readDouble(&value))
                return false;
            table_.setFloat(key, value);
            break;
        }
        case FAttributeValue::kString: {
            int32_t length = 0;
            if (!in.readInt32(&length) || length < 0 || length > kMaxStringLength || length > fBytesLeft(in))
                return false;
            std::vector<char> text(size_t(length) + 1, '\0');
            if (length > 0 && !in.readBytes(text.data(), length))
                return false;
            table_.setString(key, text.data(), false);
            break;
        }
        case FAttributeValue::kObject:
            if (!readObjectEntry(archive, key))
                return false;
            break;
        default:
            return false;
        }
    }
    return true;
}

bool FAttributes::readObjectEntry(FArchive& archive, const char* name)
{
    FStream& in = *archive.stream;
    uint16_t code = 0;
    if (!in.readUInt16(&code))
        return false;
    switch (code) {
    case kObjectList: {
        int32_t count = 0;
        if (!readCount(in, kMinSlotSize, &count))
            return false;
        FRef<CmLinkedList> list = FRef<CmLinkedList>::adopt(new CmLinkedList);
        list->ownership = CmOwnership::kOwns;
        for (int32_t i = 0; i < count; ++i) {
            CmObject* object = nullptr;
            if (readOneObject(archive, &object) == SlotRead::kDamaged)
                return false;
            if (object && !list->add(object))
                object->release();
        }
        table_.setObject(name, list.release(), FAttributeTable::kOwned);
        return true;
    }
    case kIntList:
        return readValueList<FIntList>(in, table_, name, &FStream::readInt64);
    case kFloatList:
        return readValueList<FFloatList>(in, table_, name, &FStream::readDouble);
    case kStringList: {
        int32_t count = 0;
        if (!readCount(in, kMinSlotSize, &count))
            return false;
        FRef<CmLinkedList> list = FRef<CmLinkedList>::adopt(new CmLinkedList);
        list->ownership = CmOwnership::kOwns;
        for (int32_t i = 0; i < count; ++i) {
            auto* string = new CmString;
            if (!string->readFrom(archive) || !list->add(string)) {
                string->release();
                return false;
            }
        }
        table_.setObject(name, list.release(), FAttributeTable::kOwned);
        return true;
    }
    case kSubList: {
        int32_t count = 0;
        if (!readCount(in, kMinSlotSize, &count))
            return false;
        auto* list = new FSubList;
        table_.setObject(name, list, FAttributeTable::kOwned);
        for (int32_t i = 0; i < count; ++i) {
            auto* set = new FAttributes;
            const bool ok = set->readFrom(archive);
            if (!list->items->add(set))
                set->release();
            if (!ok)
                return false; // kept as far as it was read; what follows would be misread
        }
        return true;
    }
    case kNestedSet: {
        auto* set = new FAttributes;
        const bool ok = set->readFrom(archive);
        setAttributes(name, set, true);
        return ok;
    }
    case kByteBlock: {
        int32_t size = 0;
        if (!readCount(in, 1, &size))
            return false;
        auto* stream = new FMemoryStream;
        if (size > 0 && !stream->copyFrom(in, size)) {
            stream->release();
            return false;
        }
        stream->rewind();
        table_.setObject(name, stream, FAttributeTable::kOwned);
        return true;
    }
    case kAnyObject: {
        CmObject* object = nullptr;
        const SlotRead read = readOneObject(archive, &object);
        if (read == SlotRead::kDamaged)
            return false;
        if (read == SlotRead::kRead)
            table_.setObject(name, object, FAttributeTable::kOwned);
        return true;
    }
    default:
        return false;
    }
}
