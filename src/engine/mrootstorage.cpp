// The engine root's two stored forms, its table of persistent event ids and its devices stream.
#include <algorithm>
#include <atomic>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "collect/cmlinkedlist.h"
#include "devices/pstudio.h"
#include "engine/mroot.h"
#include "engine/mrootmarkerdevice.h"
#include "engine/mrootpart.h"
#include "engine/mrootpool.h"
#include "engine/msignaturetrackevent.h"
#include "engine/mtempotrackevent.h"
#include "frame/base/cmobjectpredicate.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fnpath.h"
#include "frame/storage/fobjectarchive.h"
#include "frame/storage/freadlimit.h"
#include "frame/storage/fstream.h"
#include "frame/storage/ftakeobject.h"

namespace {

// Ids are stored as 16-bit signed values.
constexpr int32_t kMaxEventId = 32767;

std::atomic<bool> gAutoSaving{false};

// The roots whose id table holds entries, so that a dying event leaves every table at once.
// Recursive: a table registers itself while its entries change under the same lock.
std::recursive_mutex gTablesMutex;
std::vector<MRoot*> gTables;
std::atomic<int32_t> gTableCount{0};
// How many table entries name each event, so that a dying event that stands in no table costs
// one look-up.
std::unordered_map<const MEvent*, int32_t> gListed;

void unlist(const MEvent* event)
{
    auto it = gListed.find(event);
    if (it != gListed.end() && --it->second <= 0)
        gListed.erase(it);
}

void registerTable(MRoot* root, bool holds)
{
    std::lock_guard<std::recursive_mutex> lock(gTablesMutex);
    auto it = std::find(gTables.begin(), gTables.end(), root);
    if (holds && it == gTables.end())
        gTables.push_back(root);
    else if (!holds && it != gTables.end())
        gTables.erase(it);
    gTableCount = int32_t(gTables.size());
}

// Collects every event of a tree and accepts none, so that the walk visits them all.
class CollectAll : public CmObjectPredicate {
public:
    bool accept(CmObject* object) override
    {
        events.insert(object);
        return false;
    }
    std::unordered_set<const CmObject*> events;
};

template <class T>
T* takeObject(FArchive& archive, const char* className)
{
    return static_cast<T*>(archive.readObject(className, true));
}

} // namespace

void MRoot::setAutoSaving(bool running) { gAutoSaving = running; }
bool MRoot::isAutoSaving() { return gAutoSaving; }

// ---- Event ids ----

void MRoot::addEventId(int32_t id, MEvent* event)
{
    std::lock_guard<std::recursive_mutex> lock(gTablesMutex);
    auto at = std::lower_bound(eventIds_.begin(), eventIds_.end(), id,
                               [](const EventId& entry, int32_t value) { return entry.id < value; });
    eventIds_.insert(at, {id, event});
    ++gListed[event];
    if (eventIds_.size() == 1)
        registerTable(this, true);
}

void MRoot::clearEventIds()
{
    std::lock_guard<std::recursive_mutex> lock(gTablesMutex);
    for (const EventId& entry : eventIds_)
        unlist(entry.event);
    eventIds_.clear();
    registerTable(this, false);
}

void MRoot::eventDestroyed(MEvent* event)
{
    if (gTableCount.load() == 0)
        return;
    std::lock_guard<std::recursive_mutex> lock(gTablesMutex);
    if (!gListed.erase(event))
        return;
    for (MRoot* root : gTables) {
        auto& table = root->eventIds_;
        table.erase(std::remove_if(table.begin(), table.end(), [event](const EventId& entry) { return entry.event == event; }),
                    table.end());
    }
}

int32_t MRoot::getEventId(MEvent* event)
{
    if (!event)
        return 0;
    for (const EventId& entry : eventIds_)
        if (entry.event == event && entry.id != 0)
            return entry.id;
    int32_t id = eventIds_.empty() ? 1 : eventIds_.back().id + 1;
    if (id > kMaxEventId || id < 1) {
        // The 16-bit range is used up: ids of events no longer in the tree are given out again.
        pruneEventIds();
        id = 1;
        for (const EventId& entry : eventIds_)
            if (entry.id == id)
                ++id;
            else if (entry.id > id)
                break;
        if (id > kMaxEventId)
            return 0;
    }
    addEventId(id, event);
    return id;
}

MEvent* MRoot::findEventById(int32_t id, bool inTree)
{
    for (const EventId& entry : eventIds_) {
        if (entry.id != id)
            continue;
        if (!inTree)
            return entry.event;
        MEvent* wanted = entry.event;
        struct Same : CmObjectPredicate {
            explicit Same(MEvent* event) : event(event) {}
            bool accept(CmObject* object) override { return object == event; }
            MEvent* event;
        } same(wanted);
        return findEvent(same, true);
    }
    return nullptr;
}

void MRoot::pruneEventIds()
{
    if (eventIds_.empty())
        return;
    CollectAll all;
    findEvent(all, true);
    std::lock_guard<std::recursive_mutex> lock(gTablesMutex);
    eventIds_.erase(std::remove_if(eventIds_.begin(), eventIds_.end(),
                                   [&all](const EventId& entry) {
                                       const bool gone = entry.id == 0 || !all.events.count(entry.event);
                                       if (gone)
                                           unlist(entry.event);
                                       return gone;
                                   }),
                    eventIds_.end());
    if (eventIds_.empty())
        clearEventIds();
}

// ---- Devices stream ----

void MRoot::setDevices(FMemoryStream* stream)
{
    if (stream == devices_)
        return;
    delete devices_;
    devices_ = stream;
    if (devices_) {
        devices_->swapBytes = 1;
        devices_->rewind();
    }
}

namespace {
// The studio's project devices as a new stream (owned by the caller), ready to be read. A studio
// that cannot write them gives an empty list rather than half a list.
FMemoryStream* createDeviceStates()
{
    auto* stream = new FMemoryStream;
    stream->swapBytes = 1;
    bool written = false;
    {
        FObjectArchive archive(stream, true);
        written = PStudio::getInstance().writeProjectDevices(archive);
    }
    if (!written) {
        delete stream;
        stream = new FMemoryStream;
        stream->swapBytes = 1;
        (void)stream->writeInt32(0); // a memory stream only fails without memory
    }
    stream->rewind();
    return stream;
}
} // namespace

// While the root is the active project the studio's current device states are its own; a root
// being closed keeps what it had.
FMemoryStream* MRoot::getDevices()
{
    if (isActiveRoot() && !((getFlags() & kPositionLocked) && (getFlags() & kOthersLocked)))
        setDevices(createDeviceStates());
    return devices_;
}

// ---- Shared steps ----

void MRoot::markSaved()
{
    if (isAutoSaving())
        return;
    savedUndoAction_ = actionProcessor_ ? actionProcessor_->getUndoAction() : nullptr;
    modified_ = false;
}

bool MRoot::finishReading()
{
    modified_ = false;
    if (pool_)
        pool_->setRoot(this);
    if (tempoTrack_ && signatureTrack_)
        setInterfaces(&tempoTrack_->getInterface(), &signatureTrack_->getInterface());
    if (tempoTrack_)
        tempoTrack_->setRoot(this);
    if (signatureTrack_)
        signatureTrack_->setRoot(this);
    // The root's node was read before the interfaces were known: it takes them now.
    MEvent::setRoot(nullptr);
    MEvent::setRoot(this);
    if (markerDevice_ && markerDevice_->getMarkerTrack())
        markerDevice_->getMarkerTrack()->setRoot(this);
    renumberTracks();
    return true;
}

// ---- Binary form ----

bool MRoot::writeTo(FArchive& archive)
{
    FStream* stream = archive.stream;
    if (!stream)
        return false;
    dataLock_.lockRead();
    bool ok = MGroupEvent::writeTo(archive) && archive.writeObject(workingDirectory_.get(), true) &&
              archive.writeObject(pool_.get(), true);
    if (ok) {
        if (markerDevice_) {
            ok = markerDevice_->writeTo(archive);
        } else {
            FRef<MRootMarkerDevice> empty = FRef<MRootMarkerDevice>::adopt(MRootMarkerDevice::make(nullptr, nullptr));
            ok = empty && empty->writeTo(archive);
        }
    }
    ok = ok && archive.writeObject(tempoTrack_.get(), true) && archive.writeObject(signatureTrack_.get(), true) &&
         archive.writeObject(autoFadeSettings_.get(), true);
    if (ok) {
        pruneEventIds();
        ok = eventIds_.size() <= size_t(kMaxEventId) && stream->writeInt16(int16_t(eventIds_.size()));
        for (size_t i = 0; ok && i < eventIds_.size(); ++i)
            ok = stream->writeInt16(int16_t(eventIds_[i].id)) && archive.writeObject(eventIds_[i].event, true);
    }
    dataLock_.unlockRead();
    if (!ok || archive.error != 0)
        return false;
    markSaved();
    return true;
}

bool MRoot::readFrom(FArchive& archive)
{
    const int32_t version = archive.version;
    FStream* stream = archive.stream;
    if (!stream || !MGroupEvent::readFrom(archive))
        return false;

    // A project never given a folder writes none: that reads back as none, not as a failure.
    auto* folder = takeObject<FNPath>(archive, "FNPath");
    if (!folder && archive.error != 0)
        return false;
    setProjectFolder(folder);
    if (folder)
        folder->release();

    auto* pool = takeObject<MRootPool>(archive, "PPool");
    if (!pool)
        return false;
    setPool(pool);
    pool->release();

    MRootMarkerDevice* marker = MRootMarkerDevice::make(nullptr, nullptr);
    if (!marker)
        return false;
    if (!marker->readFrom(archive)) {
        marker->release();
        return false;
    }
    setMarkerDevice(marker);
    marker->release();

    auto* tempo = takeObject<MTempoTrackEvent>(archive, "MTempoTrackEvent");
    if (!tempo)
        return false;
    setTempoTrack(tempo);
    tempo->release();
    tempoTrack_->setLength(getLength());

    auto* signature = takeObject<MSignatureTrackEvent>(archive, "MSignatureTrackEvent");
    if (!signature)
        return false;
    setSignatureTrack(signature);
    signature->release();
    signatureTrack_->setLength(getLength());

    if (version >= 1 && version <= 4) {
        if (CmObject* zoom = archive.readObject("PZoomLocations", true))
            zoom->release();
        else if (archive.error != 0)
            return false;
    }
    // Versions 1 to 3 stored the track-list model; later ones make it anew.
    MRootPart* model = nullptr;
    if (version >= 1 && version <= 3) {
        model = takeObject<MRootPart>(archive, "PTrackList");
        if (!model && archive.error != 0)
            return false;
    }
    if (!model)
        model = MRootPart::make(kTrackListPart, this);
    setTrackListModel(model);
    if (model)
        model->release();

    if (version >= 2) {
        CmObject* settings = archive.readObject("MAutoFadeSetting", true);
        if (!settings && archive.error != 0)
            return false;
        setAutoFadeSettings(settings);
        if (settings)
            settings->release();
    }

    if (version >= 3) {
        int16_t count = 0;
        if (!stream->readInt16(&count))
            return false;
        clearEventIds();
        // Each entry takes at least its id and a four-byte slot.
        if (count > 0 && int64_t(count) * 6 > fBytesLeft(*stream))
            return false;
        for (int16_t i = 0; i < count; ++i) {
            int16_t id = 0;
            if (!stream->readInt16(&id))
                return false;
            CmObject* event = archive.readObject("MEvent", true);
            if (!event) {
                if (archive.error != 0)
                    return false;
                continue;
            }
            // The archive keeps its reference until it ends; the table keeps a plain pointer.
            archive.keepObject(event);
            const bool taken = std::any_of(eventIds_.begin(), eventIds_.end(), [&](const EventId& entry) {
                return entry.id == id || entry.event == event;
            });
            if (id != 0 && !taken)
                addEventId(id, static_cast<MEvent*>(event));
        }
    }
    return finishReading() && archive.error == 0;
}

// ---- Attribute tree ----

bool MRoot::store(FAttributes& attributes)
{
    dataLock_.lockRead();
    MGroupEvent::store(attributes);
    if (workingDirectory_)
        attributes.setObject("Working Directory", workingDirectory_.get());
    if (pool_)
        attributes.setObject("Pool", pool_.get());
    if (markerDevice_)
        attributes.setObjectState("Marker", *markerDevice_);
    if (tempoTrack_)
        attributes.setObject("Tempo Track", tempoTrack_.get());
    if (signatureTrack_)
        attributes.setObject("Signature Track", signatureTrack_.get());
    if (autoFadeSettings_)
        attributes.setObject("Auto Fade Settings", autoFadeSettings_.get());
    pruneEventIds();
    for (const EventId& entry : eventIds_) {
        auto* item = new FAttributes;
        item->setInt64("ID", int16_t(entry.id));
        item->setObject("Event", entry.event);
        attributes.appendAttributes("Event IDs", item);
    }
    dataLock_.unlockRead();
    markSaved();
    return true;
}

bool MRoot::restore(FAttributes& attributes)
{
    if (!MGroupEvent::restore(attributes))
        return false;
    if (CmObject* folder = fTakeObject(attributes, "Working Directory", "FNPath")) {
        setProjectFolder(static_cast<FNPath*>(folder));
        folder->release();
    }
    CmObject* pool = fTakeObject(attributes, "Pool", "PPool");
    if (!pool)
        return false;
    setPool(static_cast<MRootPool*>(pool));
    pool->release();

    MRootMarkerDevice* marker = MRootMarkerDevice::make(nullptr, nullptr);
    if (!marker)
        return false;
    if (!attributes.getObjectState("Marker", *marker)) {
        marker->release();
        return false;
    }
    setMarkerDevice(marker);
    marker->release();

    CmObject* tempo = fTakeObject(attributes, "Tempo Track", "MTempoTrackEvent");
    if (!tempo)
        return false;
    setTempoTrack(static_cast<MTempoTrackEvent*>(tempo));
    tempo->release();
    tempoTrack_->setLength(getLength());
    CmObject* signature = fTakeObject(attributes, "Signature Track", "MSignatureTrackEvent");
    if (!signature)
        return false;
    setSignatureTrack(static_cast<MSignatureTrackEvent*>(signature));
    signature->release();
    signatureTrack_->setLength(getLength());

    auto* model = static_cast<MRootPart*>(fTakeObject(attributes, kTrackListPart, "PTrackList"));
    if (!model)
        model = MRootPart::make(kTrackListPart, this);
    setTrackListModel(model);
    if (model)
        model->release();

    CmObject* settings = fTakeObject(attributes, "Auto Fade Settings", "MAutoFadeSetting");
    setAutoFadeSettings(settings);
    if (settings)
        settings->release();

    clearEventIds();
    while (FAttributes* item = attributes.getNextAttributes("Event IDs")) {
        const int32_t id = int16_t(item->getInt64Value("ID"));
        CmObject* event = fTakeObject(*item, "Event", "MEvent");
        if (event) {
            const bool taken = std::any_of(eventIds_.begin(), eventIds_.end(), [&](const EventId& entry) {
                return entry.id == id || entry.event == event;
            });
            if (id != 0 && !taken)
                addEventId(id, static_cast<MEvent*>(event));
            // The tree holds the event; the table does not count it.
            event->release();
        }
        item->release();
    }
    return finishReading();
}
