// PAudioSegment: a play event that holds its stream.
#include "audiofile/cluster/paudiosegment.h"

#include "audiofile/audiostream.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(PAudioSegment, 0)

PAudioSegment::PAudioSegment(AudioStream* stream) { setAttachment(stream); }

AudioStream* PAudioSegment::getStream() const
{
    CmObject* attached = getAttachment();
    return attached && attached->isKindOf<AudioStream>() ? static_cast<AudioStream*>(attached) : nullptr;
}
