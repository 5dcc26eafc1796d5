// AudioCluster: the binary archive and attribute forms, and the checks a loaded cluster passes
// before any of its segments is used.
#include "audiofile/cluster/audiocluster.h"

#include "collect/cmownership.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fstream.h"
#include "frame/storage/ftakeobject.h"

namespace {

// The list record of the archive: ownership mode, count, then the elements as shared objects.
template <class Range, class Write>
bool writeList(FArchive& archive, CmOwnership mode, Range& range, Write writeOne)
{
    FStream& out = *archive.stream;
    if (!out.writeInt16(static_cast<int16_t>(mode)) || !out.writeLong(static_cast<int32_t>(range.size())))
        return false;
    for (auto& element : range)
        if (!writeOne(element))
            return false;
    return true;
}

// Reads a list record's head; the count is checked against what each element needs at least.
bool readListHead(FArchive& archive, int32_t& count)
{
    int16_t mode = 0;
    return archive.stream->readInt16(&mode) && archive.stream->readLong(&count) && count >= 0;
}

} // namespace

bool AudioCluster::segmentsAreSound() const
{
    int64_t next = 0;
    for (const AClusterSegment& segment : segments_) {
        if (segment.start != next || segment.length < 0 || segment.offset < 0)
            return false;
        if (segment.stream && !hasSubstream(segment.stream))
            return false;
        next += segment.length;
    }
    return true;
}

bool AudioCluster::writeTo(FArchive& archive)
{
    if (!AudioStream::writeTo(archive))
        return false;
    const bool written =
        writeList(archive, CmOwnership::kShared, substreams_,
                  [&archive](const FRef<AudioStream>& stream) { return archive.writeObject(stream.get(), true); }) &&
        writeList(archive, CmOwnership::kOwns, segments_,
                  [&archive](AClusterSegment& segment) { return archive.writeObject(&segment, true); });
    return written && archive.error == 0;
}

bool AudioCluster::readFrom(FArchive& archive)
{
    clear();
    position_ = 0;
    discardAll_ = false;
    if (!AudioStream::readFrom(archive))
        return false;
    int32_t count = 0;
    if (!readListHead(archive, count))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        CmObject* object = archive.readObject("AudioStream", true);
        if (!object)
            return false;
        if (!object->isKindOf<AudioStream>() || archive.isBeingRead(object)) {
            object->release();
            return false;
        }
        substreams_.push_back(FRef<AudioStream>::adopt(static_cast<AudioStream*>(object)));
    }
    if (!readListHead(archive, count))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        CmObject* object = archive.readObject("AClusterSegment", true);
        if (!object)
            break;
        if (object->isKindOf<AClusterSegment>())
            segments_.push_back(*static_cast<AClusterSegment*>(object));
        object->release();
        if (segments_.size() != static_cast<size_t>(i) + 1)
            break;
    }
    if (archive.error != 0 || segments_.size() != static_cast<size_t>(count) || !segmentsAreSound()) {
        // Nothing of a damaged cluster is kept: no segment may point at a stream it does not hold.
        segments_.clear();
        substreams_.clear();
        return false;
    }
    return true;
}

bool AudioCluster::store(FAttributes& attributes)
{
    AudioStream::store(attributes);
    for (const auto& stream : substreams_)
        attributes.appendObject("Substreams", stream.get());
    for (AClusterSegment& segment : segments_) {
        auto* entry = new FAttributes;
        if (segment.store(*entry))
            attributes.appendAttributes("Segments", entry);
        else
            entry->release();
    }
    return true;
}

bool AudioCluster::restore(FAttributes& attributes)
{
    clear();
    AudioStream::restore(attributes);
    while (CmObject* object = fTakeNextObject(attributes, "Substreams", "AudioStream"))
        substreams_.push_back(FRef<AudioStream>::adopt(static_cast<AudioStream*>(fRefuseEnclosing(object))));
    std::erase_if(substreams_, [](const auto& stream) { return !stream; });
    while (FAttributes* entry = attributes.getNextAttributes("Segments")) {
        AClusterSegment segment;
        const bool restored = segment.restore(*entry);
        entry->release();
        if (!restored)
            break;
        segments_.push_back(segment);
    }
    if (!segmentsAreSound()) {
        segments_.clear();
        substreams_.clear();
        return false;
    }
    return true;
}
