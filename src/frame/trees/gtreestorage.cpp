// GTree and GTreeEntry in binary object archives and attribute sets. Entries built from an
// informer mirror a model and are never stored.
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fseekmode.h"
#include "frame/storage/fstream.h"
#include "frame/trees/gtree.h"

namespace {

// How deeply entries nest while one tree is read (main thread only).
int32_t readingDepth = 0;
// Set once an entry nests too deeply: the whole tree is refused, not cut off at that depth.
bool nestedTooDeeply = false;

struct DepthGuard {
    DepthGuard() { ++readingDepth; }
    ~DepthGuard()
    {
        if (--readingDepth == 0)
            nestedTooDeeply = false;
    }
};

// Bytes between the position and the end: no stored entry takes less than one, so a count above
// this is damaged data. -1 for a stream that cannot tell its end.
int64_t bytesLeft(FStream& stream)
{
    const int64_t position = stream.getPosition();
    if (position < 0)
        return -1;
    const int64_t end = stream.seek(0, FSeekMode::kEnd);
    stream.seek(position, FSeekMode::kSet);
    if (end < 0)
        return -1;
    return end > position ? end - position : 0;
}

} // namespace

bool GTreeEntry::writeTo(FArchive& archive)
{
    FStream* stream = archive.stream;
    if (!stream || !CmIDLink::writeTo(archive) || !archive.writeObject(dataObject_, true) ||
        !stream->writeInt16(static_cast<int16_t>(flags_)))
        return false;
    const int32_t count = (flags_ & kBuilt) || !subEntries_ ? 0 : subEntries_->getCount();
    if (!stream->writeInt32(count))
        return false;
    for (GTreeEntry* sub = count ? getFirstSubEntry() : nullptr; sub; sub = sub->nextSibling())
        if (!archive.writeObject(sub, true))
            return false;
    return archive.writeString(name_) && archive.error == 0;
}

bool GTreeEntry::readSubEntries(FArchive& archive, int32_t classVersion)
{
    FStream& stream = *archive.stream;
    auto* list = new CmIDLinkedList;
    list->ownership = CmOwnership::kOwns;
    bool ok = true;
    if (classVersion == 1) {
        CmObject* object = archive.readObject("CmIDLinkedList", true);
        if (object) {
            list->release();
            list = static_cast<CmIDLinkedList*>(object);
            // Only entries may stand in a sub-entry list.
            for (int32_t i = list->getCount() - 1; i >= 0; --i)
                if (!list->at(i)->isKindOf<GTreeEntry>())
                    list->removeAt(i);
        }
    } else {
        int32_t count = 0;
        ok = stream.readInt32(&count) && count >= 0;
        const int64_t left = ok ? bytesLeft(stream) : 0;
        ok = ok && (left < 0 || count <= left);
        for (int32_t i = 0; ok && i < count; ++i) {
            CmObject* object = archive.refuseEnclosing(archive.readObject("GTreeEntry", true));
            if (!object) {
                // An entry that could not be made is stepped over; the list never holds a null.
                if (!nestedTooDeeply &&
                    (archive.error == FArchive::kBadData || archive.error == FArchive::kReadFromFailed)) {
                    if (archive.ranOutOfData()) {
                        ok = false;
                        break;
                    }
                    archive.error = 0;
                    continue;
                }
                ok = false;
                break;
            }
            auto* entry = static_cast<GTreeEntry*>(object);
            if (entry == this || entry->isLinked() || !list->append(entry))
                entry->release();
        }
    }
    if (!ok) {
        list->release();
        return false;
    }
    if (subEntries_)
        subEntries_->release();
    subEntries_ = list;
    if (flags_ & kBuilt) {
        subEntries_->release();
        subEntries_ = nullptr;
    } else {
        for (GTreeEntry* sub = getFirstSubEntry(); sub; sub = sub->nextSibling())
            sub->parent_ = this;
        if (subEntries_->getCount() == 0) {
            subEntries_->release();
            subEntries_ = nullptr;
        }
    }
    return true;
}

bool GTreeEntry::readFrom(FArchive& archive)
{
    FStream* stream = archive.stream;
    const int32_t classVersion = archive.getVersion();
    if (!stream || classVersion == 0 || !CmIDLink::readFrom(archive))
        return false;
    DepthGuard depth;
    if (readingDepth > kMaxStoredDepth) {
        nestedTooDeeply = true;
        return false;
    }
    CmObject* object = archive.refuseEnclosing(archive.readObject("CmObject", true));
    if (!object && archive.error != 0)
        return false;
    if (dataObject_ && (flags_ & kOwnsObject))
        dataObject_->release();
    // The reference that was read is this entry's from now on, also when the rest fails.
    dataObject_ = object;
    flags_ = dataObject_ ? (flags_ | kOwnsObject) : (flags_ & ~kOwnsObject);
    int16_t flags = 0;
    if (!stream->readInt16(&flags))
        return false;
    // The data object read is held by this entry whatever the stored flag says.
    flags_ = static_cast<uint16_t>(flags) | (dataObject_ ? kOwnsObject : 0);
    if (!dataObject_)
        flags_ &= ~kOwnsObject;
    if (!readSubEntries(archive, classVersion) || !archive.readString(name_))
        return false;
    if (flags_ & kBuilt)
        flags_ &= ~kExpanded;
    flags_ &= ~kBuilt;
    return archive.error == 0;
}

bool GTreeEntry::store(FAttributes& attributes)
{
    if (dataObject_ && !attributes.setObject("DataObject", dataObject_))
        return false;
    if (!attributes.setInt64("Flags", flags_))
        return false;
    if (!name_.isEmpty() && !attributes.setString("Name", name_))
        return false;
    if (!(flags_ & kBuilt))
        for (GTreeEntry* sub = getFirstSubEntry(); sub; sub = sub->nextSibling())
            if (!attributes.appendObject("SubEntries", sub))
                return false;
    return true;
}

bool GTreeEntry::restore(FAttributes& attributes)
{
    if (dataObject_ && (flags_ & kOwnsObject))
        dataObject_->release();
    dataObject_ = attributes.getObject("DataObject");
    int16_t flags = 0;
    if (attributes.getInt16("Flags", &flags))
        flags_ = static_cast<uint16_t>(flags);
    flags_ = dataObject_ ? (flags_ | kOwnsObject) : (flags_ & ~kOwnsObject);
    attributes.getString("Name", name_);
    while (CmObject* object = attributes.getNextObject("SubEntries", "GTreeEntry")) {
        auto* entry = static_cast<GTreeEntry*>(object);
        if (entry == this || entry->isLinked() || !ensureList()->append(entry)) {
            entry->release();
            continue;
        }
        entry->parent_ = this;
    }
    if (flags_ & kBuilt) {
        clearSubEntries();
        flags_ &= ~kExpanded;
    }
    flags_ &= ~kBuilt;
    return true;
}

bool GTree::writeTo(FArchive& archive)
{
    flags_ &= ~kModified;
    FStream* stream = archive.stream;
    GTreeEntry* root = root_ && !root_->hasFlag(GTreeEntry::kBuilt) ? root_ : nullptr;
    return stream && archive.writeObject(root, true) && stream->writeInt32(flags_) && archive.error == 0;
}

bool GTree::readFrom(FArchive& archive)
{
    FStream* stream = archive.stream;
    if (!stream)
        return false;
    const int32_t classVersion = archive.getVersion();
    // A tree stored as an entry's data object may not take an enclosing entry as its root.
    CmObject* object = archive.refuseEnclosing(archive.readObject("GTreeEntry", true));
    if (root_)
        root_->release();
    root_ = object ? static_cast<GTreeEntry*>(object) : new GTreeEntry(this, nullptr, nullptr, nullptr);
    if (classVersion > 0) {
        int32_t flags = 0;
        if (!stream->readInt32(&flags))
            return false;
        flags_ = flags;
    }
    flags_ &= ~kModified;
    return archive.error == 0;
}

bool GTree::store(FAttributes& attributes)
{
    if (root_ && !root_->hasFlag(GTreeEntry::kBuilt) && !attributes.setObject("Root", root_))
        return false;
    const bool stored = attributes.setInt64("Flags", flags_);
    flags_ &= ~kModified;
    return stored;
}

bool GTree::restore(FAttributes& attributes)
{
    CmObject* object = attributes.getObject("Root", "GTreeEntry");
    if (root_)
        root_->release();
    root_ = object ? static_cast<GTreeEntry*>(object) : new GTreeEntry(this, nullptr, nullptr, nullptr);
    int32_t flags = 0;
    if (attributes.getInt32("Flags", &flags))
        flags_ = flags;
    return true;
}
