// PDrumMap's stored forms: the object archive and attribute sets, both with the list of distinct
// quantize settings that the instruments share by index.
#include "devices/pdrummap.h"

#include "frame/base/fcast.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/freadlimit.h"
#include "frame/storage/fstream.h"

namespace {
// The fewest bytes each stored item takes, to refuse counts the data cannot hold.
constexpr int64_t kSmallestQuantize = 22;
constexpr int64_t kSmallestEntry = 24;
constexpr int64_t kSmallestOrder = 4;
constexpr int64_t kSmallestOutput = 2;
constexpr int64_t kSmallestObject = 4;

// A count read from the stream that the remaining bytes can hold, at most `limit`.
bool readCount(FStream& stream, int32_t& count, int64_t itemSize, int32_t limit)
{
    return stream.readInt32(&count) && count >= 0 && count <= limit && int64_t(count) * itemSize <= fBytesLeft(stream);
}

constexpr int32_t kUnlimited = 0x7FFFFFFF;
} // namespace

std::vector<MGridQuantize*> PDrumMap::collectQuantizes()
{
    std::vector<MGridQuantize*> list;
    for (const auto& entry : entries_) {
        MGridQuantize* quantize = entry->getQuantize();
        int32_t index = -1;
        for (size_t i = 0; quantize && i < list.size() && index < 0; ++i)
            if (*list[i] == *quantize)
                index = int32_t(i);
        if (quantize && index < 0) {
            index = int32_t(list.size());
            list.push_back(quantize);
        }
        entry->setQuantizeIndex(index);
    }
    return list;
}

void PDrumMap::applyQuantizes(Entries& entries, const std::vector<FRef<MGridQuantize>>& quantizes)
{
    for (const auto& entry : entries) {
        const int32_t index = entry->getQuantizeIndex();
        // An index the list does not hold leaves the instrument without a quantize.
        const bool known = index >= 0 && size_t(index) < quantizes.size();
        FRef<MGridQuantize> copy;
        if (known)
            copy = FRef<MGridQuantize>::adopt(new MGridQuantize(*quantizes[size_t(index)]));
        (void)entry->setQuantize(copy.get());
    }
}

bool PDrumMap::writeTo(FArchive& archive)
{
    FStream* stream = archive.stream;
    compactOutputs();
    const std::vector<MGridQuantize*> quantizes = collectQuantizes();
    if (!stream || !archive.writeString(name_) || !stream->writeInt32(int32_t(quantizes.size())))
        return false;
    for (MGridQuantize* quantize : quantizes)
        if (!archive.writeObject(quantize, false))
            return false;
    if (!stream->writeInt32(countEntries()))
        return false;
    for (const auto& entry : entries_)
        if (!archive.writeObject(entry.get(), false))
            return false;
    if (!stream->writeInt32(countOrder()))
        return false;
    for (int32_t note : order_)
        if (!stream->writeInt32(note))
            return false;
    if (!stream->writeInt32(countOutputs()))
        return false;
    for (const PPortAddress& output : outputDevices_)
        if (!archive.writeString(output.deviceName) || !archive.writeString(output.portName))
            return false;
    return archive.error == 0;
}

namespace {
// What an old map (class version 0) kept beyond its name: read and dropped.
bool skipOldMap(FArchive& archive)
{
    FStream& stream = *archive.stream;
    int32_t count = 0;
    if (!readCount(stream, count, kSmallestObject, kUnlimited))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        CmObject* object = archive.readObject("CmObject", false);
        if (!object)
            return false;
        object->release();
    }
    if (!readCount(stream, count, 4, kUnlimited))
        return false;
    for (int32_t i = 0, value = 0; i < count; ++i)
        if (!stream.readInt32(&value))
            return false;
    if (!readCount(stream, count, kSmallestOutput, kUnlimited))
        return false;
    CmCString text;
    for (int32_t i = 0; i < 2 * count; ++i)
        if (!archive.readString(text))
            return false;
    return true;
}
} // namespace

bool PDrumMap::readFrom(FArchive& archive)
{
    FStream* stream = archive.stream;
    CmCString name;
    if (!stream || !archive.readString(name))
        return false;
    if (archive.getClassVersion(kClassName) < 1) {
        if (!skipOldMap(archive) || archive.error != 0)
            return false;
        name_ = name;
        return true;
    }
    // Everything is read aside first, so a map that does not read whole stays as it was.
    int32_t count = 0;
    std::vector<FRef<MGridQuantize>> quantizes;
    if (!readCount(*stream, count, kSmallestQuantize, kUnlimited))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        auto quantize = FRef<MGridQuantize>::adopt(fCast<MGridQuantize>(archive.readObject("MGridQuantize", false)));
        if (!quantize)
            return false;
        quantizes.push_back(std::move(quantize));
    }
    Entries entries;
    if (!readCount(*stream, count, kSmallestEntry, kNoteCount))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        CmObject* object = archive.readObject("PDrumMapEntry", false);
        auto* entry = fCast<PDrumMapEntry>(object);
        if (!entry) {
            if (object)
                object->release();
            return false;
        }
        entries.emplace_back(entry);
    }
    std::vector<int32_t> order;
    if (!readCount(*stream, count, kSmallestOrder, kNoteCount))
        return false;
    for (int32_t i = 0, note = 0; i < count; ++i) {
        if (!stream->readInt32(&note) || note < 0 || note >= kNoteCount)
            return false;
        order.push_back(note);
    }
    std::vector<PPortAddress> outputs;
    if (!readCount(*stream, count, kSmallestOutput, kUnlimited))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        CmCString device;
        CmCString port;
        if (!archive.readString(device) || !archive.readString(port))
            return false;
        outputs.emplace_back(device.getText(), port.getText());
    }
    if (archive.error != 0)
        return false;
    applyQuantizes(entries, quantizes);
    name_ = name;
    for (auto& entry : entries)
        entries_.push_back(std::move(entry));
    order_ = std::move(order);
    outputDevices_ = std::move(outputs);
    return true;
}

bool PDrumMap::store(FAttributes& attributes)
{
    if (!attributes.setString("Name", name_))
        return false;
    for (MGridQuantize* quantize : collectQuantizes())
        if (!attributes.appendObjectState("Quantize", *quantize))
            return false;
    for (const auto& entry : entries_)
        if (!attributes.appendObjectState("Map", *entry))
            return false;
    for (int32_t note : order_)
        if (!attributes.appendInt("Order", note))
            return false;
    for (const PPortAddress& output : outputDevices_) {
        auto* device = new FAttributes;
        if (!device->setString("DeviceName", output.deviceName) || !device->setString("PortName", output.portName) ||
            !attributes.appendAttributes("OutputDevices", device)) {
            device->release();
            return false;
        }
    }
    return true;
}

namespace {
// Each state of a list restored into a new T; false when one does not restore or the list holds
// more than `limit`.
template <class T, class Keep>
bool restoreList(FAttributes& attributes, const char* name, int32_t limit, Keep keep)
{
    int32_t count = 0;
    for (FAttributes* state = attributes.getNextAttributes(name); state; state = attributes.getNextAttributes(name)) {
        auto* item = new T;
        const bool restored = ++count <= limit && item->restore(*state);
        state->release();
        if (!restored) {
            item->release();
            (void)attributes.rewindList(name);
            return false;
        }
        keep(item);
    }
    return true;
}
} // namespace

bool PDrumMap::restore(FAttributes& attributes)
{
    std::vector<FRef<MGridQuantize>> quantizes;
    Entries entries;
    std::vector<int32_t> order;
    std::vector<PPortAddress> outputs;
    CmCString name = name_;
    (void)attributes.getString("Name", name);
    if (!restoreList<MGridQuantize>(attributes, "Quantize", kUnlimited,
                                    [&](MGridQuantize* q) { quantizes.push_back(FRef<MGridQuantize>::adopt(q)); }))
        return false;
    if (!restoreList<PDrumMapEntry>(attributes, "Map", kNoteCount - countEntries(),
                                    [&](PDrumMapEntry* e) { entries.emplace_back(e); }))
        return false;
    int64_t note = 0;
    while (attributes.getNextInt("Order", &note)) {
        if (note < 0 || note >= kNoteCount || countOrder() + int32_t(order.size()) >= kNoteCount) {
            (void)attributes.rewindList("Order");
            return false;
        }
        order.push_back(int32_t(note));
    }
    for (FAttributes* device = attributes.getNextAttributes("OutputDevices"); device;
         device = attributes.getNextAttributes("OutputDevices")) {
        CmCString deviceName;
        CmCString portName;
        (void)device->getString("DeviceName", deviceName);
        (void)device->getString("PortName", portName);
        device->release();
        outputs.emplace_back(deviceName.getText(), portName.getText());
    }
    if (!quantizes.empty())
        applyQuantizes(entries, quantizes);
    name_ = name;
    for (auto& entry : entries)
        entries_.push_back(std::move(entry));
    order_.insert(order_.end(), order.begin(), order.end());
    outputDevices_.insert(outputDevices_.end(), outputs.begin(), outputs.end());
    return true;
}
