// AClusterSegment: growth of its stream and its two stored forms.
#include "audiofile/cluster/aclustersegment.h"

#include "audiofile/audiostream.h"
#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fstream.h"
#include "frame/storage/ftakeobject.h"

OX_REGISTER_CLASS(AClusterSegment, 0)

void AClusterSegment::setLength(int64_t frames)
{
    length = frames;
    if (stream && stream->getLength() < frames)
        stream->setLength(frames);
}

bool AClusterSegment::writeTo(FArchive& archive)
{
    FStream& out = *archive.stream;
    return archive.writeObject(stream, true) && out.writeInt64(offset) && out.writeInt64(length) &&
           out.writeInt64(start) && archive.error == 0;
}

bool AClusterSegment::readFrom(FArchive& archive)
{
    CmObject* object = archive.readObject("AudioStream", true);
    if (archive.error != 0) {
        if (object)
            object->release();
        return false;
    }
    // The cluster's substreams hold the stream; the cluster checks that it is one of them.
    stream = object && object->isKindOf<AudioStream>() ? static_cast<AudioStream*>(object) : nullptr;
    if (object)
        object->release();
    FStream& in = *archive.stream;
    return in.readInt64(&offset) && in.readInt64(&length) && in.readInt64(&start) && archive.error == 0;
}

bool AClusterSegment::store(FAttributes& attributes)
{
    if (stream)
        attributes.setObject("Stream", stream);
    attributes.setInt64("Offset", offset);
    attributes.setInt64("Length", length);
    attributes.setInt64("Start", start);
    return true;
}

bool AClusterSegment::restore(FAttributes& attributes)
{
    CmObject* object = fTakeObject(attributes, "Stream", "AudioStream");
    stream = static_cast<AudioStream*>(object);
    if (object)
        object->release();
    return attributes.getInt64("Offset", &offset) && attributes.getInt64("Length", &length) &&
           attributes.getInt64("Start", &start);
}
