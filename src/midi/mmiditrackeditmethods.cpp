// The MIDI track's edit methods.
#include "midi/mmiditrackeditmethods.h"

#include "engine/mcontext.h"
#include "engine/mtrackevent.h"
#include "midi/mmidipartevent.h"
#include "midi/mmidipartstretch.h"

MMidiTrackEditMethods& MMidiTrackEditMethods::getInstance()
{
    static MMidiTrackEditMethods methods;
    return methods;
}

bool MMidiTrackEditMethods::acceptsObject(CmObject* object) { return object && object->isKindOf<MMidiPartEvent>(); }

MEvent* MMidiTrackEditMethods::createEvent(MContext* context, int32_t)
{
    MTrackEvent* track = context ? context->getTrackEvent() : nullptr;
    const char* name = track ? track->getName() : nullptr;
    return new MMidiPartEvent(name ? name : "");
}

bool MMidiTrackEditMethods::sizeStretched(MEvent* event, MContext* context, MCommandBuilder& builder, double size,
                                          int32_t mode)
{
    return mmidipartstretch::stretchTo(event, context, builder, size, mode == 0);
}
