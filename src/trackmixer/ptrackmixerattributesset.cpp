// The track mixer's attribute sets: tables per node, their saved records and the resolution of the
// node references read from a file.
#include "trackmixer/ptrackmixerattributesset.h"

#include "devices/pdevicenode.h"
#include "devices/pstudio.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fnodeid.h"
#include "frame/gui/skinned/upresetlistvalue.h"
#include "frame/storage/farchive.h"
#include "frame/storage/freadlimit.h"
#include "frame/storage/fstream.h"
#include "trackmixer/ptrackmixerdevice.h"

OX_REGISTER_CLASS(PTrackMixerAttributesSet, 0)

namespace {

// The smallest stored attribute: its id and its flag word.
constexpr int64_t kSmallestAttribute = 6;
// A version written in the other byte order.
constexpr int32_t kSwappedVersion = 0x01000000;

PTrackMixerTable* copyOf(const PTrackMixerTable& table)
{
    auto* copy = new PTrackMixerTable;
    if (table.items)
        for (int32_t i = 0; i < table.items->getCount(); ++i)
            if (auto* entry = static_cast<FIntIDAttribute*>(table.items->at(i)); entry && !entry->isTransient())
                if (!copy->getItems()->add(new FIntIDAttribute(*entry)))
                    break;
    return copy;
}

} // namespace

PTrackMixerAttributesSet::PTrackMixerAttributesSet(PTrackMixerDevice* owner) : owner_(owner)
{
    if (!owner)
        return;
    viewSetValue_ = new UPresetListValue(this, owner->getViewSets(), owner->getSnapshotHandler());
    viewSetValue_->setTarget(this, 0);
}

PTrackMixerAttributesSet::PTrackMixerAttributesSet(const PTrackMixerAttributesSet& other)
    : FShared(other), owner_(other.owner_), unresolved_(other.unresolved_)
{
    for (const Entry& entry : other.entries_) {
        Entry copy;
        copy.node = entry.node;
        copy.reference = entry.reference ? new FNodeID(*entry.reference) : nullptr;
        copy.table = copyOf(*entry.table);
        entries_.push_back(copy);
    }
}

PTrackMixerAttributesSet::~PTrackMixerAttributesSet()
{
    resolveNodes();
    clearEntries();
    if (viewSetValue_) {
        viewSetValue_->setTarget(nullptr, 0);
        viewSetValue_->release();
    }
}

void PTrackMixerAttributesSet::freeEntry(Entry& entry)
{
    if (entry.reference)
        entry.reference->release();
    delete entry.table;
    entry = Entry();
}

void PTrackMixerAttributesSet::clearEntries()
{
    for (Entry& entry : entries_)
        freeEntry(entry);
    entries_.clear();
}

PTrackMixerTable* PTrackMixerAttributesSet::findTable(PDeviceNode* node, bool create)
{
    resolveNodes();
    if (!node)
        return nullptr;
    for (Entry& entry : entries_)
        if (entry.node == node)
            return entry.table;
    if (!create)
        return nullptr;
    Entry made;
    made.node = node;
    made.table = new PTrackMixerTable;
    entries_.push_back(made);
    return made.table;
}

void PTrackMixerAttributesSet::resolveNodes()
{
    if (!unresolved_)
        return;
    unresolved_ = false;
    for (size_t i = 0; i < entries_.size();) {
        Entry& entry = entries_[i];
        PDeviceNode* node = nullptr;
        if (entry.reference) {
            entry.reference->rewind();
            node = fCast<PDeviceNode>(PStudio::getInstance().resolveDeviceReference(*entry.reference));
            entry.reference->release();
            entry.reference = nullptr;
        }
        if (node) {
            entry.node = node;
            ++i;
            continue;
        }
        freeEntry(entry);
        entries_.erase(entries_.begin() + std::ptrdiff_t(i));
    }
}

int64_t PTrackMixerAttributesSet::getInt(const PTrackMixerTable* table, uint32_t key, int64_t fallback)
{
    const FIntIDAttribute* entry = table ? table->find(key) : nullptr;
    return entry && entry->kind() == FAttributeValue::kInteger ? entry->getInt64() : fallback;
}

bool PTrackMixerAttributesSet::hasInt(const PTrackMixerTable* table, uint32_t key)
{
    const FIntIDAttribute* entry = table ? table->find(key) : nullptr;
    return entry && entry->kind() == FAttributeValue::kInteger;
}

void PTrackMixerAttributesSet::setInt(PDeviceNode* node, uint32_t key, int64_t value)
{
    if (PTrackMixerTable* table = findTable(node, true))
        (void)table->setInt64(key, value);
}

// ---- Saved form ----

bool PTrackMixerAttributesSet::writeRecord(FArchive& archive, PDeviceNode* node, PTrackMixerTable& table)
{
    FRef<FNodeID> reference = fAdopt(new FNodeID);
    if (!node->writeReference(*reference))
        return true; // a node that cannot be named is left out
    FStream& out = *archive.stream;
    std::vector<FIntIDAttribute*> kept;
    if (table.items)
        for (int32_t i = 0; i < table.items->getCount(); ++i)
            if (auto* entry = static_cast<FIntIDAttribute*>(table.items->at(i)); entry && !entry->isTransient())
                kept.push_back(entry);
    if (!out.writeUInt32(trackmixerkeys::kRecord) || !reference->writeTo(archive) ||
        !out.writeInt32(int32_t(kept.size())))
        return false;
    for (FIntIDAttribute* entry : kept)
        if (!entry->writeTo(archive))
            break;
    return true;
}

bool PTrackMixerAttributesSet::writeTo(FArchive& archive)
{
    resolveNodes();
    FStream& out = *archive.stream;
    if (!out.writeInt32(kVersion)) {
        archive.error = archive.error ? archive.error : -1;
        return false;
    }
    std::vector<PDeviceNode*> nodes;
    if (owner_) {
        nodes.push_back(owner_);
        for (int32_t i = 0; i < owner_->getChannelCount(); ++i)
            nodes.push_back(owner_->getChannel(i));
    }
    for (PDeviceNode* node : nodes) {
        PTrackMixerTable* table = node ? findTable(node, false) : nullptr;
        if (table && !writeRecord(archive, node, *table))
            break;
    }
    if (!out.writeUInt32(trackmixerkeys::kEnd) && archive.error == 0)
        archive.error = -1;
    return archive.error == 0;
}

bool PTrackMixerAttributesSet::readTable(FArchive& archive, PTrackMixerTable& table)
{
    FStream& in = *archive.stream;
    int32_t count = 0;
    if (!in.readInt32(&count))
        return false;
    // A count the bytes left cannot hold is damaged data: nothing is reserved for it.
    if (count < 0 || int64_t(count) * kSmallestAttribute > fBytesLeft(in)) {
        archive.error = FArchive::kBadData;
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        auto* entry = new FIntIDAttribute(0);
        if (entry->readFrom(archive) && archive.error == 0) {
            if (table.find(entry->getID()) || !table.getItems()->add(entry))
                delete entry; // a key read twice keeps its first value
            continue;
        }
        delete entry;
        if (archive.error == FArchive::kBadData || archive.error == FArchive::kReadFromFailed) {
            archive.error = 0;
            continue;
        }
        if (archive.error == 0)
            archive.error = FArchive::kBadData; // cut short
        return true;
    }
    return true;
}

bool PTrackMixerAttributesSet::readFrom(FArchive& archive)
{
    FStream& in = *archive.stream;
    const int16_t swap = in.swapBytes;
    int32_t version = 0;
    if (!in.readInt32(&version)) {
        if (archive.error == 0)
            archive.error = FArchive::kBadData;
    } else {
        if (version == kSwappedVersion) {
            version = 1;
            in.swapBytes = swap ? 0 : 1;
        }
        if (version >= 1) {
            resolveNodes();
            clearEntries();
            uint32_t tag = 0;
            while (in.readUInt32(&tag) && tag == trackmixerkeys::kRecord) {
                auto* reference = new FNodeID;
                if (!reference->readFrom(archive)) {
                    reference->release();
                    if (archive.error == 0)
                        archive.error = FArchive::kBadData;
                    break;
                }
                auto* table = new PTrackMixerTable;
                const bool goOn = readTable(archive, *table);
                Entry read;
                read.reference = reference;
                read.table = table;
                entries_.push_back(read);
                if (!goOn)
                    break;
            }
            unresolved_ = true;
        }
    }
    in.swapBytes = swap;
    return archive.error == 0;
}
