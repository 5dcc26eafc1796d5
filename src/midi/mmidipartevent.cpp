// MIDI parts: an empty part with a node of its own.
#include "midi/mmidipartevent.h"

#include "engine/mpartnode.h"
#include "frame/base/fclass.h"
#include "frame/base/fref.h"

OX_REGISTER_CLASS(MMidiPartEvent, 0)

MMidiPartEvent::MMidiPartEvent(const char* name)
{
    FRef<MPartNode> node = FRef<MPartNode>::adopt(new MPartNode(name));
    setNode(node.get());
}
