// Audio clips in the binary object archive (versions 0 to 3) and in attribute trees, and the checks
// a loaded clip passes before it is used.
#include "audio/clips/paudioclip.h"
#include "audio/clips/paudiocommand.h"
#include "audio/clips/paudioeditdata.h"
#include "audiofile/cluster/audiocluster.h"
#include "collect/cmlinkedlist.h"
#include "engine/commands/maccessor.h"
#include "engine/mevent.h"
#include "frame/base/fcast.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fstream.h"
#include "frame/storage/ftakeobject.h"

namespace {
constexpr int32_t kNewestVersion = 3;
constexpr const char* kClusterKey = "Cluster";
constexpr const char* kHistoryKey = "Edit History";

// Markers and hitpoints outside the audio are damaged data: they go.
void dropEventsOutside(PAudioClip& clip)
{
    const auto frames = double(clip.getFrameCount());
    auto accessor = FRef<MAccessor>::adopt(clip.MListNode::createAccessor(MAccessor::kWriteUnlocked));
    accessor->toFirst();
    while (MEvent* event = accessor->getCurrent()) {
        if (event->getStart() >= 0.0 && event->getStart() <= frames) {
            (void)accessor->getNext();
            continue;
        }
        if (!accessor->removeCurrent())
            break;
        event->release();
    }
}
} // namespace

bool PAudioClip::writeTo(FArchive& archive)
{
    if (!PMediaDescriptor::writeTo(archive) || !archive.writeObject(cluster_.get(), true))
        return false;
    CmLinkedList records;
    for (const auto& record : history_)
        records.add(record.get());
    return records.writeTo(archive) && archive.error == 0;
}

bool PAudioClip::readFrom(FArchive& archive)
{
    const int32_t version = archive.getClassVersion("PAudioClip");
    if (version > kNewestVersion || !PMediaDescriptor::readFrom(archive))
        return false;
    CmObject* read = archive.readObject("AudioCluster", true);
    cluster_ = FRef<AudioCluster>::adopt(fCast<AudioCluster>(read));
    if (read && !cluster_) {
        read->release();
        return false;
    }
    if (version == 0)
        if (CmObject* path = archive.readObject("FNPath", true))
            path->release();
    CmLinkedList records;
    if (!records.readFrom(archive))
        return false;
    std::vector<FRef<PAudioEditData>> history;
    for (int32_t i = 0; i < records.getCount(); ++i)
        history.push_back(FRef<PAudioEditData>::retain(fCast<PAudioEditData>(records.at(i))));
    adoptHistory(history);
    if (version == 2) {
        float threshold = 0.0f;
        if (!archive.stream->readFloat(&threshold))
            return false;
        if (threshold >= 0.0f)
            setHitpointThreshold(threshold);
        if (CmObject* rex = archive.readObject("AiffRexData", true))
            setRexData(rex);
    }
    dropEventsOutside(*this);
    clearFlags(~0u);
    resetRange();
    return archive.error == 0;
}

bool PAudioClip::store(FAttributes& attributes)
{
    if (!PMediaDescriptor::store(attributes))
        return false;
    if (cluster_)
        attributes.setObject(kClusterKey, cluster_.get());
    for (const auto& record : history_)
        if (PAudioCommand* command = record->getCommand())
            attributes.appendObject(kHistoryKey, command);
    return true;
}

bool PAudioClip::restore(FAttributes& attributes)
{
    // A clip without its audio is no clip: it enters no pool and no event.
    cluster_ = FRef<AudioCluster>::adopt(static_cast<AudioCluster*>(fTakeObject(attributes, kClusterKey, "AudioCluster")));
    if (!cluster_ || !PMediaDescriptor::restore(attributes)) {
        cluster_ = nullptr;
        return false;
    }
    std::vector<FRef<PAudioEditData>> history;
    while (CmObject* command = fTakeNextObject(attributes, kHistoryKey, "PAudioCommand")) {
        auto* edit = static_cast<PAudioCommand*>(command);
        history.push_back(FRef<PAudioEditData>::adopt(new PAudioEditData(edit)));
        edit->release();
    }
    adoptHistory(history);
    dropEventsOutside(*this);
    clearFlags(~0u);
    resetRange();
    return true;
}
